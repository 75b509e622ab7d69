// Focus, activation and capture transitions; mouse routing and double
// clicks; keys, characters and accelerators.
#include "platform/user/modal_loop.h"
#include "platform/user/tests/user_fixture.h"

namespace user_test {
namespace {

using Log = std::vector<std::string>;

class InputTest : public UserTest {};

TEST_F(InputTest, FocusAndActivationTransitions) {
    HWND first = make_top("first");
    HWND edit = make_child(first, 1, RECT{0, 0, 20, 20});
    HWND second = make_top("second");
    ASSERT_EQ(GetActiveWindow(), second);
    ASSERT_EQ(GetFocus(), second);
    take_log();

    struct Step {
        const char* name;
        HWND target;
        Log expected;
        HWND active, focus;
    } steps[] = {
        {"focus into the inactive window activates it first",
         edit,
         {"WM_NCACTIVATE", "WM_ACTIVATE", "WM_NCACTIVATE", "WM_ACTIVATE", "WM_KILLFOCUS", "WM_SETFOCUS", "WM_KILLFOCUS",
          "WM_SETFOCUS"},
         first,
         edit},
        {"focus within the active window", first, {"WM_KILLFOCUS", "WM_SETFOCUS"}, first, first},
        {"focus nowhere", nullptr, {"WM_KILLFOCUS"}, first, nullptr},
    };
    for (const auto& s : steps) {
        SetFocus(s.target);
        EXPECT_EQ(take_log(), s.expected) << s.name;
        EXPECT_EQ(GetActiveWindow(), s.active) << s.name;
        EXPECT_EQ(GetFocus(), s.focus) << s.name;
    }
}

TEST_F(InputTest, DestroyingTheActiveWindowActivatesTheNext) {
    HWND first = make_top("first");
    HWND second = make_top("second");
    ASSERT_EQ(GetActiveWindow(), second);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
}

TEST_F(InputTest, CaptureTransitionsNotifyTheLoser) {
    HWND top = make_top();
    HWND a = make_child(top, 1, RECT{0, 0, 20, 20});
    HWND b = make_child(top, 2, RECT{20, 0, 40, 20});
    static std::vector<std::pair<HWND, LPARAM>> changes;
    changes.clear();
    set_proc_hook([](HWND hwnd, UINT m, WPARAM, LPARAM l, bool*) -> LRESULT {
        if (m == WM_CAPTURECHANGED) changes.emplace_back(hwnd, l);
        return 0;
    });
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    ReleaseCapture();
    SetCapture(a);
    DestroyWindow(a);
    std::vector<std::pair<HWND, LPARAM>> expected = {{a, reinterpret_cast<LPARAM>(b)}, {b, 0}, {a, 0}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A window taken out of use (a box comes up over it) loses the mouse held by it or by any
// window in it, and the holder hears of it; enabled again it does not get the mouse back. A
// window outside it keeps the mouse.
TEST_F(InputTest, ADisabledWindowLosesTheMouseHeldByAnyWindowInIt) {
    HWND top = make_top("top");
    HWND pane = make_child(top, 1, RECT{0, 0, 100, 100});
    HWND bar = make_child(pane, 2, RECT{80, 0, 100, 100});
    HWND other = make_top("other");
    HWND other_child = make_child(other, 3, RECT{0, 0, 20, 20});
    static std::vector<std::pair<HWND, LPARAM>> changes;
    changes.clear();
    set_proc_hook([](HWND hwnd, UINT m, WPARAM, LPARAM l, bool*) -> LRESULT {
        if (m == WM_CAPTURECHANGED) changes.emplace_back(hwnd, l);
        return 0;
    });
    for (HWND holder : {top, pane, bar}) {
        changes.clear();
        SetCapture(holder);
        EnableWindow(top, FALSE);
        EXPECT_EQ(GetCapture(), nullptr) << "a disabled window's descendant kept the mouse";
        EXPECT_EQ(changes, (std::vector<std::pair<HWND, LPARAM>>{{holder, 0}}));
        EnableWindow(top, TRUE);
        EXPECT_EQ(GetCapture(), nullptr) << "enabled again, the window got the mouse back";
    }
    changes.clear();
    SetCapture(other_child);
    EnableWindow(top, FALSE);
    EXPECT_EQ(GetCapture(), other_child) << "a window outside the disabled one lost the mouse";
    EXPECT_TRUE(changes.empty());
    ReleaseCapture();
    EnableWindow(top, TRUE);
}

TEST_F(InputTest, CapturedMouseGoesToTheCaptureInItsClientCoordinates) {
    HWND top = make_top();
    HWND a = make_child(top, 1, RECT{10, 10, 30, 30});
    pump();
    SetCapture(a);
    display.move(nullptr, POINT{5, 5});  // far outside
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), 5 - 110);
    EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 5 - 110);
    ReleaseCapture();
}

// Button messages as the windows receive them, "<window>:<message>".
Log& clicks() {
    static Log seen;
    return seen;
}
HWND logged_windows[2];  // the holder of the mouse and the window beside it, as the log names them

std::string window_name(HWND hwnd) {
    return hwnd == logged_windows[0] ? "holder" : hwnd == logged_windows[1] ? "pane" : "other";
}

// What a menu bar does once Alt alone marks a title: the mark holds the mouse with no button
// down, and a press ends it and goes on, once the mouse is let go, to what it was on.
bool mark_shown = false;
LRESULT mark_on_alt(HWND hwnd, UINT m, WPARAM w, LPARAM, bool* handled) {
    if ((m >= WM_LBUTTONDOWN && m <= WM_MBUTTONUP) || m == WM_CAPTURECHANGED)
        clicks().push_back(window_name(hwnd) + ":" + message_name(m));
    if (m != WM_SYSCOMMAND || (w & 0xFFF0) != SC_KEYMENU) return 0;
    *handled = true;
    mark_shown = true;
    kit::user::run_capture_loop(hwnd, [](const MSG& msg) {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) return kit::user::LoopStep::passed_on;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return kit::user::LoopStep::cancelled;
        return kit::user::LoopStep::keep_going;
    });
    mark_shown = false;
    return 0;
}

