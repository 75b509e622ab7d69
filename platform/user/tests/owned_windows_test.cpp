// Owned windows stay above their owner: however the owner is raised or
// activated, the windows it owns come along above it, and while a modal box
// disables it, the box takes the activation and the keyboard in its place.
#include <algorithm>

#include "platform/user/tests/user_fixture.h"

namespace user_test {
namespace {

using Windows = std::vector<HWND>;

// The ways a program or a person brings a window forward.
struct Raise {
    const char* name;
    void (*raise)(kit::display::Headless& display, HWND owner);
};

// A point of the owner's caption or client area that no other window covers.
POINT caption_point(HWND owner) {
    RECT r;
    GetWindowRect(owner, &r);
    return POINT{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
}
POINT client_point(HWND owner) {
    POINT p{10, 140};
    ClientToScreen(owner, &p);
    return p;
}

const Raise kRaises[] = {
    {"SetForegroundWindow", [](kit::display::Headless&, HWND owner) { SetForegroundWindow(owner); }},
    {"SetActiveWindow", [](kit::display::Headless&, HWND owner) { SetActiveWindow(owner); }},
    {"BringWindowToTop", [](kit::display::Headless&, HWND owner) { BringWindowToTop(owner); }},
    {"SetWindowPos(HWND_TOP)",
     [](kit::display::Headless&, HWND owner) { SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
    {"ShowWindow(SW_SHOW)", [](kit::display::Headless&, HWND owner) { ShowWindow(owner, SW_SHOW); }},
    // What the debugger does when a run ends: the frame forward, shown, active and focused.
    {"forward, shown, active and focused",
     [](kit::display::Headless&, HWND owner) {
         SetForegroundWindow(owner);
         SetWindowPos(owner, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
         SetActiveWindow(owner);
         SetFocus(owner);
     }},
    {"a click on its caption",
     [](kit::display::Headless& display, HWND owner) { display.click(nullptr, caption_point(owner)); }},
    {"a click in its client area",
     [](kit::display::Headless& display, HWND owner) { display.click(nullptr, client_point(owner)); }},
};

class OwnedWindowsTest : public UserTest {
protected:
    // The owner, active, and another window beside it that covers neither its caption nor
    // the point of its client area that the clicks use.
    void make_owner_and_other() {
        other = make_top("other");
        SetWindowPos(other, nullptr, 160, 140, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
        owner = make_top("owner");
    }

    // The windows shown, topmost first.
    static Windows shown_windows() {
        Windows order;
        for (HWND top : kit::user::top_level_windows())
            if (IsWindowVisible(top)) order.push_back(top);
        return order;
    }

    // The window `owner` owns that shows, or null.
    static HWND shown_owned_by(HWND owner) {
        for (HWND top : kit::user::top_level_windows())
            if (GetWindow(top, GW_OWNER) == owner && IsWindowVisible(top)) return top;
        return nullptr;
    }

    static HWND keyboard_window() { return GetAncestorTopLevel(GetFocus()); }

    HWND owner = nullptr;
    HWND other = nullptr;
};

// A message box up over its owner: raising the owner in any way brings the box along above
// it, the box is the active window and has the keyboard, so Enter answers it.
TEST_F(OwnedWindowsTest, RaisingTheOwnerOfAMessageBoxBringsTheBoxAboveItWithTheKeyboard) {
    for (const Raise& way : kRaises) {
        SCOPED_TRACE(way.name);
        make_owner_and_other();
        HWND box = nullptr;
        Windows order;
        HWND active = nullptr, keyboard = nullptr;
        display.then([&] {
            box = shown_owned_by(owner);
            SetActiveWindow(other);
            ASSERT_EQ(shown_windows(), (Windows{other, box, owner})) << "the other window did not come forward";
            ASSERT_EQ(WindowFromPoint(caption_point(owner)), owner);
            ASSERT_EQ(WindowFromPoint(client_point(owner)), owner);
            way.raise(display, owner);
        });
        // Once the box's loop has taken what the raise sent (a click).
        display.then([&] {
            order = shown_windows();
            active = GetActiveWindow();
            keyboard = keyboard_window();
            inject_key_press(VK_RETURN);
        });
        // Where Enter went elsewhere, the box is ended here and says so.
        display.then([&] {
            if (IsWindow(box)) EndDialog(box, IDABORT);
        });
        EXPECT_EQ(MessageBox(owner, "Debugging has ended.", "Corvel", MB_OK), IDOK);
        EXPECT_EQ(order, (Windows{box, owner, other}));
        EXPECT_EQ(active, box);
        EXPECT_EQ(keyboard, box);
        pump();
        EXPECT_EQ(GetActiveWindow(), owner) << "the box's end gives the activation back to its owner";
        DestroyWindow(other);
        DestroyWindow(owner);
        pump();
    }
}

// A window owned but not disabled by its owned window (a floating tool window beside a main
// window): raising the owner brings the owned window along above it, and the owner is active.
TEST_F(OwnedWindowsTest, RaisingAnOwnerBringsItsModelessOwnedWindowAboveIt) {
    for (const Raise& way : kRaises) {
        SCOPED_TRACE(way.name);
        make_owner_and_other();
        HWND tool = CreateWindowEx(WS_EX_TOOLWINDOW, kLogClass, "tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 320, 100,
                                   80, 60, owner, nullptr, nullptr, nullptr);
        SetActiveWindow(other);
        ASSERT_EQ(shown_windows(), (Windows{other, tool, owner}));
        way.raise(display, owner);
        pump();
        EXPECT_EQ(shown_windows(), (Windows{tool, owner, other}));
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_EQ(keyboard_window(), owner);
        DestroyWindow(other);
        DestroyWindow(owner);
        pump();
    }
}

// Sent to the bottom, an owner takes its owned windows along; an owned window sent there
// goes no lower than right above its owner.
TEST_F(OwnedWindowsTest, AWindowSentToTheBottomKeepsItsOwnedWindowsAboveIt) {
    make_owner_and_other();
    HWND tool = CreateWindowEx(WS_EX_TOOLWINDOW, kLogClass, "tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 320, 100, 80,
                               60, owner, nullptr, nullptr, nullptr);
    ASSERT_EQ(shown_windows(), (Windows{tool, owner, other}));
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, flags);
    EXPECT_EQ(shown_windows(), (Windows{other, tool, owner}));
    SetWindowPos(tool, HWND_BOTTOM, 0, 0, 0, 0, flags);
    EXPECT_EQ(shown_windows(), (Windows{other, tool, owner}));
}

// A box over a modal box (a question asked from a dialog): the frame under both brought
// forward brings both along in their order, and the innermost box takes the keyboard; each
// box's end gives it back to the one beneath.
TEST_F(OwnedWindowsTest, TheInnermostOfTwoBoxesTakesTheActivationOfTheFrameUnderBoth) {
    make_owner_and_other();
    HWND outer = nullptr, inner = nullptr;
    Windows order;
    HWND active = nullptr, popup = nullptr;
    int inner_answer = 0;
    display.then([&] {
        outer = shown_owned_by(owner);
        display.then([&] {
            inner = shown_owned_by(outer);
            SetActiveWindow(other);
            SetForegroundWindow(owner);
            order = shown_windows();
            active = GetActiveWindow();
            popup = GetLastActivePopup(owner);
            inject_key_press(VK_RETURN);
        });
        display.then([&] {
            if (IsWindow(inner)) EndDialog(inner, IDABORT);
        });
        inner_answer = MessageBox(owner, "Overwrite?", "Save", MB_OK);
        EXPECT_EQ(GetActiveWindow(), outer);
        inject_key_press(VK_RETURN);
        display.then([&] {
            if (IsWindow(outer)) EndDialog(outer, IDABORT);
        });
    });
    EXPECT_EQ(MessageBox(owner, "Save the project?", "Corvel", MB_OK), IDOK);
    EXPECT_EQ(inner_answer, IDOK);
    EXPECT_EQ(order, (Windows{inner, outer, owner, other}));
    EXPECT_EQ(active, inner);
    EXPECT_EQ(popup, inner);
    EXPECT_EQ(GetLastActivePopup(owner), owner) << "no box shows any more";
}

}  // namespace
}  // namespace user_test
