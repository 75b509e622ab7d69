/*
 * Implements the 2-D tab window: the tab strip, a splitter and a horizontal scroll bar share the
 * bottom row, and a vertical bar runs down the right edge. `scroll_` holds one record per tab,
 * kept in tab order by InsertTab and OnRemovingTab. OnSwitchingTab saves the outgoing tab's bar
 * state and restores the incoming one, and ActiveStyle reads the active tab's record.
 * GetInsideRect and RecalcLayout use that style to place every child in one deferred batch.
 * TrackSplitter moves the splitter in a capture loop, and scroll and wheel messages are passed on
 * to the active pane.
 */
#include "uikit/controls/tab_wnd.h"

#include <algorithm>

#include "platform/user/modal_loop.h"
#include "platform/user/scroll_api.h"

IMPLEMENT_DYNAMIC(SECTabWnd, SECTabWndBase)
IMPLEMENT_DYNAMIC(SEC2DTabWnd, SECTabWnd)

BEGIN_MESSAGE_MAP(SECTabWnd, SECTabWndBase)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_MESSAGE(WM_HSCROLL, OnScrollMessage)
ON_MESSAGE(WM_VSCROLL, OnScrollMessage)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
END_MESSAGE_MAP()

SECTabWnd::TabScroll::TabScroll() {
    horz.cbSize = vert.cbSize = sizeof(SCROLLINFO);
    horz.fMask = vert.fMask = SIF_ALL;
}

SECTabWnd::SECTabWnd() = default;
SECTabWnd::~SECTabWnd() = default;

BOOL SECTabWnd::Create(CWnd* parent, DWORD style, UINT id) {
    // Bits 0x1 and 0x2 of the caller's style pick the control's style, with 0x2 winning: a style
    // of 0x3 gives 2.
    const DWORD control_style = (style & 0x2) ? 2 : (style & 0x1) ? 1 : 0;
    // Those bits and the scroll styles are cleared from the frame's style, so the frame gets no
    // scroll bars of its own; the bars below stand in for them.
    style &= ~DWORD(0x3 | WS_HSCROLL | WS_VSCROLL);
    if (!CreateFrameWindow(parent, style, id, true)) return FALSE;
    if (!CreateTabCtrl(control_style, kTabCtrlId)) return FALSE;
    splitter_cursor_ = ::LoadCursor(nullptr, IDC_SIZEWE);
    // The bars start hidden and one pixel square; RecalcLayout sizes them and ShowBars shows them.
    const CRect one(0, 0, 1, 1);
    if (!hbar_.Create(WS_CHILD | SBS_HORZ, one, this, kHorzBarId) ||
        !vbar_.Create(WS_CHILD | SBS_VERT, one, this, kVertBarId))
        return FALSE;
    // The strip is as tall as a horizontal scroll bar, so the two fit in one row.
    strip_height_ = hbar_height_ = ::GetSystemMetrics(SM_CYHSCROLL);
    vbar_width_ = ::GetSystemMetrics(SM_CXVSCROLL);
    return TRUE;
}

BOOL SECTabWnd::CreateTabCtrl(DWORD style, UINT id) {
    auto control = std::make_unique<SECTabControl>();
    if (!control->Create(style | WS_VISIBLE, CRect(0, 0, 0, 0), this, id)) return FALSE;
    tab_ctrl_ = std::move(control);
    return TRUE;
}

SECTab* SECTabWnd::InsertTab(CWnd* wnd, int index, const char* label) {
    // An index past the end appends: with 3 tabs, 7 becomes 3. The scroll record is inserted at
    // that same index, so records stay aligned with tabs.
    index = std::clamp(index, 0, GetTabCount());
    SECTab* tab = SECTabWndBase::InsertTab(wnd, index, label);
    if (tab) scroll_.insert(scroll_.begin() + index, TabScroll());
    return tab;
}

void SECTabWnd::OnRemovingTab(int index) {
    // The record goes before the tab: the control may activate a neighbour by index at once.
    if (index >= 0 && index < int(scroll_.size())) scroll_.erase(scroll_.begin() + index);
}

