// The SCROLLBAR class: a scroll bar of its own that notifies its parent.
#include "platform/user/control_styles.h"
#include "platform/user/controls.h"
#include "platform/user/input_api.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/scroll_api.h"
#include "platform/user/window_api.h"

namespace kit::user {

namespace {

// Window procedure for the standalone bar. The SBS_VERT style decides which of the Window record's
// two scroll states it paints and whether the parent is notified with WM_VSCROLL or WM_HSCROLL.
LRESULT scrollbar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool vertical = (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Window* w = find_window(hwnd);
            if (dc && w) {
                // The numbers come from the record found for this handle. A handle with no record
                // still goes through BeginPaint and EndPaint, so its update region is cleared, but
                // it paints nothing.
                const ScrollBarState& s = vertical ? w->vscroll : w->hscroll;
                RECT r;
                GetClientRect(hwnd, &r);
                // The bar is drawn disabled when either the window is disabled or the state's own
                // disabled flag is set.
                paint_scroll_bar(dc, r, vertical, s.min, s.max, s.page, s.pos, IsWindowEnabled(hwnd) && !s.disabled,
                                 ScrollPart::none);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Returning nonzero skips the default erase, because the paint draws over the whole client
        // rectangle.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        // Double clicks count as presses, so quick repeated clicks keep scrolling.
        case WM_LBUTTONDBLCLK: track_scroll_control(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
        // Asks a dialog to pass arrow keys here so that WM_KEYDOWN below receives them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_MOUSEWHEEL:
            // The bar's own handle goes in lParam so the parent can tell this control from its
            // window scroll bars.
            scroll_lines_by_wheel(hwnd, wParam, GetParent(hwnd), vertical ? WM_VSCROLL : WM_HSCROLL,
                                  reinterpret_cast<LPARAM>(hwnd));
            return 0;
        case WM_KEYDOWN: {
            // 0xFFFF marks a key that maps to no scroll code. Such keys are still swallowed with 0
            // rather than passed to DefWindowProc.
            WORD code = 0xFFFF;
            switch (int(wParam)) {
                case VK_UP:
                // Up and Left share a code, as do Down and Right, because a bar scrolls only along
                // its own axis.
                case VK_LEFT: code = SB_LINEUP; break;
                case VK_DOWN:
                case VK_RIGHT: code = SB_LINEDOWN; break;
                case VK_PRIOR: code = SB_PAGEUP; break;
                case VK_NEXT: code = SB_PAGEDOWN; break;
                case VK_HOME: code = SB_TOP; break;
                case VK_END: code = SB_BOTTOM; break;
                default: break;
            }
            if (code != 0xFFFF) {
                UINT notify = vertical ? WM_VSCROLL : WM_HSCROLL;
                // Each key sends its action followed by SB_ENDSCROLL, so the parent sees a whole
                // scroll gesture.
                SendMessage(GetParent(hwnd), notify, code, reinterpret_cast<LPARAM>(hwnd));
                SendMessage(GetParent(hwnd), notify, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd));
            }
            return 0;
        }
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// No window extra bytes are reserved, because the scroll state is read from the Window record.
void register_scrollbar_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = scrollbar_proc;
    wc.lpszClassName = "SCROLLBAR";
    RegisterClass(&wc);
}

}  // namespace kit::user
