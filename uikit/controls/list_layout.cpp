// SECListBaseC: row measuring, the inside rectangle, rows per page, the
// scroll bars and the rectangles of items and cells.
#include <algorithm>

#include "uikit/controls/list_base.h"
#include "uikit/controls/list_font.h"

// ---- inside rectangle and rows ----

void SECListBaseC::GetInsideRect(RECT* out) const {
    // The client rectangle, without the header band and the list's own scroll bar controls. Those
    // bars are child windows, so their room is taken off here.
    CRect r;
    if (m_hWnd) ::GetClientRect(m_hWnd, &r);
    if ((list_style_ & LVS_TYPEMASK) == LVS_REPORT && !(list_style_ & LVS_NOCOLUMNHEADER)) r.top += header_height_;
    if (visible_bars_ & WS_VSCROLL) r.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (visible_bars_ & WS_HSCROLL) r.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    // Clamped so that a client smaller than the header gives an empty rectangle rather than an
    // inverted one.
    if (r.bottom < r.top) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
    *out = r;
}

int SECListBaseC::RowHeight(int item) {
    SECListItem* record = GetItemAt(item);
    if (!record) return 0;
    // A negative height means the row has not been measured yet. It is measured on first use.
    if (record->row_height < 0) {
        MeasureItem(item);  // may ask the owner, who may change the rows
        record = GetItemAt(item);
        if (!record) return 0;
    }
    // A measured height counts as at least 1, plus the row spacing. With a height of 0 and spacing
    // 2, the row is 3 pixels tall.
    return std::max(record->row_height, 1) + GetRowSpacing();
}

void SECListBaseC::SetItemHeight(int item, int height) {
    if (SECListItem* record = GetItemAt(item)) record->row_height = height;
}

void SECListBaseC::MeasureItem(int item) {
    SECListItem* record = GetItemAt(item);
    if (!record) return;
    // A memory DC compatible with the screen lets text be measured without the list's window.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    auto pc = CreatePaintContext(&dc);
    pc->lvi.iItem = item;
    pc->column = 0;
    pc->column_record = GetColumnAt(0);
    pc->item = record;
    pc->view = int(list_style_ & LVS_TYPEMASK);
    const std::uint64_t serial = record->serial;
    // If the paint context cannot be set up, the row gets height 1, but only if the same row is
    // still at that index.
    if (!InitPaintContext(pc.get())) {
        // The owner asked for a callback field may have deleted the row meanwhile.
        record = GetItemAt(item);
        if (record && record->serial == serial) record->row_height = 1;
        return;
    }
    // The context's record is used from here on, since setting it up may have replaced it.
    record = pc->item;
    CRect label, icon, state_icon;
    CalcLabelSize(pc.get(), &label, &icon, &state_icon);
    record->label_rect = label;
    record->icon_rect = icon;
    record->state_icon_rect = state_icon;
    // In icon view the label sits under the icon, with 5 pixels more. In other views the row is as
    // tall as the lowest of its three rectangles.
    if (pc->view == LVS_ICON)
        record->row_height = icon.Height() + label.Height() + 5;
    else
        record->row_height = std::max({icon.bottom, label.bottom, state_icon.bottom});
}