// A menu bar marked by Alt, or a tip, holds the mouse with no button down. A press on another
// program's window, or where the program has no window, is not the program's: it reaches none
// of its windows, and the mark or the tip ends, having lost the mouse.
TEST_F(InputTest, ACaptureWithNoButtonDownLosesThePressOfAnotherProgram) {
    struct Case {
        const char* name;
        bool by_alt;     // the mark after Alt, else a capture taken by the holder (a tip)
        bool over_ours;  // another program's window over ours, else no window of the program there
    } cases[] = {
        {"mark, press where the program has no window", true, false},
        {"mark, press on another program's window over ours", true, true},
        {"tip, press where the program has no window", false, false},
        {"tip, press on another program's window over ours", false, true},
    };
    HWND holder = make_top("holder");
    HWND pane = make_child(holder, 1, RECT{0, 0, 100, 100});
    logged_windows[0] = holder;
    logged_windows[1] = pane;
    set_proc_hook(mark_on_alt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks().clear();
        pump();
        const auto press = [&] {
            POINT over_pane{20, 20};
            ClientToScreen(pane, &over_pane);
            if (c.over_ours) {
                kit::user::inject_press_on_other_program(over_pane);
            } else {
                display.button(nullptr, POINT{5, 5}, true);
                display.button(nullptr, POINT{5, 5}, false);
            }
        };
        if (c.by_alt) {
            display.press(VK_MENU);
            display.then([&] {
                EXPECT_TRUE(mark_shown) << c.name;
                press();
            });
        } else {
            SetCapture(holder);
            press();
        }
        pump();
        EXPECT_FALSE(mark_shown) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(clicks(), Log{"holder:WM_CAPTURECHANGED"}) << c.name << ": no window of the program had the press";

        // Alt held through the press is not the menu key when it goes up.
        clicks().clear();
        kit::user::inject_key(VK_MENU, true);
        press();
        kit::user::inject_key(VK_MENU, false);
        pump();
        EXPECT_FALSE(mark_shown) << c.name;
        EXPECT_EQ(clicks(), Log{}) << c.name << ": Alt held through the press marked nothing";
    }

    // On the program's own windows the capture keeps the press, and with a button held, it keeps
    // all the mouse wherever it goes.
    clicks().clear();
    SetCapture(holder);
    display.button(pane, POINT{20, 20}, true);
    display.button(nullptr, POINT{5, 5}, true, kit::user::MouseButton::right);
    display.button(nullptr, POINT{5, 5}, false, kit::user::MouseButton::right);
    display.button(nullptr, POINT{5, 5}, false);
    pump();
    EXPECT_EQ(clicks(),
              (Log{"holder:WM_LBUTTONDOWN", "holder:WM_RBUTTONDOWN", "holder:WM_RBUTTONUP", "holder:WM_LBUTTONUP"}));
    EXPECT_EQ(GetCapture(), holder);
    ReleaseCapture();
}

