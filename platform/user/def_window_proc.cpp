// What a window does with a message its procedure passes on.
#include "platform/user/context_menu_key.h"
#include "platform/user/input_api.h"
#include "platform/user/internal.h"
#include "platform/user/menu_api.h"
#include "platform/user/message_api.h"
#include "platform/user/modal_loop.h"
#include "platform/user/nonclient.h"
#include "platform/user/nonclient_paint.h"
#include "platform/user/paint_api.h"
#include "platform/user/scroll_api.h"
#include "platform/user/window_api.h"

using namespace kit::user;

namespace {

// The layout's client offsets are measured from the window's top-left corner, so they are added to
// the proposed origin. For example, window {100,50,500,350} with client {4,30,396,296} gives
// {104,80,496,346}.
LRESULT calc_size(HWND hwnd, LPARAM lParam) {
    // Both forms carry the proposed window rectangle first; it becomes the client rectangle.
    RECT* proposed = reinterpret_cast<RECT*>(lParam);
    // A null rectangle leaves nothing to compute, so the function returns 0 without asking for the
    // layout.
    if (!proposed) return 0;
    NonClientLayout layout = nonclient_layout(hwnd);
    // The copy is needed because the assignment below overwrites the rectangle its own right-hand
    // side reads from.
    RECT window = *proposed;
    *proposed = RECT{window.left + layout.client.left, window.top + layout.client.top,
                     window.left + layout.client.right, window.top + layout.client.bottom};
    return 0;
}

// A caption box acts when the button goes up over it: it shows pushed while the pointer is over
// it, and a release elsewhere, Escape or a lost capture leave the window as it was.
LRESULT track_caption_box(HWND hwnd, LRESULT hit, LPARAM lParam) {
    CaptionBox box = caption_box(hwnd, nonclient_layout(hwnd), hit);
    // A disabled box is not tracked at all: no capture, no pushed look, and no command.
    if (!box.enabled) return 0;
    auto show_pressed = [hwnd, hit](bool pressed) {
        Window* w = find_window(hwnd);
        // Repaints the frame only when the pushed state actually changes, not on every mouse move.
        // It re-finds the window each time, since the window may be gone by then.
        if (!w || (w->nc_pressed == hit) == pressed) return;
        w->nc_pressed = pressed ? hit : 0;
        invalidate_frame(hwnd);
    };
    // Goes through SendMessage so a procedure that overrides WM_NCHITTEST decides what counts as
    // over the box.
    auto over_box = [hwnd, hit](POINT screen) {
        return SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == hit;
    };
    show_pressed(true);
    bool released_over = false;
    // If Escape cancels or the capture ends, released_over stays false, so no command is sent.
    run_capture_loop(hwnd, [&](const MSG& msg) {
        if (msg.message == WM_KEYDOWN && msg.wParam == WPARAM(VK_ESCAPE)) return LoopStep::cancelled;
        if (msg.message == WM_MOUSEMOVE) show_pressed(over_box(msg.pt));
        if (msg.message != WM_LBUTTONUP) return LoopStep::keep_going;
        released_over = over_box(msg.pt);
        return LoopStep::finished;
    });
    // This runs however the loop ended, so the box never stays drawn as pushed.
    show_pressed(false);
    // The window may have been destroyed during the loop. The command carries the press's original
    // screen point.
    return released_over && IsWindow(hwnd) ? SendMessage(hwnd, WM_SYSCOMMAND, box.command, lParam) : 0;
}

LRESULT nonclient_button_down(HWND hwnd, WPARAM hit, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (LRESULT(hit)) {
        case HTCLOSE:
        case HTMAXBUTTON:
        case HTMINBUTTON: return track_caption_box(hwnd, LRESULT(hit), lParam);
        // Passing 0 as the character means the menu opens from the pointer, not from a mnemonic.
        case HTMENU: track_menu_bar(hwnd, screen, 0); return 0;
        case HTVSCROLL: track_window_scroll_bar(hwnd, SB_VERT, screen); return 0;
        case HTHSCROLL: track_window_scroll_bar(hwnd, SB_HORZ, screen); return 0;
        case HTCAPTION:
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTBOTTOM:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // A maximized window is neither dragged nor resized from its edges; the press is
            // simply consumed.
            if (IsZoomed(hwnd)) return 0;
            // Only a top-level window is activated by the press; a child leaves activation as it
            // is.
            if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) SetActiveWindow(hwnd);
            track_move_size(hwnd, LRESULT(hit), screen);
            return 0;
        default: return 0;
    }
}

// A double click on a caption restores a minimized window; with a maximize box it maximizes the
// window, or restores it; on a caption box it is one more press of that box.
LRESULT nonclient_double_click(HWND hwnd, WPARAM hit, LPARAM lParam) {
    if (LRESULT(hit) == HTCLOSE || LRESULT(hit) == HTMAXBUTTON || LRESULT(hit) == HTMINBUTTON)
        return track_caption_box(hwnd, LRESULT(hit), lParam);
    // Any other nonclient area (a border or a menu) ignores the double click.
    if (LRESULT(hit) != HTCAPTION) return 0;
    if (IsIconic(hwnd)) return SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)) return 0;
    return SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
}

