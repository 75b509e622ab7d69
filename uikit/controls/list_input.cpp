// SECListBaseC: hit-testing, the mouse, the keys, the scroll bars and the
// wheel, column resizing in its own loop, and in-place label editing.
#include <algorithm>

#include "platform/user/modal_loop.h"
#include "uikit/controls/list_base.h"

namespace {

// Passed as the hit flags when a key moves the selection; SelectionChange takes that argument but
// never reads it.
constexpr UINT kKeyHitFlags = 0x46;
// Pixels moved by one horizontal line scroll, and by each wheel notch when only the horizontal bar
// is shown.
constexpr int kLineWidth = 15;
// Pixels on either side of a column's right edge that count as its divider in the header. With the
// edge at x = 100, any x from 96 to 104 hits it.
constexpr int kDividerSlop = 4;
// How far the mouse must move from the button-down point, on either axis, before an armed drag
// starts.
constexpr int kDragDistance = 4;
// Smallest width a column can be dragged to while resizing: the tracked right edge never comes
// closer than this to the column's left edge.
constexpr int kMinTrackWidth = 10;

}  // namespace

// ---- hit-testing ----

int SECListBaseC::HitTest(CPoint point, UINT* flags, int* column_out) {
    // Points outside the client rectangle get only the direction flags, so result stays -1 and
    // column stays 0 for them.
    UINT hit = 0;
    int result = -1;
    CRect client;
    GetClientRect(&client);
    if (point.y < client.top) hit |= LVHT_ABOVE;
    if (point.y >= client.bottom) hit |= LVHT_BELOW;
    if (point.x < client.left) hit |= LVHT_TOLEFT;
    if (point.x >= client.right) hit |= LVHT_TORIGHT;
    int column = 0;
    if (!hit) {
        // With one column, every x reports column 0. With more, x must lie inside a column or the
        // column is -1. When columns overlap, the last match wins.
        if (GetColumnCount() > 1) {
            column = -1;
            for (int c = 0; c < GetColumnCount(); ++c)
                if (point.x >= GetColumnLeft(c) && point.x < GetColumnRight(c)) column = c;
        }
        CRect inside;
        GetInsideRect(&inside);
        const bool header = (list_style_ & LVS_TYPEMASK) == LVS_REPORT && !(list_style_ & LVS_NOCOLUMNHEADER);
        // The header band is the top header_height_ pixels of the client, and only in report view
        // with a header.
        if (header && point.y < header_height_) {
            // With LVXS_FITCOLUMNS the last column's right edge is not offered as a divider. With
            // 3 columns that leaves only the dividers of columns 0 and 1.
            const int last = GetColumnCount() - ((list_style_ex_ & LVXS_FITCOLUMNS) ? 1 : 0);
            for (int c = 0; c < last; ++c) {
                // The first divider within the slop wins. result is then the column whose right
                // edge was hit, not an item.
                if (std::abs(point.x - GetColumnRight(c)) <= kDividerSlop) {
                    hit = LVHT_COLUMNSEP;
                    result = c;
                    break;
                }
            }
            // Off a divider, the header hit names the column under x. A point between columns gets
            // no header flag.
            if (!hit && column >= 0 && column < GetColumnCount()) {
                hit = LVHT_COLUMNHEADING;
                result = column;
            }
        } else if (inside.PtInRect(point)) {
            // Rows are walked from top_index_, adding their heights until one contains the point.
            // RowHeight may measure a row lazily here.
            int y = inside.top;
            for (int i = top_index_; i < GetItemCount() && y <= point.y; ++i) {
                const int h = RowHeight(i);
                if (point.y < y + h) {
                    result = i;
                    hit = LVHT_ONITEM;
                    // Part flags are set only over the column showing sub-item 0. The part
                    // rectangles are stored relative to that column's left and the row's top, so
                    // the point is made local first.
                    if (column >= 0 && GetColumnSubItem(column) == 0) {
                        const SECListItem* record = GetItemAt(i);
                        if (!record) break;  // measuring asked the owner, who took rows away
                        const CPoint local(point.x - GetColumnLeft(column), point.y - y);
                        // Tested in order: label, icon, state icon. A point in none of them is
                        // split by the label's left edge.
                        if (record->label_rect.PtInRect(local))
                            hit |= LVHT_ONITEMLABEL;
                        else if (record->icon_rect.PtInRect(local))
                            hit |= LVHT_ONITEMICON;
                        else if (record->state_icon_rect.PtInRect(local))
                            hit |= LVHT_ONITEMSTATEICON;
                        else if (local.x < record->label_rect.left)
                            hit |= LVHT_ONITEMLEFT;
                        else
                            hit |= LVHT_ONITEMRIGHT;
                    }
                    break;
                }
                y += h;
            }
        }
    }
    // result is an item index for row hits, a column index for header and divider hits, and -1
    // otherwise.
    if (!hit) hit = LVHT_NOWHERE;
    if (flags) *flags = hit;
    if (column_out) *column_out = column;
    return result;
}