void SECListBaseC::CalcLabelSize(SECListPaintContext* pc, CRect* label, CRect* icon, CRect* state_icon) {
    *icon = CRect();
    *state_icon = CRect();
    CImageList* images = GetImageList(pc->view == LVS_ICON ? LVSIL_NORMAL : LVSIL_SMALL);
    int cx = 0, cy = 0;
    // The icon sits 2 pixels in from the row's top-left. Without an image list it stays empty.
    if (images && ImageList_GetIconSize(*images, &cx, &cy)) *icon = CRect(2, 2, cx + 2, cy + 2);
    FontSelection font(pc->dc, pc->label_font);
    // Text wraps to column 0's width, less the icon and 6 pixels. A width of 100 with the icon's
    // right at 18 leaves 76.
    const int column_width = std::max(GetColumnWidth(0) - icon->right - 6, 1);
    CRect text(0, 0, column_width, 0);
    UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;
    if (list_style_ & LVS_NOLABELWRAP) format |= DT_SINGLELINE;
    const char* s = pc->lvi.pszText && pc->lvi.pszText != LPSTR_TEXTCALLBACK ? pc->lvi.pszText : "";
    // An empty label is measured as a space, so it still has one line's height.
    pc->dc->DrawText(*s ? s : " ", -1, &text, format);
    const int left = icon->right + 4;
    // In icon view the label spans the column under the icon. Otherwise it sits 4 pixels right of
    // the icon.
    if (pc->view == LVS_ICON) {
        const int width = std::max(GetColumnWidth(0), 1);
        *label = CRect(0, icon->bottom + 2, width, icon->bottom + 2 + text.Height());
    } else {
        *label = CRect(left, 0, left + text.Width(), text.Height());
    }
}

int SECListBaseC::GetRangeHeight(int from, int to, BOOL include_last) {
    // A reversed range gives the same height with a minus sign.
    if (from > to) return -GetRangeHeight(to, from, include_last);
    int height = 0;
    // Without include_last the range stops before to. From 2 to 5 it sums rows 2, 3 and 4.
    const int end = include_last ? to : to - 1;
    for (int i = std::max(from, 0); i <= end && i < GetItemCount(); ++i) height += RowHeight(i);
    return height;
}

// Counts whole rows that fit, going down or up from start. With rows of 20 and a height of 50, the
// count is 2.
int SECListBaseC::CountRowsInHeight(int start, int height, BOOL downwards) {
    int rows = 0;
    for (int i = start; i >= 0 && i < GetItemCount(); i += downwards ? 1 : -1) {
        height -= RowHeight(i);
        if (height < 0) break;
        ++rows;
    }
    return rows;
}

int SECListBaseC::GetCountPerPage() {
    CRect inside;
    GetInsideRect(&inside);
    int space = inside.Height();
    int rows = 0;
    for (int i = top_index_; i < GetItemCount(); ++i) {
        const int h = RowHeight(i);
        // A row that does not fit ends the count, but the page always holds at least one row.
        if (h > space) return std::max(rows, 1);
        space -= h;
        ++rows;
    }
    // When every row from the top fits, the space left over is filled with rows above the top.
    return rows + CountRowsInHeight(top_index_ - 1, space, FALSE);
}

int SECListBaseC::GetCountPerPageAbove() {
    CRect inside;
    GetInsideRect(&inside);
    // At least one, so page up always moves.
    return std::max(CountRowsInHeight(top_index_ - 1, inside.Height(), FALSE), 1);
}

int SECListBaseC::GetMaxTopIndex() {
    CRect inside;
    GetInsideRect(&inside);
    const int count = GetItemCount();
    if (count == 0) return 0;
    // The largest top leaves the last rows just filling the page. 100 rows of 20 in a height of
    // 210 fit 10 from the end, so the largest top is 90.
    const int rows = CountRowsInHeight(count - 1, inside.Height(), FALSE);
    return std::max(count - std::max(rows, 1), 0);
}

int SECListBaseC::GetLastFullyVisible(BOOL) {
    CRect inside;
    GetInsideRect(&inside);
    const int rows = CountRowsInHeight(top_index_, inside.Height(), TRUE);
    // The top row counts as shown even when taller than the page. An empty list gives -1.
    return std::min(top_index_ + std::max(rows, 1) - 1, GetItemCount() - 1);
}

int SECListBaseC::GetEndOfPage() {
    CRect inside;
    GetInsideRect(&inside);
    int y = 0;
    int i = top_index_;
    // Returns the first row that starts at or below the page's bottom, or the item count. Partly
    // shown rows count as on the page.
    for (; i < GetItemCount() && y < inside.Height(); ++i) y += RowHeight(i);
    return i;
}

int SECListBaseC::GetPageUpIndex() { return std::max(top_index_ - GetCountPerPageAbove(), 0); }

