/*
 * A docked bar window that the frame lays out and paints. create_bar makes the window and, when
 * its parent is a CFrameWnd, registers the bar with that frame. The frame then sends WM_SIZEPARENT
 * during layout, and OnSizeParent cuts the bar's strip from the free rectangle and queues the
 * move. The bar's side, borders and gripper live in m_dwStyle; CalcInsideRect turns them into the
 * inner area that CalcFixedLayout measures and DrawBorders paints around. A pending show or hide
 * waits in m_nStateFlags, and GetBarInfo and SetBarInfo save and restore the bar's side and
 * visibility.
 */
#include "platform/afx/control_bar.h"

#include "platform/afx/cmd_ui.h"
#include "platform/afx/dock_bar.h"
#include "platform/afx/dock_context.h"
#include "platform/afx/dock_state.h"
#include "platform/afx/frame.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_WINDOWPOSCHANGING()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

UINT afx_dock_bar_id_of(DWORD style) {
    // The checks run top, bottom, left, right, so a style with several align bits maps to the
    // first of these. A style with none gives 0.
    if (style & CBRS_ALIGN_TOP) return AFX_IDW_DOCKBAR_TOP;
    if (style & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
    if (style & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
    if (style & CBRS_ALIGN_RIGHT) return AFX_IDW_DOCKBAR_RIGHT;
    return 0;
}

// Turns one dock bar id back into its side. Any other id gives 0, which SetBarInfo reads as "no
// saved side".
DWORD afx_align_of_dock_bar(UINT dock_bar_id) {
    switch (dock_bar_id) {
        case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
        case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
        case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
        case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
        default: return 0;
    }
}

// Gives the border on the side facing the frame's inside, so a bar aligned top draws its bottom
// edge. Any value other than top, bottom or left gives CBRS_BORDER_LEFT, and that includes a value
// with several bits.
DWORD afx_borders_facing_in(DWORD align) {
    switch (align) {
        case CBRS_ALIGN_TOP: return CBRS_BORDER_BOTTOM;
        case CBRS_ALIGN_BOTTOM: return CBRS_BORDER_TOP;
        case CBRS_ALIGN_LEFT: return CBRS_BORDER_RIGHT;
        default: return CBRS_BORDER_LEFT;
    }
}

CControlBar::~CControlBar() {
    // The bar owns its dock context. OnDestroy has already cleared m_pDockSite, so the next line
    // reaches the frame only for a bar whose window was never destroyed.
    delete m_pDockContext;
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::create_bar(const char* title, DWORD window_style, DWORD bar_style, CWnd* parent, UINT id) {
    // The CBRS_ bits are kept in m_dwStyle and taken out of the window style passed to CreateEx.
    // The window starts with zero size, and OnSizeParent gives it its real place.
    m_dwStyle = bar_style & CBRS_ALL;
    const char* bar_class =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    if (!CWnd::CreateEx(0, bar_class, title, (window_style & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                        parent, id))
        return FALSE;
    CWnd* frame = parent;
    // Only a frame parent becomes the dock site. Under any other parent the bar joins no frame's
    // bar list, and GetDockingFrame falls back to the parent frame.
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        m_pDockSite = static_cast<CFrameWnd*>(frame);
        m_pDockSite->AddControlBar(this);
    }
    return TRUE;
}

void CControlBar::SetBarStyle(DWORD style) {
    // An unchanged style skips the repaint.
    if (m_dwStyle == style) return;
    m_dwStyle = style;
    Invalidate();
}

BOOL CControlBar::IsVisible() const {
    // A pending hide wins over a visible window, and a pending show wins over a hidden one, so the
    // bar reports the state it is about to have.
    if (m_nStateFlags & delayHide) return FALSE;
    return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

CFrameWnd* CControlBar::GetDockingFrame() const { return m_pDockSite ? m_pDockSite : GetParentFrame(); }

void CControlBar::DelayShow(BOOL show) {
    // Both flags are cleared first, so only the latest call counts. A request that matches the
    // window's current state leaves no flag.
    m_nStateFlags &= ~(delayShow | delayHide);
    const bool visible = (GetStyle() & WS_VISIBLE) != 0;
    if (show && !visible) m_nStateFlags |= delayShow;
    if (!show && visible) m_nStateFlags |= delayHide;
}

// Each drawn border edge takes 1 pixel, and then the margins apply. On a vertical bar the margins
// turn with the bar and the 6-pixel gripper sits at the top. Example: a horizontal bar with a left
// border, a gripper and m_cxLeftBorder 2 moves left by 1 + 2 + 6 = 9.
void CControlBar::CalcInsideRect(CRect& rect, BOOL horz) const {
    const DWORD style = m_dwStyle;
    if (style & CBRS_BORDER_LEFT) rect.left += 1;
    if (style & CBRS_BORDER_TOP) rect.top += 1;
    if (style & CBRS_BORDER_RIGHT) rect.right -= 1;
    if (style & CBRS_BORDER_BOTTOM) rect.bottom -= 1;
    if (horz) {
        rect.left += m_cxLeftBorder + ((style & CBRS_GRIPPER) ? 6 : 0);
        rect.right -= m_cxRightBorder;
        rect.top += m_cyTopBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.right -= m_cyBottomBorder;
        rect.top += m_cxLeftBorder + ((style & CBRS_GRIPPER) ? 6 : 0);
        rect.bottom -= m_cxRightBorder;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    // The borders alone; bars with contents add theirs. A stretched bar spans its side.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, horz);
    // The rectangle starts at zero size, so the insets come out negative and are negated here.
    // Example: insets of 9 on the left and 1 on the right give a width of -10, so cx is 10.
    const CSize borders(-inside.Width(), -inside.Height());
    if (!stretch) return borders;
    // 32767 stands for "the whole side"; OnSizeParent clips it to the free space.
    return horz ? CSize(32767, borders.cy) : CSize(borders.cx, 32767);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
    // The default ignores the length and maps the stretch and horizontal mode bits onto
    // CalcFixedLayout.
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD style = m_dwStyle;
    // A hidden or floating bar takes no room.
    if (!(GetStyle() & WS_VISIBLE) || (style & CBRS_FLOATING) || !(style & CBRS_ALIGN_ANY)) return 0;
    const BOOL horz = (style & CBRS_ORIENT_HORZ) != 0;
    // layout->rect is the space still free. Each bar takes its strip from one edge and shrinks the
    // rect for the next bar, so the order in which bars get the message decides which one sits
    // outermost.
    CRect free(layout->rect);
    CSize available(free.Width(), free.Height());
    CSize size =
        (style & CBRS_SIZE_DYNAMIC)
            ? CalcDynamicLayout(horz ? available.cx : available.cy,
                                (layout->bStretch ? LM_STRETCH : 0) | (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK))
            : CalcFixedLayout(layout->bStretch, horz);
    // A stretched 32767 becomes the free length. Example: free space of 800x500 and a stretched
    // horizontal size of 32767x26 give 800x26.
    size.cx = std::min<LONG>(size.cx, available.cx);
    size.cy = std::min<LONG>(size.cy, available.cy);
    CRect place = free;
    // The strip's depth is cy for top and bottom and cx for left and right. Any alignment other
    // than top, bottom or left goes to the right-hand branch.
    if (style & CBRS_ALIGN_TOP) {
        place.bottom = place.top + size.cy;
        layout->rect.top += size.cy;
    } else if (style & CBRS_ALIGN_BOTTOM) {
        place.top = place.bottom - size.cy;
        layout->rect.bottom -= size.cy;
    } else if (style & CBRS_ALIGN_LEFT) {
        place.right = place.left + size.cx;
        layout->rect.left += size.cx;
    } else {
        place.left = place.right - size.cx;
        layout->rect.right -= size.cx;
    }
    // The bar's length along its side is its own size, measured from the left or top, so a bar
    // that is not stretched does not span the whole side.
    if (horz) place.right = place.left + size.cx;
    if (!horz) place.bottom = place.top + size.cy;
    // The bar moves only when the caller gave a defer handle. With a null hDWP the call only
    // measures, though layout->rect still shrinks. DeferWindowPos returns the handle that carries
    // the batch on.
    if (layout->hDWP) {
        layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, place.left, place.top, place.Width(),
                                        place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // A hidden bar skips the command UI update.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    // The owner frame's routing decides: its active child, view and document come first.
    CWnd* owner = GetOwner();
    CFrameWnd* target =
        owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target) OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}

void CControlBar::OnWindowPosChanging(WINDOWPOS* pos) {
    // The window system's own handling runs first.
    Default();
    // Moving a bar repaints it whole, since its borders depend on its size.
    if (!(pos->flags & SWP_NOSIZE)) Invalidate();
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc) {
    CRect area;
    GetClientRect(&area);
    // The whole client area gets the button face colour; returning TRUE tells Windows the
    // background is done.
    dc->FillSolidRect(&area, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CControlBar::DoPaint(CDC* dc) {
    CRect area;
    GetClientRect(&area);
    // The base bar paints only its borders and gripper.
    DrawBorders(dc, area);
}

// Each edge is 1 pixel: top and left in highlight, bottom and right in shadow. The gripper is a
// 3-pixel ridge set 3 pixels in from the edges. Afterwards rect is shrunk to the inner area, so a
// caller can draw its contents in what remains.
void CControlBar::DrawBorders(CDC* dc, CRect& rect) {
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_dwStyle & CBRS_BORDER_TOP) dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, light);
    if (m_dwStyle & CBRS_BORDER_BOTTOM) dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_LEFT) dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), light);
    if (m_dwStyle & CBRS_BORDER_RIGHT) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), shadow);
    if (m_dwStyle & CBRS_GRIPPER) {
        const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        const CRect grip = horz ? CRect(rect.left + 3, rect.top + 3, rect.left + 6, rect.bottom - 3)
                                : CRect(rect.left + 3, rect.top + 3, rect.right - 3, rect.top + 6);
        dc->Draw3dRect(&grip, light, shadow);
    }
    CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
}

