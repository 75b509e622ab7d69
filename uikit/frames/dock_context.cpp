/*
 * Drives the mouse work on a control bar: dragging it to dock or float, and resizing a floating
 * frame by its border. StartDrag and StartResize build outline rectangles in screen coordinates,
 * lock the dock site and open a client DC on it. Track then runs a capture loop that feeds each
 * mouse position to Move or Stretch, and those keep m_ptLast, target_ and the outlines current.
 * DrawFocusRect redraws the outline after each step. When the loop finishes, EndDrag or EndResize
 * reads what it needs, calls CancelLoop to erase the outline and free the DC and lock, and only
 * then docks or floats the bar through dock_at or float_at. The floating frame class sends caption
 * and border presses to the bar's context, and its caption double-clicks to ToggleDocking.
 */
#include "uikit/frames/dock_context.h"

#include <cstdlib>

#include "platform/user/modal_loop.h"
#include "uikit/frames/control_bar.h"
#include "uikit/frames/dock_bar.h"
#include "uikit/frames/dock_site.h"

namespace {

// Null for a null pointer or a plain CDockBar; callers take null as the cue to use the base dock
// placement.
SECDockBar* as_sec_dock(CDockBar* dock_bar) {
    return dock_bar && dock_bar->IsKindOf(RUNTIME_CLASS(SECDockBar)) ? static_cast<SECDockBar*>(dock_bar) : nullptr;
}

// Only the four frame-side IDs fall in this range, so the remembered dock place is recorded only
// for dock bars on the frame's sides.
bool is_frame_dock_bar(UINT id) { return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM; }

// The floating frame's border around a bar, as left, top, right and bottom widths.
CRect floating_frame_border() {
    // AdjustWindowRectEx grows the empty rectangle outward, leaving left and top negative;
    // negating them gives widths. For example, a result of (-4,-20,4,4) becomes the border
    // (4,20,4,4).
    CRect r(0, 0, 0, 0);
    ::AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    return CRect(-r.left, -r.top, r.right, r.bottom);
}

// Moves the rectangle so that the point lies inside it: by the difference when
// the point is left of or above it, to `border` inside its far edge otherwise.
void bring_under(CRect& r, CPoint point, CSize border) {
    // Example: r = (100,100,200,150), border.cx = 1, point.x = 250; the second test shifts r by
    // 250-200+1 = 51, so r.right = 251 and the point lies one pixel inside.
    if (point.x < r.left) r.OffsetRect(point.x - r.left, 0);
    if (point.x >= r.right) r.OffsetRect(point.x - r.right + border.cx, 0);
    if (point.y < r.top) r.OffsetRect(0, point.y - r.top);
    if (point.y >= r.bottom) r.OffsetRect(0, point.y - r.bottom + border.cy);
}

// Pixels added on each side of an empty dock bar, so a zero-width bar catches a band 8 pixels
// wide.
constexpr int kSecEmptyDockReach = 4;

// Left and right alignments carry the CBRS_ORIENT_VERT bits, so this is true for those sides only.
bool is_vertical_side(DWORD align) { return (align & CBRS_ORIENT_VERT) != 0; }

}  // namespace

SECDockContext::SECDockContext(CControlBar* bar) : CDockContext(bar), frame_border_(floating_frame_border()) {
    // The smallest floating frame is a menu-button width plus a frame and a border on each side;
    // the largest is the full-screen client area.
    m_cxMinFloat =
        ::GetSystemMetrics(SM_CXMENUSIZE) + 2 * (::GetSystemMetrics(SM_CXFRAME) + ::GetSystemMetrics(SM_CXBORDER));
    m_cyMinFloat =
        ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * (::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYBORDER));
    m_cxMaxFloat = ::GetSystemMetrics(SM_CXFULLSCREEN);
    m_cyMaxFloat = ::GetSystemMetrics(SM_CYFULLSCREEN);
    // A negative position means the bar has not floated yet; ToggleDocking and ToggleMDIFloat test
    // for it.
    m_ptMRUFloatPos = CPoint(-1, -1);
}