// The offset is measured from the top of row 0, not from top_index_. An offset past the last row
// gives -1.
int SECListBaseC::ItemFromOffset(int offset) {
    if (offset < 0) return -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        offset -= RowHeight(i);
        if (offset < 0) return i;
    }
    return -1;
}

void SECListBaseC::InvalidateAllHeights() {
    // UpdateLayout measures the rows again as it counts pages and widths.
    for (auto& item : items_) item->row_height = -1;
    if (m_hWnd) UpdateLayout();
}

void SECListBaseC::InvalidateItemHeight(int item) {
    if (SECListItem* record = GetItemAt(item)) {
        record->row_height = -1;
        // Repaints from this row to the bottom with erase, since every row below may move.
        if (m_hWnd) InvalidateItem(item, FALSE, TRUE, TRUE);
    }
}

// ---- rectangles ----

BOOL SECListBaseC::GetSubItemRect(int item, int column, RECT* out, int code) {
    SECListItem* record = GetItemAt(item);
    // Rows above top_index_ have no rectangle.
    if (!record || !out || item < top_index_ || !GetColumnAt(column)) return FALSE;
    CRect inside;
    GetInsideRect(&inside);
    // The row's top is the inside top plus the heights of the rows from top_index_ down to it.
    const int top = inside.top + GetRangeHeight(top_index_, item);
    const int height = RowHeight(item);
    // Measuring may ask the owner, who may take rows away.
    record = GetItemAt(item);
    if (!record) return FALSE;
    const int left = GetColumnLeft(column), right = GetColumnRight(column);
    CRect r(left, top, right, top + height);
    if (code == LVIR_BOUNDS) {
        *out = r;
        return TRUE;
    }
    // For the main column, the measured icon or label rectangle is moved out of row coordinates.
    if (GetColumnSubItem(column) == 0) {
        CRect part = code == LVIR_ICON ? record->icon_rect : record->label_rect;
        part.OffsetRect(left, top);
        *out = part;
        return TRUE;
    }
    // Sub-item cells have only a label rectangle.
    if (code != LVIR_LABEL) return FALSE;
    CString text;
    GetSubItemText(text, item, column);
    CClientDC dc(this);
    FontSelection font(&dc, GetLabelFont());
    // The text width is capped at the cell width less 4.
    const int width = std::min(dc.GetTextExtent(text).cx, r.Width() - 4);
    const int fmt = GetColumnFormat(column);
    // In a 100-pixel cell at x 200, 40 pixels of centered text start at 230. Right-aligned text
    // ends 2 pixels in from the right, and left-aligned text starts 2 pixels in.
    if (fmt == LVCFMT_CENTER)
        r.left += (r.Width() - width) / 2;
    else if (fmt == LVCFMT_RIGHT)
        r.left = r.right - width - 2;
    else
        r.left += 2;
    r.right = r.left + width;
    *out = r;
    return TRUE;
}

BOOL SECListBaseC::GetItemRect(int item, RECT* out, int code) {
    // Uses the column showing sub-item 0, or column 0 when no column shows it.
    const int main = std::max(GetMainColumn(), 0);
    return GetSubItemRect(item, main, out, code);
}

// ---- invalidation ----

void SECListBaseC::InvalidateItem(int item, BOOL label_only, BOOL erase, BOOL fill_below, BOOL update_now) {
    if (!m_hWnd || item < top_index_ || !GetItemAt(item)) return;
    CRect inside;
    GetInsideRect(&inside);
    CRect r;
    // The strip spans all scrolled content: from scroll_x_ left of the inside to at least the
    // inside's width.
    r.left = inside.left - scroll_x_;
    r.right = ClampedExtent((long long)inside.left + std::max(GetTotalWidth(), inside.Width()));
    // Only rows on the page are walked: an item below it has nothing to repaint.
    int y = inside.top;
    for (int i = top_index_; i < item && y < inside.bottom; ++i) y += RowHeight(i);
    // A row below the page has nothing to repaint.
    if (y >= inside.bottom) return;
    r.top = y;
    r.bottom = fill_below ? inside.bottom : r.top + RowHeight(item);
    // label_only narrows the strip to the label, 3 pixels wider on each side, unless full-row
    // select paints whole rows.
    if (label_only && !(list_style_ex_ & LVXS_FULLROWSELECT)) {
        const SECListItem* record = GetItemAt(item);
        if (!record) return;  // measuring asked the owner, who took rows away
        r.left = GetColumnLeft(0) + record->label_rect.left - 3;
        r.right = GetColumnLeft(0) + record->label_rect.right + 3;
    }
    // update_now paints at once instead of waiting for the next paint.
    if (update_now)
        RedrawWindow(&r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | (erase ? RDW_ERASE : 0));
    else
        InvalidateRect(&r, erase);
}