LRESULT system_command(HWND hwnd, WPARAM command, LPARAM lParam) {
    // The low four bits are masked off, so a command with flag bits set there still matches its
    // case.
    switch (command & 0xFFF0) {
        // This goes through WM_CLOSE so the window's procedure can refuse. Unhandled, WM_CLOSE
        // destroys the window.
        case SC_CLOSE: return SendMessage(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_MOVE:
        case SC_SIZE:
            // Keyboard move or size starts only when system_command_can_act allows that command
            // for this window.
            if (system_command_can_act(hwnd, command & 0xFFF0))
                track_move_size_by_keys(hwnd, (command & 0xFFF0) == SC_SIZE);
            return 0;
        // The point {-1,-1} stands for no pointer position. lParam carries the character from
        // WM_SYSCHAR, or 0 for F10 and Alt.
        case SC_KEYMENU: track_menu_bar(hwnd, POINT{-1, -1}, int(lParam)); return 0;
        default: return 0;
    }
}

// Asked for from the keyboard (Shift+F10, the context-menu key), with no point: the window
// places the menu at its caret or selected item.
LRESULT keyboard_context_menu(HWND hwnd) {
    return SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    // A handle with no window record gets 0 for every message.
    if (!w) return 0;
    bool child = (w->style & WS_CHILD) != 0;
    switch (message) {
        // TRUE lets the creation go on.
        case WM_NCCREATE: return TRUE;
        case WM_NCCALCSIZE: return calc_size(hwnd, lParam);
        case WM_NCHITTEST: return nonclient_hit_test(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT: paint_nonclient(hwnd); return 0;
        case WM_NCACTIVATE:
            // The flag drives how the frame paints, so the frame is invalidated at once.
            w->nc_active = wParam != 0;
            invalidate_frame(hwnd);
            return TRUE;
        case WM_ERASEBKGND: return erase_background(hwnd, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Beginning and ending a paint validates the update region; without it, WM_PAINT would
            // keep coming.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: return default_text_message(*w, message, wParam, lParam);
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_WINDOWPOSCHANGED:
            if (lParam) default_window_pos_changed(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        case WM_ACTIVATE:
            // A minimized window takes activation without taking the keyboard focus.
            if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) SetFocus(hwnd);
            return 0;
        case WM_MOUSEACTIVATE:
            if (child) {
                // A child lets its parent decide first; only a zero answer from the parent falls
                // through to MA_ACTIVATE.
                LRESULT parent_says = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (parent_says) return parent_says;
            }
            return MA_ACTIVATE;
        case WM_SETCURSOR:
            // The parent gets the first say on the cursor. The class cursor applies only over the
            // client area; elsewhere FALSE is returned.
            if (child && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            if (LOWORD(lParam) == HTCLIENT && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        case WM_CONTEXTMENU:
            // A child passes the request up its parent chain. At a top-level window the chain ends
            // with nothing shown.
            if (child) SendMessage(w->parent, WM_CONTEXTMENU, wParam, lParam);
            return 0;
        case WM_RBUTTONUP: {
            // A right click asks for the context menu, at the click on the screen.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The mouse message carries client coordinates, but WM_CONTEXTMENU takes screen ones.
            ClientToScreen(hwnd, &p);
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
            return 0;
        }

        case WM_NCLBUTTONDOWN: return nonclient_button_down(hwnd, wParam, lParam);
        case WM_NCLBUTTONDBLCLK: return nonclient_double_click(hwnd, wParam, lParam);
        case WM_SYSCOMMAND: return system_command(hwnd, wParam, lParam);
        case WM_SYSKEYDOWN:
            // Bit 0x2000 of the high word (the context bit) is set while Alt is held, so only
            // Alt+F4 closes the top-level window.
            if (wParam == WPARAM(VK_F4) && (HIWORD(std::uintptr_t(lParam)) & 0x2000)) {
                return SendMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            // Shift+F10 asks for the context menu as F10 goes down: a person or a tool may
            // let go of Shift before F10.
            if (wParam == WPARAM(VK_F10) && (GetKeyState(VK_SHIFT) & 0x8000)) return keyboard_context_menu(hwnd);
            // F10 without Shift opens the menu bar of the top-level window, even from a child.
            if (wParam == WPARAM(VK_F10)) return SendMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return 0;
        case WM_KEYUP:
            // Both the plain and the system key-up of the context-menu key lead to the same
            // request.
            if (wParam == WPARAM(VK_APPS)) return keyboard_context_menu(hwnd);
            return 0;
        case WM_SYSKEYUP:
            if (wParam == WPARAM(VK_APPS)) return keyboard_context_menu(hwnd);
            // Alt pressed and released alone opens the menu bar.
            if (wParam == WPARAM(VK_MENU) && menu_key_pressed_alone())
                return SendMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return 0;
        case WM_SYSCHAR:
            // Alt+Space is left alone. Any other Alt+character is sent on as a menu-bar mnemonic.
            if (wParam != WPARAM(' '))
                return SendMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
            return 0;
        case WM_SETFONT:
            w->font = reinterpret_cast<HFONT>(wParam);
            // The low word of lParam asks for a redraw, which invalidates the whole client area
            // with its background.
            if (LOWORD(std::uintptr_t(lParam))) invalidate_client(hwnd, nullptr, true, false);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
        // Only the flag is stored here; other code has to read it for it to have any effect.
        case WM_SETREDRAW: w->redraw_enabled = wParam != 0; return 0;
        case WM_MOUSEWHEEL: return default_mouse_wheel(hwnd, wParam, lParam);
        case WM_CANCELMODE:
            // The capture is released only if this window holds it, so another window's capture is
            // left alone.
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        default: return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure yields 0 instead of a call.
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
