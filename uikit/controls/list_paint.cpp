// SECListBaseC: painting through one off-screen bitmap per paint, with the
// header, the visible rows, their cells, icons, labels and grid lines.
#include <algorithm>

#include "uikit/controls/list_base.h"
#include "uikit/controls/list_font.h"

namespace {

// The off-screen DC of one paint: drawing goes to the list's kept bitmap,
// clipped to the paint rectangle and copied to the target when the object
// ends. The bitmap is made again only when a paint needs more room or other
// colours, so a repaint neither allocates nor clears a screenful of pixels.
class MemoryDC : public CDC {
public:
    // Moving the window origin to the rectangle's top-left makes client coordinates draw into the
    // bitmap from (0,0). For example, a paint of (100,50)-(300,150) writes client point (100,50)
    // to bitmap pixel (0,0), so a 200×100 bitmap is enough. Failure to create the DC or the bitmap
    // throws.
    MemoryDC(CDC* target, const CRect& rect, CBitmap* bitmap) : target_(target), rect_(rect) {
        if (!CreateCompatibleDC(target) || !FitBitmap(bitmap)) AfxThrowResourceException();
        old_ = SelectObject(bitmap);
        SetWindowOrg(rect.left, rect.top);
        IntersectClipRect(&rect);
    }
    ~MemoryDC() override {
        // With the same origin shift, source (rect_.left, rect_.top) is bitmap pixel (0,0), so the
        // block lands on the same client rectangle of the target. The old bitmap is selected back
        // afterwards, so the kept bitmap is not left selected into this DC.
        target_->BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), this, rect_.left, rect_.top, SRCCOPY);
        SelectObject(old_);
    }

private:
    // The kept bitmap is reused when it exists, is at least as large as the paint in both
    // directions, and matches the target's bit depth. Otherwise it is made again at the larger of
    // the old and new sizes, so it only grows: a 400×100 bitmap and a 200×300 paint give 400×300.
    BOOL FitBitmap(CBitmap* bitmap) const {
        BITMAP info{};
        if (bitmap->m_hObject && bitmap->GetObject(sizeof info, &info) && info.bmWidth >= rect_.Width() &&
            info.bmHeight >= rect_.Height() && info.bmBitsPixel == target_->GetDeviceCaps(BITSPIXEL))
            return TRUE;
        return bitmap->CreateCompatibleBitmap(*target_, std::max(int(info.bmWidth), rect_.Width()),
                                              std::max(int(info.bmHeight), rect_.Height()));
    }

    CDC* target_;
    CRect rect_;
    CBitmap* old_ = nullptr;
};

}  // namespace

// DrawItems calls this once per call and shares the one context across all the cells it draws.
std::unique_ptr<SECListPaintContext> SECListBaseC::CreatePaintContext(CDC* dc) {
    return std::make_unique<SECListPaintContext>(dc);
}

void SECListBaseC::OnPaint() {
    // Rows inserted since the last paint bring the bars and the layout up to date first.
    if (layout_dirty_) UpdateLayout();
    // The paint DC's clip box is the invalid region, which DoPaint uses to limit drawing.
    CPaintDC dc(this);
    DoPaint(&dc);
}

void SECListBaseC::DoPaint(CDC* dc) {
    CRect area;
    dc->GetClipBox(&area);
    CRect client;
    GetClientRect(&client);
    area.IntersectRect(&area, &client);
    // Nothing is drawn when the invalid part lies wholly outside the client area.
    if (area.IsRectEmpty()) return;
    const bool header = (list_style_ & LVS_TYPEMASK) == LVS_REPORT && !(list_style_ & LVS_NOCOLUMNHEADER);
    // Printing draws straight onto the printer DC, without the off-screen bitmap or the background
    // fill.
    if (dc->IsPrinting()) {
        if (header) DrawHeader(dc);
        DrawItems(dc);
        return;
    }
    // The buffered pixels reach the screen when memory goes out of scope at the end of this
    // function, after the corner fill.
    MemoryDC memory(dc, area, &paint_bitmap_);
    // The kept bitmap still holds the previous paint's pixels, so the area is filled with the
    // background first.
    memory.FillSolidRect(&area, GetBkColor());
    if (header) DrawHeader(&memory);
    CRect inside;
    GetInsideRect(&inside);
    // The clip to the inside rectangle applies only while the items are drawn; restoring it lets
    // the corner below be painted.
    const int saved = memory.SaveDC();
    memory.IntersectClipRect(&inside);
    DrawItems(&memory);
    memory.RestoreDC(saved);
    // When both scroll bars show, the square between them is painted button face.
    if ((visible_bars_ & WS_VSCROLL) && (visible_bars_ & WS_HSCROLL)) {
        const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
        CRect corner(client.right - cx, client.bottom - cy, client.right, client.bottom);
        memory.FillSolidRect(&corner, ::GetSysColor(COLOR_BTNFACE));
    }
}