// Decides whether a click at this hit selects and arms a drag. Both outputs end up equal in every
// branch, and the return value is the select flag.
BOOL SECListBaseC::ShouldSelectOnClick(CPoint point, int item, UINT flags, BOOL* arm_drag, BOOL* select) {
    *arm_drag = *select = FALSE;
    if (item < 0) return FALSE;
    if (flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL)) {
        *arm_drag = *select = TRUE;
    } else if ((flags & LVHT_ONITEM) && !(flags & LVHT_ONITEMSTATEICON)) {
        *select = *arm_drag = (list_style_ex_ & LVXS_FULLROWSELECT) != 0;
        // Without full-row select, a click left of the label still selects when it is right of the
        // icon, for example in the gap between icon and label.
        if (!*select && (flags & LVHT_ONITEMLEFT)) {
            const SECListItem* record = GetItemAt(item);
            // The point is made relative to column 0's left because icon_rect is stored that way.
            if (point.x - GetColumnLeft(0) >= record->icon_rect.right) *select = *arm_drag = TRUE;
        }
    }
    return *select;
}

// ---- selection ----

int SECListBaseC::SelectionChange(int item, UINT, UINT key_flags, BOOL from_mouse) {
    // Clears any pending click, so nothing held from an earlier click carries into this change.
    pending_click_item_ = -1;
    const int old = focus_item_;
    // The owner may change the rows or destroy the list from the selection-changing notice:
    // the change goes on with the row wherever it went, and not at all when it went.
    const SECListItem* record = GetItemAt(item);
    // The row's serial, taken before any notice, lets row_went find the row again if the owner
    // moves it.
    const std::uint64_t serial = record ? record->serial : 0;
    const HWND own = m_hWnd;
    // row_went is true when the list window was destroyed or the row is gone. Otherwise it updates
    // item to the row's current index.
    const auto row_went = [&] {
        if (own && !::IsWindow(own)) return true;
        item = IndexOfSerial(serial);
        return item < 0;
    };
    const bool shift = key_flags & MK_SHIFT, ctrl = key_flags & MK_CONTROL;
    // Single-select, or a click without Shift or Ctrl, replaces the whole selection with this row.
    if (!IsMultiSelect() || (!shift && !ctrl)) {
        // Clicking the focused row while it is already selected changes nothing but still reports
        // success.
        if (old == item && IsItemSelected(item)) return 1;
        // A right-click on a selected row keeps a multiple selection and only moves the focus, so
        // a context menu can act on all of it.
        if ((key_flags & MK_RBUTTON) && IsItemSelected(item)) {
            SetFocusItem(item);
            return 1;
        }
        // A nonzero answer from the changing notice vetoes the change. It is kept in
        // selection_veto_ so later Shift and Ctrl changes are skipped until a plain change
        // succeeds and clears it.
        if (LRESULT veto = OnSelectionChanging(item, old, from_mouse)) {
            selection_veto_ = veto;
            return 0;
        }
        if (row_went()) return 0;
        selection_veto_ = 0;
        tip_->Hide();
        DeselectAllItems(item);
        SelectAndFocusItem(item, TRUE);
        OnSelectionChanged(item, old, from_mouse);
        return 1;
    }
    // While a veto is held, Shift and Ctrl changes report success without touching the selection.
    if (selection_veto_) return 1;
    // Ctrl with an arrow key only moves the focus. Space then toggles the focused row in
    // OnKeyDown.
    if (ctrl && !from_mouse) {
        tip_->Hide();
        SetFocusItem(item);
    } else if (ctrl) {
        if (LRESULT veto = OnSelectionChanging(item, old, from_mouse)) {
            selection_veto_ = veto;
            return 0;
        }
        if (row_went()) return 0;
        tip_->Hide();
        SelectAndFocusItem(item, !IsItemSelected(item));
        OnSelectionChanged(item, old, from_mouse);
    } else if (anchor_item_ >= 0 && item != old) {
        if (LRESULT veto = OnSelectionChanging(item, old, from_mouse)) {
            selection_veto_ = veto;
            return 0;
        }
        if (row_went()) return 0;
        const int anchor = anchor_item_;
        DeselectAllItems();
        SelectItemRange(anchor, item, TRUE);
        SelectAndFocusItem(item, TRUE);
        // The anchor is put back after selecting, so repeated Shift-clicks all extend from the
        // same anchor.
        anchor_item_ = anchor;
        InvalidateItemRange(anchor, item);
        OnSelectionChanged(item, old, from_mouse);
    }
    // Reports success even when no branch changed anything, for example Shift with no anchor.
    return 1;
}

// ---- mouse ----

