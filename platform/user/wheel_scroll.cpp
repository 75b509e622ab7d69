// The wheel over a scroll bar: line scrolls, as the bar's arrows send them.
#include <cstdlib>

#include "platform/user/input_api.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/scroll_api.h"
#include "platform/user/window_api.h"

namespace kit::user {

namespace {

// Lines a notch, as the editor and the list boxes turn the wheel.
constexpr int kWheelLines = 3;

}  // namespace

void scroll_lines_by_wheel(HWND hwnd, WPARAM wheel, HWND notify, UINT message, LPARAM bar) {
    Window* w = find_window(hwnd);
    if (!w) return;
    // Movement short of a notch waits for the next message.
    w->wheel_rest += short(HIWORD(wheel));
    const int notches = w->wheel_rest / WHEEL_DELTA;
    w->wheel_rest -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    const WORD code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = 0; i < kWheelLines * std::abs(notches) && IsWindow(notify); ++i)
        SendMessage(notify, message, code, bar);
    if (IsWindow(notify)) SendMessage(notify, message, SB_ENDSCROLL, bar);
}

LRESULT default_mouse_wheel(HWND hwnd, WPARAM wheel, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    const bool sideways = (LOWORD(wheel) & MK_SHIFT) != 0;
    const bool bar_shown = (style & (sideways ? WS_HSCROLL : WS_VSCROLL)) != 0;
    if (bar_shown && !(sideways ? w->hscroll : w->vscroll).disabled) {
        scroll_lines_by_wheel(hwnd, wheel, hwnd, sideways ? WM_HSCROLL : WM_VSCROLL, 0);
        return 0;
    }
    // The wheel goes to the focus; a window without that bar, or with it disabled, leaves it to its parent.
    if (style & WS_CHILD) return SendMessage(GetParent(hwnd), WM_MOUSEWHEEL, wheel, lParam);
    return 0;
}

}  // namespace kit::user
