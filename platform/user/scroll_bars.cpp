// Scroll-bar state, layout, painting and click tracking, shared by window
// frame bars and SCROLLBAR controls.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/input_api.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/modal_loop.h"
#include "platform/user/nonclient.h"
#include "platform/user/paint_api.h"
#include "platform/user/rects.h"
#include "platform/user/scroll_api.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

using namespace kit::user;

namespace {

// Finds the state a bar call works on. For SB_CTL the control's own SBS_VERT style chooses between
// its vertical and horizontal record. SB_BOTH, any other value, or a window not found gives null,
// and every caller then fails with 0 or FALSE.
ScrollBarState* scroll_state(HWND hwnd, int bar) {
    Window* w = find_window(hwnd);
    if (!w) return nullptr;
    if (bar == SB_CTL) return (w->style & SBS_VERT) ? &w->vscroll : &w->hscroll;
    if (bar == SB_VERT) return &w->vscroll;
    if (bar == SB_HORZ) return &w->hscroll;
    return nullptr;
}

// Positions a range holds: a range from INT_MIN to INT_MAX holds more than an int counts.
long long range_span(int min, int max) { return (long long)max - min + 1; }

// How far the position can move: the range less the page the window shows.
long long scrollable(int min, int max, UINT page) {
    // A page of 0 counts as 1. For example, range 0..99 with page 10 spans 100 positions, so 90 is
    // the largest position; with page 0 it is 99.
    return range_span(min, max) - std::max<long long>((long long)page, 1);
}

// Keeps page within the range's span and pos between min and the last position the page allows,
// worked in 64 bits so that INT_MIN..INT_MAX cannot overflow.
void clamp(ScrollBarState& s) {
    s.page = UINT(std::min<long long>(s.page, std::max<long long>(range_span(s.min, s.max), 0)));
    // With range 0..99 and page 150, the page becomes 100, scrollable gives 0 and pos is forced to
    // 0.
    const long long last = s.min + std::max<long long>(scrollable(s.min, s.max, s.page), 0);
    s.pos = int(std::clamp<long long>(s.pos, s.min, last));
}

// A control's bar is its client area, while a frame bar lies in the non-client area, so the frame
// is invalidated instead.
void redraw_bar(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, TRUE);
    } else {
        invalidate_frame(hwnd);
    }
}

// A frame bar shows while its range scrolls anything, as on the platform.
void show_frame_bar_for_range(HWND hwnd, int bar, const ScrollBarState& s, bool keep_disabled) {
    // `keep_disabled` comes from SIF_DISABLENOSCROLL: the bar stays shown but disabled instead of
    // hiding when nothing scrolls.
    bool scrolls = scrollable(s.min, s.max, s.page) > 0;
    if (keep_disabled) {
        EnableScrollBar(hwnd, bar, scrolls ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        ShowScrollBar(hwnd, bar, TRUE);
    } else {
        ShowScrollBar(hwnd, bar, scrolls);
    }
}

}  // namespace

// Fields outside fMask keep their values. An nMax below nMin is raised to nMin. The return value
// is the position after clamping.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    ScrollBarState* s = scroll_state(hwnd, bar);
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    clamp(*s);
    // The result and the state handed on are taken before the bar is shown or hidden. Showing it
    // changes the frame through SetWindowPos, which runs the window's handlers, and those may set
    // the bar again.
    int pos = s->pos;
    ScrollBarState copy = *s;
    // Only a new range or page can change whether a frame bar shows. A position alone cannot, and
    // a control's visibility is never touched here.
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE))) {
        show_frame_bar_for_range(hwnd, bar, copy, (info->fMask & SIF_DISABLENOSCROLL) != 0);
    }
    if (redraw) redraw_bar(hwnd, bar);
    return pos;
}

// Only the fields named in fMask are written. SIF_TRACKPOS reports the position a thumb drag has
// reached, which `track` keeps in track_pos.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    ScrollBarState* s = scroll_state(hwnd, bar);
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->track_pos;
    return TRUE;
}