// Alt+Tab of a window manager: the program hears Alt go down, then loses the keyboard, and the
// display lets go of Alt. Keys went on elsewhere, so that Alt marks no title of the menu bar.
TEST_F(InputTest, AltLetGoAfterTheKeyboardWentElsewhereIsNotTheMenuKey) {
    HWND holder = make_top("holder");
    logged_windows[0] = holder;
    logged_windows[1] = nullptr;
    set_proc_hook(mark_on_alt);
    pump();
    clicks().clear();
    kit::user::inject_key(VK_MENU, true);
    kit::user::inject_keyboard_lost();
    kit::user::inject_key(VK_MENU, false);
    pump();
    EXPECT_FALSE(mark_shown);
    EXPECT_EQ(clicks(), Log{}) << "the menu bar took the mouse";
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
}

// After Alt alone marks the menu bar, a click ends the mark and goes on to the window it was on:
// its press and release reach that window in that order, each once, whether the program reads
// the release with the press or after the mark ended.
TEST_F(InputTest, AClickAfterAltReachesTheWindowPressFirstThenRelease) {
    HWND holder = make_top("holder");
    HWND pane = make_child(holder, 1, RECT{0, 0, 100, 100});
    logged_windows[0] = holder;
    logged_windows[1] = pane;
    set_proc_hook(mark_on_alt);
    pump();
    for (bool release_read_later : {false, true}) {
        clicks().clear();
        display.press(VK_MENU);
        display.then([&] {
            ASSERT_TRUE(mark_shown);
            display.button(pane, POINT{20, 20}, true);
            if (!release_read_later) display.button(pane, POINT{20, 20}, false);
        });
        if (release_read_later) display.then([&] { display.button(pane, POINT{20, 20}, false); });
        pump();
        EXPECT_FALSE(mark_shown);
        EXPECT_EQ(clicks(), (Log{"holder:WM_CAPTURECHANGED", "pane:WM_LBUTTONDOWN", "pane:WM_LBUTTONUP"}))
            << (release_read_later ? "release read later" : "release read with the press");
        EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
    }
}

// A display that reports the buttons held with each move: a move that finds
// the button of a drag up (its release went elsewhere) ends the drag as that
// release, and the display's own late report of it is not passed on.
TEST_F(InputTest, AMoveThatFindsTheButtonUpEndsTheDragAsItsRelease) {
    HWND top = make_top("drag");
    pump();
    RECT start;
    GetWindowRect(top, &start);
    const POINT from{start.left + 60, start.top + 10};  // on the caption
    const auto at = [&](int offset) { return POINT{from.x + offset, from.y + offset}; };
    const kit::user::HeldButtons left_held{true, false, false}, none_held{};
    display.move(nullptr, from, none_held);
    display.button(nullptr, from, true);
    display.move(nullptr, at(30), left_held);
    display.then([&] {
        EXPECT_EQ(GetCapture(), top) << "the caption drag runs";
        display.move(nullptr, at(50), none_held);
        display.move(nullptr, at(80), none_held);
    });
    pump();
    RECT after;
    GetWindowRect(top, &after);
    EXPECT_EQ((POINT{after.left, after.top}), (POINT{start.left + 30, start.top + 30}))
        << "the drag ended at the move that found the button up; later moves left the window alone";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    take_log();

    display.button(nullptr, at(80), false);  // the display hears the release at last
    pump();
    EXPECT_EQ(take_log({"WM_LBUTTONUP"}), Log{}) << "a release already made is not made twice";
    display.button(nullptr, at(80), true);
    display.button(nullptr, at(80), false);
    pump();
    EXPECT_EQ(take_log({"WM_LBUTTONDOWN", "WM_LBUTTONUP"}), (Log{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}))
        << "the next click is whole";
}

