/*
 * Shared docking steps that each frame class forwards its own docking members to, with the frame
 * as first argument. It creates the four edge dock bars, docks a bar into one of them after a
 * committed layout, floats a bar, makes the floating mini frame, and shows or hides a bar. Docking
 * and floating call the bar's begin notification first and, once the move is made, its end
 * notification. Showing keeps the owning dock bar's row share and any floating frame's visibility
 * in step with the bar.
 */
#include "uikit/frames/frame_docking.h"

#include "uikit/frames/control_bar.h"
#include "uikit/frames/dock_bar.h"
#include "uikit/frames/dock_context.h"

namespace {

// The four rows, in the order a bar without a dock bar id looks for its side.
constexpr struct {
    // Control id of the row's dock bar, looked up through GetControlBar.
    UINT id;
    // Alignment the dock bar is created with, plus a border on the side that faces the client
    // area.
    DWORD style;
} kRows[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
             {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP},
             {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT},
             {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT}};

}  // namespace

// A bar with CBRS_SIZE_DYNAMIC always floats with that bit, and a vertical request is turned into
// top alignment; a fixed bar gets `style` back unchanged. Example: a dynamic bar asked for
// CBRS_ALIGN_LEFT (part of CBRS_ORIENT_VERT) comes back with CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC.
DWORD sec_float_style(CControlBar* bar, DWORD style) {
    if (bar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        style |= CBRS_SIZE_DYNAMIC;
        if (style & CBRS_ORIENT_VERT) style = (style & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;
    }
    return style;
}

// Only rows whose alignment is in `dock_style` and that the frame lacks are created, so calling
// again with more sides adds just the new ones. `make` supplies the object so each frame picks its
// dock bar class. A null object or a failed Create deletes it and throws, leaving rows made before
// it in place.
void sec_enable_docking(CFrameWnd* frame, DWORD dock_style, SECDockBar* (*make)(CFrameWnd*)) {
    for (const auto& row : kRows) {
        if (!(row.style & dock_style & CBRS_ALIGN_ANY) || frame->GetControlBar(row.id)) continue;
        SECDockBar* dock_bar = make(frame);
        if (!dock_bar || !dock_bar->Create(frame, row.style, row.id)) {
            delete dock_bar;
            AfxThrowResourceException();
        }
        // Clipping siblings and children keeps the dock bar's painting off the windows beside and
        // inside it.
        dock_bar->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    }
}

// With id zero the bar goes to the first row in kRows order whose alignment the bar allows. A
// missing target, or one that is not an SECDockBar, leaves the bar where it is.
void sec_dock_control_bar_ex(CFrameWnd* frame, CControlBar* bar, const SECDockPos& position, UINT dock_bar_id,
                             const SECDockSize& size) {
    if (!bar || !bar->m_hWnd) return;
    SECControlBar* sec = as_sec(bar);
    if (sec) sec->OnBarBeginDock();
    CControlBar* target = dock_bar_id ? frame->GetControlBar(dock_bar_id) : nullptr;
    if (!dock_bar_id) {
        for (const auto& row : kRows) {
            if ((row.style & bar->m_dwStyle & CBRS_ALIGN_ANY) && (target = frame->GetControlBar(row.id))) break;
        }
    }
    if (!target || !target->IsKindOf(RUNTIME_CLASS(SECDockBar))) return;
    auto* dock_bar = static_cast<SECDockBar*>(target);
    // The row width share comes from size.pct, and row sharing is turned off for the bar being
    // docked.
    if (sec) sec->m_fPctWidth = size.pct, sec->m_bRowShare = FALSE;
    const DWORD align = dock_bar->GetBarStyle() & CBRS_ALIGN_ANY;
    // Layout mode before docking: a floating dynamic bar keeps its most recent width, a bar bound
    // for a top or bottom row lays out horizontally, and one bound for a side row vertically;
    // LM_COMMIT makes the size stick at size.height.
    const DWORD mode = (bar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (bar->m_dwStyle & CBRS_FLOATING)
                           ? LM_HORZ | LM_MRUWIDTH | LM_LENGTHY
                       : (align & CBRS_ORIENT_HORZ) ? LM_HORZ | LM_HORZDOCK | LM_LENGTHY
                                                    : LM_VERTDOCK;
    bar->CalcDynamicLayout(size.height, mode | LM_COMMIT);
    dock_bar->DockControlBarEx(bar, position);
    if (sec) sec->OnBarEndDock();
}

// Floats `bar` through the frame's FloatControlBar with the style from sec_float_style; a bar with
// no window is ignored.
void sec_float_control_bar_ex(CFrameWnd* frame, CControlBar* bar, int x, int y, DWORD style) {
    if (!bar || !bar->m_hWnd) return;
    SECControlBar* sec = as_sec(bar);
    if (sec) sec->OnBarBeginFloat();
    frame->FloatControlBar(bar, CPoint(x, y), sec_float_style(bar, style));
    if (sec) sec->OnBarEndFloat();
}

// The mini frame is made with new and returned once its Create succeeds; a failed Create yields
// null.
CMiniDockFrameWnd* sec_create_floating_frame(CFrameWnd* frame, DWORD style) {
    auto* floating = new SECMiniDockFrameWnd;
    if (!floating->Create(frame, style)) return nullptr;  // deleted by its PostNcDestroy
    return floating;
}

namespace {

// Gives the frame that holds a floating bar, which is the parent of its dock bar when that parent
// is a CFrameWnd, and null for a docked bar or one without a dock bar.
CFrameWnd* floating_frame_of(CControlBar* bar) {
    if (!bar->IsFloating() || !bar->m_pDockBar) return nullptr;
    CWnd* parent = bar->m_pDockBar->GetParent();
    return parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(parent) : nullptr;
}

}  // namespace

// Shows or hides `bar` at once or, with `delay`, at the next idle layout. The layout redone is the
// floating frame's when the bar floats, else `frame`'s.
void sec_show_control_bar(CFrameWnd* frame, CControlBar* bar, BOOL show, BOOL delay) {
    if (!bar || !bar->m_hWnd) return;
    CFrameWnd* floating = floating_frame_of(bar);
    CFrameWnd* docking_frame = floating ? floating : frame;
    SECDockBar* dock_bar = sec_dock_bar_of(bar);
    // Only a change of state touches the row: a bar shown again gets back its share.
    const bool changes = bar->IsVisible() != show;
    if (delay) {
        bar->DelayShow(show);
        if (dock_bar && changes) dock_bar->OnBarShown(bar, show);
        docking_frame->DelayRecalcLayout();
    } else {
        bar->SetWindowPos(
            nullptr, 0, 0, 0, 0,
            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        bar->DelayShow(show);
        if (dock_bar && changes) dock_bar->OnBarShown(bar, show);
        // A floating frame that loses a bar is not laid out here; the code below hides it or
        // redoes its layout.
        if (!(floating && !show)) docking_frame->RecalcLayout(FALSE);
    }
    if (!floating) return;
    // A floating frame shows while it holds a visible bar.
    // With delay it waits for its idle layout, which sizes it to the bar the frame's layout has shown.
    const int visible = bar->m_pDockBar ? (dock_bar ? dock_bar->GetDockedVisibleCount() : int(show)) : int(show);
    // Setting -1 drops any show or hide that an earlier delayed call left pending.
    floating->m_nShowDelay = -1;
    // Cases: no visible bar hides the frame; exactly one visible bar after a show means the frame
    // had been hidden, so it shows without activating. Anything else (-1) leaves its visibility
    // alone and, without delay, only redoes its layout.
    const int command = visible == 0 ? SW_HIDE : (visible == 1 && show) ? SW_SHOWNA : -1;
    if (command >= 0 && delay) {
        floating->m_nShowDelay = command;
    } else if (command >= 0) {
        floating->ShowWindow(command);
    } else if (!delay) {
        floating->RecalcLayout();
    }
}