void SECListBaseC::OnLButtonDown(UINT flags, CPoint point) {
    // The list takes the focus before hit-testing, so keys and the focus notices follow the click.
    SetFocus();
    UINT hit = 0;
    int column = 0;
    const int item = HitTest(point, &hit, &column);
    // A column of -1 (between columns) becomes 0. current_column_ is the column F2 and the edit
    // timer later edit.
    current_column_ = std::max(column, 0);
    drag_armed_ = FALSE;
    // On a divider, item holds the column index. Only a column with another column after it can be
    // resized this way.
    if ((hit & LVHT_COLUMNSEP) && item + 1 < GetColumnCount()) {
        // TrackColumnResize runs its own message loop and returns the change in pixels, or 0 when
        // the drag is cancelled.
        const int change = TrackColumnResize(point, item);
        if (change) {
            SECListColumn* resized = GetColumnAt(item);
            resized->width += change;
            // In fit mode the next column gives up what this one gains, widths at or below the
            // least are set to it, and any overflow comes off the first column. For example, with
            // inside 300 and widths 100, 120, 100, the total is 320 and the first column drops to
            // 80.
            if (list_style_ex_ & LVXS_FITCOLUMNS) {
                GetColumnAt(item + 1)->width -= change;
                CRect inside;
                GetInsideRect(&inside);
                int total = 0;
                for (auto& c : columns_) {
                    if (c->width < kMinColumnWidth + 1) c->width = kMinColumnWidth;
                    total += c->width;
                }
                // The first column absorbs an overflow, but never shrinks below the least width.
                if (total > inside.Width())
                    columns_[0]->width = std::max(columns_[0]->width - (total - int(inside.Width())), kMinColumnWidth);
            }
            // Label wrapping depends on column 0's width, so every row is measured again.
            InvalidateAllHeights();
            Invalidate();
        }
    } else if (item >= 0) {
        SelectOnClick(point, item, hit, flags);
    }
    // button_down_ is where OnMouseMove measures the drag distance from and where the drag notice
    // says the drag began.
    button_down_ = point;
    tip_->Refresh();
    dragging_ = FALSE;
    pending_click_item_ = -1;
}

void SECListBaseC::OnMouseMove(UINT flags, CPoint point) {
    // Once a drag has started, moves are left to whoever handles the drag.
    if (dragging_) return;
    UINT hit = 0;
    int column = 0;
    const int item = HitTest(point, &hit, &column);
    // over_divider_ is what OnSetCursor reads to show the divider cursor.
    over_divider_ = (hit & LVHT_COLUMNSEP) != 0;
    bool started = false;
    // A drag starts only if the click armed one and a button is still held. From (10,10), a move
    // to (13,14) starts it because dy reaches 4.
    if (focus_item_ >= 0 && drag_armed_ && (flags & (MK_LBUTTON | MK_RBUTTON))) {
        if (std::abs(point.x - button_down_.x) >= kDragDistance ||
            std::abs(point.y - button_down_.y) >= kDragDistance) {
            drag_armed_ = FALSE;
            dragging_ = started = true;
        }
    }
    // Label tips need both LVXS_LABELTIPS and LVS_NOLABELWRAP. They are never shown during a drag
    // or over the row being edited.
    if ((list_style_ex_ & LVXS_LABELTIPS) && (list_style_ & LVS_NOLABELWRAP) && !dragging_ && item != edited_item_)
        tip_->Show(hit, item, column, point.x, point.y);
    else
        tip_->Hide();
    // The drag notice goes out after the tip is hidden. The held left button picks a left drag;
    // otherwise it is a right drag.
    if (started) {
        if (flags & MK_LBUTTON)
            OnBeginDrag(focus_item_, button_down_);
        else
            OnBeginRDrag(focus_item_, button_down_);
    }
}

void SECListBaseC::OnLButtonUp(UINT flags, CPoint point) {
    // The button-up that ends a drag sends no click notice.
    if (dragging_) {
        dragging_ = FALSE;
        return;
    }
    drag_armed_ = FALSE;
    UINT hit = 0;
    int column = 0;
    const int item = HitTest(point, &hit, &column);
    BOOL arm = FALSE, select = FALSE;
    const bool on_item = item >= 0 && ShouldSelectOnClick(point, item, hit, &arm, &select);
    // A click whose up lands on the row armed by the previous up starts the edit timer, and
    // OnTimer then edits. A double-click disarms this.
    if (on_item && item == armed_edit_item_ && armed_edit_item_ >= 0) {
        CancelEditTimer();
        edit_timer_ = SetTimer(kEditTimerId, kEditTimerMs);
    }
    // The row is armed only if it is selected by the time of this up and the click was on its
    // label, or, with full-row select, on a column after the first.
    if (list_style_ & LVS_EDITLABELS) {
        const bool on_label =
            (hit & LVHT_ONITEMLABEL) || ((list_style_ex_ & LVXS_FULLROWSELECT) && (hit & LVHT_ONITEM) && column > 0);
        armed_edit_item_ = item >= 0 && IsItemSelected(item) && on_label ? item : -1;
    }
    // Every button-up that did not end a drag sends NM_CLICK, wherever it lands.
    Notify(NM_CLICK);
}

void SECListBaseC::OnLButtonDblClk(UINT flags, CPoint point) {
    // Disarms and stops the timer so that a double-click never opens the edit box.
    armed_edit_item_ = -1;
    CancelEditTimer();
    Notify(NM_DBLCLK);
}