TEST_F(InputTest, ALeaveIsReportedOnceWhenThePointerGoesElsewhere) {
    HWND top = make_top();
    HWND a = make_child(top, 1, RECT{0, 0, 20, 20});
    HWND b = make_child(top, 2, RECT{20, 0, 40, 20});
    pump();
    static std::vector<HWND> left;
    left.clear();
    set_proc_hook([](HWND hwnd, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        if (m == WM_MOUSELEAVE) left.push_back(hwnd);
        return 0;
    });
    const auto track = [](HWND hwnd, DWORD flags = TME_LEAVE) {
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), flags, hwnd, 0};
        return TrackMouseEvent(&request);
    };
    display.move(a, POINT{5, 5});
    pump();
    EXPECT_TRUE(track(a));
    display.move(a, POINT{10, 10});  // still inside
    pump();
    EXPECT_TRUE(left.empty());
    display.move(b, POINT{5, 5});
    display.move(top, POINT{100, 100});
    pump();
    EXPECT_EQ(left, std::vector<HWND>{a}) << "once, and only for the window that asked";

    left.clear();
    EXPECT_TRUE(track(a));  // asked while outside: at once
    pump();
    EXPECT_EQ(left, std::vector<HWND>{a});

    left.clear();
    display.move(b, POINT{5, 5});
    pump();
    EXPECT_TRUE(track(b));
    EXPECT_TRUE(track(b, TME_LEAVE | TME_CANCEL));
    display.move(top, POINT{100, 100});
    pump();
    EXPECT_TRUE(left.empty()) << "cancelled";
    EXPECT_FALSE(track(nullptr)) << "no window";
}

