/*
 * Stands in for a real display in tests. Construction installs the object as the window manager's
 * backend, and destruction removes it only while it is still the one installed. When a message
 * loop has nothing left to do, it calls idle, which first drains any waiting input, then runs one
 * script step, then may jump the virtual clock to the next deadline, and otherwise reports a
 * stall. The input helpers turn client coordinates and ASCII text into injected mouse and key
 * events. The snapshot functions copy a window's surface and invert the caret's pixels over that
 * copy.
 */
#include "platform/display/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/png_writer.h"
#include "platform/user/user.h"

namespace kit::display {

Headless::Headless() { user::set_backend(this); }

Headless::~Headless() {
    // A backend installed after this one is left in place.
    if (&user::backend() == this) user::set_backend(nullptr);
}

void Headless::read_waiting_input() {
    // Each input is taken off the queue before it runs, so input it queues with unread runs in the
    // same pass.
    while (!unread_.empty()) {
        Step input = std::move(unread_.front());
        unread_.pop_front();
        input();
    }
}

void Headless::idle(std::uint64_t deadline_ms) {
    // All waiting input drains at once, but each call runs only one script step, so the loop
    // handles what a step caused before the next step.
    if (!unread_.empty()) {
        read_waiting_input();
        return;
    }
    if (!script_.empty()) {
        Step step = std::move(script_.front());
        script_.pop_front();
        step();
        return;
    }
    if (advance_to_timers_ && deadline_ms != user::kNoDeadline) {
        // max keeps the clock from going back: with now at 1500 and a deadline of 1200, the clock
        // stays at 1500.
        now_.store(std::max(now_.load(std::memory_order_relaxed), deadline_ms), std::memory_order_relaxed);
        return;
    }
    std::string why = "headless display: a message loop is waiting, but no input is queued, ";
    why += deadline_ms == user::kNoDeadline ? "no timer is set" : "no timer is due";
    why += " and the test's script has no step left";
    // A handler returns to the loop, which may call idle again; without a handler the process
    // aborts.
    if (stall_) {
        stall_(why);
        return;
    }
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

static POINT on_screen(HWND hwnd, POINT p) {
    if (hwnd) ClientToScreen(hwnd, &p);
    return p;
}

void Headless::move(HWND hwnd, POINT client, std::optional<user::HeldButtons> held) {
    user::inject_mouse_move(on_screen(hwnd, client), held);
}

void Headless::button(HWND hwnd, POINT client, bool down, user::MouseButton which) {
    user::inject_mouse_button(which, down, on_screen(hwnd, client));
}

void Headless::click(HWND hwnd, POINT client, user::MouseButton which) {
    POINT p = on_screen(hwnd, client);
    user::inject_mouse_move(p);
    user::inject_mouse_button(which, true, p);
    user::inject_mouse_button(which, false, p);
}

void Headless::press(int vk) {
    user::inject_key(vk, true);
    user::inject_key(vk, false);
}

void Headless::chord(int modifier, int vk) {
    user::inject_key(modifier, true);
    press(vk);
    user::inject_key(modifier, false);
}

void Headless::type(const char* text) {
    static const char shifted_digits[] = ")!@#$%^&*(";
    for (; text && *text; ++text) {
        char c = *text;
        if (c >= 'a' && c <= 'z') {
            // A lower-case letter presses the key of its upper-case code without Shift: 'q'
            // presses 'Q'.
            press(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            chord(VK_SHIFT, c);
        } else if (c >= '0' && c <= '9') {
            press(c);
        } else if (const char* d = c ? std::strchr(shifted_digits, c) : nullptr) {
            // The index of the symbol in the table gives the digit key: '@' is at index 2, so this
            // sends Shift with '2'.
            chord(VK_SHIFT, '0' + int(d - shifted_digits));
        } else if (c == ' ') {
            press(VK_SPACE);
        } else if (c == '\n' || c == '\r') {
            press(VK_RETURN);
        } else if (c == '\t') {
            press(VK_TAB);
        } else {
            char one[2] = {c, 0};
            user::inject_text(one);  // no key of its own on the test keyboard
        }
    }
}

void draw_caret(gdi::Surface& surface, HWND top_level) {
    user::CaretState caret = user::caret_state();
    if (!caret.visible || GetAncestorTopLevel(caret.hwnd) != top_level) return;
    POINT origin{0, 0};
    ClientToScreen(caret.hwnd, &origin);
    RECT frame;
    GetWindowRect(top_level, &frame);
    // The caret rectangle is taken in the client coordinates of caret.hwnd, while the surface
    // starts at the top-level frame's corner; dx and dy shift the caret from one to the other.
    int dx = origin.x - frame.left, dy = origin.y - frame.top;
    for (int y = caret.rect.top; y < caret.rect.bottom; ++y) {
        for (int x = caret.rect.left; x < caret.rect.right; ++x) {
            // XOR with white inverts each RGB pixel, so drawing twice restores the picture; pixels
            // outside the surface are skipped.
            if (surface.contains(x + dx, y + dy)) surface.set(x + dx, y + dy, surface.at(x + dx, y + dy) ^ 0xFFFFFF);
        }
    }
}

gdi::Surface compose(HWND top_level) {
    auto surface = user::window_surface(top_level);
    if (!surface) return gdi::Surface();
    // The caret goes on a copy, so the window's own backing surface never holds caret pixels.
    gdi::Surface copy = *surface;
    draw_caret(copy, top_level);
    return copy;
}

gdi::Surface Headless::snapshot(HWND top_level) const { return compose(top_level); }

bool Headless::save_png(HWND top_level, const std::filesystem::path& path, std::string* error) const {
    return gdi::write_png(snapshot(top_level), path, error);
}

}  // namespace kit::display