// Returns the position before the call, not the clamped new one.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBarState* s = scroll_state(hwnd, bar);
    if (!s) return 0;
    int old = s->pos;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState* s = scroll_state(hwnd, bar);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
    // The comma expression makes the result TRUE whenever the bar's state exists, whatever
    // SetScrollInfo returns.
    return scroll_state(hwnd, bar) && (SetScrollInfo(hwnd, bar, &info, redraw), true) ? TRUE : FALSE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    ScrollBarState* s = scroll_state(hwnd, bar);
    if (!s) return FALSE;
    if (min) *min = s->min;
    if (max) *max = s->max;
    return TRUE;
}

// For SB_CTL the control window itself is shown or hidden. For frame bars the style bits change,
// and SB_BOTH (and any other value) sets both.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : (WS_VSCROLL | WS_HSCROLL);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // An unchanged style returns before the frame is recomputed.
    if (style == w->style) return TRUE;
    w->style = style;
    // SWP_FRAMECHANGED recomputes the non-client layout, so the client area shrinks or grows by
    // the bar.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    if (bar == SB_BOTH)
        return EnableScrollBar(hwnd, SB_HORZ, arrows) && EnableScrollBar(hwnd, SB_VERT, arrows) ? TRUE : FALSE;
    ScrollBarState* s = scroll_state(hwnd, bar);
    if (!s) return FALSE;
    // Any `arrows` value other than ESB_DISABLE_BOTH enables the bar.
    s->disabled = arrows == ESB_DISABLE_BOTH;
    redraw_bar(hwnd, bar);
    return TRUE;
}