DWORD SECTabWnd::GetScrollStyle(int index) const {
    return index >= 0 && index < int(scroll_.size()) ? scroll_[size_t(index)].style : 0;
}

DWORD SECTabWnd::ActiveStyle() const {
    // With no active pane, IndexOf gives -1 and the style is 0.
    const int index = IndexOf(active_wnd_);
    return active_wnd_ ? GetScrollStyle(index) : 0;
}

void SECTabWnd::SetScrollStyle(int index, DWORD style) {
    if (index < 0 || index >= int(scroll_.size())) return;
    scroll_[size_t(index)].style = style & (WS_HSCROLL | WS_VSCROLL);
    // A change for an inactive tab waits until that tab is switched in.
    if (active_wnd_ && IndexOf(active_wnd_) == index) {
        ShowBars(scroll_[size_t(index)].style);
        RecalcLayout();
    }
}

void SECTabWnd::ShowBars(DWORD style) {
    if (hbar_.m_hWnd) hbar_.ShowWindow((style & WS_HSCROLL) ? SW_SHOW : SW_HIDE);
    if (vbar_.m_hWnd) vbar_.ShowWindow((style & WS_VSCROLL) ? SW_SHOW : SW_HIDE);
}

void SECTabWnd::OnSwitchingTab(int old_index, int new_index) {
    if (old_index >= 0 && old_index < int(scroll_.size())) {
        TabScroll& old = scroll_[size_t(old_index)];
        // The bars are shared by all tabs, so the outgoing tab's position is saved only for the
        // bars it shows.
        if (old.style & WS_HSCROLL) hbar_.GetScrollInfo(&old.horz, SIF_ALL);
        if (old.style & WS_VSCROLL) vbar_.GetScrollInfo(&old.vert, SIF_ALL);
    }
    if (new_index < 0 || new_index >= int(scroll_.size())) return;
    TabScroll& next = scroll_[size_t(new_index)];
    // GetScrollInfo may have left a narrower mask, so it is reset; SetScrollInfo then applies
    // range, page and position together.
    next.horz.fMask = next.vert.fMask = SIF_ALL;
    if (next.style & WS_HSCROLL) hbar_.SetScrollInfo(&next.horz, TRUE);
    if (next.style & WS_VSCROLL) vbar_.SetScrollInfo(&next.vert, TRUE);
    ShowBars(next.style);
}

CScrollBar* SECTabWnd::GetTabScrollBar(int bar, CWnd* wnd) {
    if (!wnd) wnd = active_wnd_;
    const int index = IndexOf(wnd);
    if (index < 0) return nullptr;
    const DWORD style = GetScrollStyle(index);
    if (bar == SB_HORZ && (style & WS_HSCROLL)) return &hbar_;
    if (bar == SB_VERT && (style & WS_VSCROLL)) return &vbar_;
    return nullptr;
}

void SECTabWnd::GetInsideRect(CRect* rect) const {
    GetClientRect(rect);
    // The max keeps the rectangle from inverting: for a client 10 high and a strip 17 high, bottom
    // equals top.
    rect->bottom = std::max(rect->top, rect->bottom - strip_height_);
    if (ActiveStyle() & WS_VSCROLL) rect->right = std::max(rect->left, rect->right - vbar_width_);
}

CRect SECTabWnd::SplitterRect() const {
    if (!(ActiveStyle() & WS_HSCROLL)) return CRect();
    CRect inside;
    GetInsideRect(&inside);
    // `splitter_` is an offset from the inside rectangle's left edge.
    const int x = inside.left + splitter_;
    return CRect(x, inside.bottom, x + kSplitterWidth, inside.bottom + strip_height_);
}