struct ClickCase {
    const char* name;
    const char* cls;
    std::uint64_t gap_ms;
    int dx;
    Log expected;
};

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndComeQuickAndClose) {
    const ClickCase cases[] = {
        {"double",
         kDblClkClass,
         100,
         0,
         {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
        {"no class style",
         kLogClass,
         100,
         0,
         {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
        {"too slow",
         kDblClkClass,
         501,
         0,
         {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
        {"too far",
         kDblClkClass,
         100,
         3,
         {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
    };
    for (const auto& c : cases) {
        HWND top =
            CreateWindowEx(0, c.cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        pump();
        take_log();
        for (int i = 0; i < 3; ++i) {
            display.click(top, POINT{10 + i * c.dx, 10});
            pump();
            display.advance(c.gap_ms);
        }
        EXPECT_EQ(take_log({"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK"}), c.expected) << c.name;
        DestroyWindow(top);
        display.advance(1000);
    }
}

// A display that knows when a press happened (the X server's time) hands it on:
// the double click is judged by the hand's timing, not by when the program,
// busy in between, read the presses.
TEST_F(InputTest, ADoubleClickIsJudgedByWhenThePressesHappenedNotWhenTheyWereRead) {
    struct {
        const char* name;
        std::uint64_t happened_gap_ms, read_gap_ms;
        bool double_click;
    } const cases[] = {
        {"read late, pressed quickly", 100, 900, true},
        {"read together, pressed slowly", 600, 0, false},
    };
    for (const auto& c : cases) {
        HWND top = CreateWindowEx(0, kDblClkClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        pump();
        take_log();
        const POINT at{10, 10};
        const std::uint64_t first = display.now_ms();
        kit::user::inject_mouse_button(kit::user::MouseButton::left, true, at, first);
        kit::user::inject_mouse_button(kit::user::MouseButton::left, false, at, first + 10);
        pump();
        display.advance(c.read_gap_ms);
        kit::user::inject_mouse_button(kit::user::MouseButton::left, true, at, first + c.happened_gap_ms);
        kit::user::inject_mouse_button(kit::user::MouseButton::left, false, at, first + c.happened_gap_ms + 10);
        pump();
        const Log expected = c.double_click
                                 ? Log{"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK", "WM_LBUTTONUP"}
                                 : Log{"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"};
        EXPECT_EQ(take_log({"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK"}), expected) << c.name;
        DestroyWindow(top);
        display.advance(1000);
    }
}

TEST_F(InputTest, AClickActivatesAnInactiveWindow) {
    HWND first = make_top("first");
    HWND second = make_top("second");
    MoveWindow(second, 500, 500, 100, 100, TRUE);
    ASSERT_EQ(GetActiveWindow(), second);
    pump();
    take_log();
    display.click(first, POINT{5, 5});
    pump();
    Log log = take_log({"WM_MOUSEACTIVATE", "WM_ACTIVATE", "WM_LBUTTONDOWN"});
    EXPECT_EQ(log, (Log{"WM_MOUSEACTIVATE", "WM_ACTIVATE", "WM_ACTIVATE", "WM_LBUTTONDOWN"}));
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(InputTest, KeysBecomeCharactersAfterTranslateAndKeyStateFollowsRetrieval) {
    HWND top = make_top();
    pump();
    take_log();
    display.chord(VK_SHIFT, 'A');
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);  // already released as injected
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // shift down
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);               // as of what was retrieved
    DispatchMessage(&msg);
    pump();
    Log log = take_log({"WM_KEYDOWN", "WM_KEYUP", "WM_CHAR"});
    EXPECT_EQ(log, (Log{"WM_KEYDOWN", "WM_KEYDOWN", "WM_CHAR", "WM_KEYUP", "WM_KEYUP"}));
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    (void)top;
}

TEST_F(InputTest, CharactersOfTheUsKeyboard) {
    struct Case {
        int vk;
        bool shift, control;
        int ch;
    } cases[] = {
        {'A', false, false, 'a'},        {'A', true, false, 'A'},         {'A', false, true, 1},
        {'1', true, false, '!'},         {VK_OEM_1, false, false, ';'},   {VK_OEM_7, true, false, '"'},
        {VK_RETURN, false, false, '\r'}, {VK_ESCAPE, false, false, 0x1B}, {VK_F1, false, false, 0},
    };
    HWND top = make_top();
    pump();
    for (const auto& c : cases) {
        static std::vector<int> chars;
        chars.clear();
        set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
            if (m == WM_CHAR) chars.push_back(int(w));
            return 0;
        });
        if (c.shift) kit::user::inject_key(VK_SHIFT, true);
        if (c.control) kit::user::inject_key(VK_CONTROL, true);
        display.press(c.vk);
        if (c.control) kit::user::inject_key(VK_CONTROL, false);
        if (c.shift) kit::user::inject_key(VK_SHIFT, false);
        pump();
        EXPECT_EQ(chars, c.ch ? std::vector<int>{c.ch} : std::vector<int>{}) << "vk " << c.vk;
    }
    (void)top;
}

TEST_F(InputTest, AltMakesSystemKeysAndAltReleasedAloneOpensTheMenuBar) {
    HWND top = make_top();
    pump();
    take_log();
    display.chord(VK_MENU, 'X');
    pump();
    Log log = take_log({"WM_SYSKEYDOWN", "WM_SYSCHAR", "WM_SYSKEYUP", "WM_KEYUP"});
    EXPECT_EQ(log, (Log{"WM_SYSKEYDOWN", "WM_SYSKEYDOWN", "WM_SYSCHAR", "WM_SYSKEYUP", "WM_KEYUP"}));
    (void)top;
}

// The loop the programs run: accelerators first, then translation.
void run_with_accelerators(HWND hwnd, HACCEL table) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (TranslateAccelerator(hwnd, table, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

TEST_F(InputTest, AnAcceleratorFiresInsteadOfTheCharacterItWouldMake) {
    HWND top = make_top();
    SetMenu(top, CreateMenu());
    AppendMenu(GetMenu(top), MF_STRING, 200, "Grayed");
    EnableMenuItem(GetMenu(top), 200, MF_GRAYED);
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'S', 100}, {FVIRTKEY, VK_F5, 101}, {0, 'q', 102}, {FVIRTKEY, VK_F6, 200}};
    HACCEL table = CreateAcceleratorTable(keys, 4);
    run_with_accelerators(top, table);
    static std::vector<std::string> seen;
    seen.clear();
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
        if (m == WM_COMMAND) seen.push_back("cmd " + std::to_string(LOWORD(w)) + "/" + std::to_string(HIWORD(w)));
        if (m == WM_CHAR) seen.push_back(std::string("char ") + char(w));
        return 0;
    });
    display.chord(VK_CONTROL, 'S');
    display.press('S');
    display.press(VK_F5);
    display.press('Q');
    display.press(VK_F6);
    run_with_accelerators(top, table);
    EXPECT_EQ(seen, (Log{"cmd 100/1", "char s", "cmd 101/1", "cmd 102/1"}));
    DestroyAcceleratorTable(table);
    MSG msg{top, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(top, table, &msg), 0);  // a destroyed table translates nothing
}

TEST_F(InputTest, TheWheelTurnsWhatHasTheFocus) {
    HWND top = make_top();
    HWND child = make_child(top, 1, RECT{0, 0, 20, 20});
    SetFocus(child);
    pump();
    kit::user::inject_mouse_wheel(-120, POINT{500, 500});
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_EQ(short(HIWORD(msg.wParam)), -120);
}

}  // namespace
}  // namespace user_test