void CControlBar::GetBarInfo(CControlBarInfo* info) {
    info->m_nBarID = UINT(GetDlgCtrlID());
    info->m_pBar = this;
    info->m_bVisible = IsVisible();
    info->m_bFloating = IsFloating();
    info->m_bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CRect place;
    GetWindowRect(&place);
    // The position is stored relative to the dock bar when the bar is in one, and otherwise
    // relative to the parent window.
    CWnd* relative_to = m_pDockBar ? static_cast<CWnd*>(m_pDockBar) : GetParent();
    if (relative_to) relative_to->ScreenToClient(&place);
    info->m_pointPos = place.TopLeft();
    info->m_bDocking = !info->m_bFloating;
    // The MRU dock id comes from the bar's current side, not from a saved one.
    info->m_uMRUDockID = afx_dock_bar_id_of(m_dwStyle);
    info->m_rectMRUDockPos = place;
    // 32767 stands in when no MRU width has been recorded.
    info->m_nMRUWidth = UINT(m_sizeMRU.cx > 0 ? m_sizeMRU.cx : 32767);
}

void CControlBar::SetBarInfo(CControlBarInfo* info, CFrameWnd*) {
    // A bar in a dock bar's rows is placed by them; a bar of its own takes its saved side. On the
    // side it has, it keeps its borders (a status bar drawing none stays as high as it was); moved,
    // the border it draws faces in from the new side.
    if (!m_pDockBar) {
        const DWORD align = afx_align_of_dock_bar(info->m_uMRUDockID);
        // With no saved side (align 0), or when the saved side is the current one, the style is
        // left as it is.
        if (align && align != (m_dwStyle & CBRS_ALIGN_ANY)) {
            // A bar that drew no border keeps drawing none.
            const DWORD borders = (m_dwStyle & CBRS_BORDER_ANY) ? afx_borders_facing_in(align) : 0;
            SetBarStyle((m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | align | borders);
        }
    }
    // The saved visibility replaces any pending show or hide. The SetWindowPos call only shows or
    // hides the window and leaves its size, place and Z order alone.
    m_nStateFlags &= ~(delayShow | delayHide);
    SetWindowPos(
        nullptr, 0, 0, 0, 0,
        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (info->m_bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CControlBar::OnDestroy() {
    leave_tools();
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    // Cleared so that the destructor does not remove the bar from the frame a second time.
    m_pDockSite = nullptr;
    Default();
}

void CControlBar::PostNcDestroy() {
    // Only a bar marked m_bAutoDelete deletes itself once its window is gone.
    if (m_bAutoDelete) delete this;
}
