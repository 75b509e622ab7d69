// Owned windows on a real X screen (run by xvfb_display_test.sh, with or
// without a window manager): a message box is up over its owner and another
// window has been clicked to the front over both; the owner brought forward
// (by the program, or by a click on its caption) comes up with the box above
// it, so the screen shows the box whole, and the box has the keyboard, so
// Return typed on the X server answers it. And windows the program restacks
// (to the top, to the bottom, below another) stack so on the screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include "platform/display/headless.h"
#include "platform/display/sdl_display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_writer.h"
#include "platform/user/user.h"
#include "testing/patience.h"

namespace {

// Steps run while the box's loop is idle, each polled until it holds; one that does not
// hold within 30 seconds fails the test with its reason and ends the box.
struct Script {
    struct Step {
        std::string what;  // said when it never holds
        std::function<bool()> done;
    };
    std::vector<Step> steps;
    std::size_t next = 0;
    std::chrono::steady_clock::time_point deadline;
    std::string failed;

    void poll(HWND box) {
        if (next == steps.size() || !failed.empty()) return;
        if (next == 0 && deadline == std::chrono::steady_clock::time_point{}) start_clock();
        if (steps[next].done()) {
            ++next;
            start_clock();
        } else if (std::chrono::steady_clock::now() > deadline) {
            failed = steps[next].what;
            if (box) EndDialog(box, IDABORT);
        }
    }
    void start_clock() { deadline = std::chrono::steady_clock::now() + testing_kit::kPatience; }
};

Script* running_script = nullptr;

// The box: the window `owner` owns that shows.
HWND shown_box(HWND owner) {
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
        if (GetWindow(top, GW_OWNER) == owner && IsWindowVisible(top)) return top;
    return nullptr;
}

LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && running_script) running_script->poll(shown_box(hwnd));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The X server as SDL talks to it, and the windows of ours on it.
class Screen {
public:
    Display* display = nullptr;

    ::Window x_window(HWND hwnd) const {
        char title[256] = {};
        GetWindowText(hwnd, title, int(sizeof title));
        for (Uint32 id = 1; id < 256; ++id) {
            SDL_Window* window = SDL_GetWindowFromID(id);
            if (!window || std::string(SDL_GetWindowTitle(window)) != title) continue;
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
        }
        return 0;
    }

    // The windows right under the root, bottom first (a window manager's frames among them).
    std::vector<::Window> stacking() const {
        ::Window root_return = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<::Window> order;
        if (XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) {
            order.assign(children, children + count);
            XFree(children);
        }
        return order;
    }

    // The window right under the root that holds `window` (itself, or a manager's frame).
    ::Window on_root(::Window window) const {
        for (;;) {
            ::Window root_return = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, window, &root_return, &parent, &children, &count)) return 0;
            if (children) XFree(children);
            if (parent == root_return) return window;
            window = parent;
        }
    }

    // Whether, of our windows, the X server stacks them top first in this order.
    bool stacked(const std::vector<HWND>& top_first) const {
        const std::vector<::Window> order = stacking();
        long above = long(order.size());
        for (HWND hwnd : top_first) {
            const ::Window frame = on_root(x_window(hwnd));
            const auto at = std::find(order.begin(), order.end(), frame);
            if (!frame || at == order.end() || at - order.begin() >= above) return false;
            above = at - order.begin();
        }
        return true;
    }

    bool keyboard_in(HWND hwnd) const {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus && focus == x_window(hwnd);
    }

    gdi::Surface picture() const {
        const int width = DisplayWidth(display, DefaultScreen(display));
        const int height = DisplayHeight(display, DefaultScreen(display));
        gdi::Surface shot(width, height);
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image) return shot;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) shot.set(x, y, gdi::Pixel(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return shot;
    }
};

// Whether the screen shows the box whole: every pixel of it as the box drew it.
bool box_shown_whole(const gdi::Surface& screen, HWND box) {
    const gdi::Surface drawn = kit::display::compose(box);
    RECT r;
    GetWindowRect(box, &r);
    if (drawn.empty() || r.left < 0 || r.top < 0 || r.right > screen.width() || r.bottom > screen.height())
        return false;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (screen.at(int(r.left) + x, int(r.top) + y) != drawn.at(x, y)) return false;
    return true;
}

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