void SECListBaseC::DrawHeader(CDC* dc) {
    FontSelection font(dc, GetHeaderFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    CRect client;
    GetClientRect(&client);
    // Starting at -scroll_x_ makes the filler button cover the whole header when there are no
    // columns.
    int right = -scroll_x_;
    for (int i = 0; i < GetColumnCount(); ++i) {
        const SECListColumn& column = *columns_[std::size_t(i)];
        CRect cell(GetColumnLeft(i), 0, GetColumnRight(i), header_height_);
        // right follows every column, including those skipped as off-screen, so the filler starts
        // after the last column.
        right = cell.right;
        if (cell.right <= client.left || cell.left >= client.right) continue;
        ::DrawFrameControl(*dc, &cell, DFC_BUTTON, DFCS_BUTTONPUSH);
        // 5 pixels of inset on each side, plus 1 more on the right for the button's frame.
        CRect text(cell.left + 5, cell.top, cell.right - 1 - 5, cell.bottom);
        UINT format = DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
        if (column.fmt == LVCFMT_RIGHT)
            format |= DT_RIGHT;
        else if (column.fmt == LVCFMT_CENTER)
            format |= DT_CENTER;
        // An ellipsis is added only when the measured heading is wider than its text area.
        if (dc->GetTextExtent(column.heading).cx > text.Width()) format |= DT_END_ELLIPSIS;
        if (text.Width() > 0) dc->DrawText(column.heading, &text, format);
    }
    if (right < client.right) {
        // The filler reaches 2 pixels past the client's right edge, so its right frame edge is not
        // seen. For example, columns ending at 300 in a 500-wide client give a filler from 300 to
        // 502.
        CRect rest(right, 0, client.right + 2, header_height_);
        ::DrawFrameControl(*dc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
}

void SECListBaseC::DrawItems(CDC* dc) {
    CRect inside;
    GetInsideRect(&inside);
    CRect clip;
    dc->GetClipBox(&clip);
    auto pc = CreatePaintContext(dc);
    pc->view = int(list_style_ & LVS_TYPEMASK);
    int drawn = 0;
    if (pc->view == LVS_REPORT) {
        // In report view, rows span at least the inside width, so row fills and lines reach the
        // right edge even when the columns are narrower.
        const int width = std::max(GetTotalWidth(), int(inside.Width()));
        int y = inside.top;
        for (int i = top_index_; i < GetItemCount(); ++i) {
            // Rows stop at the clip's bottom. When printing, they also stop at the inside
            // rectangle's bottom, so one page holds what fits.
            if (y >= clip.bottom || (dc->IsPrinting() && y >= inside.bottom)) break;
            const int h = RowHeight(i);
            CRect row(-scroll_x_, y, -scroll_x_ + width, y + h);
            if (dc->RectVisible(&row)) DrawItem(pc.get(), i, row);
            y += h;
            ++drawn;
        }
    } else if (pc->view == LVS_ICON) {
        const int cell_width = std::max(GetColumnWidth(0), 1);
        int x = inside.left, y = inside.top, line_height = 0;
        for (int i = top_index_; i < GetItemCount() && y < clip.bottom; ++i) {
            const int h = RowHeight(i);
            // A line wraps when the next cell would cross the right edge, except for a line's
            // first cell, so a cell wider than the view is still placed. For example, with an
            // inside width of 250 and cells 100 wide, cells start at 0 and 100, and the third
            // wraps.
            if (x > inside.left && x + cell_width > inside.right) {
                x = inside.left;
                y += line_height;
                line_height = 0;
            }
            CRect cell(x, y, x + cell_width, y + h);
            if (dc->RectVisible(&cell)) DrawItem(pc.get(), i, cell);
            x += cell_width;
            // Each line's height is the tallest row placed on it.
            line_height = std::max(line_height, h);
            ++drawn;
        }
    }
    if (!dc->IsPrinting() && pc->view == LVS_REPORT) {
        if (CScrollBar* bar = GetScrollBarCtrl(SB_VERT); bar && (visible_bars_ & WS_VSCROLL)) {
            // The page is the count of fully visible rows from the top row, at least 1, and the
            // position is the top row's index.
            SCROLLINFO info{sizeof(SCROLLINFO),
                            SIF_PAGE | SIF_POS,
                            0,
                            0,
                            UINT(std::max(GetLastFullyVisible() - top_index_ + 1, 1)),
                            top_index_,
                            0};
            bar->SetScrollInfo(&info, TRUE);
        }
    }
    (void)drawn;
}

void SECListBaseC::DrawItem(SECListPaintContext* pc, int item, const CRect& row) {
    SECListItem* record = GetItemAt(item);
    if (!record) return;
    // The serial detects whether the row at this index is replaced while owner callbacks run.
    const std::uint64_t serial = record->serial;
    CRect clip;
    pc->dc->GetClipBox(&clip);
    // Outside report view, or with one column at most, the whole row rectangle is a single cell
    // for sub item 0.
    const bool one_column = GetColumnCount() <= 1 || pc->view != LVS_REPORT;
    for (int c = 0; c < (one_column ? 1 : GetColumnCount()); ++c) {
        // The owner may change the rows while it is asked for a cell's text: the row is drawn
        // only while it is still there.
        record = GetItemAt(item);
        if (!record || record->serial != serial) return;
        CRect cell = row;
        if (!one_column) {
            cell.left = GetColumnLeft(c);
            cell.right = GetColumnRight(c);
        }
        // Columns wholly outside the clip box are skipped without asking for their data.
        if (cell.right <= clip.left || cell.left >= clip.right) continue;
        pc->cell = cell;
        pc->column = c;
        pc->column_record = GetColumnAt(c);
        pc->item = record;
        // Each cell starts from a cleared item request, so no field of the previous cell carries
        // over.
        pc->lvi = LV_ITEM{};
        pc->lvi.iItem = item;
        // A negative sub item from the column is read as sub item 0.
        pc->lvi.iSubItem = one_column ? 0 : std::max(GetColumnSubItem(c), 0);
        pc->sub_item = record->sub_item(pc->lvi.iSubItem);
        pc->greyed = 0;
        // A cell whose data could not be got, or whose row vanished meanwhile, is left undrawn.
        if (!InitPaintContext(pc)) continue;
        DrawSubItem(pc);
    }
    record = GetItemAt(item);
    // The row is checked again, since the last cell's callback may have removed or replaced it.
    if (pc->view != LVS_REPORT || !record || record->serial != serial) return;
    // The full-row focus rectangle is drawn only for the focus item while the list itself has
    // focus, with more than one column and the row not being edited. It runs from 3 pixels left of
    // the first column's label to the row's right end.
    if ((list_style_ex_ & LVXS_FULLROWSELECT) && item == focus_item_ && ::GetFocus() == m_hWnd &&
        GetColumnCount() > 1 && edited_item_ != item) {
        CRect focus = row;
        focus.left = GetColumnLeft(0) + record->label_rect.left - 3;
        pc->dc->DrawFocusRect(&focus);
    }
    if (list_style_ex_ & LVXS_VGRIDLINES) DrawGridLines(pc->dc, row);
    if (list_style_ex_ & LVXS_HGRIDLINES) DrawRowLine(pc->dc, row);
}

bool SECListBaseC::RowStillPainted(SECListPaintContext* pc, std::uint64_t serial, HWND own) {
    // Asked for a callback field, the owner may have changed the rows or destroyed the list.
    if (own && !::IsWindow(own)) return false;
    // The row is looked up again by index and must carry the same serial. Its item and sub item
    // pointers are then taken fresh from the row found.
    SECListItem* record = GetItemAt(pc->lvi.iItem);
    if (!record || record->serial != serial) return false;
    pc->item = record;
    pc->sub_item = record->sub_item(pc->lvi.iSubItem);
    return true;
}

BOOL SECListBaseC::InitPaintContext(SECListPaintContext* pc) {
    pc->lvi.mask = LVIF_TEXT | LVIF_STATE | LVIF_IMAGE;
    pc->lvi.stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED | LVIS_CUT;
    // Text is requested into the list's shared buffer. The first character is cleared, so nothing
    // written yields an empty label.
    pc->lvi.pszText = text_buffer_.data();
    pc->lvi.cchTextMax = int(text_buffer_.size());
    text_buffer_[0] = 0;
    pc->view = int(list_style_ & LVS_TYPEMASK);
    // A context without an item gives serial 0 for the check after GetItem.
    const std::uint64_t serial = pc->item ? pc->item->serial : 0;
    const HWND own = m_hWnd;
    if (!GetItem(&pc->lvi, TRUE, TRUE) || !RowStillPainted(pc, serial, own)) return FALSE;
    // When the owner set LVIF_DI_SETITEM, the text and image it returned are stored in the row, so
    // later paints need not ask for them again.
    if (pc->lvi.mask & LVIF_DI_SETITEM) {
        LV_ITEM keep = pc->lvi;
        keep.mask &= LVIF_TEXT | LVIF_IMAGE | LVIF_DI_SETITEM;
        SetItem(&keep, FALSE);
    }
    // The colours and the font are taken only once the row is known to still be there, so each
    // getter reads the current record.
    pc->row_bk_color = GetRowBkColor(pc);
    pc->field_color = GetFieldColor(pc);
    GetItemColors(pc);
    pc->label_font = GetLabelFontForPaint(pc);
    return TRUE;
}

COLORREF SECListBaseC::GetRowBkColor(SECListPaintContext*) { return GetBkColor(); }

COLORREF SECListBaseC::GetFieldColor(SECListPaintContext* pc) {
    // A disabled list draws fields in its background colour.
    if (!IsWindowEnabled()) return GetBkColor();
    return (pc->lvi.state & LVIS_SELECTED) && ::GetFocus() == m_hWnd ? GetSelItemFieldColor() : GetItemFieldColor();
}

void SECListBaseC::GetItemColors(SECListPaintContext* pc) {
    const bool main = pc->lvi.iSubItem == 0;
    const bool focused = ::GetFocus() == m_hWnd || (edit_->m_hWnd && ::GetFocus() == edit_->m_hWnd);
    // Selection shows only while the list or its edit control has focus, or when LVS_SHOWSELALWAYS
    // is set.
    const bool selected = (pc->lvi.state & LVIS_SELECTED) && (focused || (list_style_ & LVS_SHOWSELALWAYS));
    const bool greyed = (pc->greyed & SECListPaintContext::kGreyed) != 0;
    if (!IsWindowEnabled()) {
        pc->text_color = GetGrayTextColor();
        pc->text_bk_color = ::GetSysColor(COLOR_MENU);
    } else if (selected && (main || (list_style_ex_ & LVXS_FULLROWSELECT))) {
        if (!focused) {
            pc->text_color = ::GetSysColor(COLOR_MENUTEXT);
            pc->text_bk_color = ::GetSysColor(COLOR_MENU);
        } else {
            pc->text_color = greyed ? GetGrayTextColor() : GetSelTextColor();
            pc->text_bk_color = GetSelBkColor();
        }
    } else {
        pc->text_color = greyed ? GetGrayTextColor() : GetTextColor();
        pc->text_bk_color = GetTextBkColor();
    }
    // A drop-highlighted main cell draws with its text and background colours swapped.
    if (main && (pc->lvi.state & LVIS_DROPHILITED)) std::swap(pc->text_color, pc->text_bk_color);
}

CFont* SECListBaseC::GetLabelFontForPaint(SECListPaintContext*) { return GetLabelFont(); }

void SECListBaseC::DrawSubItem(SECListPaintContext* pc) {
    pc->dc->FillSolidRect(&pc->cell, pc->row_bk_color);
    if (pc->lvi.iSubItem == 0) DrawItemIcon(pc);
    // LPSTR_TEXTCALLBACK marks text still to be asked for, so no label is drawn for it.
    if (pc->lvi.pszText && pc->lvi.pszText != LPSTR_TEXTCALLBACK) DrawItemLabel(pc);
}

void SECListBaseC::DrawItemIcon(SECListPaintContext* pc) {
    CImageList* images = GetImageList(pc->view == LVS_ICON ? LVSIL_NORMAL : LVSIL_SMALL);
    // An image index outside the list's range draws no icon.
    if (!images || pc->lvi.iImage < 0 || pc->lvi.iImage >= images->GetImageCount()) return;
    CRect icon = pc->item->icon_rect;
    icon.OffsetRect(pc->cell.left, pc->cell.top);
    // In icon view, the icon is moved so that its left edge is cell.left + (cell width - icon
    // width) / 2. For example, a cell at 100 that is 80 wide and a 32-wide icon put the icon at
    // 124.
    if (pc->view == LVS_ICON) icon.OffsetRect((pc->cell.Width() - icon.Width()) / 2 - icon.left + pc->cell.left, 0);
    images->Draw(pc->dc, pc->lvi.iImage, icon.TopLeft(), ILD_TRANSPARENT);
}

void SECListBaseC::DrawItemLabel(SECListPaintContext* pc) {
    CDC* dc = pc->dc;
    CRect label;
    if (pc->lvi.iSubItem == 0) {
        label = pc->item->label_rect;
        label.OffsetRect(pc->cell.left, pc->cell.top);
        // The main label is clipped 2 pixels short of the cell's right edge. In report view, it
        // takes the cell's full height so that DT_VCENTER centres it in the row.
        label.right = std::min(label.right, pc->cell.right - 2);
        if (pc->view == LVS_REPORT) label.bottom = pc->cell.bottom;
    } else {
        label = pc->cell;
        label.DeflateRect(4, 0);
    }
    // The cell being edited gets no label or label background; only the row fill drawn before
    // remains.
    if (pc->lvi.iItem == edited_item_ && pc->lvi.iSubItem == GetColumnSubItem(edited_column_)) return;
    dc->SetBkMode(TRANSPARENT);
    CRect back = label;
    back.InflateRect(2, 0);
    // The label background is 2 pixels wider than the text, or the whole cell under full-row
    // select, and is always kept within the cell.
    if (list_style_ex_ & LVXS_FULLROWSELECT) back = pc->cell;
    back.IntersectRect(&back, &pc->cell);
    dc->FillSolidRect(&back, pc->text_bk_color);
    dc->SetTextColor(pc->text_color);
    UINT format = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER;
    const int fmt = pc->column_record ? pc->column_record->fmt : 0;
    if (fmt == LVCFMT_RIGHT)
        format |= DT_RIGHT;
    else if (fmt == LVCFMT_CENTER)
        format |= DT_CENTER;
    // Labels wrap at word breaks unless LVS_NOLABELWRAP is set, which keeps them on one line with
    // an ellipsis.
    if (list_style_ & LVS_NOLABELWRAP) format |= DT_SINGLELINE | DT_END_ELLIPSIS;
    FontSelection font(dc, pc->label_font);
    if (label.Width() > 0) dc->DrawText(pc->lvi.pszText, -1, &label, format);
    // Without full-row select, the focus rectangle surrounds the main label's background in report
    // view.
    if (pc->lvi.iSubItem == 0 && pc->lvi.iItem == focus_item_ && ::GetFocus() == m_hWnd &&
        !(list_style_ex_ & LVXS_FULLROWSELECT) && pc->view == LVS_REPORT) {
        CRect focus = back;
        dc->DrawFocusRect(&focus);
    }
}

// Grid lines are one pixel wide and straight: filled as thin rectangles, the
// same pixels a one-pixel solid pen gives, without plotting them one by one.
void SECListBaseC::DrawRowLine(CDC* dc, const CRect& row) {
    // The line uses the row's bottom pixel row, inside the row rectangle, so the next row's fill
    // does not cover it.
    dc->FillSolidRect(row.left, row.bottom - 1, row.Width(), 1, ::GetSysColor(COLOR_BTNSHADOW));
}

void SECListBaseC::DrawGridLines(CDC* dc, const CRect& row) {
    const COLORREF color = ::GetSysColor(COLOR_BTNSHADOW);
    // With LVXS_FITCOLUMNS, the last column gets no line. Three columns then get lines after
    // columns 0 and 1.
    const int last = GetColumnCount() - ((list_style_ex_ & LVXS_FITCOLUMNS) ? 1 : 0);
    // Each line is the rightmost pixel column of its column.
    for (int c = 0; c < last; ++c) dc->FillSolidRect(GetColumnRight(c) - 1, row.top, 1, row.Height(), color);
}
