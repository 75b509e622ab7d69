// SECTreeBaseC: the first column's layout and drawing (indentation, dotted
// lines, expand buttons, images, bold labels), hit-testing of its parts, and
// the tree's mouse and keys.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "uikit/controls/list_font.h"
#include "uikit/controls/tree_base.h"

namespace {

// Pixels between the row's last image (or, with no images, the level's start) and the label's left
// edge. For example, x0 = 40 with one 16-pixel image gives label_left = 56 + 6 = 62.
constexpr int kLabelGap = 6;
// In a label that wraps, this splits it: what follows wraps under the mark.
constexpr const char* kLabelMark = "\\{HI}";

// Where the parts of a row's first column lie, relative to the row's left edge.
struct TreeRowLayout {
    int x0 = 0;         // the start of this level
    CRect state_image;  // empty when none
    CRect image;        // empty when none
    int label_left = 0;
    // With an image, this lies under the image's centre, one indent to the left. Without one, it
    // lies 8 pixels into the parent level's indent slot.
    int line_x = 0;  // the column of this level's connecting line
};

}  // namespace

// Root items get an indent slot of their own, and their lines and buttons, only when
// TVS_LINESATROOT comes with lines or buttons. Depth and button placement in this file are all
// computed from this answer.
bool SECTreeBaseC::HasRootLines() const {
    return (tree_style_ & TVS_LINESATROOT) && (tree_style_ & (TVS_HASLINES | TVS_HASBUTTONS));
}

// InitPaintContext and the drawing steps static_cast the list's context pointer to
// SECTreePaintContext, so they depend on every context being made here.
std::unique_ptr<SECListPaintContext> SECTreeBaseC::CreatePaintContext(CDC* dc) {
    return std::make_unique<SECTreePaintContext>(dc);
}

namespace {

// Places the first column's parts left to right from the level's start, with offsets from the
// row's left edge. Tops are 0 and heights are the icon heights; CalcLabelSize centres them
// afterwards. Example: depth 2, indent 20 and root lines give x0 = 20*1 + 20 = 40.
TreeRowLayout layout_of(const SECTreePaintContext* pc, int depth, int indent, bool root_lines, CImageList* state_images,
                        CImageList* images) {
    TreeRowLayout l;
    // A depth-1 item without root lines starts at 0. With root lines it starts one indent in.
    l.x0 = indent * (depth - 1) + (root_lines ? indent : 0);
    int x = l.x0;
    int cx = 0, cy = 0;
    // The state image index is in bits 12–15 of the state, and index 0 reserves no space.
    if (state_images && ((pc->tvi.state >> 12) & 0xF) && ImageList_GetIconSize(*state_images, &cx, &cy)) {
        l.state_image = CRect(x, 0, x + cx, cy);
        x += cx;
    }
    if (images && pc->tvi.iImage != TV_NO_IMAGE && ImageList_GetIconSize(*images, &cx, &cy)) {
        l.image = CRect(x, 0, x + cx, cy);
        x += cx;
    }
    l.label_left = x + kLabelGap - (x > l.x0 ? 0 : 0);
    // Examples with indent 20 and x0 = 40: no image gives 40 - 20 + 8 = 28; a 16-wide image gives
    // 28 as well; a 32-wide image gives 36.
    l.line_x = l.image.IsRectEmpty() ? l.x0 - indent + 8 : l.x0 - indent + l.image.Width() / 2;
    return l;
}

}  // namespace