SECDockContext::~SECDockContext() = default;

// ---- the loop ---------------------------------------------------------------------------

BOOL SECDockContext::Track() {
    if (!m_pBar->m_hWnd) return FALSE;
    const HWND bar = m_pBar->m_hWnd;
    // Each message returns a step: finished ends the loop with a drop, cancelled ends it without
    // one.
    const kit::user::LoopStep step = kit::user::run_capture_loop(bar, [&](const MSG& msg) {
        switch (msg.message) {
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP: {
                CPoint at = AfxPointOf(msg.lParam);
                ::ClientToScreen(msg.hwnd, &at);
                // m_bDragging picks the mode: StartDrag sets it and StartResize clears it, so the
                // same loop serves both.
                m_bDragging ? Move(at) : Stretch(at);
                return msg.message == WM_LBUTTONUP ? kit::user::LoopStep::finished : kit::user::LoopStep::keep_going;
            }
            case WM_KEYDOWN:
            case WM_KEYUP:
                // Escape cancels on either its down or its up message.
                if (msg.wParam == WPARAM(VK_ESCAPE)) return kit::user::LoopStep::cancelled;
                if (m_bDragging) {
                    // A key can change how the drag is shown, so the outline is redrawn at the
                    // last point without any mouse move.
                    OnKey(int(msg.wParam), msg.message == WM_KEYDOWN);
                    Move(m_ptLast);
                }
                return kit::user::LoopStep::keep_going;
            case WM_RBUTTONDOWN: return kit::user::LoopStep::cancelled;
            default: return kit::user::LoopStep::keep_going;
        }
    });
    // On a finished loop, cleanup is left to EndDrag or EndResize, which need the loop state
    // before they call CancelLoop.
    if (step == kit::user::LoopStep::finished) return TRUE;
    CancelLoop();
    return FALSE;
}

void SECDockContext::CancelLoop() {
    // The outline is erased first, while the DC it was drawn with still exists.
    DrawFocusRect(TRUE);
    delete m_pDC;
    m_pDC = nullptr;
    // locked_ records whether the lock succeeded, so only a lock this context took is released.
    if (locked_) ::LockWindowUpdate(nullptr);
    locked_ = false;
    // Read before the base call, so the idle message is restored only when a drag or resize was
    // under way.
    const bool was_running = m_bDragging || m_nHitTest;
    CDockContext::CancelLoop();
    if (was_running && m_pDockSite && m_pDockSite->m_hWnd)
        m_pDockSite->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

// ---- dragging ---------------------------------------------------------------------------

void SECDockContext::StartDrag(CPoint point) {
    // -1 means no drop row; it is set before the early return, so a failed start leaves no stale
    // row.
    m_nDropRowLast = -1;
    m_ptDragStart = point;
    if (!m_pDockSite || !InitLoop()) return;
    m_bDragging = TRUE;
    m_pDockSite->SendMessage(WM_SETMESSAGESTRING, IDS_SEC_DRAG_PROMPT);
    m_dwStyle = m_pBar->GetBarStyle();
    m_dwDockStyle = m_pBar->m_dwDockStyle;

    CRect rect;
    m_pBar->GetWindowRect(&rect);
    const CPoint at = rect.TopLeft();
    const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size_horz, size_vert, size_float_horz, size_float_vert;
    // Dynamic bars are measured at their remembered width for floating. Fixed-size bars use their
    // own sizes for floating. Any other bar keeps its current window size for the orientation it
    // has now.
    if (m_dwStyle & CBRS_SIZE_DYNAMIC) {
        size_horz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
        size_vert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
        size_float_horz = size_float_vert = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    } else if (m_dwStyle & CBRS_SIZE_FIXED) {
        size_float_horz = size_horz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
        size_float_vert = size_vert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
    } else {
        size_horz = horz ? rect.Size() : m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
        size_vert = horz ? m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK) : rect.Size();
        size_float_horz = size_horz, size_float_vert = size_vert;
    }
    m_rectDragHorz = CRect(at, size_horz);
    m_rectDragVert = CRect(at, size_vert);
    // The floating outlines are the floating frame's: the bar inside its border.
    const auto frame_around = [&](CSize size) {
        // The frame outline is the bar's size grown by the floating frame's border.
        CRect r(at, size);
        r.InflateRect(frame_border_.left, frame_border_.top, frame_border_.right, frame_border_.bottom);
        if (m_pBar->IsFloating()) r.OffsetRect(frame_border_.left, frame_border_.top);
        return r;
    };
    m_rectFrameDragHorz = frame_around(size_float_horz);
    m_rectFrameDragVert = frame_around(size_float_vert);
    // A floating bar's outline is its own frame's.
    if (CWnd* floating = floating_frame()) {
        // A bar that already floats uses the rectangle of its actual frame for both orientations.
        floating->GetWindowRect(&m_rectFrameDragHorz);
        m_rectFrameDragVert = m_rectFrameDragHorz;
    }
    const CSize border(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    // Each outline is shifted so the pressed point lies inside it, since a size from the other
    // orientation need not cover it.
    for (CRect* r : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz, &m_rectFrameDragVert})
        bring_under(*r, point, border);

    m_ptLast = point;
    // Locking the dock site keeps other painting from mixing with the outline drawn through m_pDC.
    locked_ = ::LockWindowUpdate(m_pDockSite->m_hWnd) != FALSE;
    m_pDC = new CClientDC(m_pDockSite);
    // The target and the first outline are settled before the loop starts, so feedback shows at
    // once.
    m_dwOverDockStyle = CanDock();
    Move(point);
    if (Track()) EndDrag();
}