void SECListBaseC::SelectOnClick(CPoint point, int item, UINT hit, UINT flags) {
    BOOL arm = FALSE, select = FALSE;
    // The drag is armed before SelectionChange runs. OnAfterSelect runs only when the change was
    // not vetoed and the row still exists.
    if (ShouldSelectOnClick(point, item, hit, &arm, &select) && select) {
        drag_armed_ = arm;
        if (SelectionChange(item, hit, flags, TRUE)) OnAfterSelect(item, TRUE);
    }
}

void SECListBaseC::OnRButtonDown(UINT flags, CPoint point) {
    SetFocus();
    UINT hit = 0;
    const int item = HitTest(point, &hit);
    // Same as the left button, except that a divider is ignored and current_column_ is left
    // unchanged.
    if (!(hit & LVHT_COLUMNSEP) && item >= 0) {
        SelectOnClick(point, item, hit, flags);
    }
    button_down_ = point;
    tip_->Refresh();
    dragging_ = FALSE;
}

void SECListBaseC::OnRButtonUp(UINT, CPoint) {
    // drag_armed_ is cleared whether or not a drag ended.
    drag_armed_ = FALSE;
    if (dragging_) {
        dragging_ = FALSE;
        return;
    }
    tip_->Refresh();
    Default();  // the window's context menu (WM_CONTEXTMENU), through the parents that offer one
    Notify(NM_RCLICK);
}

// Asked from the keyboard (no point), the menu opens below the selected item's label, or at
// the top of the list without one; the parents that offer a menu hear that point.
void SECListBaseC::OnContextMenu(CWnd* wnd, CPoint point) {
    // Only a keyboard request (point -1,-1) aimed at this list is placed here. Every other request
    // goes to Default.
    if (point.x != -1 || point.y != -1 || wnd != this) {
        Default();
        return;
    }
    CRect inside;
    GetInsideRect(&inside);
    point = inside.TopLeft();
    const int focus = GetFocusItem();
    // The row chosen is the focused row if it is selected, otherwise the first selected row.
    const int item = focus >= 0 && GetItemState(focus, LVIS_SELECTED) ? focus : GetNextItem(-1, LVNI_SELECTED);
    if (CRect label; item >= 0 && GetItemRect(item, &label, LVIR_LABEL)) {
        // Kept in sight when the item is scrolled past the page.
        point = CPoint(std::clamp<int>(label.left, inside.left, std::max<int>(inside.left, inside.right - 1)),
                       std::clamp<int>(label.bottom, inside.top, std::max<int>(inside.top, inside.bottom - 1)));
    }
    // WM_CONTEXTMENU carries screen coordinates, so the point is converted before it is sent.
    ClientToScreen(&point);
    DefWindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

void SECListBaseC::OnCancelMode() {
    tip_->Hide();
    CWnd::OnCancelMode();
}

// The tip holds the mouse so that leaving the label hides it: once another window
// takes the mouse (a menu opened by its key, a drag elsewhere) no move comes here to hide it.
void SECListBaseC::OnCaptureChanged(CWnd* next) {
    // The tip stays only when the capture moves to the list itself.
    if (!next || next->m_hWnd != m_hWnd) tip_->Hide();
}

BOOL SECListBaseC::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    // The divider cursor is used only in the client area, after a move that hit a divider, and
    // when such a cursor is loaded.
    if (hit == HTCLIENT && over_divider_ && divider_cursor_) {
        ::SetCursor(divider_cursor_);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hit, message);
}

BOOL SECListBaseC::CaptureMouse(BOOL capture) {
    // A request to release does nothing and returns FALSE. Releasing the capture happens
    // elsewhere, for example in TrackColumnResize.
    if (!capture) return FALSE;
    SetCapture();
    return TRUE;
}

// ---- column resizing ----

int SECListBaseC::TrackColumnResize(CPoint point, int column) {
    // If any window holds the capture, no resize is tracked and the change is 0.
    if (::GetCapture()) return 0;
    // Pending paint is done first, so it cannot paint over the inverted lines and leave stray
    // marks.
    UpdateWindow();
    CRect inside;
    GetInsideRect(&inside);
    CRect client;
    GetClientRect(&client);
    const int left = GetColumnLeft(column);
    const int start_right = GetColumnRight(column);
    int right = start_right;
    CClientDC dc(this);
    // The lines are inverted pixels, so drawing the same x twice erases it. They run from the
    // client top, header included, to the inside bottom.
    const auto draw_line = [&](int x) { dc.PatBlt(x, client.top, 1, inside.bottom - client.top, DSTINVERT); };
    // The left edge line is drawn only for columns after the first.
    if (column > 0) draw_line(left);
    draw_line(right);
    tracking_ = TRUE;
    bool accepted = false;
    const kit::user::LoopStep end = kit::user::run_capture_loop(m_hWnd, [&](const MSG& msg) {
        switch (msg.message) {
            case WM_MOUSEMOVE: {
                // Moves can be reported for other windows, so the point is mapped into the list's
                // coordinates.
                CPoint at = AfxPointOf(msg.lParam);
                if (msg.hwnd != m_hWnd) ::MapWindowPoints(msg.hwnd, m_hWnd, &at, 1);
                // With the left edge at 50, the mouse at 40 puts the right edge at 60.
                const int next = std::max(int(at.x), left + kMinTrackWidth);
                if (next != right) {
                    draw_line(right);
                    right = next;
                    draw_line(right);
                }
                return kit::user::LoopStep::keep_going;
            }
            // Only a left-button up accepts. A right-button down or Escape cancels.
            case WM_LBUTTONUP: accepted = true; return kit::user::LoopStep::finished;
            case WM_RBUTTONDOWN: return kit::user::LoopStep::cancelled;
            case WM_KEYDOWN:
                return msg.wParam == WPARAM(VK_ESCAPE) ? kit::user::LoopStep::cancelled
                                                       : kit::user::LoopStep::keep_going;
            default: return kit::user::LoopStep::keep_going;
        }
    });
    tracking_ = FALSE;
    // The lines are erased only if the window still exists after the loop.
    if (m_hWnd) {
        if (column > 0) draw_line(left);
        draw_line(right);
    }
    // The capture is released only if the list still holds it.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // The change is the new right edge minus the starting one. From 150 to a drop at 180 it is
    // +30.
    return end == kit::user::LoopStep::finished && accepted ? right - start_right : 0;
}