POINT caption_point(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{r.left + 80, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

void click_at(POINT p) { run("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1"); }

struct Raise {
    const char* name;
    void (*raise)(HWND owner);
};

const Raise kRaises[] = {
    {"set-foreground", [](HWND owner) { SetForegroundWindow(owner); }},
    {"caption-click", [](HWND owner) { click_at(caption_point(owner)); }},
};

class OwnedWindowsOnX : public ::testing::TestWithParam<Raise> {};

TEST_P(OwnedWindowsOnX, TheOwnerBroughtForwardComesUpWithItsBoxAboveItAndTheBoxHasTheKeyboard) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (xvfb_display_test.sh)";
    const Raise& way = GetParam();
    std::string error;
    std::unique_ptr<kit::display::Sdl> sdl = kit::display::Sdl::open(&error);
    ASSERT_TRUE(sdl) << error;
    Screen screen;
    screen.display = XOpenDisplay(nullptr);
    ASSERT_TRUE(screen.display);

    WNDCLASS owner_class{};
    owner_class.lpszClassName = "OwnedOnX";
    owner_class.lpfnWndProc = owner_proc;
    owner_class.hbrBackground = CreateSolidBrush(RGB(0, 0, 160));
    RegisterClass(&owner_class);
    WNDCLASS other_class = owner_class;
    other_class.lpszClassName = "OtherOnX";
    other_class.hbrBackground = CreateSolidBrush(RGB(0, 160, 0));
    RegisterClass(&other_class);
    HWND owner = CreateWindowEx(0, "OwnedOnX", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 360, 260, nullptr,
                                nullptr, nullptr, nullptr);
    HWND other = CreateWindowEx(0, "OtherOnX", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 160, 130, 360, 260, nullptr,
                                nullptr, nullptr, nullptr);
    HWND box = nullptr;
    const std::string shots = std::getenv("KIT_SHOTS") ? std::getenv("KIT_SHOTS") : "";
    const std::string wm = std::getenv("KIT_WM") ? std::getenv("KIT_WM") : "";
    const auto shot = [&](const std::string& name) {
        if (shots.empty()) return;
        std::string why;
        const std::string file =
            shots + "/owned-windows-" + way.name + (wm.empty() ? "" : "-" + wm) + "-" + name + ".png";
        EXPECT_TRUE(gdi::write_png(screen.picture(), file, &why)) << why;
    };

    Script script;
    script.steps = {
        {"the box never showed on the screen",
         [&] {
             box = shown_box(owner);
             return box && screen.x_window(box) && box_shown_whole(screen.picture(), box);
         }},
        // A person brings the other window forward over the box.
        {"a click on the other window did not bring it over the box",
         [&] {
             RECT r;
             GetWindowRect(other, &r);
             click_at(POINT{r.right - 30, r.bottom - 30});
             return true;
         }},
        {"the other window did not come over the box",
         [&] {
             return GetActiveWindow() == other && screen.stacked({other, box, owner});
         }},
        {"the other window stayed under the box",
         [&] {
             shot("before");
             way.raise(owner);
             return true;
         }},
        {"the owner brought forward did not come up with its box above it",
         [&] {
             return screen.stacked({box, owner, other}) && box_shown_whole(screen.picture(), box);
         }},
        {"the box did not get X's keyboard", [&] { return screen.keyboard_in(box) && GetActiveWindow() == box; }},
        {"Return on the X server did not answer the box",
         [&] {
             shot("after");
             run("xdotool key Return");
             return true;
         }},
        {"Return on the X server did not answer the box", [] { return false; }},
    };
    running_script = &script;
    const int answer = MessageBox(owner, "The program has ended.", "Corvel", MB_OK);
    running_script = nullptr;
    EXPECT_EQ(script.failed, "");
    EXPECT_EQ(answer, IDOK);

    DestroyWindow(other);
    DestroyWindow(owner);
    UnregisterClass("OwnedOnX", nullptr);
    UnregisterClass("OtherOnX", nullptr);
    XCloseDisplay(screen.display);
    sdl.reset();
}

// Runs the program's loop until `done` holds, for as long as a test waits.
bool pumped_until(kit::display::Sdl& sdl, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + testing_kit::kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        sdl.idle(sdl.now_ms() + 50);
    }
    return true;
}

TEST(RestackedOnX, WindowsTheProgramRestacksStackSoOnTheScreenWithoutTakingTheKeyboard) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (xvfb_display_test.sh)";
    std::string error;
    std::unique_ptr<kit::display::Sdl> sdl = kit::display::Sdl::open(&error);
    ASSERT_TRUE(sdl) << error;
    Screen screen;
    screen.display = XOpenDisplay(nullptr);
    ASSERT_TRUE(screen.display);
    WNDCLASS window_class{};
    window_class.lpszClassName = "RestackedOnX";
    window_class.lpfnWndProc = DefWindowProc;
    window_class.hbrBackground = CreateSolidBrush(RGB(0, 0, 160));
    RegisterClass(&window_class);
    HWND a = CreateWindowEx(0, "RestackedOnX", "A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
    HWND b = CreateWindowEx(0, "RestackedOnX", "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
    HWND c = CreateWindowEx(0, "RestackedOnX", "C", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 160, 120, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_TRUE(pumped_until(*sdl, [&] {
        return screen.stacked({c, b, a});
    })) << "the windows never showed, the last one made on top";
    const auto keyboard = [&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(screen.display, &focus, &revert);
        return focus;
    };
    // A window manager gives the keyboard to the window it mapped last.
    if (std::getenv("KIT_WM") && *std::getenv("KIT_WM")) {
        ASSERT_TRUE(pumped_until(*sdl, [&] { return screen.keyboard_in(c); })) << "C never got the keyboard";
    }
    const ::Window keyboard_before = keyboard();
    constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    const struct {
        const char* how;
        HWND hwnd, insert_after;
        std::vector<HWND> stacked;
    } kSteps[] = {
        {"A to the top", a, HWND_TOP, {a, c, b}},
        {"A to the bottom", a, HWND_BOTTOM, {c, b, a}},
        {"C below B", c, b, {b, c, a}},
        {"A below B", a, b, {b, a, c}},
    };
    for (const auto& step : kSteps) {
        SetWindowPos(step.hwnd, step.insert_after, 0, 0, 0, 0, kInPlace);
        EXPECT_TRUE(pumped_until(*sdl, [&] { return screen.stacked(step.stacked); })) << step.how;
        EXPECT_EQ(keyboard(), keyboard_before) << step.how << ": X's keyboard moved";
        EXPECT_EQ(GetActiveWindow(), c) << step.how;
    }
    for (HWND hwnd : {a, b, c}) DestroyWindow(hwnd);
    UnregisterClass("RestackedOnX", nullptr);
    XCloseDisplay(screen.display);
    sdl.reset();
}

INSTANTIATE_TEST_SUITE_P(Raises, OwnedWindowsOnX, ::testing::ValuesIn(kRaises),
                         [](const ::testing::TestParamInfo<Raise>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
