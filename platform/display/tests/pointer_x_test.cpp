// The mouse capture on a real X server (run by xvfb_display_test.sh, with and
// without a window manager): held with no button down, it leaves X's pointer
// and keyboard to others, so a click on another program's window reaches that
// program and ends the capture; a press in the window holds the pointer for the
// drag, wherever it goes, until the buttons are up.
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display/sdl_display.h"
#include "platform/display/tests/sdl_pump.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

using display_test::pump;
using display_test::pump_until;

std::vector<std::string> heard;  // the holder's button messages and moves, with the screen point

LRESULT record_mouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto with_point = [&](const char* name) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        heard.push_back(std::string(name) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    };
    if (message == WM_LBUTTONDOWN) with_point("down");
    if (message == WM_LBUTTONUP) with_point("up");
    if (message == WM_MOUSEMOVE) with_point("move");
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool heard_at(const std::string& what) {
    for (const std::string& entry : heard)
        if (entry == what) return true;
    return false;
}

bool heard_any(const std::string& kind) {
    for (const std::string& entry : heard)
        if (entry.rfind(kind + " ", 0) == 0) return true;
    return false;
}

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

std::string at(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
std::string point(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Whether another client may take X's pointer, or its keyboard: a window manager does for its
// own keys and menus. What it takes it gives back at once.
bool pointer_free(Display* other) {
    const int status = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    XUngrabPointer(other, CurrentTime);
    XSync(other, False);
    return status == GrabSuccess;
}
bool keyboard_free(Display* other) {
    const int status = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XUngrabKeyboard(other, CurrentTime);
    XSync(other, False);
    return status == GrabSuccess;
}

TEST(CaptureOnX, HoldsThePointerOnlyWhileAButtonIsDown) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (xvfb_display_test.sh)";
    std::string error;
    std::unique_ptr<kit::display::Sdl> sdl = kit::display::Sdl::open(&error);
    ASSERT_TRUE(sdl) << error;
    Display* other = XOpenDisplay(nullptr);  // another program
    ASSERT_TRUE(other);

    WNDCLASS window_class{};
    window_class.lpszClassName = "CaptureHolder";
    window_class.lpfnWndProc = record_mouse;
    window_class.hbrBackground = CreateSolidBrush(RGB(0, 0, 160));
    RegisterClass(&window_class);
    HWND holder = CreateWindowEx(0, "CaptureHolder", "holder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(holder);
    ASSERT_TRUE(pump_until(*sdl, [] { return SDL_GetKeyboardFocus() != nullptr; }))
        << "the window never got X's keyboard";
    RECT client;
    GetClientRect(holder, &client);
    MapWindowPoints(holder, nullptr, reinterpret_cast<POINT*>(&client), 2);

    // Another program's window over the holder's client area.
    const POINT over{client.left + 100, client.top + 100};
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x00A000;
    attributes.event_mask = ButtonPressMask;
    const ::Window others =
        XCreateWindow(other, DefaultRootWindow(other), over.x - 40, over.y - 30, 80, 60, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(other, others);
    XSync(other, False);
    ASSERT_TRUE(pump_until(*sdl, [&] {
        XWindowAttributes shown{};
        return XGetWindowAttributes(other, others, &shown) && shown.map_state == IsViewable;
    })) << "the other program's window never showed";

    // Held with no button down (a menu bar marked by Alt, a tip) while the pointer rests on the
    // window, the capture leaves X's pointer and keyboard free.
    const POINT inside{client.left + 300, client.top + 200};
    run("xdotool mousemove " + at(inside));
    ASSERT_TRUE(pump_until(*sdl, [&] { return heard_at("move " + point(inside)); })) << "the move was not heard";
    SetCapture(holder);
    pump(*sdl);
    EXPECT_TRUE(pointer_free(other)) << "the capture took X's pointer with no button down";
    EXPECT_TRUE(keyboard_free(other)) << "the capture took X's keyboard";

    // A click on the other program's window reaches it, and the capture is lost to it.
    heard.clear();
    run("xdotool mousemove " + at(over) + " click 1");
    XEvent press{};
    EXPECT_TRUE(pump_until(*sdl, [&] { return XCheckTypedWindowEvent(other, others, ButtonPress, &press) != False; }))
        << "the click never reached the other program's window";
    EXPECT_TRUE(pump_until(*sdl, [&] { return GetCapture() == nullptr; })) << "the capture outlived the click";
    EXPECT_FALSE(heard_any("down")) << "the click reached the holder under the other window";

    // A press in the window holds X's pointer: the drag's moves and release come wherever the
    // pointer goes; once the button is up, the pointer is free again though the capture stays.
    XUnmapWindow(other, others);
    XSync(other, False);
    SetCapture(holder);
    const POINT beyond{client.right + 150, client.bottom + 100};
    run("xdotool mousemove " + at(inside) + " mousedown 1");
    ASSERT_TRUE(pump_until(*sdl, [&] { return heard_at("down " + point(inside)); })) << "the press was not heard";
    EXPECT_FALSE(pointer_free(other)) << "a press with the capture set left X's pointer to others";
    run("xdotool mousemove " + at(beyond));
    EXPECT_TRUE(pump_until(*sdl, [&] { return heard_at("move " + point(beyond)); }))
        << "the drag's move beyond the window was not heard";
    run("xdotool mouseup 1");
    EXPECT_TRUE(pump_until(*sdl, [&] { return heard_at("up " + point(beyond)); }))
        << "the drag's release beyond the window was not heard";
    EXPECT_EQ(GetCapture(), holder);
    EXPECT_TRUE(pointer_free(other)) << "X's pointer stayed held after the buttons went up";

    ReleaseCapture();
    XDestroyWindow(other, others);
    XCloseDisplay(other);
    DestroyWindow(holder);
    UnregisterClass("CaptureHolder", nullptr);
    sdl.reset();
}

}  // namespace