namespace {
// Moves a window only when its rectangle changes; thin scroll bars get a border.
void place(HDWP& batch, CWnd& wnd, const CRect& r) {
    if (!wnd.m_hWnd) return;
    CRect now;
    wnd.GetWindowRect(&now);
    if (CWnd* parent = wnd.GetParent()) parent->ScreenToClient(&now);
    if (now == r) return;
    batch = ::DeferWindowPos(batch, wnd.m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
void border_if_thin(CScrollBar& bar, const CRect& r) {
    if (!bar.m_hWnd) return;
    const bool thin = r.Width() < 2 || r.Height() < 2;
    bar.ModifyStyle(thin ? 0 : WS_BORDER, thin ? WS_BORDER : 0);
}
}  // namespace

void SECTabWnd::RecalcLayout() {
    if (!m_hWnd || !tab_ctrl_) return;
    CRect inside;
    GetInsideRect(&inside);
    const DWORD style = ActiveStyle();
    // Up to four windows move: the horizontal bar, the strip, the vertical bar and the pane.
    HDWP batch = ::BeginDeferWindowPos(4);
    CRect strip(inside.left, inside.bottom, inside.right, inside.bottom + strip_height_);
    if (style & WS_HSCROLL) {
        // Leaves at least kMinBarWidth for the bar: if inside.right is 300, the splitter stays at
        // most 240.
        splitter_ = std::clamp(splitter_, 0, std::max(0, int(inside.right) - kMinBarWidth));
        const int split = inside.left + splitter_;
        const CRect bar(split + kSplitterWidth, inside.bottom, inside.right + 1, inside.bottom + hbar_height_);
        border_if_thin(hbar_, bar);
        place(batch, hbar_, bar);
        strip.right = split;
    }
    place(batch, *tab_ctrl_, strip);
    // During a drag only the strip and the horizontal bar move; the pane and the vertical bar keep
    // their place on each mouse move.
    if (!dragging_) {
        if (style & WS_VSCROLL) {
            const CRect bar(inside.right, inside.top, inside.right + vbar_width_, inside.bottom);
            border_if_thin(vbar_, bar);
            place(batch, vbar_, bar);
        }
        if (active_wnd_) place(batch, *active_wnd_, inside);
    }
    ::EndDeferWindowPos(batch);
}

void SECTabWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized or empty size is skipped, so it does not pull the splitter back to 0.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    const bool horz = ActiveStyle() & WS_HSCROLL;
    CRect inside;
    GetInsideRect(&inside);
    // With cx 500 and a horizontal bar, `most` is 440. A drag to 300 keeps 300, a drag to 600
    // gives 440, and with no drag the strip takes all 440.
    const int most = horz ? std::max(0, cx - kMinBarWidth) : inside.Width();
    splitter_ = std::min(dragged_splitter_.value_or(most), most);
    RecalcLayout();
    // The strip's width changed, so all of it repaints, not just the newly exposed part.
    if (tab_ctrl_ && tab_ctrl_->m_hWnd) tab_ctrl_->Invalidate();
    if (horz) {
        CRect split = SplitterRect();
        InvalidateRect(&split);
    }
}

void SECTabWnd::OnDestroy() {
    // A window made again on this object starts as a new one: no scroll records, no drag of the splitter.
    scroll_.clear();
    splitter_ = 0;
    dragged_splitter_.reset();
    dragging_ = false;
    SECTabWndBase::OnDestroy();
}

void SECTabWnd::OnPaint() {
    CPaintDC dc(this);
    // The strip is brought up to date before the splitter is drawn next to it.
    if (tab_ctrl_ && tab_ctrl_->m_hWnd) tab_ctrl_->UpdateWindow();
    const CRect split = SplitterRect();
    if (split.IsRectEmpty()) return;
    // The splitter is five one-pixel columns, one colour each, so the array length must equal
    // kSplitterWidth.
    const COLORREF lines[kSplitterWidth] = {RGB(0, 0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT),
                                            ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0)};
    for (int i = 0; i < kSplitterWidth; ++i) dc.FillSolidRect(split.left + i, split.top, 1, split.Height(), lines[i]);
}