CWnd* SECDockContext::floating_frame() const {
    CDockBar* dock_bar = m_pBar->m_pDockBar;
    // Both the bar and its dock bar must report floating; otherwise the result is null.
    return m_pBar->IsFloating() && dock_bar && dock_bar->m_bFloating ? dock_bar->GetParent() : nullptr;
}

bool SECDockContext::moved_too_little() const {
    if (!m_pBar->IsFloating()) return false;
    // The distance is |dx|+|dy|. A floating bar moved less than kSecFloatDockThreshold neither
    // shows a dock outline nor docks, so a small nudge only moves its frame.
    return std::abs(m_ptLast.x - m_ptDragStart.x) + std::abs(m_ptLast.y - m_ptDragStart.y) < kSecFloatDockThreshold;
}

bool SECDockContext::vertical_feedback() const {
    // Example: a docked vertical bar gives true, and m_bFlip turns that to false, so horizontal
    // outlines are shown.
    const bool vert = (m_dwStyle & CBRS_ORIENT_VERT) != 0 && !(m_dwStyle & CBRS_FLOATING);
    return vert != bool(m_bFlip);
}

// The dock bar of an allowed side that the rectangle reaches, the one under the
// mouse first; a side dock bar counts only when the mouse is over it.
CDockBar* SECDockContext::dock_bar_for(const CRect& rect, DWORD sides) const {
    CDockBar* reached = nullptr;
    // Sides are tried top, bottom, left, right. A dock bar under the mouse wins at once. Otherwise
    // the first top or bottom bar the rectangle overlaps is kept, and left and right bars never
    // win on overlap alone.
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        CControlBar* found = m_pDockSite->GetControlBar(id);
        if (!found || !(sides & afx_align_of_dock_bar(id)) || !found->IsKindOf(RUNTIME_CLASS(CDockBar))) continue;
        CRect area;
        found->GetWindowRect(&area);
        // An empty dock bar still catches what comes within a few pixels of its edge of the frame.
        if (area.Width() == 0) area.InflateRect(kSecEmptyDockReach, 0);
        if (area.Height() == 0) area.InflateRect(0, kSecEmptyDockReach);
        CRect overlap;
        // IntersectRect reports no overlap as FALSE, so dock bars the outline does not touch are
        // skipped.
        if (!overlap.IntersectRect(&area, &rect)) continue;
        if (area.PtInRect(m_ptLast)) return static_cast<CDockBar*>(found);
        if (!reached && !is_vertical_side(afx_align_of_dock_bar(id))) reached = static_cast<CDockBar*>(found);
    }
    return reached;
}