void SECListBaseC::InvalidateItemRange(int first, int last) {
    if (!m_hWnd) return;
    if (first > last) std::swap(first, last);
    // Rows above the top are not on the page, so the range starts at the top at the earliest.
    first = std::max(first, top_index_);
    if (last < first) return;
    CRect inside;
    GetInsideRect(&inside);
    CRect r = inside;
    int y = inside.top;
    for (int i = top_index_; i < first && y < inside.bottom; ++i) y += RowHeight(i);
    if (y >= inside.bottom) return;
    r.top = y;
    // The strip is cut off at the inside bottom.
    r.bottom = std::min(LONG(inside.bottom), r.top + LONG(GetRangeHeight(first, last, TRUE)));
    InvalidateRect(&r, TRUE);
}

// ---- widths ----

int SECListBaseC::GetTotalWidth() {
    CRect inside;
    GetInsideRect(&inside);
    // With two or more columns, the width is the sum of the column widths, summed in 64 bits and
    // clamped.
    if (GetColumnCount() >= 2) {
        long long total = 0;
        for (const auto& column : columns_) total += column->width;
        return ClampedExtent(total);
    }
    int widest = 0;
    int y = 0;
    // Otherwise it is the widest label among the rows on the page plus 5. While the window is
    // hidden, every row from the top is checked.
    for (int i = top_index_; i < GetItemCount() && (!IsWindowVisible() || y < inside.Height()); ++i) {
        y += RowHeight(i);
        // Measuring may ask the owner, who may take rows away.
        if (const SECListItem* record = GetItemAt(i)) widest = std::max(widest, int(record->label_rect.right) + 5);
    }
    // Report view is at least as wide as the inside, and with one column at least as wide as that
    // column.
    if ((list_style_ & LVS_TYPEMASK) == LVS_REPORT) widest = std::max(widest, int(inside.Width()));
    if ((list_style_ & LVS_TYPEMASK) == LVS_REPORT && GetColumnCount() == 1)
        widest = std::max(widest, GetColumnWidth(0));
    return widest;
}

void SECListBaseC::FitMainColumn() {
    const int main = GetMainColumn();
    if (main < 0) return;
    CRect inside;
    GetInsideRect(&inside);
    int others = 0;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (i != main) others += columns_[std::size_t(i)]->width;
    // The main column takes what the others leave, at least the least width. With an inside of 400
    // and others of 150, it gets 250.
    columns_[std::size_t(main)]->width = std::max(int(inside.Width()) - others, kMinColumnWidth);
}

BOOL SECListBaseC::AutoSizeMainColumn() {
    // Only a single column, or the fit-columns style, fills the width.
    if (GetColumnCount() == 1 || (list_style_ex_ & LVXS_FITCOLUMNS)) {
        FitMainColumn();
        return TRUE;
    }
    return FALSE;
}

int SECListBaseC::GetMainColumn() const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i]->sub_item == 0) return int(i);
    return -1;
}

// ---- scroll bars ----