// Non-tree rows and other columns go straight to the list. For the first column, the item is
// fetched through the tree's GetItem into tree_text_, which may ask the owner for callback fields.
// The node is then checked to still own its row. Text and image are copied into lvi so the list's
// later steps show the tree's values.
BOOL SECTreeBaseC::InitPaintContext(SECListPaintContext* base) {
    auto* pc = static_cast<SECTreePaintContext*>(base);
    pc->node = NodeOfRow(pc->lvi.iItem);
    if (!pc->node || pc->lvi.iSubItem != 0) {
        if (!SECListBaseC::InitPaintContext(pc)) return FALSE;
        pc->node = NodeOfRow(pc->lvi.iItem);  // the row checked there is still the node's
        return TRUE;
    }
    pc->tvi = TV_ITEM{};
    pc->tvi.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_STATE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    pc->tvi.hItem = HandleOf(pc->node);
    pc->tvi.stateMask = 0xFFFF;
    pc->tvi.pszText = tree_text_.data();
    pc->tvi.cchTextMax = int(tree_text_.size());
    // The buffer is cleared so that a callback filling in no text leaves an empty label rather
    // than an older one.
    tree_text_[0] = 0;
    // The handle, row serial and window are saved first, because the owner's callback during
    // GetItem may delete the item, its row or the window.
    const HTREEITEM item = pc->tvi.hItem;
    const std::uint64_t serial = pc->item ? pc->item->serial : 0;
    const HWND own = m_hWnd;
    GetItem(&pc->tvi, TRUE, TRUE);
    // Asked for a callback field, the owner may have deleted the item: it is not drawn then.
    if (!RowStillPainted(pc, serial, own) || LiveNode(item) != pc->node) return FALSE;
    // The owner's answer may have changed hItem, so the drawn item's own handle is put back before
    // it is used again.
    pc->tvi.hItem = item;
    pc->ex_state = GetItemExState(item, TVIS_EX_MARKED | TVIS_EX_HIDDEN);
    if (!SECListBaseC::InitPaintContext(pc)) return FALSE;
    // The row checked there is still the node's: a row never outlives its node.
    pc->node = NodeOfRow(pc->lvi.iItem);
    if (LiveNode(item) != pc->node) return FALSE;
    pc->lvi.pszText = pc->tvi.pszText;
    pc->lvi.iImage = pc->tvi.iImage;
    // Marked items are drawn greyed, the same way the list greys rows.
    if (pc->ex_state & TVIS_EX_MARKED) pc->greyed |= SECListPaintContext::kGreyed;
    GetItemColors(pc);
    return TRUE;
}

// Keeps one bold copy of a font and rebuilds it only when the base font handle changes or none
// exists yet. A null or empty base falls back to the stock GUI font.
CFont* SECTreeBaseC::BoldFont(CFont* base) {
    HFONT from = base && base->m_hObject ? HFONT(base->m_hObject) : HFONT(::GetStockObject(DEFAULT_GUI_FONT));
    if (bold_from_ != from || !bold_font_.m_hObject) {
        LOGFONT lf{};
        ::GetObject(from, sizeof lf, &lf);
        lf.lfWeight = 700;
        bold_font_.DeleteObject();
        bold_font_.CreateFontIndirect(&lf);
        bold_from_ = from;
    }
    return &bold_font_;
}

CFont* SECTreeBaseC::GetLabelFontForPaint(SECListPaintContext* base) {
    auto* pc = static_cast<SECTreePaintContext*>(base);
    CFont* font = GetLabelFont();
    // Only first-column tree rows with TVIS_BOLD get the bold copy. Every other cell keeps the
    // label font.
    return pc->node && pc->lvi.iSubItem == 0 && (pc->tvi.state & TVIS_BOLD) ? BoldFont(font) : font;
}