namespace kit::user {

// The arrows are squares of the bar's thickness, shortened to half the length on a short bar. For
// example, a vertical bar 16 wide and 200 long with range 0..99, page 10 and pos 45 gets arrows of
// 16 and a track of 168. The thumb is max(8, 168*10/100) = 16, and its offset is 152*45/90 = 76,
// so it spans 92..108 from the top.
ScrollGeometry scroll_geometry(const RECT& bar, bool vertical, int min, int max, UINT page, int pos) {
    ScrollGeometry g;
    g.vertical = vertical;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    int arrow = std::min(thickness, length / 2);
    int track = length - 2 * arrow;
    auto span = [&](int from, int to) {
        return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                        : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
    };
    g.up_arrow = span(0, arrow);
    g.down_arrow = span(length - arrow, length);
    g.track = span(arrow, length - arrow);
    const long long range = range_span(min, max);
    const long long movable = scrollable(min, max, page);
    // When nothing scrolls or the track is under 8 pixels, the thumb rect stays empty.
    // scroll_part_at and paint_scroll_bar both test for that.
    if (range <= 0 || movable <= 0 || track < 8) return g;  // no thumb
    // With no page the thumb is square, as long as the bar is thick, and never longer than the
    // track.
    int thumb = page ? int(std::max<long long>(8, (long long)track * page / range)) : std::min(thickness, track);
    thumb = std::min(thumb, track);
    int offset = int((long long)(track - thumb) * ((long long)pos - min) / movable);
    g.thumb = span(arrow + offset, arrow + offset + thumb);
    return g;
}

// Arrows are tested before the thumb. A click on a track that has no thumb gives none, so tracking
// does nothing.
ScrollPart scroll_part_at(const ScrollGeometry& g, POINT p) {
    if (rect_contains(g.up_arrow, p)) return ScrollPart::line_up;
    if (rect_contains(g.down_arrow, p)) return ScrollPart::line_down;
    if (rect_contains(g.thumb, p)) return ScrollPart::thumb;
    if (!rect_contains(g.track, p)) return ScrollPart::none;
    if (rect_empty(g.thumb)) return ScrollPart::none;
    bool before = g.vertical ? p.y < g.thumb.top : p.x < g.thumb.left;
    return before ? ScrollPart::page_up : ScrollPart::page_down;
}

// Inverts the offset formula of scroll_geometry, rounding to the nearest position. In the example
// above, offset 76 gives (76*90 + 76)/152 = 45. Clamping the offset keeps the result within
// min..min+scrollable.
int scroll_pos_from_thumb(const ScrollGeometry& g, int min, int max, UINT page, int offset) {
    int track = g.vertical ? g.track.bottom - g.track.top : g.track.right - g.track.left;
    int thumb = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
    const long long movable = scrollable(min, max, page);
    if (track - thumb <= 0 || movable <= 0) return min;
    offset = std::clamp(offset, 0, track - thumb);
    return int(min + ((long long)offset * movable + (track - thumb) / 2) / (track - thumb));
}

void paint_scroll_bar(HDC dc, const RECT& bar, bool vertical, int min, int max, UINT page, int pos, bool enabled,
                      ScrollPart pressed) {
    ScrollGeometry g = scroll_geometry(bar, vertical, min, max, page, pos);
    // A disabled bar or one without a thumb draws both arrows inactive and no thumb.
    UINT inactive = enabled && !rect_empty(g.thumb) ? 0 : DFCS_INACTIVE;
    RECT up = g.up_arrow, down = g.down_arrow;
    DrawFrameControl(
        dc, &up, DFC_SCROLL,
        (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive | (pressed == ScrollPart::line_up ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                         (pressed == ScrollPart::line_down ? DFCS_PUSHED : 0));
    // The track is the half-tone of face and highlight, as the classic bar draws it.
    COLORREF old_text = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    COLORREF old_back = SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    HGDIOBJ old_brush = SelectObject(dc, GetHalftoneBrush());
    PatBlt(dc, g.track.left, g.track.top, g.track.right - g.track.left, g.track.bottom - g.track.top, PATCOPY);
    SelectObject(dc, old_brush);
    SetTextColor(dc, old_text);
    SetBkColor(dc, old_back);
    if (!inactive) {
        RECT thumb = g.thumb;
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

namespace {

// The thumb and none map to SB_ENDSCROLL. `track` only asks for arrows and page areas.
WORD command_of(ScrollPart part) {
    switch (part) {
        case ScrollPart::line_up: return SB_LINEUP;
        case ScrollPart::line_down: return SB_LINEDOWN;
        case ScrollPart::page_up: return SB_PAGEUP;
        case ScrollPart::page_down: return SB_PAGEDOWN;
        default: return SB_ENDSCROLL;
    }
}

// The tracking shared by frame bars and controls. `bar_rect` is in the
// coordinates of `capture`'s client area, where captured mouse messages arrive.
// A held arrow or page area repeats while the part under the pointer is still
// the one pressed, so paging stops once the thumb reaches the pointer. The
// thumb follows the pointer from where it was at the press: a click on it
// alone moves nothing, and Escape puts it back.
void track(HWND capture, HWND notify, LPARAM bar_handle, UINT message, int bar, RECT bar_rect, bool vertical,
           POINT start) {
    // A control's state is found through its own handle and a frame bar's through the capture
    // window. No SB_ENDSCROLL is sent when tracking never starts.
    ScrollBarState* s = scroll_state(bar == SB_CTL ? reinterpret_cast<HWND>(bar_handle) : capture, bar);
    if (!s || s->disabled) return;
    HWND owner = bar == SB_CTL ? reinterpret_cast<HWND>(bar_handle) : capture;
    // The geometry at the press stays fixed for thumb dragging, so offsets are measured from where
    // the thumb was, even as notifications move pos.
    ScrollGeometry g = scroll_geometry(bar_rect, vertical, s->min, s->max, s->page, s->pos);
    ScrollPart part = scroll_part_at(g, start);
    if (part == ScrollPart::none) return;
    const int pos_at_press = s->pos;
    s->track_pos = pos_at_press;
    bool thumb_moved = false;
    // MAKEWPARAM keeps only 16 bits of the position. The full value is in track_pos, readable
    // through SIF_TRACKPOS.
    auto send = [&](WORD code, int pos) { SendMessage(notify, message, MAKEWPARAM(code, pos), bar_handle); };
    // Arrows and the track repeat while held: first after 400 ms, then every 50 ms.
    if (part != ScrollPart::thumb) {
        // The first step goes out at the press itself; the timer then repeats it.
        send(command_of(part), 0);
        SetTimer(capture, kLoopTimerId, 400, nullptr);
    }
    POINT pointer = start;
    run_capture_loop(capture, [&](const MSG& msg) {
        // The state is looked up again for every message, because a notification handler may
        // destroy the window, and that ends the loop as cancelled.
        ScrollBarState* now = scroll_state(owner, bar);
        if (!now) return LoopStep::cancelled;
        if (msg.message == WM_KEYDOWN && msg.wParam == WPARAM(VK_ESCAPE)) {
            if (thumb_moved) {
                now->track_pos = pos_at_press;
                send(SB_THUMBPOSITION, pos_at_press);
            }
            return LoopStep::cancelled;
        }
        if (msg.message == WM_TIMER) {
            // The geometry is rebuilt with the current position. Once paging brings the thumb
            // under the pointer, the part there is the thumb, and the sends stop.
            ScrollGeometry here = scroll_geometry(bar_rect, vertical, now->min, now->max, now->page, now->pos);
            if (scroll_part_at(here, pointer) == part) send(command_of(part), 0);
            // Setting the timer again replaces the first 400 ms delay with the 50 ms repeat.
            SetTimer(capture, kLoopTimerId, 50, nullptr);
            return LoopStep::keep_going;
        }
        if (msg.message == WM_MOUSEMOVE) {
            pointer = POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (part != ScrollPart::thumb) return LoopStep::keep_going;
            int moved = vertical ? pointer.y - start.y : pointer.x - start.x;
            int offset = (vertical ? g.thumb.top - g.track.top : g.thumb.left - g.track.left) + moved;
            // A pointer back at its start gives exactly the position at the press, which the
            // rounding of scroll_pos_from_thumb need not reproduce.
            int pos = moved ? scroll_pos_from_thumb(g, now->min, now->max, now->page, offset) : pos_at_press;
            // Only changes are sent, and thumb_moved decides whether Escape or the release sends
            // SB_THUMBPOSITION.
            if (pos != now->track_pos) {
                now->track_pos = pos;
                thumb_moved = true;
                send(SB_THUMBTRACK, pos);
            }
        } else if (msg.message == WM_LBUTTONUP) {
            if (thumb_moved) send(SB_THUMBPOSITION, now->track_pos);
            return LoopStep::finished;
        }
        return LoopStep::keep_going;
    });
    // Sent however the loop ended, including a lost capture or WM_QUIT.
    send(SB_ENDSCROLL, 0);
}

}  // namespace

void track_window_scroll_bar(HWND hwnd, int bar, POINT screen) {
    // The bar's rect is moved by the client area's origin into client coordinates. The bar lies
    // outside the client area, so its coordinates can be negative or beyond the client size.
    NonClientLayout l = nonclient_layout(hwnd);
    RECT rect = bar == SB_VERT ? l.vscroll : l.hscroll;
    // The loop works in client coordinates, which is how captured mouse messages arrive.
    RECT client = l.client;
    RECT in_client = rect_offset(rect, -client.left, -client.top);
    POINT p = screen;
    ScreenToClient(hwnd, &p);
    // The window notifies itself, with lParam 0 marking a frame bar.
    track(hwnd, hwnd, 0, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, bar, in_client, bar == SB_VERT, p);
    invalidate_frame(hwnd);
}

// The parent is notified, with the control's handle as lParam. The control's whole client area is
// the bar.
void track_scroll_control(HWND control, POINT client) {
    Window* w = find_window(control);
    if (!w) return;
    bool vertical = (w->style & SBS_VERT) != 0;
    RECT rect;
    GetClientRect(control, &rect);
    track(control, GetParent(control), reinterpret_cast<LPARAM>(control), vertical ? WM_VSCROLL : WM_HSCROLL, SB_CTL,
          rect, vertical, client);
    InvalidateRect(control, nullptr, TRUE);
}

}  // namespace kit::user