// ---- keys ----

UINT SECListBaseC::OnGetDlgCode() { return UINT(DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS); }

void SECListBaseC::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The key notice goes out before any handling, including for keys the switch ignores.
    NotifyKeyDown(key);
    // GetKeyState is negative while a key is held.
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // The focus is read once, so every helper acts on where the focus was when the key arrived.
    const int focus = focus_item_;
    switch (int(key)) {
        case VK_UP: OnKeyUp(focus, shift, ctrl); break;
        case VK_DOWN: OnKeyDown_Down(focus, shift, ctrl); break;
        case VK_HOME: OnKeyHome(focus, shift, ctrl); break;
        case VK_END: OnKeyEnd(focus, shift, ctrl); break;
        case VK_PRIOR: OnKeyPageUp(focus, shift, ctrl); break;
        case VK_NEXT: OnKeyPageDown(focus, shift, ctrl); break;
        case VK_SPACE:
            // Space toggles the focused row directly, without the selection notices that
            // SelectionChange sends.
            if (focus >= 0) SelectAndFocusItem(focus, !IsItemSelected(focus));
            break;
        case VK_F2: OnKeyF2(focus, GetColumnSubItem(current_column_)); break;
        case VK_RETURN: OnKeyReturn(focus); break;
        case VK_ESCAPE:
            // Escape is passed on as IDCANCEL to the parent, for example to close a dialog.
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDCANCEL);
            break;
        case VK_TAB:
            // Tab moves the dialog's focus; with Shift held, wParam is nonzero and the focus moves
            // back.
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_NEXTDLGCTL, WPARAM(shift));
            break;
        case VK_LEFT:
        case VK_SUBTRACT:
        case VK_OEM_MINUS: OnKeyLeft(focus); break;
        case VK_RIGHT:
        case VK_ADD:
        case VK_OEM_PLUS: OnKeyRight(focus); break;
        case VK_BACK: OnKeyBack(focus); break;
        case VK_MULTIPLY: OnKeyMultiply(focus); break;
        default: break;
    }
    // The base handler still runs for every key, after the list's own handling.
    CWnd::OnKeyDown(key, repeat, flags);
}

void SECListBaseC::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
    NotifyKeyDown(key);
    CWnd::OnSysKeyDown(key, repeat, flags);
}

void SECListBaseC::KeySelect(int item, BOOL shift, BOOL ctrl) {
    // An index that names no row does nothing. This covers an empty list and focus -1 moving up.
    if (!GetItemAt(item)) return;
    // The modifiers become mouse-style flags. from_mouse is FALSE, so Ctrl only moves the focus.
    if (SelectionChange(item, kKeyHitFlags, (shift ? MK_SHIFT : 0) | (ctrl ? MK_CONTROL : 0), FALSE)) {
        OnAfterSelect(item, FALSE);
        EnsureVisible(item);
    }
}

void SECListBaseC::OnKeyUp(int focus, BOOL shift, BOOL ctrl) {
    if (focus > 0) KeySelect(focus - 1, shift, ctrl);
}

void SECListBaseC::OnKeyDown_Down(int focus, BOOL shift, BOOL ctrl) {
    // With no focus (-1), Down selects row 0.
    if (focus + 1 < GetItemCount()) KeySelect(focus + 1, shift, ctrl);
}

void SECListBaseC::OnKeyHome(int focus, BOOL shift, BOOL ctrl) {
    // Scrolls to the top only when the vertical bar is shown. The row 0 selection happens either
    // way.
    if (visible_bars_ & WS_VSCROLL) {
        SendMessage(WM_VSCROLL, SB_TOP);
        Invalidate();
    }
    if (focus != 0) KeySelect(0, shift, ctrl);
}

void SECListBaseC::OnKeyEnd(int focus, BOOL shift, BOOL ctrl) {
    SendMessage(WM_VSCROLL, SB_BOTTOM);
    // On an empty list the index is -1, and KeySelect returns at once.
    if (focus != GetItemCount() - 1) KeySelect(GetItemCount() - 1, shift, ctrl);
}