// Lays out the first column of a tree row: images come from layout_of, and the label is measured
// by DrawLabel in the width left of the column. Example: text 15 high plus 2 is 17; with a 16-high
// image the row becomes 18 high, the label top 0 and the image offset 1.
void SECTreeBaseC::CalcLabelSize(SECListPaintContext* base, CRect* label, CRect* icon, CRect* state_icon) {
    auto* pc = static_cast<SECTreePaintContext*>(base);
    if (!pc->node) {
        SECListBaseC::CalcLabelSize(pc, label, icon, state_icon);
        return;
    }
    const TreeRowLayout l = layout_of(pc, DepthOf(pc->node), indent_, HasRootLines(), GetImageList(LVSIL_STATE),
                                      GetImageList(LVSIL_NORMAL));
    *state_icon = l.state_image;
    *icon = l.image;
    FontSelection font(pc->dc, pc->label_font);
    const char* text = pc->tvi.pszText && pc->tvi.pszText != LPSTR_TEXTCALLBACK ? pc->tvi.pszText : "";
    // With two or more columns, the first column's width is the limit. Otherwise it is the client
    // width, or 10000 when there is no window yet; in every case 5 is taken off.
    int available = GetColumnCount() >= 2 ? GetColumnWidth(0) - 5 : (m_hWnd ? [&] {
        CRect c;
        GetClientRect(&c);
        return int(c.Width());
    }() : 10000) - 5;
    // The label always gets at least one pixel, even when the indentation and images fill the
    // column.
    available = std::max(available - l.label_left, 1);
    CRect measured(0, 0, available, 0);
    DrawLabel(pc->dc, pc->node, text, &measured, TRUE);
    measured.bottom += 2;
    int height = std::max({int(measured.Height()), int(l.image.Height()), int(l.state_image.Height())});
    // Heights are rounded up to an even number: 17 becomes 18.
    height = (height + 1) & ~1;
    const int top = (height - measured.Height()) / 2;
    *label = CRect(l.label_left, top, l.label_left + measured.Width(), top + measured.Height());
    icon->OffsetRect(0, (height - icon->Height()) / 2);
    state_icon->OffsetRect(0, (height - state_icon->Height()) / 2);
    // The row is as high as its tallest part.
    label->bottom = std::max(label->bottom, LONG(height));
    label->top = std::min(label->top, LONG(0));
}

// Returns an empty rectangle when the node has no row, when it has neither loaded children nor a
// positive cChildren, or when it is a root without root lines. The centre follows the same rules
// as the connecting line's column.
CRect SECTreeBaseC::GetButtonRect(SECTreePaintContext* pc) {
    const SECListItem* row = pc->node ? pc->node->row : nullptr;
    if (!row || (!pc->node->GetRawFirstChild() && pc->tvi.cChildren <= 0)) return CRect();
    const int depth = DepthOf(pc->node);
    if (depth == 1 && !HasRootLines()) return CRect();
    int cx = 0, cy = 0;
    CImageList* images = GetImageList(LVSIL_NORMAL);
    int centre_x = 0, centre_y = 0, size = 8;
    const int x0 = indent_ * (depth - 1) + (HasRootLines() ? indent_ : 0);
    if (images && pc->tvi.iImage != TV_NO_IMAGE && ImageList_GetIconSize(*images, &cx, &cy)) {
        centre_x = x0 - indent_ + cx / 2;
        centre_y = (row->icon_rect.top + row->icon_rect.bottom) / 2;
        // The box is scaled to the icon: a 16-high icon gives 16*20/33 = 9, and the size never
        // exceeds 15.
        size = std::min(cy * 20 / 33, 15);
    } else {
        centre_x = x0 - indent_ + 8;
        centre_y = (row->label_rect.top + row->label_rect.bottom) / 2;
    }
    const int half = size / 2;
    CRect r(centre_x - half, centre_y - half, centre_x - half + size, centre_y - half + size);
    // An even size grows by one pixel to the right and bottom, so the box has a middle pixel for
    // the plus and minus signs. For example, size 8 becomes 9 by 9.
    if (size % 2 == 0) r.InflateRect(0, 0, 1, 1);
    return r;
}

// Draws from the lower coordinate up to, but not including, the higher one. Only one coordinate
// varies: horizontal when y1 equals y2, otherwise vertical at x1. When printing, a solid pen line
// is drawn instead of dots.
void SECTreeBaseC::DrawDottedLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF back) {
    const COLORREF ink = ::GetSysColor(COLOR_BTNSHADOW);
    if (dc->IsPrinting()) {
        CPen pen(PS_SOLID, 1, ink);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
        dc->SelectObject(old);
        return;
    }
    // Dots at even positions of the whole list (scrolling included), so they stay put on the items.
    if (y1 == y2) {
        for (int x = std::min(x1, x2); x < std::max(x1, x2); ++x)
            dc->SetPixel(x, y1, ((x + scroll_x_ + y1) & 1) ? back : ink);
    } else {
        for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y)
            dc->SetPixel(x1, y, ((x1 + scroll_x_ + y) & 1) ? back : ink);
    }
}

