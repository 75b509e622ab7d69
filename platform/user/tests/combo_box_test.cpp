// A combo box's dropped list: how many rows it shows whatever height its
// owner gave it, its scroll bar and the wheel while it is dropped, and how its
// loop ends.
#include <functional>
#include <string>

#include "platform/user/controls.h"
#include "platform/user/tests/user_fixture.h"

namespace user_test {
namespace {

class ComboBoxTest : public TestFontTest {
protected:
    // A drop-down list (or another `kind` of combo box) of `count` items ("item 0", ...) at
    // (10, 10) in a new top-level window, `height` pixels high as its owner asks (field and list together).
    HWND make_combo(int height, int count, POINT top_left = {100, 100}, DWORD kind = CBS_DROPDOWNLIST) {
        top = make_top();
        SetWindowPos(top, nullptr, top_left.x, top_left.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        combo = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | kind, 10, 10, 150, height, top,
                               reinterpret_cast<HMENU>(std::uintptr_t(8)), nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            std::string text = "item " + std::to_string(i);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        return combo;
    }
    // The combo box's list while it shows.
    HWND dropped_list() const {
        for (HWND window : kit::user::top_level_windows())
            if (kit::user::combo_of_list(window) == combo && IsWindowVisible(window)) return window;
        return nullptr;
    }
    static int item_height(HWND list) { return int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)); }
    static int rows_shown(HWND list) {
        RECT client;
        GetClientRect(list, &client);
        return client.bottom / item_height(list);
    }
    static int top_index(HWND list) { return int(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
    bool dropped() const { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // A point of the list's vertical scroll bar on the screen: `from_bottom` pixels above the
    // bottom of its lower arrow, in the middle of its width.
    static POINT scroll_bar_point(HWND list, int from_bottom) {
        RECT window;
        GetWindowRect(list, &window);
        const int border = 1;
        return POINT{window.right - border - GetSystemMetrics(SM_CXVSCROLL) / 2,
                     window.bottom - border - 1 - from_bottom};
    }

    // The selection-change notices the owner gets from now on. The owner runs `owner_step`
    // when it gets kOwnerStep (posted while the list is dropped).
    static constexpr UINT kOwnerStep = WM_USER + 40;
    static const int& count_selection_changes(std::function<void()> owner_step = nullptr) {
        static int changes;
        static std::function<void()> step;
        changes = 0;
        step = std::move(owner_step);
        set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
            if (m == WM_COMMAND && HIWORD(w) == CBN_SELCHANGE) ++changes;
            if (m == kOwnerStep && step) step();
            return 0;
        });
        return changes;
    }
    // A drop-down list of the given items at (10, 10) in a new top-level window, holding the keyboard.
    void make_combo_of(std::initializer_list<const char*> items) {
        make_combo(40, 0);
        for (const char* item : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SetFocus(combo);
    }
    int chosen() const { return int(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    std::string chosen_text() const {
        char text[32] = {};
        GetWindowText(combo, text, sizeof text);
        return text;
    }

    HWND top = nullptr;
    HWND combo = nullptr;
};

// The list's scroll bar shows when it holds more than it shows; the wheel and
// clicks on the bar scroll it and leave it open, and a click on an item
// brought into view chooses that item.
TEST_F(ComboBoxTest, ADroppedListScrollsByWheelAndScrollBarAndAClickChoosesAScrolledToItem) {
    make_combo(40, 20);
    const int& changes = count_selection_changes();
    HWND list = nullptr;
    int rows = 0;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    display.then([&] {
        list = dropped_list();
        ASSERT_NE(list, nullptr);
        rows = rows_shown(list);
        EXPECT_GE(rows, 8) << "a list of 20 items shows a usable number of rows";
        EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "no scroll bar on a list that holds more";
        RECT window, client;
        GetWindowRect(list, &window);
        GetClientRect(list, &client);
        EXPECT_EQ(client.right, window.right - window.left - 2 - GetSystemMetrics(SM_CXVSCROLL));
        kit::user::inject_mouse_wheel(-WHEEL_DELTA, POINT{window.left + 20, window.top + 20});
    });
    display.then([&] {
        EXPECT_EQ(top_index(list), 3) << "one notch of the wheel scrolls three rows";
        EXPECT_TRUE(dropped());
        display.click(nullptr, scroll_bar_point(list, arrow / 2));  // the lower arrow
    });
    display.then([&] {
        EXPECT_EQ(top_index(list), 4) << "a click on the lower arrow scrolls one row";
        EXPECT_TRUE(dropped()) << "a click on the scroll bar closed the list";
        EXPECT_EQ(GetCapture(), list);
        display.click(nullptr, scroll_bar_point(list, arrow + 2));  // the track above that arrow
    });
    display.then([&] {
        EXPECT_EQ(top_index(list), 20 - rows) << "a click on the track scrolls a page (to the end)";
        EXPECT_TRUE(dropped());
        EXPECT_EQ(changes, 0);
        const int h = item_height(list);
        display.click(list, POINT{20, (rows - 1) * h + h / 2});  // the last row: "item 19"
    });
    display.click(combo, POINT{20, 5});
    pump();
    EXPECT_FALSE(dropped());
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 19);
    EXPECT_EQ(changes, 1);
    char text[16] = {};
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "item 19");
    EXPECT_EQ(GetCapture(), nullptr);
}

// The height the owner gives is the least the list shows; a list that holds
// more shows a usable number of rows however little it was given, and stays
// on the screen, above its field when the room below is too small.
TEST_F(ComboBoxTest, ADroppedListShowsAUsableNumberOfRowsWhateverHeightItWasGiven) {
    // Rows are as high as the font's lines, the same in every list here; the field is one line.
    make_combo(20, 0);
    HWND probe = CreateWindowEx(0, "LISTBOX", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    const int item = item_height(probe);
    RECT field;
    GetWindowRect(combo, &field);
    const int field_height = field.bottom - field.top;
    DestroyWindow(top);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        const char* name;
        int rows_asked;  // 0: the field's height only
        int count;
        int rows;            // 0: as many as fit between the field and the screen's bottom
        int room_below = 0;  // rows that fit between the field and the screen's bottom; 0: plenty
        int short_by = 0;    // pixels that room lacks for those rows and the list's border
    };
    // clang-format off
    const Case cases[] = {
        {"no list height, many items", 0, 20, 8},
        {"no list height, few items", 0, 3, 3},
        {"no list height, no items", 0, 0, 1},
        {"two rows asked, five items", 2, 5, 5},
        {"twelve rows asked, many items", 12, 20, 12},
        {"twelve rows asked, few items", 12, 3, 12},
        {"three rows of room below", 0, 20, 8, 3},
        {"room below for eight rows but not their border", 0, 20, 8, 8, 1},
        {"more rows asked than the screen holds", 200, 300, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT place{100, 100};
        if (c.room_below) {
            // The client area starts below the frame's top; the combo box 10 pixels into it.
            RECT frame{0, 0, 200, 150};
            AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
            place.y = work.bottom - (c.room_below * item + 2 - c.short_by) - field_height - 10 + frame.top;
        }
        make_combo(field_height + (c.rows_asked ? c.rows_asked * item + 2 : 0), c.count, place);
        int rows = 0;
        RECT list_place{}, field_place{};
        display.then([&] {
            HWND list = dropped_list();
            ASSERT_NE(list, nullptr);
            rows = rows_shown(list);
            GetWindowRect(list, &list_place);
            GetWindowRect(combo, &field_place);
            inject_key_press(VK_ESCAPE);
        });
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        pump();
        EXPECT_EQ(rows, c.rows ? c.rows : (work.bottom - field_place.bottom - 2) / item);
        if (c.room_below) {
            EXPECT_EQ(list_place.bottom, field_place.top) << "the list goes above a field with little room below";
        } else {
            EXPECT_EQ(list_place.top, field_place.bottom);
        }
        EXPECT_GE(list_place.top, work.top);
        EXPECT_LE(list_place.bottom, work.bottom);
        DestroyWindow(top);
    }
}

// An item chosen before the list first dropped, while it was one row high,
// shows when it drops, with no empty rows below the last item.
TEST_F(ComboBoxTest, ADroppedListShowsTheChosenItemAndNoEmptyRows) {
    make_combo(40, 20);
    SendMessage(combo, CB_SETCURSEL, 19, 0);  // before the list ever dropped
    int top_shown = -1, rows = 0;
    display.then([&] {
        HWND list = dropped_list();
        ASSERT_NE(list, nullptr);
        top_shown = top_index(list);
        rows = rows_shown(list);
        inject_key_press(VK_ESCAPE);
    });
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(top_shown, 20 - rows);
}

// Whatever ends a drop-down while a button is held on its scroll bar ends both
// that tracking and the drop-down: nothing is chosen and no capture is left.
// Escape ends one loop at a time, the tracking first.
TEST_F(ComboBoxTest, ADropDownEndsWhileItsScrollBarIsHeld) {
    enum class End { escape, capture_taken, quit, close_request };
    const struct {
        const char* name;
        End end;
    } cases[] = {
        {"Escape, twice", End::escape},
        {"the capture taken", End::capture_taken},
        {"WM_QUIT", End::quit},
        {"a close request for the window", End::close_request},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_combo(40, 20);
        SendMessage(combo, CB_SETCURSEL, 2, 0);
        const int& changes = count_selection_changes();
        HWND list = nullptr;
        int first_top = 0;
        bool dropped_after_first_escape = false;
        display.then([&] {
            list = dropped_list();
            ASSERT_NE(list, nullptr);
            first_top = top_index(list);
            // Held on the lower arrow: the list scrolls a row and the tracking waits for the button.
            display.button(nullptr, scroll_bar_point(list, GetSystemMetrics(SM_CYVSCROLL) / 2), true);
        });
        display.then([&] {
            EXPECT_EQ(top_index(list), first_top + 1);
            switch (c.end) {
                case End::escape: inject_key_press(VK_ESCAPE); break;
                case End::capture_taken: SetCapture(top); break;
                case End::quit: PostQuitMessage(5); break;
                case End::close_request: PostMessage(top, WM_CLOSE, 0, 0); break;
            }
        });
        if (c.end == End::escape) {
            display.then([&] {
                dropped_after_first_escape = dropped();
                inject_key_press(VK_ESCAPE);
            });
        }
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_FALSE(dropped());
        EXPECT_FALSE(IsWindowVisible(list));
        EXPECT_NE(GetCapture(), list);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(changes, 0);
        if (c.end == End::escape) {
            EXPECT_TRUE(dropped_after_first_escape) << "the first Escape ends the tracking only";
        }
        MSG msg;
        if (c.end == End::quit) {
            EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is posted again";
        }
        if (c.end == End::close_request) {
            EXPECT_TRUE(PeekMessage(&msg, top, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) << "the close waits for the loops";
        }
        display.button(nullptr, POINT{0, 0}, false);
        pump();
        ReleaseCapture();
        DestroyWindow(top);
        pump();
    }
}

// While the list is dropped, a letter moves to the next item that starts with it and Enter
// chooses it; Alt+Down and Alt+Up close the list choosing the marked item, as F4 does.
TEST_F(ComboBoxTest, KeysInADroppedListMoveInItAndAltArrowsChoose) {
    const struct {
        const char* name;
        std::function<void()> keys;
        int chosen;
    } cases[] = {
        {"a letter, Enter", [&] { display.type("b"); inject_key_press(VK_RETURN); }, 1},
        {"the letter again goes on to the next item", [&] { display.type("bb"); inject_key_press(VK_RETURN); }, 2},
        {"a letter no item starts with, Enter", [&] { display.type("z"); inject_key_press(VK_RETURN); }, 0},
        {"Down, Alt+Down", [&] { inject_key_press(VK_DOWN); display.chord(VK_MENU, VK_DOWN); }, 1},
        {"Down, Alt+Up", [&] { inject_key_press(VK_DOWN); display.chord(VK_MENU, VK_UP); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_combo_of({"apple", "banana", "blueberry", "cherry"});
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        const int& changes = count_selection_changes();
        display.then(c.keys);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_FALSE(dropped());
        EXPECT_EQ(chosen(), c.chosen);
        EXPECT_EQ(changes, c.chosen == 0 ? 0 : 1);
        pump();
        DestroyWindow(top);
    }
}

// In a combo box with an edit, what is typed while the list is dropped goes into the edit, as
// when the list is closed.
TEST_F(ComboBoxTest, TextTypedWhileTheListOfAnEditComboBoxIsDroppedGoesIntoTheEdit) {
    top = make_top();
    combo = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 150, 100, top,
                           reinterpret_cast<HMENU>(std::uintptr_t(8)), nullptr, nullptr);
    for (const char* item : {"apple", "banana"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SetFocus(combo);
    display.then([&] {
        EXPECT_TRUE(dropped());
        display.type("ba");
    });
    display.then([&] { inject_key_press(VK_ESCAPE); });
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(chosen_text(), "ba");
    EXPECT_EQ(chosen(), -1);
}

// The list closes, choosing nothing and leaving no capture, when the keyboard goes elsewhere
// (the program moves it, a message box comes up) and on a click of any button outside it; a
// box that came up takes its first click.
TEST_F(ComboBoxTest, ADroppedListClosesWhenTheKeyboardGoesElsewhereAndOnAnyClickOutside) {
    enum class End { focus_moved, right_click_outside, message_box };
    const struct {
        const char* name;
        End end;
        DWORD kind = CBS_DROPDOWNLIST;
    } cases[] = {
        {"the program moves the focus", End::focus_moved},
        {"the program moves the focus from the edit of the combo box", End::focus_moved, CBS_DROPDOWN},
        {"a right click outside", End::right_click_outside},
        {"a message box comes up", End::message_box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_combo(40, 20, {100, 100}, c.kind);
        SetFocus(combo);
        SendMessage(combo, CB_SETCURSEL, 2, 0);
        HWND other = make_child(top, 9, RECT{10, 100, 100, 120}, WS_CHILD | WS_VISIBLE);
        static int box_answer;
        static bool list_shown_under_box, list_captures_under_box;
        box_answer = 0;
        list_shown_under_box = list_captures_under_box = true;
        HWND list = nullptr;
        const int& changes = count_selection_changes([&] {
            if (c.end == End::focus_moved) SetFocus(other);
            if (c.end == End::message_box) box_answer = MessageBox(top, "Something happened.", "Box", MB_OK);
        });
        display.then([&] {
            list = dropped_list();
            ASSERT_NE(list, nullptr);
            display.move(list, POINT{20, 5 * item_height(list) + 2});  // "item 5" marked
            if (c.end == End::right_click_outside) {
                display.click(top, POINT{190, 140}, kit::user::MouseButton::right);
            } else {
                PostMessage(top, kOwnerStep, 0, 0);
            }
        });
        if (c.end == End::message_box) {
            display.then([&] {
                list_shown_under_box = IsWindowVisible(list);
                list_captures_under_box = GetCapture() == list;
                HWND ok = GetDlgItem(GetActiveWindow(), IDOK);
                ASSERT_NE(ok, nullptr);
                RECT r;
                GetWindowRect(ok, &r);
                display.click(nullptr, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            });
        }
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_FALSE(dropped());
        EXPECT_FALSE(IsWindowVisible(list));
        EXPECT_NE(GetCapture(), list);
        EXPECT_EQ(chosen(), 2);
        EXPECT_EQ(changes, 0);
        if (c.end == End::focus_moved) {
            EXPECT_EQ(GetFocus(), other);
        }
        if (c.end == End::message_box) {
            EXPECT_FALSE(list_shown_under_box) << "the list stays over the box";
            EXPECT_FALSE(list_captures_under_box);
            EXPECT_EQ(box_answer, IDOK) << "the box's first click went elsewhere";
        }
        pump();
        DestroyWindow(top);
        pump();
    }
}

// Escape chooses again the item chosen before the list dropped, the same item however the
// owner changed the items meanwhile, and tells the owner nothing.
TEST_F(ComboBoxTest, EscapeChoosesAgainTheItemChosenBeforeTheDropWhateverTheOwnerChanged) {
    const struct {
        const char* name;
        std::function<void()> owner;
        int chosen;
        const char* text;
    } cases[] = {
        {"nothing changed", nullptr, 5, "item 5"},
        {"the first item deleted", [&] { SendMessage(combo, CB_DELETESTRING, 0, 0); }, 4, "item 5"},
        {"an item inserted first",
         [&] { SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("new")); }, 6, "item 5"},
        {"an item inserted at the chosen item's index",
         [&] { SendMessage(combo, CB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("new")); }, 6, "item 5"},
        {"an item inserted just after the chosen item",
         [&] { SendMessage(combo, CB_INSERTSTRING, 6, reinterpret_cast<LPARAM>("new")); }, 5, "item 5"},
        {"an item added at the end", [&] { SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("new")); }, 5,
         "item 5"},
        {"the chosen item deleted", [&] { SendMessage(combo, CB_DELETESTRING, 5, 0); }, -1, ""},
        {"the items emptied", [&] { SendMessage(combo, CB_RESETCONTENT, 0, 0); }, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_combo(40, 20);
        SetFocus(combo);
        SendMessage(combo, CB_SETCURSEL, 5, 0);
        const int& changes = count_selection_changes(c.owner);
        display.then([&] {
            HWND list = dropped_list();
            ASSERT_NE(list, nullptr);
            display.move(list, POINT{20, 2 * item_height(list) + 2});  // another item marked
            PostMessage(top, kOwnerStep, 0, 0);
        });
        display.then([&] { inject_key_press(VK_ESCAPE); });
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_FALSE(dropped());
        EXPECT_EQ(chosen(), c.chosen);
        EXPECT_EQ(chosen_text(), c.text);
        EXPECT_EQ(changes, 0);
        pump();
        DestroyWindow(top);
    }
}

// What the dropped list shows once the wheel scrolled it: the rows it scrolled to, the
// item under the pointer marked, and the scroll bar's thumb moved down.
TEST_F(ComboBoxTest, ADroppedListScrolledByTheWheelPicture) {
    make_combo(40, 12);
    bool compared = false;
    display.then([&] {
        HWND list = dropped_list();
        ASSERT_NE(list, nullptr);
        RECT window;
        GetWindowRect(list, &window);
        kit::user::inject_mouse_wheel(-WHEEL_DELTA, POINT{window.left + 20, window.top + 20});
        display.move(list, POINT{20, item_height(list) + 2});
    });
    display.then([&] {
        HWND list = dropped_list();
        EXPECT_TRUE(matches_snapshot("combo_box_dropped_list", list));
        compared = true;
        inject_key_press(VK_ESCAPE);
    });
    display.click(combo, POINT{20, 5});
    pump();
    EXPECT_TRUE(compared);
}

}  // namespace
}  // namespace user_test