void SECListBaseC::OnKeyPageUp(int focus, BOOL shift, BOOL ctrl) {
    SendMessage(WM_VSCROLL, SB_PAGEUP);
    // Scrolls a page first, then selects whatever row is now at the top.
    if (focus != top_index_) KeySelect(top_index_, shift, ctrl);
}

void SECListBaseC::OnKeyPageDown(int focus, BOOL shift, BOOL ctrl) {
    SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    // After scrolling, the last fully visible row becomes the selection.
    const int last = GetLastFullyVisible();
    if (focus != last) KeySelect(last, shift, ctrl);
}

void SECListBaseC::OnKeyF2(int focus, int) {
    // Editing needs LVS_EDITLABELS and a focused row. The column is the one last clicked.
    if ((list_style_ & LVS_EDITLABELS) && focus >= 0) EditLabel(focus, current_column_);
}

void SECListBaseC::OnKeyReturn(int) { Notify(NM_RETURN); }

// ---- scrolling ----

int SECListBaseC::scroll_track_position(int bar) {
    // The bar's 32-bit track position: message words hold only 16 bits.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    // The track position comes from the list's own bar control. It is 0 when there is none or the
    // call fails.
    if (CScrollBar* control = GetScrollBarCtrl(bar); control && control->GetScrollInfo(&info, SIF_TRACKPOS))
        return info.nTrackPos;
    return 0;
}

void SECListBaseC::OnHScroll(UINT code, UINT, CScrollBar*) {
    // Any scroll first ends a label edit, keeping the text, since the box does not move with the
    // rows.
    EndLabelEdit(TRUE);
    tip_->Hide();
    CRect inside;
    GetInsideRect(&inside);
    switch (code) {
        // ScrollHorz subtracts its argument from scroll_x_, so a positive value moves the view
        // toward the left edge.
        case SB_LINELEFT: ScrollHorz(kLineWidth); break;
        case SB_LINERIGHT: ScrollHorz(-kLineWidth); break;
        case SB_PAGELEFT: ScrollHorz(inside.Width()); break;
        case SB_PAGERIGHT: ScrollHorz(-inside.Width()); break;
        case SB_THUMBPOSITION:
        // The difference makes scroll_x_ equal to the track position. From 40 with the thumb at
        // 100, the call gets -60.
        case SB_THUMBTRACK: ScrollHorz(scroll_x_ - scroll_track_position(SB_HORZ)); break;
        case SB_LEFT: ScrollHorz(scroll_x_); break;
        // Minus the total width goes past any limit, and ScrollHorz clamps it to the rightmost
        // position.
        case SB_RIGHT: ScrollHorz(-GetTotalWidth()); break;
        default: break;
    }
}

void SECListBaseC::OnVScroll(UINT code, UINT, CScrollBar*) {
    EndLabelEdit(TRUE);
    tip_->Hide();
    switch (code) {
        case SB_LINEUP:
            // Line up works only when not already at the top.
            if (top_index_ > 0) ScrollVert(-1);
            break;
        case SB_LINEDOWN:
            // Line down works while rows start past the page or the last row is not fully shown.
            if (GetEndOfPage() < GetItemCount() || GetLastFullyVisible() < GetItemCount() - 1) ScrollVert(1);
            break;
        // Page up moves by the number of rows that fit above the top row, always at least one.
        case SB_PAGEUP: ScrollVert(-GetCountPerPageAbove()); break;
        case SB_PAGEDOWN: {
            // The row after the last fully visible one becomes the top, capped at the largest top.
            // With top 10, last visible 19 and max 50, the top becomes 20.
            const int next = std::min(GetLastFullyVisible() + 1, GetMaxTopIndex());
            if (next > top_index_) ScrollVert(next - top_index_);
            break;
        }
        case SB_THUMBPOSITION:
        // The thumb position is capped at the largest top and turned into a move relative to
        // top_index_.
        case SB_THUMBTRACK: ScrollVert(std::min(scroll_track_position(SB_VERT), GetMaxTopIndex()) - top_index_); break;
        case SB_TOP: ScrollVert(-top_index_); break;
        case SB_BOTTOM: ScrollVert(GetMaxTopIndex() - top_index_); break;
        default: break;
    }
}

BOOL SECListBaseC::OnMouseWheel(UINT, short delta, CPoint) {
    tip_->Hide();
    // Part turns add up. Two turns of 60 make one notch of 120, and a positive delta scrolls up.
    wheel_delta_ += delta;
    const int notches = wheel_delta_ / WHEEL_DELTA;
    if (notches == 0) return TRUE;
    if (visible_bars_ & WS_VSCROLL) {
        const bool can_up = top_index_ >= 1;
        const bool can_down = GetLastFullyVisible() < GetItemCount() - 1;
        if ((notches > 0 && !can_up) || (notches < 0 && !can_down)) {
            wheel_delta_ = 0;  // notches that cannot scroll are dropped, not kept for later
            return TRUE;
        }
        // The move is bounded on both sides. With -3 notches, top 48 and max top 50, it becomes
        // max(-3, -2), so the list scrolls 2 rows down.
        const int rows = notches > 0 ? std::min(notches, top_index_) : std::max(notches, top_index_ - GetMaxTopIndex());
        ScrollVert(-rows);
    } else if (visible_bars_ & WS_HSCROLL) {
        // Only when the vertical bar is hidden do the notches scroll sideways, kLineWidth pixels
        // each.
        ScrollHorz(notches * kLineWidth);
    }
    // The part of a notch that was not turned into rows stays for the next turn.
    wheel_delta_ -= notches * WHEEL_DELTA;
    return TRUE;
}