void SECListBaseC::ShowScrollBarCtrl(int bar, BOOL show, SCROLLINFO* info) {
    // LVS_NOSCROLL keeps both bars hidden, whatever is asked.
    if (list_style_ & LVS_NOSCROLL) show = FALSE;
    const int slot = bar == SB_VERT ? 1 : 0;
    const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // A bar window is created only the first time it is to be shown.
    if (!bars_[slot]) bars_[slot] = std::make_unique<CScrollBar>();
    if (!bars_[slot]->m_hWnd) {
        // Not shown, or the list's window is gone (destroyed by an owner asked during a paint).
        if (!show || !m_hWnd) return;
        const DWORD style = WS_CHILD | (bar == SB_VERT ? SBS_VERT : SBS_HORZ);
        // The bar starts at 1×1 and is placed by PositionScrollBars. A failed create throws.
        if (!bars_[slot]->Create(style, CRect(0, 0, 1, 1), this, bar == SB_VERT ? kVertBarId : kHorzBarId))
            AfxThrowResourceException();
    }
    // The scroll info is applied even when hiding, and redrawn only when shown.
    if (info) bars_[slot]->SetScrollInfo(info, show);
    const BOOL shown = (visible_bars_ & bit) != 0;
    // visible_bars_ decides the inside rectangle, so a change in it repaints the list.
    if (shown != show) {
        visible_bars_ = show ? visible_bars_ | bit : visible_bars_ & ~bit;
        bars_[slot]->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
        Invalidate(FALSE);
    }
}

void SECListBaseC::UpdateVertScrollBar() {
    const int count = GetItemCount();
    const int page = GetCountPerPage();
    // When every row fits, the top goes back to row 0 and the bar is hidden.
    if (page >= count) {
        top_index_ = 0;
        ShowScrollBarCtrl(SB_VERT, FALSE, nullptr);
        return;
    }
    // The top is brought within range, for example after rows were deleted.
    top_index_ = std::clamp(top_index_, 0, GetMaxTopIndex());
    // The range runs over row indexes, the page is the rows that fit from the top, and the
    // position is the top row.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                    0,
                    count - 1,
                    UINT(std::max(CountRowsInHeight(top_index_,
                                                    [&] {
                                                        CRect r;
                                                        GetInsideRect(&r);
                                                        return int(r.Height());
                                                    }()),
                                  1)),
                    top_index_,
                    0};
    ShowScrollBarCtrl(SB_VERT, TRUE, &info);
}

void SECListBaseC::UpdateHorzScrollBar() {
    CRect inside;
    GetInsideRect(&inside);
    const int total = GetTotalWidth();
    // When all content fits, the horizontal offset goes back to 0.
    if (total <= inside.Width()) {
        if (scroll_x_) {
            scroll_x_ = 0;
            Invalidate(FALSE);
        }
        ShowScrollBarCtrl(SB_HORZ, FALSE, nullptr);
        return;
    }
    const int max_x = total - int(inside.Width());
    // When the content has shrunk, the offset is pulled back to the new rightmost position.
    if (scroll_x_ > max_x) {
        scroll_x_ = max_x;
        Invalidate(FALSE);
    }
    SCROLLINFO info{
        sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, total - 1, UINT(inside.Width()), scroll_x_, 0};
    ShowScrollBarCtrl(SB_HORZ, TRUE, &info);
}

void SECListBaseC::UpdateLayout() {
    if (!m_hWnd) return;
    layout_dirty_ = FALSE;
    // Showing one bar narrows the room for the other: settle in at most two rounds.
    for (int round = 0; round < 2; ++round) {
        const DWORD before = visible_bars_;
        CRect inside_before;
        GetInsideRect(&inside_before);
        UpdateVertScrollBar();
        CRect inside_after;
        GetInsideRect(&inside_after);
        // When the vertical bar changed the inside width, the main column is fitted again.
        if (inside_after.Width() != inside_before.Width() && AutoSizeMainColumn()) Invalidate(FALSE);
        UpdateHorzScrollBar();
        // Stops as soon as a round leaves the bars as they were.
        if (visible_bars_ == before) break;
    }
    PositionScrollBars();
}

