/*
 * Turns a dialog's list box into an editable string list, with a header strip window placed above
 * it. The list box is subclassed by SECListBoxEditorHelper, which sends keys, clicks, drags and
 * the in-place edit's notifications to SECListBoxEditor. An edit opens as an SECListBoxEdit on the
 * list, and OnEditDone compares the row's new text with row_text_ to delete emptied rows and keep
 * the trailing empty row. Row deletions, moves and selection changes reach the parent as
 * WM_COMMAND messages that carry the list's id and handle. Initialize must succeed first, because
 * several methods use GetListBoxCtrl() without a null check.
 */
#include "uikit/controls/list_box_editor.h"

#include <algorithm>

#include "platform/user/modal_loop.h"
#include "uikit/controls/browse_edit.h"
#include "uikit/controls/list_box_drag.h"

IMPLEMENT_DYNAMIC(SECListBoxEditor, CWnd)
IMPLEMENT_DYNAMIC(SECListBoxDirEditor, SECListBoxEditor)

const char* const SECListBoxEditor::kToolTipTexts[kButtonCount] = {
    "New (Insert)", "Delete (Delete)", "Move Up (Alt+Up Arrow)", "Move Down (Alt+Down Arrow)"};

namespace {
// Each tool's id is kFirstToolId plus its button index, so DelTool in UpdateToolTips removes the
// tool that an earlier AddTool registered for that button.
constexpr UINT kFirstToolId = 20531;

// Only a zero-length row counts; a row of spaces is not empty here.
bool row_is_empty(const CListBox& list, int row) { return list.GetTextLen(row) == 0; }
}  // namespace

// ---- the list box's input ----