// ---- focus, enabling ----

void SECListBaseC::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // In single-select only the focused row needs repainting. Otherwise the whole list is
    // invalidated without erasing.
    if (!IsMultiSelect() && focus_item_ >= 0)
        InvalidateItem(focus_item_);
    else
        Invalidate(FALSE);
    Notify(NM_SETFOCUS);
}

void SECListBaseC::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    // Focus moving into the list's own edit box keeps the edit open. Focus moving anywhere else
    // ends it, keeping the text.
    if (!next || next->m_hWnd != edit_->m_hWnd) EndLabelEdit(TRUE);
    if (!IsMultiSelect() && focus_item_ >= 0)
        InvalidateItem(focus_item_);
    else
        Invalidate(FALSE);
    Notify(NM_KILLFOCUS);
}

void SECListBaseC::OnEnable(BOOL enable) { Invalidate(); }

// ---- label editing ----

void SECListBaseC::CancelEditTimer() {
    // KillTimer is called only for a running timer on a live window. The stored handle is cleared
    // either way.
    if (edit_timer_ && m_hWnd) KillTimer(kEditTimerId);
    edit_timer_ = 0;
}

void SECListBaseC::OnTimer(UINT_PTR id) {
    // Only the edit timer is handled here; every other timer goes to the base class.
    if (id != kEditTimerId) {
        CWnd::OnTimer(id);
        return;
    }
    CancelEditTimer();
    // The timer fires once. The edit opens only if the armed row is still focused, since a
    // double-click or a click elsewhere clears or moves the arming.
    if (armed_edit_item_ >= 0 && armed_edit_item_ == focus_item_) EditLabel(armed_edit_item_, current_column_);
}

CEdit* SECListBaseC::EditLabel(int item, int column) {
    // One edit at a time. Nothing opens while a box exists or when the row or column index is
    // invalid.
    if (edit_->m_hWnd || !GetItemAt(item) || !GetColumnAt(column)) return nullptr;
    // Measuring the row and asking for its text may go to the owner, who may move or delete
    // rows, end the edit or destroy the list: until the edit is the row's, the row is known by
    // its record's serial.
    const std::uint64_t serial = GetItemAt(item)->serial;
    const HWND own = m_hWnd;
    tip_->Hide();
    CancelEditTimer();
    // The row is scrolled into view first, because GetSubItemRect gives no rectangle for rows
    // above top_index_.
    EnsureVisible(item);
    // The box lies over the row's label, a little wider, within the inside of the list.
    const auto label_box = [&](CRect* box) {
        if (!GetSubItemRect(item, column, box, LVIR_LABEL)) return false;
        CRect inside;
        GetInsideRect(&inside);
        box->right += 10;
        box->IntersectRect(box, &inside);
        return true;
    };
    CRect cell;
    if (!label_box(&cell)) return nullptr;
    DWORD style = WS_CHILD | WS_BORDER | ES_MULTILINE;
    style |= (list_style_ & LVS_NOLABELWRAP) ? ES_AUTOHSCROLL | ES_WANTRETURN : ES_AUTOVSCROLL;
    // The box is created without WS_VISIBLE. It is shown only after the begin notice lets the edit
    // go ahead.
    if (!edit_->Create(style, cell, this, SECListEdit::kControlId)) return nullptr;
    if (CFont* font = GetLabelFont())
        edit_->SetFont(font, FALSE);
    else
        edit_->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    // The limit is one less than the list's text buffer size, leaving room for the terminator.
    edit_->LimitText(kListTextBufferSize - 1);
    // A column whose sub-item is negative is edited as sub-item 0.
    const int sub_item = std::max(GetColumnSubItem(column), 0);
    // Found again after measuring, and again after its text is asked for: either may have moved
    // or taken the row, or ended the edit.
    const auto found_again = [&] {
        // found_again is false if the list is gone. If the row is gone, the box is destroyed
        // first; if the box is already gone, the owner ended the edit.
        if (!::IsWindow(own)) return false;
        item = IndexOfSerial(serial);
        if (item >= 0 && edit_->m_hWnd) return true;
        if (edit_->m_hWnd) edit_->DestroyWindow();
        return false;
    };
    if (!found_again()) return nullptr;
    // The text before the edit is kept, so a cancelled edit can put it back even after typing
    // changed the item.
    label_before_edit_ = GetItemText(item, sub_item);
    if (!found_again()) return nullptr;
    // Rows the owner added or deleted above while giving the text moved the row.
    if (label_box(&cell)) edit_->MoveWindow(&cell, FALSE);
    if (!found_again()) return nullptr;
    edit_->SetWindowText(label_before_edit_);
    edit_->SetSel(0, -1);
    edited_item_ = item;
    edited_column_ = column;
    // Clearing the arming keeps the timer from opening a second edit.
    armed_edit_item_ = -1;
    ending_edit_ = FALSE;
    // An answer of 1 from the begin notice refuses the edit.
    const LRESULT refused = NotifyBeginLabelEdit(item, sub_item);
    if (!::IsWindow(own)) return nullptr;
    // The owner may also have ended the edit, or deleted its row, from the notice.
    if (refused == 1 || !edit_->m_hWnd || edited_item_ < 0) {
        if (edit_->m_hWnd) edit_->DestroyWindow();
        edited_item_ = -1;
        return nullptr;
    }
    edit_->ShowWindow(SW_SHOW);
    edit_->SetFocus();  // the list's focus notices go out
    if (!::IsWindow(own) || !edit_->m_hWnd) return nullptr;
    // The row under the box is repainted, so it shows as being edited.
    InvalidateItem(edited_item_);
    return edit_.get();
}