BOOL SECTabWnd::OnEraseBkgnd(CDC* dc) {
    if (!active_wnd_) return FALSE;
    // Panes cover the inside, so only the right-hand column behind the vertical bar is filled;
    // TRUE reports the background as erased.
    if (!(ActiveStyle() & (WS_HSCROLL | WS_VSCROLL))) return TRUE;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client.right - vbar_width_, client.top, vbar_width_, client.Height(),
                      ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

BOOL SECTabWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    if (hit == HTCLIENT && wnd == this) {
        CPoint at;
        ::GetCursorPos(&at);
        ScreenToClient(&at);
        // While dragging, the splitter cursor stays even when the pointer leaves the splitter.
        if (dragging_ || SplitterRect().PtInRect(at)) {
            ::SetCursor(splitter_cursor_);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hit, message);
}

void SECTabWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (SplitterRect().PtInRect(point))
        TrackSplitter(point);
    else
        CWnd::OnLButtonDown(flags, point);
}

// Drags the splitter until the button is released; Escape, a lost capture or
// WM_QUIT put it back where it was.
void SECTabWnd::TrackSplitter(CPoint point) {
    // If some window already holds the mouse capture, no drag starts.
    if (::GetCapture()) return;
    const int start = splitter_;
    // `grip` is where the click fell inside the splitter, so the splitter keeps that offset under
    // the pointer instead of jumping to it.
    const int grip = point.x - SplitterRect().left;
    const auto move_to = [&](int position) {
        splitter_ = position;
        RecalcLayout();
        if (tab_ctrl_) tab_ctrl_->Invalidate();
        CRect strip;
        GetClientRect(&strip);
        strip.top = strip.bottom - strip_height_;
        InvalidateRect(&strip);
        // Paints at once so the strip and splitter follow the pointer while the loop runs.
        UpdateWindow();
    };
    dragging_ = true;
    const kit::user::LoopStep end = kit::user::run_capture_loop(m_hWnd, [&](const MSG& msg) {
        switch (msg.message) {
            case WM_MOUSEMOVE: {
                CPoint at = AfxPointOf(msg.lParam);
                // A move reported to another window is mapped into this window's coordinates
                // first.
                if (msg.hwnd != m_hWnd) ::MapWindowPoints(msg.hwnd, m_hWnd, &at, 1);
                CRect inside;
                GetInsideRect(&inside);
                // With inside.left 0, grip 2 and the pointer at x 102, the splitter moves to 99.
                move_to(at.x - inside.left - grip - 1);
                return kit::user::LoopStep::keep_going;
            }
            case WM_LBUTTONUP: return kit::user::LoopStep::finished;
            case WM_KEYDOWN:
                return msg.wParam == WPARAM(VK_ESCAPE) ? kit::user::LoopStep::cancelled
                                                       : kit::user::LoopStep::keep_going;
            default: return kit::user::LoopStep::keep_going;
        }
    });
    // The window may have been destroyed during the loop; then nothing more is touched.
    if (!m_hWnd) return;
    dragging_ = false;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A finished drag keeps its position, and any other end restores `start`. Only a finished drag
    // is remembered for OnSize.
    move_to(end == kit::user::LoopStep::finished ? splitter_ : start);
    if (end == kit::user::LoopStep::finished) dragged_splitter_ = splitter_;
}

LRESULT SECTabWnd::OnScrollMessage(WPARAM wParam, LPARAM lParam) {
    const MSG* msg = GetCurrentMessage();
    // One handler serves both bars, so the current message's own identifier is sent on with its
    // parameters unchanged.
    if (active_wnd_ && active_wnd_->m_hWnd && msg) active_wnd_->SendMessage(msg->message, wParam, lParam);
    return 0;
}

// A tab's view has no bars of its own: the wheel it passes up turns the bar this window shows
// for it (the horizontal one with Shift) as the bar's arrows do.
LRESULT SECTabWnd::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam) {
    // The low word of wParam holds the key state, and Shift picks the horizontal bar.
    const bool sideways = (LOWORD(wParam) & MK_SHIFT) != 0;
    CScrollBar* bar = GetTabScrollBar(sideways ? SB_HORZ : SB_VERT);
    // When the active tab shows no bar in that direction, the wheel gets default handling.
    if (!bar || !bar->m_hWnd) return Default();
    kit::user::scroll_lines_by_wheel(m_hWnd, wParam, m_hWnd, sideways ? WM_HSCROLL : WM_VSCROLL,
                                     reinterpret_cast<LPARAM>(bar->m_hWnd));
    return 0;
}