DWORD SECDockContext::CanDock() {
    const bool horz_first = !vertical_feedback();
    // Each orientation is matched against the dock bars that allow it, using that orientation's
    // outline.
    const auto try_side = [&](bool horz) {
        return horz ? dock_bar_for(m_rectDragHorz, m_dwDockStyle & CBRS_ORIENT_HORZ)
                    : dock_bar_for(m_rectDragVert, m_dwDockStyle & CBRS_ORIENT_VERT);
    };
    CDockBar* found = try_side(horz_first);
    // The other orientation is tried only when the user has not flipped the shape.
    if (!found && !m_bFlip) found = try_side(!horz_first);
    // target_ is kept for DrawFocusRect and EndDrag; the return value is the side's alignment
    // bits, or 0 for none.
    target_ = found;
    return found ? found->GetBarStyle() & CBRS_ALIGN_ANY : 0;
}

void SECDockContext::Move(CPoint point) {
    const CSize delta = point - m_ptLast;
    // All four outlines move by the mouse delta, so the grab offset found at the start holds.
    for (CRect* r : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz, &m_rectFrameDragVert})
        r->OffsetRect(delta);
    m_ptLast = point;
    // Once Control has been seen down, m_bForceFrame stays set for the rest of the drag, and the
    // bar floats.
    if (::GetKeyState(VK_CONTROL) < 0) m_bForceFrame = TRUE;
    m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
    // Clearing the target makes DrawFocusRect show the floating frame outline.
    if (!m_dwOverDockStyle) target_ = nullptr;
    DrawFocusRect();
}

void SECDockContext::DrawFocusRect(BOOL remove) {
    if (!m_pDC) return;
    CRect rect(0, 0, 0, 0);
    CSize size(0, 0);
    bool halftone = false;
    if (!remove) {
        if (target_ && !moved_too_little()) {
            // A toolkit dock bar works out the drop rectangle and row. The last drop point is
            // saved with them.
            if (SECDockBar* dock_bar = as_sec_dock(target_)) {
                dock_bar->CalcDropRect(m_pBar, m_ptLast,
                                       is_vertical_side(m_dwOverDockStyle) ? m_rectDragVert : m_rectDragHorz,
                                       m_rectDropLast, m_nDropRowLast);
                m_ptDropLast = m_ptLast;
                rect = m_rectDropLast;
            } else {
                rect = is_vertical_side(m_dwOverDockStyle) ? m_rectDragVert : m_rectDragHorz;
            }
            // Dock feedback is a thin solid outline one pixel inside the rectangle. Float feedback
            // is a frame-thick halftone band.
            rect.DeflateRect(1, 1);
            size = CSize(1, 1);
        } else {
            rect = vertical_feedback() ? m_rectFrameDragVert : m_rectFrameDragHorz;
            size = CSize(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1);
            halftone = true;
            m_nDropRowLast = -1;
        }
        // m_pDC is a client DC of the dock site, so the screen rectangle is converted to its
        // client coordinates.
        m_pDockSite->ScreenToClient(&rect);
    }
    // A nonzero last size means an outline is on screen; a remove call with none drawn does
    // nothing.
    const bool drawn = m_sizeLast.cx || m_sizeLast.cy;
    if (!drawn && remove) return;
    // A null brush stands for halftone. The brush kind of the last outline goes along so it can be
    // drawn over in the same kind.
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::DrawDragRect(m_pDC->m_hDC, &rect, size, drawn ? &m_rectLast : nullptr, m_sizeLast, halftone ? nullptr : white,
                   brush_halftone_last_ ? nullptr : white);
    // The new rectangle, size and brush kind become the last ones for the next redraw or for
    // removal.
    m_rectLast = rect;
    m_sizeLast = size;
    brush_halftone_last_ = halftone;
}