// Without wrapping, only the first line is drawn. With wrapping, the node records whether the mark
// is present and, if so, the text before and after it and the width of the part before. Empty text
// is measured as one space so the row keeps a line's height.
void SECTreeBaseC::DrawLabel(CDC* dc, _Node* node, const char* text, CRect* rect, BOOL measure) {
    const UINT how = DT_NOPREFIX | DT_EXPANDTABS | (measure ? DT_CALCRECT : 0);
    if (!GetLabelWrap()) {
        // One line: the text up to the first line feed.
        const char* end = std::strchr(text, '\n');
        const int length = end ? int(end - text) : int(std::strlen(text));
        if (measure)
            dc->DrawText(length ? text : " ", length ? length : 1, rect, how | DT_SINGLELINE);
        else
            dc->DrawText(text, length, rect, how | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        return;
    }
    const char* mark = std::strstr(text, kLabelMark);
    if (node) node->has_mark = mark != nullptr;
    if (!mark) {
        dc->DrawText(*text || !measure ? text : " ", -1, rect, how | DT_WORDBREAK);
        return;
    }
    // The text before the mark takes one line; the rest wraps in the area from the mark on, so
    // its continuation lines start under the mark.
    const CString before(text, int(mark - text));
    const CString after(mark + std::strlen(kLabelMark));
    CRect first(rect->left, rect->top, rect->right, rect->top);
    dc->DrawText(before.IsEmpty() ? " " : before.str().c_str(), before.IsEmpty() ? 1 : before.GetLength(), &first,
                 DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE);
    const int before_width = before.IsEmpty() ? 0 : first.Width();
    if (node) {
        node->before_mark = before;
        node->after_mark = after;
        node->before_mark_width = before_width;
    }
    // The wrapping area is at least one pixel wide, even when the part before the mark already
    // fills the label width.
    CRect rest(rect->left + before_width, rect->top, std::max(rect->right, rect->left + before_width + 1),
               measure ? rect->top : rect->bottom);
    if (measure) {
        if (!after.IsEmpty()) dc->DrawText(after.str().c_str(), after.GetLength(), &rest, how | DT_WORDBREAK);
        // When measuring, the result spans both parts: the wider right edge and the lower bottom.
        rect->right = std::max(rect->left + before_width, after.IsEmpty() ? 0 : int(rest.right));
        rect->bottom = std::max(first.bottom, after.IsEmpty() ? 0 : rest.bottom);
        return;
    }
    CRect line(rect->left, rect->top, rect->left + before_width, rect->top + first.Height());
    dc->DrawText(before.str().c_str(), before.GetLength(), &line, how | DT_SINGLELINE);
    dc->DrawText(after.str().c_str(), after.GetLength(), &rest, how | DT_WORDBREAK);
}

// Paints the first column of a tree row in this order: background, state image, image, lines,
// button, label, focus rectangle. The label and focus rectangle are skipped for the row whose
// label is being edited.
void SECTreeBaseC::DrawSubItem(SECListPaintContext* base) {
    auto* pc = static_cast<SECTreePaintContext*>(base);
    if (!pc->node || pc->lvi.iSubItem != 0) {
        SECListBaseC::DrawSubItem(pc);
        return;
    }
    CDC* dc = pc->dc;
    const CRect& cell = pc->cell;
    dc->FillSolidRect(&cell, pc->row_bk_color);
    const SECListItem* row = pc->node->row;
    const int depth = DepthOf(pc->node);
    const bool root_lines = HasRootLines();
    const TreeRowLayout l =
        layout_of(pc, depth, indent_, root_lines, GetImageList(LVSIL_STATE), GetImageList(LVSIL_NORMAL));
    const int left = cell.left;
    // Images.
    if (CImageList* states = GetImageList(LVSIL_STATE); states && !l.state_image.IsRectEmpty()) {
        int index = (pc->tvi.state >> 12) & 0xF;
        // A state index past the end of the state image list becomes 0, which draws nothing.
        if (index >= states->GetImageCount()) index = 0;
        if (index)
            states->Draw(dc, index, CPoint(left + row->state_icon_rect.left, cell.top + row->state_icon_rect.top),
                         ILD_TRANSPARENT);
    }
    if (CImageList* images = GetImageList(LVSIL_NORMAL); images && !l.image.IsRectEmpty()) {
        // Selected rows show the selected image. An index out of range falls back to image 0.
        int index = (pc->lvi.state & LVIS_SELECTED) ? pc->tvi.iSelectedImage : pc->tvi.iImage;
        if (index >= images->GetImageCount() || index < 0) index = 0;
        const UINT overlay = pc->tvi.state & TVIS_OVERLAYMASK;
        images->Draw(dc, index, CPoint(left + row->icon_rect.left, cell.top + row->icon_rect.top),
                     ILD_TRANSPARENT | overlay);
    }
    // Lines and buttons.
    const int y_mid = cell.top + (l.image.IsRectEmpty() ? (row->label_rect.top + row->label_rect.bottom) / 2
                                                        : (row->icon_rect.top + row->icon_rect.bottom) / 2);
    const int line_x = left + l.line_x;
    if (tree_style_ & TVS_HASLINES) {
        const COLORREF back = pc->row_bk_color;
        // This level's lines: a horizontal stub to the image or label, an upper half except on the
        // first row at depth 1, and a lower half only when a next sibling follows.
        if (root_lines || depth >= 2) {
            DrawDottedLine(dc, line_x, y_mid, left + (l.image.IsRectEmpty() ? l.label_left - 2 : l.image.left), y_mid,
                           back);
            if (pc->lvi.iItem > 0 || depth >= 2) DrawDottedLine(dc, line_x, cell.top, line_x, y_mid, back);
            if (pc->node->GetNextSibling()) DrawDottedLine(dc, line_x, y_mid, line_x, cell.bottom, back);
        }
        // An expanded node with loaded children gets a line one indent to the right, from below
        // its image (or from the middle) down to the row's bottom. This line leads to its first
        // child.
        if (pc->node->IsExpanded() && pc->node->GetRawFirstChild()) {
            const int child_x = line_x + indent_;
            const int top = l.image.IsRectEmpty() ? y_mid : cell.top + row->icon_rect.bottom;
            DrawDottedLine(dc, child_x, top, child_x, cell.bottom, back);
        }
        // Each ancestor that has a next sibling gets a full-height line in its column, one indent
        // further left per level. The walk stops at a top-level ancestor when there are no root
        // lines.
        int x = line_x - indent_;
        for (_Node* up = pc->node->parent_node(); up && up != root_.get(); up = up->parent_node(), x -= indent_) {
            if (up->parent_node() == root_.get() && !root_lines) break;
            if (up->GetNextSibling()) DrawDottedLine(dc, x, cell.top, x, cell.bottom, back);
        }
    }
    if (tree_style_ & TVS_HASBUTTONS) {
        CRect button = GetButtonRect(pc);
        if (!button.IsRectEmpty()) {
            button.OffsetRect(left, cell.top);
            CPen frame(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
            CPen ink(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
            CBrush fill(IsWindowEnabled() ? RGB(255, 255, 255) : GetBkColor());
            CPen* old_pen = dc->SelectObject(&frame);
            CBrush* old_brush = dc->SelectObject(&fill);
            dc->Rectangle(&button);
            dc->SelectObject(&ink);
            const CPoint c = button.CenterPoint();
            // A 9-wide box gives an arm of 3. LineTo leaves out its end point, so the minus sign
            // covers c.x-2 to c.x+2.
            const int arm = button.Width() / 3;
            dc->MoveTo(c.x - arm + 1, c.y);
            dc->LineTo(c.x + arm, c.y);
            // The plus bar is added when the node is collapsed, or when it only claims children
            // without having any loaded.
            if (!pc->node->IsExpanded() || !pc->node->GetRawFirstChild()) {
                dc->MoveTo(c.x, c.y - arm + 1);
                dc->LineTo(c.x, c.y + arm);
            }
            dc->SelectObject(old_pen);
            dc->SelectObject(old_brush);
        }
    }
    // Label.
    if (pc->lvi.iItem == edited_item_) return;
    CRect label = row->label_rect;
    label.OffsetRect(left, cell.top);
    // The label background reaches 3 pixels past the text on each side. It is clipped to the first
    // column when there are several columns, and reaches the cell's right edge with full-row
    // select.
    CRect back(label.left - 3, cell.top, label.right + 3, cell.bottom);
    if (GetColumnCount() >= 2) back.right = std::min(back.right, cell.left + GetColumnWidth(0) - 2);
    if ((list_style_ex_ & LVXS_FULLROWSELECT) && GetColumnCount() >= 1) back.right = cell.right;
    back.top = label.top;
    back.bottom = std::min(label.bottom, cell.bottom);
    dc->FillSolidRect(&back, pc->text_bk_color);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(pc->text_color);
    FontSelection font(dc, pc->label_font);
    CRect text = label;
    text.right = std::min(text.right, back.right - 3);
    text.OffsetRect(0, 1);
    DrawLabel(dc, pc->node, pc->tvi.pszText && pc->tvi.pszText != LPSTR_TEXTCALLBACK ? pc->tvi.pszText : "", &text,
              FALSE);
    // The focus rectangle is drawn only on the focused row, only while this window has focus, and
    // not in full-row select with several columns.
    if (pc->lvi.iItem == focus_item_ && ::GetFocus() == m_hWnd &&
        !((list_style_ex_ & LVXS_FULLROWSELECT) && GetColumnCount() > 1))
        dc->DrawFocusRect(&back);
}

// ---- hit-testing ----

HTREEITEM SECTreeBaseC::HitTest(CPoint point, UINT* flags) {
    // Converts the list's hit test into tree flags, using the point relative to column 0's left
    // edge and the row's top. Parts are tried in order: label, icon, state icon, button. In column
    // 0, anything else counts as indent or right of the label.
    UINT list_flags = 0;
    int column = 0;
    const int row = SECListBaseC::HitTest(point, &list_flags, &column);
    UINT out = 0;
    HTREEITEM item = nullptr;
    if (row >= 0 && (list_flags & LVHT_ONITEM)) {
        _Node* node = NodeOfRow(row);
        const SECListItem* record = GetItemAt(row);
        out = TVHT_ONITEMROW;
        CRect bounds;
        GetSubItemRect(row, 0, &bounds, LVIR_BOUNDS);
        const CPoint local(point.x - GetColumnLeft(0), point.y - bounds.top);
        UINT part = 0;
        if (record->label_rect.PtInRect(local))
            part = TVHT_ONITEMLABEL;
        else if (record->icon_rect.PtInRect(local))
            part = TVHT_ONITEMICON;
        else if (record->state_icon_rect.PtInRect(local))
            part = TVHT_ONITEMSTATEICON;
        else if (tree_style_ & TVS_HASBUTTONS) {
            // The button test uses a temporary context with no DC, filled from the node's stored
            // item, so the owner is not asked for callback fields during a hit test.
            auto pc = std::make_unique<SECTreePaintContext>(nullptr);
            pc->node = node;
            pc->tvi.cChildren = node->item.cChildren;
            pc->tvi.iImage = node->item.iImage;
            if (GetButtonRect(pc.get()).PtInRect(local)) part = TVHT_ONITEMBUTTON;
        }
        if (!part && column == 0) part = local.x < record->label_rect.left ? TVHT_ONITEMINDENT : TVHT_ONITEMRIGHT;
        out |= part;
        // A handle is returned only when some part was hit, or anywhere on the row with full-row
        // select.
        if (part || (list_style_ex_ & LVXS_FULLROWSELECT)) item = HandleOf(node);
    } else {
        if (list_flags & LVHT_ABOVE) out |= TVHT_ABOVE;
        if (list_flags & LVHT_BELOW) out |= TVHT_BELOW;
        if (list_flags & LVHT_TOLEFT) out |= TVHT_TOLEFT;
        if (list_flags & LVHT_TORIGHT) out |= TVHT_TORIGHT;
        if (list_flags & LVHT_COLUMNSEP) out |= 0x1000;
        if (list_flags & LVHT_COLUMNHEADING) out |= 0x2000;
        // A point outside every row that matches none of the list's flags is reported as
        // TVHT_NOWHERE.
        if (!out) out = TVHT_NOWHERE;
    }
    if (flags) *flags = out;
    return item;
}

// ---- mouse and keys ----

void SECTreeBaseC::OnLButtonDown(UINT flags, CPoint point) {
    // A click on a button only toggles the item and never reaches the list, so the selection stays
    // where it was.
    SetFocus();
    UINT hit = 0;
    HTREEITEM item = HitTest(point, &hit);
    if (item && (hit & TVHT_ONITEMBUTTON)) {
        Expand(item, TVE_TOGGLE, TRUE);
        return;
    }
    SECListBaseC::OnLButtonDown(flags, point);
}

void SECTreeBaseC::OnLButtonDblClk(UINT flags, CPoint point) {
    SECListBaseC::OnLButtonDblClk(flags, point);
    // The list handles the double-click first. A modal state, or a held Shift or Ctrl key, then
    // prevents the toggle.
    if (in_modal_state() || (flags & (MK_SHIFT | MK_CONTROL))) return;
    UINT hit = 0;
    HTREEITEM item = HitTest(point, &hit);
    if (item && (hit & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMBUTTON))) Expand(item, TVE_TOGGLE, TRUE);
}

void SECTreeBaseC::OnKeyLeft(int focus) {
    _Node* node = NodeOfRow(focus);
    if (!node) return;
    // Children count whether they are loaded or only claimed through cChildren.
    const bool has_children = node->GetRawFirstChild() || node->item.cChildren > 0;
    if (has_children && node->IsExpanded()) {
        Expand(HandleOf(node), TVE_COLLAPSE, TRUE);
    } else if (node->parent_node() != root_.get()) {
        DeselectAllItems();
        SelectItem(HandleOf(node->parent_node()), TVGN_CARET);
    }
    tip_->Hide();
}

void SECTreeBaseC::OnKeyRight(int focus) {
    _Node* node = NodeOfRow(focus);
    if (!node) return;
    // An expanded item with loaded children moves the selection to its first child. Otherwise an
    // item that has or claims children is expanded.
    if (node->IsExpanded() && node->GetRawFirstChild()) {
        DeselectAllItems();
        SelectItem(HandleOf(static_cast<_Node*>(node->GetRawFirstChild())), TVGN_CARET);
    } else if (node->GetRawFirstChild() || node->item.cChildren > 0) {
        Expand(HandleOf(node), TVE_EXPAND, TRUE);
    }
    tip_->Hide();
}

void SECTreeBaseC::OnKeyMultiply(int focus) {
    // Expands the whole branch below the focused item.
    if (_Node* node = NodeOfRow(focus)) ExpandAll(HandleOf(node), TRUE);
    tip_->Hide();
}

// A typed letter moves to the next shown item whose label starts with it (in either case),
// going round from the last row to the first; nothing moves when none does.
void SECTreeBaseC::OnChar(UINT character, UINT, UINT) {
    // Only printable ASCII characters search, and never during a modal state.
    if (character <= ' ' || character >= 0x7F || in_modal_state()) return;
    const int wanted = std::tolower(int(character));
    const HWND own = m_hWnd;
    const int from = focus_item_, count = GetItemCount();
    for (int step = 1; step <= count; ++step) {
        // Example: 5 rows with focus on row 3 are searched in the order 4, 0, 1, 2, 3, so the
        // focused row is checked last. No focus (-1) starts at row 0, and no rows means no search.
        const int row = (from + step) % count;
        const CString label = GetItemText(ItemOfRow(row));
        // A callback text may have let the owner change the rows; the search then stops.
        if (!::IsWindow(own) || GetItemCount() != count) return;
        if (std::tolower(static_cast<unsigned char>(label[0])) == wanted) {
            KeySelect(row, FALSE, FALSE);
            return;
        }
    }
}

// SECTreeCtrl routes character, left-click, double-click and destroy messages to SECTreeBaseC's
// handlers.
BEGIN_MESSAGE_MAP(SECTreeCtrl, SECTreeBaseC)
ON_WM_CHAR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()
