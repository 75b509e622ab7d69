/*
 * Shows a borderless popup with a list cell's whole text when that text does not fit where the
 * cell is visible, placing it over the cell's label. Show checks the hit, asks the client for the
 * cell rectangles and text, and measures the text with the list's label font. It creates the
 * window on first need, moves it to screen coordinates and captures the mouse through the client.
 * Hide and OnDestroy undo that capture, and OnPaint draws the text held in text_. item_, column_,
 * rect_ and captured_ are shared by these methods; item_ and column_ are -1 while no tip is shown.
 */
#include "uikit/controls/list_tip.h"

#include "uikit/controls/list_font.h"
#include "uikit/controls/list_types.h"

BEGIN_MESSAGE_MAP(SECListTip, CWnd)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void SECListTip::Show(UINT hit_flags, int item, int column, int x, int y) {
    HWND list = client_->GetWindowHandle();
    // A tip is considered for a hit on the label itself, or for an item hit in a column whose sub
    // item is above zero, where the whole cell counts as label.
    const bool on_label =
        (hit_flags & LVHT_ONITEMLABEL) || ((hit_flags & LVHT_ONITEM) && client_->GetColumnSubItem(column) > 0);
    if (!on_label || item < 0 || column < 0 || !::GetActiveWindow()) {
        Hide();
        return;
    }
    CRect bounds, label;
    if (!client_->GetSubItemRect(item, column, &bounds, LVIR_BOUNDS) ||
        !client_->GetSubItemRect(item, column, &label, LVIR_LABEL)) {
        Hide();
        return;
    }
    CString text;
    client_->GetSubItemText(text, item, column);
    CRect inside;
    client_->GetInsideRect(&inside);
    CRect visible;
    visible.IntersectRect(&bounds, &inside);
    // The label's whole width, measured with the list's font.
    CClientDC dc(CWnd::FromHandle(list));
    FontSelection font(&dc, client_->GetLabelFont());
    const int width = dc.GetTextExtent(text).cx;
    // No tip when the label starts inside the visible part and its measured text plus 2 pixels
    // ends inside it. For example, label.left 10, width 80 and visible.right 100 give 92 <= 100,
    // so the tip is hidden.
    if (label.left + width + 2 <= visible.right && label.left >= visible.left) {
        Hide();
        return;
    }
    // The same cell under the pointer again leaves the shown tip untouched, so moving within a
    // cell causes no flicker.
    if (IsShown() && item == item_ && column == column_) return;
    Hide();
    if (text.IsEmpty()) return;
    if (!m_hWnd) {
        const char* cls = AfxRegisterWndClass(CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
        // Topmost, like a menu: no window manager takes it to give the keyboard to, or to cycle through.
        if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, list, nullptr))
            return;
    }
    item_ = item;
    column_ = column;
    text_ = text;
    // rect_ is in the list's client coordinates: 2 pixels of margin to the left of the text, 4 to
    // the right, and 2 below the label.
    rect_ = CRect(label.left - 2, label.top, label.left + width + 4, label.bottom + 2);
    CRect screen = rect_;
    POINT corner{screen.left, screen.top};
    client_->ClientToScreen(&corner);
    screen.OffsetRect(corner.x - screen.left, corner.y - screen.top);
    const int screen_width = ::GetSystemMetrics(SM_CXSCREEN);
    // The tip is kept 3 pixels inside the screen's right edge. The left-edge shift runs second, so
    // a tip wider than the screen keeps its left side visible.
    if (screen.right + 3 > screen_width) screen.OffsetRect(screen_width - screen.right - 3, 0);
    if (screen.left < 0) screen.OffsetRect(-screen.left, 0);
    SetWindowPos(nullptr, screen.left, screen.top, screen.Width() + 3, screen.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    ShowWindow(SW_SHOWNA);
    // The list captures the mouse so that it still sees the pointer while the tip covers the cell;
    // captured_ records whether Hide must release it.
    captured_ = client_->CaptureMouse(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    (void)x;
    (void)y;
}

void SECListTip::Hide() {
    if (!m_hWnd) return;
    HWND list = client_->GetWindowHandle();
    if (IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        // rect_ is in list client coordinates, so this repaints the list area the tip covered.
        if (list) ::RedrawWindow(list, &rect_, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    }
    item_ = column_ = -1;
    rect_.SetRectEmpty();
    // Capture is released only if the list still holds it, so a capture taken since by another
    // window is left alone.
    if (captured_ && list && ::GetCapture() == list) ::ReleaseCapture();
    captured_ = FALSE;
}

void SECListTip::Refresh() {
    if (IsShown()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void SECListTip::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // A selected row's tip uses the list's selection colours, so it matches the row it covers.
    const bool selected = client_->IsItemSelected(item_);
    dc.FillSolidRect(&client, selected ? client_->GetSelBkColor() : client_->GetTipBkColor());
    dc.SetTextColor(selected ? client_->GetSelTextColor() : client_->GetTipTextColor());
    dc.SetBkMode(TRANSPARENT);
    FontSelection font(&dc, client_->GetLabelFont());
    client.left += 2;
    dc.DrawText(text_, &client, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
}

void SECListTip::OnDestroy() {
    item_ = -1;
    HWND list = client_->GetWindowHandle();
    if (captured_ && list && ::GetCapture() == list) ::ReleaseCapture();
    captured_ = FALSE;
    CWnd::OnDestroy();
}