void SECDockContext::EndDrag() {
    // Everything the drop needs is read first, then CancelLoop erases the outline and releases the
    // DC and lock before the bar moves.
    CDockBar* target = target_;
    const bool docks = target && m_dwOverDockStyle && !moved_too_little();
    const DWORD style = m_dwStyle;
    const CRect frame_rect = vertical_feedback() ? m_rectFrameDragVert : m_rectFrameDragHorz;
    // A non-dynamic bar shown vertical floats with left alignment, so it keeps its upright shape.
    const DWORD float_align = !(style & CBRS_SIZE_DYNAMIC) && vertical_feedback() ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
    const bool moved = m_ptLast != m_ptDragStart;
    CancelLoop();
    // A click without a move leaves the bar where it is.
    if (!moved) return;
    if (docks) {
        dock_at(target, m_ptLast);
    } else {
        float_at(frame_rect.TopLeft(), float_align | (m_dwDockStyle & CBRS_FLOAT_MULTI));
    }
}

void SECDockContext::dock_at(CDockBar* dock_bar, CPoint point) {
    SECControlBar* sec = as_sec(m_pBar);
    const bool was_floating = m_pBar->IsFloating();
    const DWORD side = dock_bar->GetBarStyle() & CBRS_ALIGN_ANY;
    CRect rect = is_vertical_side(side) ? m_rectDragVert : m_rectDragHorz;
    const UINT id = UINT(dock_bar->GetDlgCtrlID());
    // The dock place is remembered only on frame sides, in the dock bar's client coordinates, for
    // ToggleDocking.
    if (is_frame_dock_bar(id)) {
        m_uMRUDockID = id;
        m_rectMRUDockPos = rect;
        dock_bar->ScreenToClient(&m_rectMRUDockPos);
    }
    SECDockBar* sec_dock = as_sec_dock(dock_bar);
    SECDockSite* frame = sec_dock_site(m_pDockSite);
    if (sec_dock && frame && sec) {
        const SECDockPos position = sec_dock->DropPosition(m_pBar, point);
        // A bar coming in from floating uses the relative width float_at saved when it left its
        // row.
        const float pct = was_floating ? sec->m_fSavedPctWidth : sec->m_fPctWidth;
        // The bar keeps its own sizes: the thickness given is what it has for the state it is in.
        const int height = was_floating             ? sec->m_szFloat.cy
                           : is_vertical_side(side) ? sec->m_szVertDock.cx
                                                    : sec->m_szHorzDock.cy;
        // The frame's dock bar ID goes with the position, so the bar lands on the side that was
        // hit.
        frame->DockControlBarEx(m_pBar, position, id, SECDockSize{pct, height, 0});
        // A bar coming in from floating keeps its size when its row is shared out again.
        sec_dock->SetActiveBar(sec);
    } else {
        m_pDockSite->DockControlBar(m_pBar, id, &rect);
    }
    // The frame lays out again so the new row sizes take effect.
    m_pDockSite->RecalcLayout();
}

void SECDockContext::float_at(CPoint point, DWORD style) {
    SECControlBar* sec = as_sec(m_pBar);
    // Only on leaving a docked state are the relative width and the docked place saved, so a
    // floating move does not overwrite them.
    if (!m_pBar->IsFloating()) {
        if (sec) sec->m_fSavedPctWidth = sec->m_fPctWidth;
        // Where it was docked, for docking again by a double click.
        if (CDockBar* dock_bar = m_pBar->m_pDockBar; dock_bar && is_frame_dock_bar(UINT(dock_bar->GetDlgCtrlID()))) {
            m_uMRUDockID = UINT(dock_bar->GetDlgCtrlID());
            m_pBar->GetWindowRect(&m_rectMRUDockPos);
            dock_bar->ScreenToClient(&m_rectMRUDockPos);
        }
    }
    // Every float records its style and point, which later toggles reuse.
    m_dwMRUFloatStyle = style;
    m_ptMRUFloatPos = point;
    CWnd* floating = floating_frame();
    // A bar alone in its floating frame moves with the frame and is not floated again.
    if (floating && m_pBar->m_pDockBar->GetDockedCount() == 1) {
        // Alone in its floating frame: the frame moves.
        floating->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        static_cast<CFrameWnd*>(floating)->RecalcLayout();
        return;
    }
    if (SECDockSite* frame = sec_dock_site(m_pDockSite)) {
        frame->FloatControlBarEx(m_pBar, point.x, point.y, style);
    } else {
        m_pDockSite->FloatControlBar(m_pBar, point, style);
    }
}