LRESULT SECListBoxEditorHelper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    SECListBoxEditor& editor = *editor_;
    const DWORD style = editor.style_;
    switch (message) {
        case WM_CHAR:
            // A printable character typed without Ctrl starts an edit seeded with that character;
            // control characters and Ctrl combinations fall through to the list box.
            if ((style & SECListBoxEditor::kEditOnChar) && ::GetKeyState(VK_CONTROL) >= 0 && wParam >= ' ') {
                editor.EditItem(UINT(wParam));
                return 0;
            }
            break;
        case WM_KEYDOWN:
            // Without kKeys, Insert and Delete reach the list box's default handling.
            if (wParam == WPARAM(VK_INSERT) && (style & SECListBoxEditor::kKeys)) {
                editor.NewItem();
                return 0;
            }
            if (wParam == WPARAM(VK_DELETE) && (style & SECListBoxEditor::kKeys)) {
                editor.DeleteSelectedItems();
                return 0;
            }
            if (wParam == WPARAM(VK_F2) && (style & SECListBoxEditor::kEdit)) {
                // A character of 0 makes StartEdit get no initial text.
                editor.EditItem(0);
                return 0;
            }
            break;
        case WM_SYSKEYDOWN:
            // Alt+arrow arrives as WM_SYSKEYDOWN because Alt is held.
            if ((style & SECListBoxEditor::kKeys) && (wParam == WPARAM(VK_UP) || wParam == WPARAM(VK_DOWN))) {
                wParam == WPARAM(VK_UP) ? editor.MoveItemUp() : editor.MoveItemDown();
                return 0;
            }
            break;
        case WM_LBUTTONDBLCLK:
            // Returns 0 even without kEdit, so the list box never handles a double click itself.
            if (style & SECListBoxEditor::kEdit) editor.EditItem(0);
            return 0;
        case WM_LBUTTONDOWN:
            // The casts to short keep negative coordinates negative.
            OnLButtonDown(UINT(wParam), CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
            return 0;
        // Stored for OnEditDone, which leaves the row alone when this is set; StartEdit clears it
        // for each new edit.
        case SECListBoxEdit::kCancelledMessage: editor.edit_cancelled_ = BOOL(wParam); return 0;
        case WM_COMMAND:
            // The "..." button is created in StartEdit as a child of the list with this id, so its
            // click arrives here.
            if (LOWORD(wParam) == SECListBoxEdit::kCompanionId) {
                editor.OnBrowse();
                return 0;
            }
            break;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Only the done notification from the in-place edit's id ends the edit.
            if (header && header->idFrom == SECListBoxEdit::kId && header->code == SECListBoxEdit::kDoneCode) {
                editor.OnEditDone();
                return 0;
            }
            break;
        }
        default: break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void SECListBoxEditorHelper::OnLButtonDown(UINT flags, CPoint point) {
    SECListBoxEditor& editor = *editor_;
    if (SECListBoxEdit* edit = editor.GetEdit()) {
        // A press on the list first ends any open edit: Return when the edit holds text, Escape
        // when it is empty.
        edit->SendMessage(WM_KEYDOWN, edit->GetWindowTextLength() ? VK_RETURN : VK_ESCAPE);
    }
    // Kept so the parent hears of a selection change only when the click actually changed it.
    const int before = GetCurSel();
    // The default handler runs first, so the row under the pointer is selected before a drag is
    // tracked from it.
    CListBox::WindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    if (editor.style_ & SECListBoxEditor::kDrag) {
        // Track runs its own loop until release, so this call returns only after the drag ends.
        SECListBoxDragWnd drag(this, editor.HasTrailingRow());
        int from = -1, to = -1;
        if (drag.Track(point, &from, &to)) {
            CString text;
            // `to` is the row's index after the move, so the text is read from its new place.
            GetText(to, text);
            editor.OnItemMoved(from, to, text);
        }
    }
    // When no row was selected before the press, no notification is sent here.
    if (before >= 0 && GetCurSel() != before) editor.NotifySelChange();
}

// ---- the editor ----

BEGIN_MESSAGE_MAP(SECListBoxEditor, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_NCHITTEST()
ON_WM_LBUTTONDOWN()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

SECListBoxEditor::SECListBoxEditor() = default;

// The edit window goes first. The list is then unsubclassed so it no longer routes messages
// through the helper before that object is freed. The strip is destroyed last.
SECListBoxEditor::~SECListBoxEditor() {
    if (edit_ && edit_->m_hWnd) edit_->DestroyWindow();
    edit_.reset();
    if (helper_ && helper_->m_hWnd) helper_->UnsubclassWindow();
    helper_.reset();
    if (m_hWnd) DestroyWindow();
}

BOOL SECListBoxEditor::Initialize(CWnd* parent, UINT id, DWORD style) {
    // A missing parent or control id fails before any member is set.
    const HWND list = parent ? ::GetDlgItem(parent->m_hWnd, int(id)) : nullptr;
    if (!list) return FALSE;
    style_ = style;
    list_id_ = id;
    CRect area;
    ::GetWindowRect(list, &area);
    parent->ScreenToClient(&area);
    // The list's window text becomes the strip's caption, cut to 255 characters.
    char caption[256] = {};
    ::GetWindowText(list, caption, sizeof caption);
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    // Created hidden and 1 pixel high: the real height depends on the font, which is set only
    // after creation.
    if (!CreateEx(0, cls, caption, WS_CHILD, area.left, area.top, area.Width(), 1, parent->m_hWnd,
                  HMENU(UINT_PTR(FirstFreeControlId(parent)))))
        return FALSE;
    CFont* font = parent->GetFont();
    // The parent's font is preferred, with the list's font as the fallback.
    SetFont(font ? font : CWnd::FromHandle(list)->GetFont(), FALSE);
    header_height_ = CalcHeaderHeight();
    const int gap = 2 * ::GetSystemMetrics(SM_CYBORDER);
    // Example: a list at top 10 and 100 high, with header 20 and gap 2. The strip takes rows 10 to
    // 30, and the list moves to top 32 with height 78.
    SetWindowPos(nullptr, area.left, area.top, area.Width(), header_height_, SWP_NOZORDER | SWP_NOACTIVATE);
    // The strip takes the list's place in the tab order, the list comes right after it.
    const HWND before = ::GetWindow(list, GW_HWNDPREV);
    ::SetWindowPos(m_hWnd, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(list, m_hWnd, area.left, area.top + header_height_ + gap, area.Width(),
                   area.Height() - header_height_ - gap, SWP_NOACTIVATE);
    // Must come before LayoutButtons, which reads has_button_.
    SetButtons(style);
    helper_ = std::make_unique<SECListBoxEditorHelper>(this);
    // On failure the strip is destroyed and no helper is kept.
    if (!helper_->SubclassWindow(list)) {
        helper_.reset();
        DestroyWindow();
        return FALSE;
    }
    LayoutButtons();
    // Tooltips need both kButtons and kToolTips, and a successfully created control.
    if ((style & kButtons) && (style & kToolTips) && tool_tip_.Create(this, TTS_ALWAYSTIP)) {
        UpdateToolTips();
        tool_tip_.Activate(TRUE);
    }
    // The trailing row is in place before the first selection notice.
    if (HasTrailingRow()) AppendEmptyRowIfNeeded();
    NotifySelChange();
    ShowWindow(SW_SHOW);
    // Set last, because the SetWindowPos calls above send WM_SIZE and WM_MOVE, and RecalcLayout
    // must not run before setup is done.
    initialized_ = TRUE;
    return TRUE;
}

void SECListBoxEditor::RefillRows(const std::vector<std::string>& rows) {
    CListBox* list = GetListBoxCtrl();
    if (!list) return;
    // Redraw stays off while rows are added, and the list repaints once at the end.
    list->SendMessage(WM_SETREDRAW, FALSE);
    list->ResetContent();
    for (const std::string& row : rows) list->AddString(row.c_str());
    if (HasTrailingRow()) AppendEmptyRowIfNeeded();
    list->SendMessage(WM_SETREDRAW, TRUE);
    list->Invalidate();
}

void SECListBoxEditor::AppendEmptyRowIfNeeded() {
    CListBox* list = GetListBoxCtrl();
    const int count = list->GetCount();
    // Example: ["a"] becomes ["a",""], while ["a",""] and an empty list after one call are left as
    // they are. Empty rows other than the last are not checked.
    if (count == 0 || !row_is_empty(*list, count - 1)) list->AddString("");
}

int SECListBoxEditor::CurrentRow() const {
    CListBox* list = GetListBoxCtrl();
    if (!list) return -1;
    if (!IsMultipleSelection(*list)) return list->GetCurSel();
    int first = -1;  // the first selected row stands for the caret row
    // LB_GETSELITEMS with room for one index writes the lowest selected row and returns 1. With no
    // selection it returns 0 and GetCurSel is used instead.
    return list->SendMessage(LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first)) == 1 ? first : list->GetCurSel();
}

void SECListBoxEditor::SendToParent(UINT code, bool post) {
    CWnd* parent = GetParent();
    CListBox* list = GetListBoxCtrl();
    if (!parent || !list) return;
    // This is the list's own notification form: the low word holds the list's id, the high word
    // holds the code, and lParam holds the list's handle.
    const WPARAM w = MAKEWPARAM(list_id_, code);
    const LPARAM l = reinterpret_cast<LPARAM>(list->m_hWnd);
    // Selection changes are posted. Deletions and moves are sent, so the parent reads
    // GetLastDeleted or GetLastMoved* before anything changes them.
    if (post)
        parent->PostMessage(WM_COMMAND, w, l);
    else
        parent->SendMessage(WM_COMMAND, w, l);
}

void SECListBoxEditor::NotifySelChange() { SendToParent(LBN_SELCHANGE, true); }

void SECListBoxEditor::EnsureSelection() {
    CListBox* list = GetListBoxCtrl();
    const bool none = IsMultipleSelection(*list) ? list->GetSelCount() <= 0 : list->GetCurSel() < 0;
    // With no selection, the last row is chosen; when there is a trailing row, that is the empty
    // row.
    if (none && list->GetCount() > 0) SelectRow(*list, list->GetCount() - 1);
    NotifySelChange();
}

void SECListBoxEditor::OnItemMoved(int from, int to, const CString&) {
    // Stored before the message is sent, so the parent's handler can read them through
    // GetLastMovedFrom and GetLastMovedTo.
    moved_from_ = from;
    moved_to_ = to;
    SendToParent(kRowMoved, false);
}

// ---- editing ----

void SECListBoxEditor::EditItem(UINT character) {
    // With auto advance, space moves focus to the next tab item and backspace to the previous one,
    // and that item's text is then selected.
    if (auto_advance_ && (character == ' ' || character == '\b')) {
        CWnd* dialog = GetParent();
        const HWND next = ::GetNextDlgTabItem(dialog->m_hWnd, GetListBoxCtrl()->m_hWnd, character == '\b');
        if (next) {
            ::SetFocus(next);
            ::SendMessage(next, EM_SETSEL, 0, -1);
        }
        return;
    }
    CListBox* list = GetListBoxCtrl();
    const int row = CurrentRow();
    // An out-of-range or missing current row starts no edit.
    if (row < 0 || row >= list->GetCount()) return;
    // The text before the edit, which OnEditDone compares with the result.
    list->GetText(row, row_text_);
    const char text[2] = {char(character), 0};
    StartEdit(row, FALSE, character ? text : nullptr);
}

void SECListBoxEditor::StartEdit(int row, BOOL new_row, const char* initial_text) {
    CListBox* list = GetListBoxCtrl();
    // Only one edit at a time.
    if (IsEditing() || !list) return;
    NotifySelChange();
    // The "..." button is used only by SECListBoxDirEditor, whose Initialize always adds kEdit.
    const bool browse = (style_ & kEdit) && IsKindOf(RUNTIME_CLASS(SECListBoxDirEditor));
    CRect client;
    list->GetClientRect(&client);
    int width = client.Width();
    int button_cx = 0;
    if (browse) {
        CClientDC dc(list);
        CFont* old_font = dc.SelectObject(list->GetFont());
        // Example: "..." 9 px wide, "W" 11 px and a 1 px border give 9 + 2*(11+1) = 33 px for the
        // button, and the edit becomes 33 px narrower.
        button_cx = dc.GetTextExtent("...").cx + 2 * (dc.GetTextExtent("W").cx + ::GetSystemMetrics(SM_CXBORDER));
        dc.SelectObject(old_font);
        width -= button_cx;
    }
    // Reset here so that a cancel from the previous edit cannot suppress this one.
    edit_cancelled_ = FALSE;
    // Replaces the previous edit object, which is kept after its window closes.
    edit_ = std::make_unique<SECListBoxEdit>(new_row, row, browse ? SECListBoxEdit::kCompanionId : 0, auto_advance_,
                                             auto_advance_count_);
    if (browse) {
        const int height = list->GetItemHeight(row);
        // The row's top within the list's client area. Example: row 5 with top index 3 and height
        // 16 gives 32, so the button spans 30 to 50, 2 px past the row on each side.
        const int top = (row - list->GetTopIndex()) * height;
        browse_.Create("...", WS_CHILD | WS_VISIBLE, CRect(width, top - 2, width + button_cx, top + height + 2), list,
                       SECListBoxEdit::kCompanionId);
        browse_.SetFont(list->GetFont(), FALSE);
    }
    // If Create fails, the edit object and the browse button are both dropped, so IsEditing stays
    // false.
    if (!edit_->Create(list, initial_text, width)) {
        edit_.reset();
        if (browse_.m_hWnd) browse_.DestroyWindow();
    }
}

void SECListBoxEditor::OnEditDone() {
    CListBox* list = GetListBoxCtrl();
    // Checked before the windows are destroyed, because focus leaves the edit when its window
    // goes. The list takes focus back only if the edit had it.
    const bool had_focus = edit_ && edit_->m_hWnd && ::GetFocus() == edit_->m_hWnd;
    if (browse_.m_hWnd) browse_.DestroyWindow();
    if (edit_ && edit_->m_hWnd) edit_->DestroyWindow();
    if (had_focus) list->SetFocus();
    const int row = CurrentRow();
    if (row >= 0 && row < list->GetCount() && !edit_cancelled_) {
        CString now;
        list->GetText(row, now);
        const bool last = row == list->GetCount() - 1;
        // Example: typing "abc" into the trailing empty row. row_text_ is empty, so the first
        // branch fails, and the row is last with a trailing row, so the second fails too.
        // OnEditingJustStopped keeps the row, and a new empty row is added after it.
        if (last && !row_text_.IsEmpty() && now != row_text_) {
            OnEditingStopped(row, row_text_, now);
        } else if (!new_row_edit_ && !(last && HasTrailingRow())) {
            if (now != row_text_) OnEditingStopped(row, row_text_, now);
        } else {
            OnEditingJustStopped(row, now);
            CString left = now;
            left.TrimLeft();
            // A row holding only spaces gets no new trailing row.
            if (HasTrailingRow() && !left.IsEmpty()) AppendEmptyRowIfNeeded();
        }
    }
    // Per-edit state is cleared whether the edit was kept, cancelled or out of range.
    row_text_.Empty();
    new_row_edit_ = FALSE;
    EnsureSelection();
}

void SECListBoxEditor::OnEditingStopped(int row, const CString&, const CString& new_text) {
    CString text = new_text;
    text.TrimRight();
    // Trailing spaces are trimmed only for this test, and the row's text itself is unchanged.
    // DeleteRow refuses the trailing row.
    if (text.IsEmpty()) {
        DeleteRow(row);
    } else if (row == GetListBoxCtrl()->GetCount() - 1 && HasTrailingRow()) {
        // The edited last row is now a real entry, so a new empty row keeps the list ending in
        // one.
        GetListBoxCtrl()->AddString("");
    }
}

void SECListBoxEditor::OnEditingJustStopped(int row, const CString& new_text) {
    CString text = new_text;
    text.TrimRight();
    if (text.IsEmpty()) DeleteRow(row);
}

// ---- rows ----

void SECListBoxEditor::NewItem() {
    CListBox* list = GetListBoxCtrl();
    if (!list || IsEditing()) return;
    // Example: with a trailing row, ["a",""] becomes ["a","",""] and row 1 is edited, so the last
    // row stays the trailing one. Without a trailing row, ["a"] becomes ["a",""] and row 1 is
    // edited.
    AppendEmptyRowIfNeeded();
    if (HasTrailingRow()) list->AddString("");
    const int row = list->GetCount() - (HasTrailingRow() ? 2 : 1);
    new_row_edit_ = TRUE;
    row_text_.Empty();
    StartEdit(row, TRUE, nullptr);
}

BOOL SECListBoxEditor::DeleteRow(int row) {
    CListBox* list = GetListBoxCtrl();
    const int count = list ? list->GetCount() : 0;
    // Refuses an out-of-range index and the trailing row.
    if (row < 0 || row >= count || (HasTrailingRow() && row == count - 1)) return FALSE;
    CString text;
    list->GetText(row, text);
    // A subclass can veto the deletion here; nothing has changed yet at this point.
    if (!CanDeleteRow(row, text)) return FALSE;
    list->SendMessage(WM_SETREDRAW, FALSE);
    list->DeleteString(UINT(row));
    // Single selection moves to the row now at the deleted index, or to the new last row. Example:
    // with count 3, deleting row 2 selects row 1.
    if (!IsMultipleSelection(*list) && count > 1) list->SetCurSel(std::min(row, count - 2));
    list->SendMessage(WM_SETREDRAW, TRUE);
    list->Invalidate();
    // Set before the send so the parent's handler can read it.
    last_deleted_ = row;
    SendToParent(kRowDeleted, false);
    return TRUE;
}

void SECListBoxEditor::DeleteSelectedItems() {
    CListBox* list = GetListBoxCtrl();
    if (!list || IsEditing()) return;
    if (!IsMultipleSelection(*list)) {
        DeleteRow(list->GetCurSel());
        return;
    }
    // Indices shift after each deletion, so the lowest selected row is asked for again each time.
    // A refused deletion ends the loop, which would otherwise repeat forever.
    while (list->GetSelCount() > 0) {
        int first = -1;
        list->SendMessage(LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first));
        if (first < 0 || !DeleteRow(first)) break;
    }
}

BOOL SECListBoxEditor::MoveRowUp(int row) {
    CListBox* list = GetListBoxCtrl();
    // Row 0 cannot move up.
    if (!list || row <= 0 || row >= list->GetCount()) return FALSE;
    CString text;
    list->GetText(row, text);
    const UINT_PTR data = list->GetItemData(row);
    list->SendMessage(WM_SETREDRAW, FALSE);
    // The row is deleted and reinserted one place higher with its item data, so the row above
    // slides down by one. Selection is left to the caller.
    list->DeleteString(UINT(row));
    list->InsertString(row - 1, text);
    list->SetItemData(row - 1, data);
    list->SendMessage(WM_SETREDRAW, TRUE);
    list->Invalidate();
    return TRUE;
}

// Moves the current row one place up (-1) or down (1) among the movable rows.
void SECListBoxEditor::MoveCurrentRow(int step) {
    CListBox* list = GetListBoxCtrl();
    // With multiple selection, a move happens only when exactly one row is selected.
    if (!list || IsEditing() || (IsMultipleSelection(*list) && list->GetSelCount() != 1)) return;
    const int row = CurrentRow();
    const int to = row + step;
    // The trailing row is excluded, so it is never moved or swapped.
    const int last_movable = list->GetCount() - (HasTrailingRow() ? 2 : 1);
    // Both directions move the lower of the two rows up. Example: row 3 down calls MoveRowUp(4),
    // which swaps rows 3 and 4.
    if (row < 0 || row > last_movable || to < 0 || to > last_movable || !MoveRowUp(std::max(row, to))) return;
    // The delete and reinsert lose the selection, so it is set again on the moved row.
    SelectRow(*list, to);
    CString text;
    list->GetText(to, text);
    OnItemMoved(row, to, text);
}

void SECListBoxEditor::MoveItemUp() { MoveCurrentRow(-1); }
void SECListBoxEditor::MoveItemDown() { MoveCurrentRow(1); }

// ---- the header strip ----

// The strip is the list's label: its caption's mnemonic leads the dialog to the list.
UINT SECListBoxEditor::OnGetDlgCode() { return DLGC_STATIC; }

int SECListBoxEditor::CalcHeaderHeight() {
    CClientDC dc(this);
    CFont* old_font = dc.SelectObject(GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old_font);
    // Example: tmHeight 13 with a 1 px border gives 17, the same as kButtonCy + 2.
    return std::max(int(metrics.tmHeight) + 4 * ::GetSystemMetrics(SM_CYBORDER), kButtonCy + 2);
}

void SECListBoxEditor::SetButtons(DWORD style) {
    // Button i's bit is kNewButton shifted by i: New, Delete, Up and Down map to 0x100 through
    // 0x800.
    for (int i = 0; i < kButtonCount; ++i) has_button_[i] = (style & (kNewButton << i)) != 0;
}

void SECListBoxEditor::LayoutButtons() {
    CRect client;
    GetClientRect(&client);
    int right = client.right;
    // Buttons are packed from the right edge. Example: with client width 200 and all four buttons,
    // Down spans 184-200, Up 168-184, Delete 152-168 and New 136-152. An absent button gets an
    // empty rectangle and takes no room.
    for (int i = kButtonCount - 1; i >= 0; --i) {
        if (!has_button_[i]) {
            button_rects_[i].SetRectEmpty();
            continue;
        }
        button_rects_[i] = CRect(right - kButtonCx, client.top, right, client.bottom);
        right -= kButtonCx;
    }
}

void SECListBoxEditor::UpdateToolTips() {
    if (!tool_tip_.m_hWnd) return;
    for (int i = 0; i < kButtonCount; ++i) {
        // Removing and adding again refreshes each rectangle after layout changes and drops tools
        // for absent buttons.
        tool_tip_.DelTool(this, kFirstToolId + i);
        if (has_button_[i]) tool_tip_.AddTool(this, kToolTipTexts[i], &button_rects_[i], kFirstToolId + i);
    }
}

void SECListBoxEditor::RecalcLayout() {
    CListBox* list = GetListBoxCtrl();
    if (!list) return;
    CRect area;
    GetWindowRect(&area);
    // This runs only when the strip is taller than its header, as when it is resized to cover the
    // whole area. The strip then shrinks back and the list gets the rest. Its own SetWindowPos
    // sends WM_SIZE again, but by then the height equals the header.
    if (area.Height() > header_height_) {
        CWnd* parent = GetParent();
        parent->ScreenToClient(&area);
        const int gap = 2 * ::GetSystemMetrics(SM_CYBORDER);
        SetWindowPos(nullptr, 0, 0, area.Width(), header_height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        list->SetWindowPos(nullptr, area.left, area.top + header_height_ + gap, area.Width(),
                           std::max(0, area.Height() - header_height_ - gap), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LayoutButtons();
    if ((style_ & kButtons) && (style_ & kToolTips)) UpdateToolTips();
    Invalidate();
    list->Invalidate();
}

void SECListBoxEditor::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (initialized_) RecalcLayout();
}

void SECListBoxEditor::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    if (initialized_) RecalcLayout();
}

// The whole strip is client area, so clicks reach OnLButtonDown.
UINT SECListBoxEditor::OnNcHitTest(CPoint) { return HTCLIENT; }

BOOL SECListBoxEditor::PreTranslateMessage(MSG* msg) {
    // Mouse moves are relayed so the tooltip control sees hovering over the buttons.
    if ((style_ & kToolTips) && tool_tip_.m_hWnd && msg->message == WM_MOUSEMOVE) tool_tip_.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

// Button pictures: a page, a cross, an up and a down arrow, in the button text colour.
void SECListBoxEditor::DrawButton(CDC* dc, int button, bool pressed) {
    const CRect& r = button_rects_[button];
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    if (pressed) {
        // Pressed buttons draw a two-ring sunken edge; raised ones only get highlight lines on the
        // top and left.
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CRect inner = r;
        inner.DeflateRect(1, 1);
        dc->Draw3dRect(&inner, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNFACE));
    } else {
        dc->FillSolidRect(r.left, r.top, r.Width(), 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->FillSolidRect(r.left, r.top, 1, r.Height(), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    // Pressed pictures shift one pixel down and right.
    const int shift = pressed ? 1 : 0;
    const int cx = r.left + r.Width() / 2 + shift, cy = r.top + r.Height() / 2 + shift;
    const COLORREF ink = ::GetSysColor(COLOR_BTNTEXT);
    switch (button) {
        case kNew:
            dc->FillSolidRect(cx - 4, cy - 5, 8, 10, ink);
            dc->FillSolidRect(cx - 3, cy - 4, 6, 8, RGB(255, 255, 255));
            break;
        case kDelete:
            for (int d = -3; d <= 3; ++d) {
                dc->FillSolidRect(cx + d, cy + d, 2, 1, ink);
                dc->FillSolidRect(cx - d, cy + d, 2, 1, ink);
            }
            break;
        default: {
            const int dir = button == kUp ? -1 : 1;
            // Rows widen from 1 to 7 pixels. For Up the tip is at cy-2 and the widest row at cy+1,
            // with the stem below it; for Down it is mirrored, with the stem above.
            for (int i = 0; i < 4; ++i) dc->FillSolidRect(cx - i, cy + dir * (2 - i), 2 * i + 1, 1, ink);
            dc->FillSolidRect(cx - 1, button == kUp ? cy + 2 : cy - 4, 3, 3, ink);
            break;
        }
    }
}

void SECListBoxEditor::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Fills all but the bottom two pixel rows.
    dc.FillSolidRect(client.left, client.top, client.Width(), std::max(0, client.Height() - 2),
                     ::GetSysColor(COLOR_BTNFACE));
    CFont* old_font = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect text = client;
    text.left += 2 * ::GetSystemMetrics(SM_CXBORDER);
    dc.DrawText(GetWindowText(), &text, DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(old_font);
    // Buttons are painted after the caption, so they cover any text that runs under them.
    if (style_ & kButtons)
        for (int i = 0; i < kButtonCount; ++i)
            if (has_button_[i]) DrawButton(&dc, i, i == pressed_);
}

BOOL SECListBoxEditor::TrackButton(int button) {
    // Refuses when any window already holds the capture.
    if (::GetCapture()) return FALSE;
    const CRect rect = button_rects_[button];
    pressed_ = button;
    InvalidateRect(&rect, FALSE);
    UpdateWindow();
    bool inside = true;
    const kit::user::LoopStep end = kit::user::run_capture_loop(m_hWnd, [&](const MSG& msg) {
        switch (msg.message) {
            case WM_MOUSEMOVE: {
                // Redraws only when the pointer crosses the button's edge; outside it, pressed_ is
                // -1 and the button looks raised.
                const bool now = rect.PtInRect(CPoint(short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))));
                if (now != inside) {
                    inside = now;
                    pressed_ = inside ? button : -1;
                    InvalidateRect(&rect, FALSE);
                    UpdateWindow();
                }
                return kit::user::LoopStep::keep_going;
            }
            case WM_LBUTTONUP:
                inside = rect.PtInRect(CPoint(short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))));
                return kit::user::LoopStep::finished;
            case WM_KEYDOWN:
                // Escape cancels, so the action does not run.
                return msg.wParam == WPARAM(VK_ESCAPE) ? kit::user::LoopStep::cancelled
                                                       : kit::user::LoopStep::keep_going;
            default: return kit::user::LoopStep::keep_going;
        }
    });
    // The strip can be destroyed while the loop runs.
    if (!m_hWnd) return FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    pressed_ = -1;
    InvalidateRect(&rect, FALSE);
    // TRUE only when the loop finished on a release over the button.
    return end == kit::user::LoopStep::finished && inside;
}

void SECListBoxEditor::PressButton(int button) {
    switch (button) {
        case kNew: NewItem(); break;
        case kDelete: DeleteSelectedItems(); break;
        case kUp: MoveItemUp(); break;
        case kDown: MoveItemDown(); break;
        default: break;
    }
}

void SECListBoxEditor::OnLButtonDown(UINT, CPoint point) {
    // Buttons do nothing while an in-place edit is open.
    if (!(style_ & kButtons) || IsEditing()) return;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!has_button_[i] || !button_rects_[i].PtInRect(point)) continue;
        // The action runs only on release over the same button.
        if (TrackButton(i)) PressButton(i);
        return;
    }
}

// ---- folders ----

BOOL SECListBoxDirEditor::Initialize(CWnd* parent, UINT id, DWORD style) {
    // kEdit is forced on, so every edit gets the "..." button.
    return SECListBoxEditor::Initialize(parent, id, style | kEdit);
}

void SECListBoxDirEditor::OnBrowse() {
    SECListBoxEdit* edit = GetEdit();
    if (!edit) return;
    // The chooser starts from a folder derived from the edit's current text.
    SECDirSelectDlg dialog(kChooserTitle, GetParent(), BrowseStartFolder(edit->GetWindowText()));
    if (dialog.DoModal() == IDOK) {
        CString path;
        dialog.GetPath(path);
        edit->SetWindowText(path);
        // The chosen path replaces the text and is left fully selected.
        edit->SetSel(0, -1);
    }
    // Focus goes back to the edit only if its window still exists.
    if (edit->m_hWnd) edit->SetFocus();
}
