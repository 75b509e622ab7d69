// A scroll bar under the mouse: a click or a drag on its thumb, Escape during
// a drag, and a press held on its track or on an arrow, seen through a list
// box that scrolls as its bar tells it; the wheel over windows that show a bar.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "platform/user/controls.h"
#include "platform/user/input_api.h"
#include "platform/user/nonclient.h"
#include "platform/user/rects.h"
#include "platform/res/compiler/resource_parser.h"
#include "platform/user/tests/user_fixture.h"
#include "testing/box_from_timer.h"

namespace user_test {
namespace {

class ScrollBarTest : public TestFontTest {
protected:
    // A list box of 100 rows with a vertical bar, in a new top-level window.
    void SetUp() override {
        TestFontTest::SetUp();
        top = make_top();
        list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10, 150, 130, top,
                              nullptr, nullptr, nullptr);
        for (int i = 0; i < 100; ++i) {
            std::string text = "row " + std::to_string(i);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    int top_index() const { return int(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
    void scroll_to(int row) { SendMessage(list, LB_SETTOPINDEX, WPARAM(row), 0); }
    // The bar's parts as they lie now, on the screen.
    kit::user::ScrollGeometry bar_on_screen() const {
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(list, SB_VERT, &si);
        RECT window;
        GetWindowRect(list, &window);
        RECT bar = kit::user::rect_offset(kit::user::nonclient_layout(list).vscroll, window.left, window.top);
        return kit::user::scroll_geometry(bar, true, si.nMin, si.nMax, si.nPage, si.nPos);
    }
    static POINT middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The rows one pixel of thumb travel stands for, rounded up.
    int rows_per_pixel() const {
        kit::user::ScrollGeometry g = bar_on_screen();
        const int travel = (g.track.bottom - g.track.top) - (g.thumb.bottom - g.thumb.top);
        const int scrollable = 100 - rows_shown();
        return (scrollable + travel - 1) / travel;
    }
    int rows_shown() const {
        RECT client;
        GetClientRect(list, &client);
        return client.bottom / int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    }

    HWND top = nullptr;
    HWND list = nullptr;
};

// The thumb goes where the pointer takes it from where it was at the press:
// a click alone leaves the rows shown, whatever an earlier drag left behind,
// and Escape puts back the rows the drag began at.
TEST_F(ScrollBarTest, TheThumbMovesOnlyAsFarAsItIsDraggedAndEscapePutsItBack) {
    enum class Gesture { click, click_after_a_drag_elsewhere, one_pixel_down, away_and_back, escape };
    const struct {
        const char* name;
        Gesture gesture;
    } cases[] = {
        {"a click on the thumb", Gesture::click},
        {"a click after a drag that ended elsewhere", Gesture::click_after_a_drag_elsewhere},
        {"a drag one pixel down", Gesture::one_pixel_down},
        {"a drag away and back to the press", Gesture::away_and_back},
        {"Escape during a drag", Gesture::escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.advance(1000);  // no press here makes a double click
        if (c.gesture == Gesture::click_after_a_drag_elsewhere) {
            scroll_to(40);
            POINT from = middle(bar_on_screen().thumb);
            display.then([&] { display.move(nullptr, POINT{from.x, from.y + 40}); });
            display.then([&] { display.button(nullptr, POINT{from.x, from.y + 40}, false); });
            display.button(nullptr, from, true);
            pump();
            ASSERT_GT(top_index(), 60) << "the drag that goes before the click";
            display.advance(1000);
        }
        scroll_to(40);
        const POINT press = middle(bar_on_screen().thumb);
        int top_during_drag = -1;
        switch (c.gesture) {
            case Gesture::click:
            case Gesture::click_after_a_drag_elsewhere:
                display.then([&] { display.button(nullptr, press, false); });
                break;
            case Gesture::one_pixel_down:
                display.then([&] { display.move(nullptr, POINT{press.x, press.y + 1}); });
                display.then([&] { display.button(nullptr, POINT{press.x, press.y + 1}, false); });
                break;
            case Gesture::away_and_back:
                display.then([&] { display.move(nullptr, POINT{press.x, press.y + 30}); });
                display.then([&] {
                    top_during_drag = top_index();
                    display.move(nullptr, press);
                });
                display.then([&] { display.button(nullptr, press, false); });
                break;
            case Gesture::escape:
                display.then([&] { display.move(nullptr, POINT{press.x, press.y + 30}); });
                display.then([&] {
                    top_during_drag = top_index();
                    inject_key_press(VK_ESCAPE);
                });
                display.then([&] { display.button(nullptr, POINT{press.x, press.y + 30}, false); });
                break;
        }
        display.button(nullptr, press, true);
        pump();
        if (c.gesture == Gesture::one_pixel_down) {
            EXPECT_GE(top_index(), 40);
            EXPECT_LE(top_index(), 40 + rows_per_pixel()) << "one pixel of drag scrolls one pixel's worth";
        } else {
            EXPECT_EQ(top_index(), 40);
        }
        if (top_during_drag >= 0) {
            EXPECT_GT(top_during_drag, 50) << "the rows follow the dragged thumb";
        }
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// A message box or a modal dialog that the list's window brings up while the thumb is dragged
// (a notice from a timer), over that window or over none, takes the mouse and the first click;
// once it has gone the drag is over, where the thumb had been dragged to, even should the list
// have taken the mouse again meanwhile, and the mouse moving on with no button held scrolls
// nothing.
TEST_F(ScrollBarTest, ABoxOrDialogBroughtUpDuringAThumbDragEndsTheDrag) {
    auto parsed = kit::res::parse_resources(R"(
dialog 100 "Find" 0 0 120 60
  font 8 "Kit Test Cells"
  defpushbutton 1 "OK" 40 40 40 14
end
)",
                                            "scroll_bar_test");
    ASSERT_TRUE(parsed.ok());
    kit::res::register_module(&parsed.module);
    const struct {
        const char* name;
        std::function<int(HWND)> show;
    } cases[] = {
        {"a message box", {}},
        {"a message box owned by no window",
         [](HWND) { return MessageBox(nullptr, "The simulator has ended.", "Corvel", MB_OK); }},
        // As a tip or a click would, before the drag's loop gets to look.
        {"a message box, the list taking the mouse again as it goes",
         [this](HWND owner) {
             const int answer = MessageBox(owner, "The simulator has ended.", "Corvel", MB_OK);
             SetCapture(list);
             return answer;
         }},
        {"a modal dialog",
         [](HWND owner) {
             return int(DialogBox(nullptr, MAKEINTRESOURCE(100), owner, [](HWND dialog, UINT m, WPARAM w, LPARAM) {
                 if (m == WM_COMMAND && LOWORD(w) == IDOK) EndDialog(dialog, IDOK);
                 return LONG_PTR(m == WM_INITDIALOG);
             }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.advance(1000);  // no press here makes a double click
        scroll_to(10);
        const POINT press = middle(bar_on_screen().thumb);
        testing_kit::BoxFromTimer box(c.show);
        int top_under_box = -1;
        display.then([&] {
            display.move(nullptr, POINT{press.x, press.y + 30});
            box.bring_up(display, top, [&] { top_under_box = top_index(); });
            display.then([&] { display.move(nullptr, POINT{press.x, press.y + 70}); });
        });
        display.button(nullptr, press, true);
        pump();
        EXPECT_GT(top_under_box, 20) << "the rows follow the dragged thumb";
        EXPECT_EQ(box.held_mouse(), nullptr) << "the list under the box kept the mouse";
        EXPECT_EQ(box.answer(), IDOK) << "the box's OK did not take the first click";
        EXPECT_EQ(top_index(), top_under_box) << "the list scrolled once the box had gone";
        EXPECT_EQ(GetCapture(), nullptr);
    }
    kit::res::unregister_module(&parsed.module);
}

// Held on the track, the bar pages until the thumb reaches the pointer and
// then stops; held on an arrow, it goes on to the end.
TEST_F(ScrollBarTest, AHeldPressPagesUntilTheThumbReachesThePointer) {
    const struct {
        const char* name;
        bool arrow;
    } cases[] = {
        {"the track three quarters down", false},
        {"the lower arrow", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.advance(1000);  // no press here makes a double click
        scroll_to(0);
        kit::user::ScrollGeometry bar = bar_on_screen();
        const POINT held = c.arrow
                               ? middle(bar.down_arrow)
                               : POINT{middle(bar.track).x, bar.track.top + (bar.track.bottom - bar.track.top) * 3 / 4};
        int top_held = -1;
        RECT thumb_held{};
        for (int tick = 0; tick < 150; ++tick) display.then([&] { display.advance(400); });
        display.then([&] {
            top_held = top_index();
            thumb_held = bar_on_screen().thumb;
            display.button(nullptr, held, false);
        });
        display.button(nullptr, held, true);
        pump();
        const int last_top = 100 - rows_shown();
        if (c.arrow) {
            EXPECT_EQ(top_held, last_top);
        } else {
            EXPECT_LT(top_held, last_top) << "paged past the pointer";
            EXPECT_LE(thumb_held.top, held.y) << "stopped before the thumb reached the pointer";
            EXPECT_GT(thumb_held.bottom, held.y) << "stopped before the thumb reached the pointer";
        }
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// A click on an arrow that a busy program reads only once the repeat's delay has passed is
// still one step: the release waiting unread comes before the timer.
TEST_F(ScrollBarTest, AClickReadLateStepsOnce) {
    display.advance(1000);  // no press here makes a double click
    scroll_to(0);
    const POINT arrow = middle(bar_on_screen().down_arrow);
    display.then([&] {
        display.advance(1000);
        display.unread([&] { display.button(nullptr, arrow, false); });
    });
    display.button(nullptr, arrow, true);
    pump();
    EXPECT_EQ(top_index(), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A window that scrolls as its bars tell it, its own bars or a SCROLLBAR control's:
// one position a line, or to the top.
LRESULT follow_the_bar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
    if (message != WM_VSCROLL && message != WM_HSCROLL) return 0;
    *handled = true;
    HWND control = reinterpret_cast<HWND>(lParam);
    HWND owner = control ? control : hwnd;
    const int bar = control ? SB_CTL : message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    const int step = LOWORD(wParam) == SB_LINEDOWN ? 1 : LOWORD(wParam) == SB_LINEUP ? -1 : 0;
    SetScrollPos(owner, bar, LOWORD(wParam) == SB_TOP ? 0 : GetScrollPos(owner, bar) + step, TRUE);
    return 0;
}

// The wheel goes to the focus. Where the window does not take the wheel itself, the bar
// it shows (the horizontal one with Shift) unless disabled, or else its parent's, scrolls three lines a
// notch, and movement short of a notch waits for the next turn.
TEST_F(ScrollBarTest, TheWheelScrollsTheBarOfTheWindowWithTheFocusByLines) {
    set_proc_hook(follow_the_bar);
    HWND framed = make_top("framed", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL);
    HWND child = make_child(framed, 1, RECT{0, 0, 50, 50});
    // A child whose bar shows but is disabled has nothing to scroll: its parent scrolls.
    HWND disabled = make_child(framed, 3, RECT{0, 60, 50, 110}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    SetScrollRange(disabled, SB_VERT, 0, 100, TRUE);
    EnableScrollBar(disabled, SB_VERT, ESB_DISABLE_BOTH);
    // Children with both bars, one of them disabled: the wheel one way scrolls the child, the other way its parent.
    HWND no_sideways = make_child(framed, 4, RECT{80, 0, 130, 50}, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    HWND no_upright = make_child(framed, 5, RECT{80, 60, 130, 110}, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    for (HWND hwnd : {no_sideways, no_upright})
        for (int bar : {SB_VERT, SB_HORZ}) SetScrollRange(hwnd, bar, 0, 100, TRUE);
    EnableScrollBar(no_sideways, SB_HORZ, ESB_DISABLE_BOTH);
    EnableScrollBar(no_upright, SB_VERT, ESB_DISABLE_BOTH);
    HWND control = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 60, 0, 16, 100, framed,
                                  reinterpret_cast<HMENU>(2), nullptr, nullptr);
    for (auto [hwnd, bar] : {std::pair{framed, SB_VERT}, std::pair{framed, SB_HORZ}, std::pair{control, SB_CTL}})
        SetScrollRange(hwnd, bar, 0, 100, TRUE);
    HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 170, 10, 150, 100, top,
                               nullptr, nullptr, nullptr);
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    SetWindowText(edit, text.c_str());
    const struct {
        const char* name;
        HWND focus;
        HWND scrolled;
        int bar;
        bool shift;
    } cases[] = {
        {"a window with its own bars", framed, framed, SB_VERT, false},
        {"the same with Shift: sideways", framed, framed, SB_HORZ, true},
        {"a child without bars: its parent's bar", child, framed, SB_VERT, false},
        {"a child with its bar disabled: its parent's bar", disabled, framed, SB_VERT, false},
        {"Shift over a child whose horizontal bar alone is disabled: its parent's", no_sideways, framed, SB_HORZ, true},
        {"the same child without Shift: its own vertical bar", no_sideways, no_sideways, SB_VERT, false},
        {"Shift over a child whose vertical bar alone is disabled: its own", no_upright, no_upright, SB_HORZ, true},
        {"the same child without Shift: its parent's vertical bar", no_upright, framed, SB_VERT, false},
        {"a scroll bar control", control, control, SB_CTL, false},
        {"a list box", list, list, SB_VERT, false},
        {"a multi-line edit field", edit, edit, SB_VERT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(c.focus);
        pump();
        // Ten lines from the top by the bar's arrow first, so that the wheel can go either way.
        HWND notify = c.bar == SB_CTL ? GetParent(c.scrolled) : c.scrolled;
        const UINT message = c.bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        const LPARAM bar_handle = c.bar == SB_CTL ? reinterpret_cast<LPARAM>(c.scrolled) : 0;
        SendMessage(notify, message, SB_TOP, bar_handle);
        for (int i = 0; i < 10; ++i) SendMessage(notify, message, SB_LINEDOWN, bar_handle);
        pump();
        ASSERT_EQ(GetScrollPos(c.scrolled, c.bar), 10);
        if (c.shift) kit::user::inject_key(VK_SHIFT, true);
        kit::user::inject_mouse_wheel(-WHEEL_DELTA, POINT{500, 500});  // towards the user: down
        pump();
        EXPECT_EQ(GetScrollPos(c.scrolled, c.bar), 13);
        kit::user::inject_mouse_wheel(WHEEL_DELTA / 2, POINT{500, 500});
        pump();
        EXPECT_EQ(GetScrollPos(c.scrolled, c.bar), 13) << "half a notch scrolled";
        kit::user::inject_mouse_wheel(WHEEL_DELTA / 2, POINT{500, 500});
        pump();
        EXPECT_EQ(GetScrollPos(c.scrolled, c.bar), 10);
        if (c.shift) kit::user::inject_key(VK_SHIFT, false);
        pump();
    }
}

// SB_BOTH turns both bars of a window off and on at once: while both are off the wheel,
// either way, passes over the window to its parent's bars, and afterwards scrolls the
// window's own again.
TEST_F(ScrollBarTest, BothBarsOfAWindowAreDisabledAndEnabledTogether) {
    set_proc_hook(follow_the_bar);
    HWND framed = make_top("framed", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL);
    HWND child = make_child(framed, 1, RECT{0, 0, 80, 80}, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    for (HWND hwnd : {framed, child})
        for (int bar : {SB_VERT, SB_HORZ}) SetScrollRange(hwnd, bar, 0, 100, TRUE);
    SetFocus(child);
    pump();
    for (const auto& [arrows, scrolled] : {std::pair{ESB_DISABLE_BOTH, framed}, std::pair{ESB_ENABLE_BOTH, child}}) {
        SCOPED_TRACE(arrows == ESB_DISABLE_BOTH ? "both disabled" : "both enabled again");
        EXPECT_TRUE(EnableScrollBar(child, SB_BOTH, arrows));
        for (const auto& [bar, shift] : {std::pair{SB_VERT, false}, std::pair{SB_HORZ, true}}) {
            SCOPED_TRACE(bar == SB_VERT ? "vertical" : "sideways with Shift");
            for (HWND hwnd : {framed, child}) SetScrollPos(hwnd, bar, 0, TRUE);
            if (shift) kit::user::inject_key(VK_SHIFT, true);
            kit::user::inject_mouse_wheel(-WHEEL_DELTA, POINT{500, 500});
            pump();
            if (shift) kit::user::inject_key(VK_SHIFT, false);
            pump();
            EXPECT_EQ(GetScrollPos(scrolled, bar), 3);
            EXPECT_EQ(GetScrollPos(scrolled == child ? framed : child, bar), 0);
        }
    }
    EXPECT_FALSE(EnableScrollBar(nullptr, SB_BOTH, ESB_DISABLE_BOTH));
}

// Ranges wider than an int counts hold their page and position, and the thumb still reaches
// both ends of the track.
TEST_F(ScrollBarTest, ARangeWiderThanAnIntCountsKeepsItsPageAndPosition) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    const struct {
        int min, max;
        UINT page;
        int pos;
        int kept_pos;
    } cases[] = {
        {0, kMax, 10, kMax, kMax - 9},      {-1, kMax, 0, kMax, kMax},       {kMin, kMax, 100, kMin, kMin},
        {kMin, kMax, 100, kMax, kMax - 99}, {kMin, kMax, 1u << 31, kMax, 0},
    };
    HWND framed = make_top("framed", WS_OVERLAPPEDWINDOW | WS_VSCROLL);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " at " << c.pos);
        SCROLLINFO set{sizeof set, SIF_ALL, c.min, c.max, c.page, c.pos, 0};
        SetScrollInfo(framed, SB_VERT, &set, TRUE);
        SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(framed, SB_VERT, &got));
        EXPECT_EQ(got.nPage, c.page);
        EXPECT_EQ(got.nPos, c.kept_pos);
        EXPECT_TRUE(GetWindowLong(framed, GWL_STYLE) & WS_VSCROLL) << "the range scrolls: the bar shows";
        const int last = int((long long)c.max - std::max<long long>((long long)c.page - 1, 0));
        const RECT bar{0, 0, 16, 300};
        const kit::user::ScrollGeometry at_top = kit::user::scroll_geometry(bar, true, c.min, c.max, c.page, c.min);
        const kit::user::ScrollGeometry at_end = kit::user::scroll_geometry(bar, true, c.min, c.max, c.page, last);
        EXPECT_EQ(at_top.thumb.top, at_top.track.top);
        EXPECT_EQ(at_end.thumb.bottom, at_end.track.bottom);
        const int travel = (at_end.track.bottom - at_end.track.top) - (at_end.thumb.bottom - at_end.thumb.top);
        EXPECT_EQ(kit::user::scroll_pos_from_thumb(at_end, c.min, c.max, c.page, 0), c.min);
        EXPECT_EQ(kit::user::scroll_pos_from_thumb(at_end, c.min, c.max, c.page, travel), last);
    }
}

}  // namespace
}  // namespace user_test