// ---- resizing a floating bar ----------------------------------------------------------------

void SECDockContext::StartResize(int hit_test, CPoint point) {
    // HTLEFT through HTBOTTOMRIGHT are the sizing-border hit codes; other codes start nothing.
    if (!m_pDockSite || hit_test < HTLEFT || hit_test > HTBOTTOMRIGHT || !InitLoop()) return;
    m_nHitTest = hit_test;
    // With dragging off, Track sends mouse positions to Stretch.
    m_bDragging = FALSE;
    m_dwStyle = m_pBar->GetBarStyle();
    m_dwDockStyle = m_pBar->m_dwDockStyle;
    CRect bar_rect;
    m_pBar->GetWindowRect(&bar_rect);
    resize_bar_rect_ = CRect(bar_rect.TopLeft(), m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH));
    m_rectFrameDragHorz = resize_bar_rect_;
    m_rectFrameDragHorz.InflateRect(frame_border_.left, frame_border_.top, frame_border_.right, frame_border_.bottom);
    if (CWnd* floating = floating_frame()) {
        // The border is what the floating frame really has around the bar.
        floating->GetWindowRect(&m_rectFrameDragHorz);
        // The border is measured from the frame and the bar, so Stretch recovers the bar's
        // rectangle exactly by deflating.
        frame_border_ = CRect(bar_rect.left - m_rectFrameDragHorz.left, bar_rect.top - m_rectFrameDragHorz.top,
                              m_rectFrameDragHorz.right - bar_rect.right, m_rectFrameDragHorz.bottom - bar_rect.bottom);
        resize_bar_rect_ = bar_rect;
    }
    m_ptLast = point;
    locked_ = ::LockWindowUpdate(m_pDockSite->m_hWnd) != FALSE;
    m_pDC = new CClientDC(m_pDockSite);
    // The first outline is drawn before the loop starts.
    Stretch(point);
    if (Track()) EndResize();
}

void SECDockContext::Stretch(CPoint point) {
    const CSize delta = point - m_ptLast;
    m_ptLast = point;
    CRect r = m_rectFrameDragHorz;
    const int hit = m_nHitTest;
    const bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    const bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    const bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    const bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    SECControlBar* sec = as_sec(m_pBar);
    // Only toolkit bars without a fixed size are bounded and may be resized from a corner.
    const bool bounded = sec && !(sec->m_dwExStyle & CBRS_EX_FIXEDSIZE);
    // A bar that is not a toolkit bar moves only the four sides.
    const bool corner = (left || right) && (top || bottom);
    if (!bounded && corner) return;
    // Each edge named by the hit code moves by the mouse delta; the other edges stay put.
    if (left) r.left += delta.cx;
    if (right) r.right += delta.cx;
    if (top) r.top += delta.cy;
    if (bottom) r.bottom += delta.cy;
    if (bounded) {
        // An edge that would make the frame too small or too large stays where it was.
        if (r.Width() < m_cxMinFloat || r.Width() > m_cxMaxFloat)
            r.left = m_rectFrameDragHorz.left, r.right = m_rectFrameDragHorz.right;
        if (r.Height() < m_cyMinFloat || r.Height() > m_cyMaxFloat)
            r.top = m_rectFrameDragHorz.top, r.bottom = m_rectFrameDragHorz.bottom;
    }
    m_rectFrameDragHorz = r;
    // The bar's rectangle is the frame rectangle less the measured border; EndResize commits it.
    resize_bar_rect_ = r;
    resize_bar_rect_.DeflateRect(frame_border_.left, frame_border_.top, frame_border_.right, frame_border_.bottom);
    // The feedback is the frame's outline.
    target_ = nullptr;
    DrawFocusRect();
}