BOOL SECListBaseC::EndLabelEdit(BOOL accept) {
    // Returns FALSE when there is no box, or while an end is already running, so re-entering calls
    // do nothing.
    if (!edit_->m_hWnd || ending_edit_) return FALSE;
    ending_edit_ = TRUE;
    // The text is read before the box is destroyed, since it lives only in the box.
    CString text = edit_->GetWindowText();
    const CString before = label_before_edit_;
    // The item is known by a key the owner's changes cannot move: the owner may insert, delete or
    // move rows, or destroy the list, from the notices below, and an index would then name another.
    const std::uint64_t key = LabelEditKey(edited_item_);
    const int sub_item = std::max(GetColumnSubItem(edited_column_), 0);
    // The list takes the focus back only if the box had it.
    const bool had_focus = ::GetFocus() == edit_->m_hWnd;
    const HWND own = m_hWnd;
    edit_->DestroyWindow();
    edited_item_ = -1;
    // ending_edit_ is cleared before any notice, so the owner may start a new edit from inside
    // them.
    ending_edit_ = FALSE;  // the edit is gone: the owner may start another from the notices
    if (had_focus && ::IsWindow(own)) SetFocus();
    if (!::IsWindow(own)) return TRUE;
    FinishLabelEdit(key, sub_item, text, before, accept);
    if (!::IsWindow(own)) return TRUE;
    // The new text can change the row's height, so every row is measured again.
    InvalidateAllHeights();
    Invalidate();
    return TRUE;
}

std::uint64_t SECListBaseC::LabelEditKey(int item) const {
    const SECListItem* record = GetItemAt(item);
    return record ? record->serial : 0;
}

void SECListBaseC::FinishLabelEdit(std::uint64_t key, int sub_item, CString& text, const CString& before, BOOL accept) {
    // If the row was deleted, nothing is written and no end notice is sent.
    const int item = IndexOfSerial(key);
    if (item < 0) return;
    const HWND own = m_hWnd;
    // The owner's approval counts only when the edit was accepted. On cancel, the old text is
    // always written back.
    const bool take = NotifyEndLabelEdit(item, sub_item, text, accept) && accept;
    if (!::IsWindow(own)) return;
    // The row is found again after the notice. Writing the old text also undoes the live updates
    // OnEditUpdate made while typing.
    if (const int now = IndexOfSerial(key); now >= 0) SetItemText(now, sub_item, take ? text : before);
}

void SECListBaseC::OnEditKillFocus() { EndLabelEdit(TRUE); }

void SECListBaseC::OnEditUpdate() {
    // Each change in the box is written into the item at once, so its row grows or shrinks as the
    // user types.
    if (!edit_->m_hWnd || edited_item_ < 0) return;
    const int sub_item = std::max(GetColumnSubItem(edited_column_), 0);
    const SECListItem* record = GetItemAt(edited_item_);
    if (!record) return;
    const CRect before = record->label_rect;
    const std::uint64_t serial = record->serial;
    SetItemText(edited_item_, sub_item, edit_->GetWindowText());
    MeasureItem(edited_item_);
    // Measuring may ask the owner, who may end the edit or take the row away.
    record = GetItemAt(edited_item_);
    if (!edit_->m_hWnd || !record || record->serial != serial) return;
    // Heights are reset only when the label's size changed, since other rows move only then.
    if (record->label_rect != before) {
        InvalidateAllHeights();
        InvalidateItem(edited_item_);
    }
    CRect cell;
    if (!GetSubItemRect(edited_item_, edited_column_, &cell, LVIR_LABEL)) return;
    CRect inside;
    GetInsideRect(&inside);
    cell.right += 10;
    cell.IntersectRect(&cell, &inside);
    // The box takes the new label size, 10 pixels wider and kept within the inside, but stays
    // where it is.
    edit_->SetWindowPos(nullptr, 0, 0, cell.Width(), cell.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
