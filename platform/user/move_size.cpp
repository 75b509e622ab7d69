// Moving a window by its caption and sizing it by its frame, or by the arrow
// keys after the system menu's Move and Size: a modal loop that puts the
// window back on Escape, a lost capture or WM_QUIT.
#include <algorithm>

#include "platform/gdi/win_rect.h"
#include "platform/user/input_api.h"
#include "platform/user/internal.h"
#include "platform/user/messages.h"
#include "platform/user/modal_loop.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace kit::user {

namespace {

// How far one press of an arrow key moves the window or its edge.
constexpr int kKeyStep = 8;

// The edges that follow; none of them: the whole window moves.
struct Edges {
    bool left = false, right = false, top = false, bottom = false;
};

// The window's rectangle where SetWindowPos takes it: its parent's client coordinates for a child.
RECT placed_rect(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    if (HWND parent = GetParent(hwnd); parent && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

void place(HWND hwnd, const RECT& r) {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// `original` moved by (dx, dy), or with the edges moved and the window kept at its smallest size.
RECT dragged(RECT r, Edges e, int dx, int dy) {
    if (!e.left && !e.right && !e.top && !e.bottom) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    int min_width = GetSystemMetrics(SM_CXMIN), min_height = GetSystemMetrics(SM_CYMIN);
    if (e.left) r.left = std::min(r.left + dx, r.right - min_width);
    if (e.right) r.right = std::max(r.right + dx, r.left + min_width);
    if (e.top) r.top = std::min(r.top + dy, r.bottom - min_height);
    if (e.bottom) r.bottom = std::max(r.bottom + dy, r.top + min_height);
    return r;
}

}  // namespace

void track_move_size(HWND hwnd, LRESULT hit, POINT start) {
    const RECT original = placed_rect(hwnd);
    Edges edges;
    edges.left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    edges.right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    edges.top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    edges.bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    LoopStep end = run_capture_loop(hwnd, [&](const MSG& msg) {
        if (msg.message == WM_KEYDOWN && msg.wParam == WPARAM(VK_ESCAPE)) return LoopStep::cancelled;
        if (msg.message == WM_LBUTTONUP) return LoopStep::finished;
        if (msg.message != WM_MOUSEMOVE) return LoopStep::keep_going;
        place(hwnd, dragged(original, edges, msg.pt.x - start.x, msg.pt.y - start.y));
        return LoopStep::keep_going;
    });
    if (end != LoopStep::finished) place(hwnd, original);
}

// For Size, the first Left or Right names the edge that follows the
// horizontal arrows, and the first Up or Down the one that follows the
// vertical arrows. Enter or a click keeps the place.
void track_move_size_by_keys(HWND hwnd, bool size) {
    const RECT original = placed_rect(hwnd);
    Edges edges;
    int dx = 0, dy = 0;
    LoopStep end = run_capture_loop(hwnd, [&](const MSG& msg) {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) return LoopStep::finished;
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return LoopStep::keep_going;
        const int key = int(msg.wParam);
        switch (key) {
            case VK_RETURN: return LoopStep::finished;
            case VK_ESCAPE: return LoopStep::cancelled;
            case VK_LEFT:
            case VK_RIGHT:
                if (size && !edges.left && !edges.right) (key == VK_LEFT ? edges.left : edges.right) = true;
                dx += key == VK_LEFT ? -kKeyStep : kKeyStep;
                break;
            case VK_UP:
            case VK_DOWN:
                if (size && !edges.top && !edges.bottom) (key == VK_UP ? edges.top : edges.bottom) = true;
                dy += key == VK_UP ? -kKeyStep : kKeyStep;
                break;
            default: return LoopStep::keep_going;
        }
        place(hwnd, dragged(original, edges, dx, dy));
        return LoopStep::keep_going;
    });
    if (end != LoopStep::finished) place(hwnd, original);
}

}  // namespace kit::user