void SECDockContext::commit_float_size(const CRect& bar_rect) {
    // Width is committed before height, and LM_LENGTHY marks the second value as the vertical
    // length.
    m_pBar->CalcDynamicLayout(bar_rect.Width(), LM_HORZ | LM_COMMIT);
    m_pBar->CalcDynamicLayout(bar_rect.Height(), LM_HORZ | LM_LENGTHY | LM_COMMIT);
}

void SECDockContext::EndResize() {
    // The sizes are read before CancelLoop, as in EndDrag.
    const CRect bar_rect = resize_bar_rect_;
    const CPoint at = m_rectFrameDragHorz.TopLeft();
    CancelLoop();
    commit_float_size(bar_rect);
    // float_at moves a lone bar's frame and otherwise floats the bar again, now with dynamic
    // sizing.
    float_at(at, CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC | (m_dwDockStyle & CBRS_FLOAT_MULTI));
}

// ---- toggling -----------------------------------------------------------------------------

void SECDockContext::ToggleDocking() {
    if (!m_pDockSite) return;
    m_dwDockStyle = m_pBar->m_dwDockStyle;
    if (!m_pBar->IsFloating()) {
        // A bar that never floated floats at its current top-left.
        CPoint at = m_ptMRUFloatPos;
        if (at.x < 0 || at.y < 0) {
            CRect docked;
            m_pBar->GetWindowRect(&docked);
            at = docked.TopLeft();
        }
        float_at(at, m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI));
        return;
    }
    // A bar that allows no side stays floating.
    if (!(m_dwDockStyle & CBRS_ALIGN_ANY)) return;
    CControlBar* found = m_uMRUDockID ? m_pDockSite->GetControlBar(m_uMRUDockID) : nullptr;
    // The remembered side is used only while the bar still allows it.
    if (!found || !(m_dwDockStyle & afx_align_of_dock_bar(m_uMRUDockID))) {
        // Never docked by hand: the first side the bar allows.
        for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
            if ((m_dwDockStyle & afx_align_of_dock_bar(id)) && (found = m_pDockSite->GetControlBar(id))) {
                m_uMRUDockID = id;
                // An empty place means the center point falls at the dock bar's own top-left once
                // converted to the screen.
                m_rectMRUDockPos.SetRectEmpty();
                break;
            }
        }
    }
    if (!found || !found->IsKindOf(RUNTIME_CLASS(CDockBar))) return;
    auto* dock_bar = static_cast<CDockBar*>(found);
    CRect docked = m_rectMRUDockPos;
    dock_bar->ClientToScreen(&docked);
    if (m_pBar->m_dwStyle & CBRS_BORDER_TOP) docked.right += 1;
    m_rectDragHorz = m_rectDragVert = docked;
    // The center of the remembered rectangle is the drop point that dock_at passes to
    // DropPosition.
    dock_at(dock_bar, docked.CenterPoint());
}

