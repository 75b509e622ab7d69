// The SDL display on a real X server with a window manager (run by
// xvfb_display_test.sh under openbox): what the manager does to a window of its own accord
// stays done, since the display never asks it back.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include "platform/display/sdl_display.h"
#include "platform/display/tests/sdl_pump.h"
#include "platform/user/user.h"

namespace {

using display_test::pump;
using display_test::pump_until;

// The X connection and window SDL made for a top-level window, and the
// requests a pager or a task list sends the window manager about it.
class ManagedWindow {
public:
    explicit ManagedWindow(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
            display_ = info.info.x11.display;
            window_ = info.info.x11.window;
        }
    }
    bool on_x() const { return display_ != nullptr; }

    bool managed() const { return !property_atoms("WM_STATE").empty(); }
    bool has_state(const char* state) const {
        const Atom wanted = atom(state);
        for (Atom a : property_atoms("_NET_WM_STATE"))
            if (a == wanted) return true;
        return false;
    }

    // Adds states to the window through the manager, as a task list's Maximize does
    // (source indication 2: a person's action through a pager).
    void ask_manager_to_add(const char* first, const char* second = nullptr) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = atom("_NET_WM_STATE");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // add
        event.xclient.data.l[1] = long(atom(first));
        event.xclient.data.l[2] = second ? long(atom(second)) : 0;
        event.xclient.data.l[3] = 2;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display_);
    }

private:
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }
    // The property's values as atoms (for WM_STATE, any values: only whether it is there counts).
    std::vector<Atom> property_atoms(const char* name) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> atoms;
        if (XGetWindowProperty(display_, window_, atom(name), 0, 64, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            atoms.assign(values, values + count);
        }
        if (data) XFree(data);
        return atoms;
    }

    Display* display_ = nullptr;
    ::Window window_ = 0;
};

std::vector<WPARAM> size_kinds;

LRESULT record_sizes(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) size_kinds.push_back(wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Maximized by the window manager (a task list's Maximize, the manager's keys), the window
// takes the maximized state and keeps it: the display must not ask the manager to restore
// the window while the window follows it, which would bring it straight back to its normal place.
TEST(DisplayUnderWindowManager, AWindowTheManagerMaximizedStaysMaximized) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X server with a window manager (xvfb_display_test.sh under openbox)";
    std::string error;
    std::unique_ptr<kit::display::Sdl> sdl = kit::display::Sdl::open(&error);
    ASSERT_TRUE(sdl) << error;

    WNDCLASS window_class{};
    window_class.lpszClassName = "ManagerSizes";
    window_class.lpfnWndProc = record_sizes;
    RegisterClass(&window_class);
    HWND main = CreateWindowEx(0, "ManagerSizes", "maximized by the manager", WS_OVERLAPPEDWINDOW, 40, 40, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    ShowWindow(main, SW_SHOW);
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 64 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ManagedWindow window(shown);
    ASSERT_TRUE(window.on_x()) << "the window is not an X window";
    ASSERT_TRUE(pump_until(*sdl, [&] { return window.managed(); })) << "the window manager never took the window";

    size_kinds.clear();
    window.ask_manager_to_add("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    ASSERT_TRUE(pump_until(*sdl, [&] { return IsZoomed(main) != FALSE; }))
        << "the window did not follow the manager's maximize";
    // A later request of the same kind: once the manager has carried it out, it has carried out
    // any restore the display asked of it before, and the display has heard the outcome.
    window.ask_manager_to_add("_NET_WM_STATE_ABOVE");
    ASSERT_TRUE(pump_until(*sdl, [&] { return window.has_state("_NET_WM_STATE_ABOVE"); }))
        << "the manager never carried out the later request";
    pump(*sdl);

    EXPECT_TRUE(IsZoomed(main)) << "the window left the maximized state";
    EXPECT_TRUE(window.has_state("_NET_WM_STATE_MAXIMIZED_VERT") && window.has_state("_NET_WM_STATE_MAXIMIZED_HORZ"))
        << "the manager was asked to restore the window";
    EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_MAXIMIZED);
    EXPECT_EQ(std::count(size_kinds.begin(), size_kinds.end(), WPARAM(SIZE_RESTORED)), 0);
    EXPECT_EQ(size_kinds.empty() ? WPARAM(-1) : size_kinds.back(), WPARAM(SIZE_MAXIMIZED));

    DestroyWindow(main);
    sdl.reset();
}

}  // namespace