void SECListBaseC::PositionScrollBars() {
    CRect client;
    GetClientRect(&client);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
    const bool vert = visible_bars_ & WS_VSCROLL, horz = visible_bars_ & WS_HSCROLL;
    // The horizontal bar runs along the bottom and the vertical one down the right side. When both
    // show, the corner is left free.
    if (CScrollBar* bar = GetScrollBarCtrl(SB_HORZ); bar && horz)
        bar->SetWindowPos(nullptr, 0, client.bottom - cy, client.Width() - (vert ? cx : 0), cy,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    if (CScrollBar* bar = GetScrollBarCtrl(SB_VERT); bar && vert)
        bar->SetWindowPos(nullptr, client.right - cx, 0, cx, client.Height() - (horz ? cy : 0),
                          SWP_NOZORDER | SWP_NOACTIVATE);
}

void SECListBaseC::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The main column is fitted to the new size. Rows are measured again because wrapping follows
    // column 0's width.
    if (!columns_.empty()) AutoSizeMainColumn();
    InvalidateAllHeights();
    PositionScrollBars();
    Invalidate(FALSE);
}

// ---- scrolling ----

BOOL SECListBaseC::GetScrollPosition(POINT* out) const {
    if (!out) return FALSE;
    out->x = scroll_x_;
    // Only the horizontal pixel offset is reported. Vertical scrolling is by rows through
    // top_index_, so y is 0.
    out->y = 0;
    return TRUE;
}

void SECListBaseC::ScrollHorz(int dx) {
    CRect inside;
    GetInsideRect(&inside);
    const int max_x = std::max(GetTotalWidth() - int(inside.Width()), 0);
    // The offset is clamped in 64 bits to between 0 and the rightmost position. From 30, a dx of
    // 50 gives 0.
    const int next = int(std::clamp<long long>((long long)scroll_x_ - dx, 0, max_x));
    if (next == scroll_x_) return;
    scroll_x_ = next;
    if (CScrollBar* bar = GetScrollBarCtrl(SB_HORZ)) bar->SetScrollPos(scroll_x_);
    Invalidate(FALSE);
}

void SECListBaseC::ScrollVert(int rows) {
    // Bounded by the last row's index here, not by the largest top. UpdateLayout narrows it
    // further.
    const int next = std::clamp(top_index_ + rows, 0, std::max(GetItemCount() - 1, 0));
    if (next == top_index_) return;
    top_index_ = next;
    if (CScrollBar* bar = GetScrollBarCtrl(SB_VERT)) bar->SetScrollPos(top_index_);
    Invalidate(TRUE);
}

void SECListBaseC::SetTopIndex(int item) {
    if (!GetItemAt(item)) return;
    // UpdateLayout then clamps the top to the largest top through UpdateVertScrollBar.
    ScrollVert(item - top_index_);
    UpdateLayout();
}

BOOL SECListBaseC::EnsureVisible(int item, BOOL) {
    if (!GetItemAt(item)) return FALSE;
    // A row above the page becomes the top row.
    if (item < top_index_) {
        ScrollVert(item - top_index_);
    } else if (item > GetLastFullyVisible()) {
        CRect inside;
        GetInsideRect(&inside);
        // A row below the page is brought in at the bottom. If 10 rows fit up from row 30, the top
        // becomes 21.
        const int rows = std::max(CountRowsInHeight(item, inside.Height(), FALSE), 1);
        ScrollVert(item - rows + 1 - top_index_);
    }
    return TRUE;
}

BOOL SECListBaseC::EnsureRangeVisible(int first, int last) {
    if (!GetItemAt(first) || !GetItemAt(last)) return FALSE;
    if (first > last) std::swap(first, last);
    CRect inside;
    GetInsideRect(&inside);
    // A range already fully shown does not scroll.
    if (first >= top_index_ && last <= GetLastFullyVisible()) return TRUE;
    // The range's first row goes as high as needed for its last to show, never above the first.
    const int rows = std::max(CountRowsInHeight(last, inside.Height(), FALSE), 1);
    // With first 5, last 40 and 10 rows fitting, the top becomes min(5, 31), which is 5.
    const int top = std::min(first, last - rows + 1);
    ScrollVert(std::max(top, 0) - top_index_);
    return TRUE;
}