void SECDockContext::ToggleMDIFloat() {
    SECDockSite* site = sec_dock_site(m_pDockSite);
    SECControlBar* sec = as_sec(m_pBar);
    // Only a toolkit bar on an MDI dock site toggles to an MDI child.
    if (!site || !site->IsMDISite() || !sec) return;
    const DWORD style = m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP;
    if (!sec->IsMDIChild()) {
        // Whether the bar floated before is kept, so the way back returns it to floating or to its
        // dock.
        m_bWasFloating = m_pBar->IsFloating();
        // A docked bar saves its relative width, as float_at does.
        if (!m_bWasFloating) sec->m_fSavedPctWidth = sec->m_fPctWidth;
        if (CDockBar* dock_bar = m_pBar->m_pDockBar; dock_bar && is_frame_dock_bar(UINT(dock_bar->GetDlgCtrlID()))) {
            m_uMRUDockID = UINT(dock_bar->GetDlgCtrlID());
            m_pBar->GetWindowRect(&m_rectMRUDockPos);
            dock_bar->ScreenToClient(&m_rectMRUDockPos);
        }
        site->FloatControlBarAsMDIChild(m_pBar, m_ptMRUFloatPos.x, m_ptMRUFloatPos.y, style);
        return;
    }
    // A bar that was docked returns to its remembered side while it still allows a side.
    if (!m_bWasFloating && (m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY) && m_uMRUDockID) {
        CControlBar* found = m_pDockSite->GetControlBar(m_uMRUDockID);
        if (!found || !found->IsKindOf(RUNTIME_CLASS(CDockBar))) return;
        CRect docked = m_rectMRUDockPos;
        found->ClientToScreen(&docked);
        m_rectDragHorz = m_rectDragVert = docked;
        sec->m_fPctWidth = sec->m_fSavedPctWidth;
        // dock_at takes the relative width the bar has while it is not floating.
        dock_at(static_cast<CDockBar*>(found), docked.CenterPoint());
        return;
    }
    // Otherwise it floats at its last floating point, or at (100,100) when it has none.
    sec->m_fPctWidth = sec->m_fSavedPctWidth;
    CPoint at = m_ptMRUFloatPos;
    if (at.x < 0 || at.y < 0) at = CPoint(100, 100);
    site->FloatControlBarEx(m_pBar, at.x, at.y, style);
}

// ---- the floating frame -------------------------------------------------------------------

IMPLEMENT_DYNCREATE(SECMiniDockFrameWnd, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(SECMiniDockFrameWnd, CMiniDockFrameWnd)
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

CControlBar* SECMiniDockFrameWnd::GetSingleBar() const {
    // Null unless exactly one bar is docked; empty slots are skipped while searching.
    if (m_wndDockBar.GetDockedCount() != 1) return nullptr;
    for (int i = 0; i < m_wndDockBar.GetSlotCount(); ++i)
        if (CControlBar* bar = m_wndDockBar.GetDockedControlBar(i)) return bar;
    return nullptr;
}

void SECMiniDockFrameWnd::RecalcLayout(BOOL notify) {
    // The flag stops a layout from starting another inside itself.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    CMiniDockFrameWnd::RecalcLayout(notify);
    m_bInRecalcLayout = FALSE;
    const CControlBar* bar = GetSingleBar();
    // The caption follows a lone bar's text and is empty when several bars share the frame; it is
    // set only when it changes.
    const CString title = bar ? bar->GetWindowText() : CString();
    if (GetWindowText() != title) SetWindowText(title);
}

void SECMiniDockFrameWnd::OnNcLButtonDown(UINT hit, CPoint point) {
    CControlBar* bar = GetSingleBar();
    CDockContext* context = bar ? bar->m_pDockContext : nullptr;
    auto* sec_context = dynamic_cast<SECDockContext*>(context);
    // A caption press drags the bar only when it is alone with a toolkit context and the frame
    // does not hold several bars. A border press resizes. Anything else gets default handling.
    if (sec_context && hit == UINT(HTCAPTION) && !(m_wndDockBar.GetBarStyle() & CBRS_FLOAT_MULTI)) {
        sec_context->StartDrag(point);
        return;
    }
    if (sec_context && hit >= UINT(HTLEFT) && hit <= UINT(HTBOTTOMRIGHT)) {
        sec_context->StartResize(int(hit), point);
        return;
    }
    Default();
}

void SECMiniDockFrameWnd::OnNcLButtonDblClk(UINT hit, CPoint point) {
    CControlBar* bar = GetSingleBar();
    // Double-clicking the caption of a lone bar docks it again, or floats it if it is docked.
    if (hit == UINT(HTCAPTION) && bar && bar->m_pDockContext) {
        bar->m_pDockContext->ToggleDocking();
        return;
    }
    Default();
}
