// Focus, activation and capture, with the messages each change sends.
#include "platform/user/backend.h"
#include "platform/user/input_api.h"
#include "platform/user/input_state.h"
#include "platform/user/internal.h"
#include "platform/user/ipc_bridge.h"
#include "platform/user/message_api.h"
#include "platform/user/modal_loop.h"
#include "platform/user/window_api.h"

using namespace kit::user;

namespace kit::user {

InputState& input_state() {
    static InputState state;
    return state;
}

}  // namespace kit::user

HWND SetFocus(HWND hwnd) {
    auto& s = input_state();
    HWND old = s.focus;
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    if (hwnd == old) return old;
    if (hwnd) {
        HWND top = top_level_of(hwnd);
        if (top != s.active) SetActiveWindow(top);
        // The keyboard goes only into the active window: not into one a modal box disables,
        // whose activation went to the box.
        if (!IsWindow(hwnd) || top_level_of(hwnd) != s.active) return nullptr;
        old = s.focus;
        if (hwnd == old) return old;
    }
    s.focus = hwnd;
    if (IsWindow(old)) call_window(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A handler of WM_KILLFOCUS may have moved the focus elsewhere; that move wins.
    if (hwnd && s.focus == hwnd) call_window(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return input_state().focus; }

namespace {

// The newly active window is the last active popup of each window that owns it.
void note_last_active(HWND active) {
    Window* w = find_window(active);
    if (w) w->last_active_popup = nullptr;
    for (Window* owner = w ? find_window(w->owner) : nullptr; owner; owner = find_window(owner->owner))
        owner->last_active_popup = active;
}

}  // namespace

HWND GetLastActivePopup(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return nullptr;
    HWND popup = w->last_active_popup;
    return popup && is_owned_by(popup, hwnd) && IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup : hwnd;
}

HWND SetActiveWindow(HWND hwnd) {
    auto& s = input_state();
    HWND top = top_level_of(hwnd);
    // A window that a modal box disables is activated through the box, which comes along above it.
    hwnd = top && !IsWindowEnabled(top) ? GetLastActivePopup(top) : top;
    HWND old = s.active;
    if (hwnd == old) return old;
    s.active = hwnd;
    if (IsWindow(old)) {
        call_window(old, WM_NCACTIVATE, FALSE, 0);
        call_window(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    if (hwnd && s.active == hwnd) {
        restack_top_level(top, HWND_TOP);
        note_last_active(hwnd);
        call_window(hwnd, WM_NCACTIVATE, TRUE, 0);
        call_window(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    }
    // The focus never stays in a window that is no longer active.
    if (s.focus && top_level_of(s.focus) != s.active) SetFocus(nullptr);
    return old;
}

HWND GetActiveWindow() { return input_state().active; }
BOOL SetForegroundWindow(HWND hwnd) {
    if (!find_window(hwnd)) return post_to_other_process(hwnd, kBringToFrontMessage, 0, 0) ? TRUE : FALSE;
    HWND top = top_level_of(hwnd);
    // Raised also when it is active already: it may have gone behind another window.
    restack_top_level(top, HWND_TOP);
    SetActiveWindow(top);
    backend().brought_to_front(top);
    return TRUE;
}
HWND GetForegroundWindow() { return input_state().active; }

HWND SetCapture(HWND hwnd) {
    auto& s = input_state();
    HWND old = s.capture;
    if (hwnd && !IsWindow(hwnd)) return old;
    s.capture = hwnd;
    if (old && old != hwnd && IsWindow(old)) {
        call_window(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    if (old && old != hwnd) capture_lost(old);
    backend().capture_changed(s.capture);
    return old;
}

BOOL ReleaseCapture() {
    auto& s = input_state();
    HWND old = s.capture;
    s.capture = nullptr;
    if (old && IsWindow(old)) call_window(old, WM_CAPTURECHANGED, 0, 0);
    if (old) {
        capture_lost(old);
        backend().capture_changed(nullptr);
    }
    return TRUE;
}

HWND GetCapture() { return input_state().capture; }

namespace kit::user {

void input_window_destroyed(HWND hwnd) {
    auto& s = input_state();
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.capture == hwnd) {
        s.capture = nullptr;
        backend().capture_changed(nullptr);
    }
    if (s.click_window == hwnd) s.click_window = nullptr;
    caret_window_destroyed(hwnd);
    if (s.active != hwnd) return;
    s.active = nullptr;
    // Activation passes to the owner, or else to the topmost other visible window.
    Window* w = find_window(hwnd);
    HWND next = w && w->owner && IsWindowVisible(w->owner) ? w->owner : nullptr;
    for (HWND top : top_level_windows()) {
        if (next) break;
        Window* t = find_window(top);
        if (top != hwnd && t && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) next = top;
    }
    if (next) SetActiveWindow(next);
}

}  // namespace kit::user
