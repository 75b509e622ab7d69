// Menus as data, and the menu loop: keyboard navigation, mnemonics,
// WM_MENUCHAR, the mouse, the menu bar, hooks, and the ways a loop ends.
#include "platform/user/tests/user_fixture.h"

#include <string>
#include <vector>

#include "platform/user/internal.h"
#include "platform/user/menu_bar.h"
#include "platform/user/nonclient.h"
#include "platform/user/window_table.h"
#include "testing/box_from_timer.h"

namespace user_test {
namespace {

using Log = std::vector<std::string>;

// Fixture whose make_menu builds a fresh copy of the same six-item popup for each use; every test
// destroys its own copies with DestroyMenu, which also takes the submenu, as HandlesAreNeverReused
// checks.
class MenuTest : public UserTest {
protected:
    // &Alpha, separator, &Bravo (grayed), &Charlie > (&Delta, &Echo), &Foxtrot, F&ourth
    HMENU make_menu() {
        // The submenu is built first so that its handle can serve as the id of the MF_POPUP item
        // appended below.
        HMENU sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 21, "&Delta");
        AppendMenu(sub, MF_STRING, 22, "&Echo");
        HMENU menu = CreatePopupMenu();
        // The text after the tab is an accelerator label, but it stays part of the item's string:
        // GetMenuString returns all 13 characters.
        AppendMenu(menu, MF_STRING, 10, "&Alpha\tCtrl+A");
        // The separator at position 1 makes positions and key steps differ, so keyboard navigation
        // has to step over it.
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        // Grayed items can still be reached by keys, but Enter on one chooses nothing.
        AppendMenu(menu, MF_STRING | MF_GRAYED, 11, "&Bravo");
        // A popup item carries no command, so GetMenuItemID at position 3 returns -1.
        AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Charlie");
        AppendMenu(menu, MF_STRING, 12, "&Foxtrot");
        // The mnemonic is the second letter, so 'F' matches Foxtrot alone.
        AppendMenu(menu, MF_STRING, 13, "F&ourth");
        return menu;
    }
};

TEST_F(MenuTest, ItemsByCommandAndByPosition) {
    HMENU menu = make_menu();
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    EXPECT_EQ(GetMenuItemID(menu, 0), 10u);
    // Position 3 is "&Charlie", the popup item.
    EXPECT_EQ(GetMenuItemID(menu, 3), UINT(-1));  // a popup
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), MF_GRAYED);
    // A popup's state carries its submenu's item count in the high byte: two items give 2 << 8
    // alongside MF_POPUP.
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), MF_POPUP | (2u << 8));
    // A by-command lookup descends into submenus, so Echo's id 22 is found there with no flags
    // set.
    EXPECT_EQ(GetMenuState(menu, 22, MF_BYCOMMAND), 0u);  // found in the submenu
    char text[32];
    // The count excludes the terminating null.
    EXPECT_EQ(GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION), 13);
    EXPECT_STREQ(text, "&Alpha\tCtrl+A");
    CheckMenuItem(menu, 12, MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), MF_CHECKED);
    // Inserting before command 12 (Foxtrot, position 4) puts the new item at position 4 and moves
    // Foxtrot to 5.
    InsertMenu(menu, 12, MF_BYCOMMAND | MF_STRING, 14, "Inserted");
    EXPECT_EQ(GetMenuItemID(menu, 4), 14u);
    // ModifyMenu replaces the id too, so the item is found as 15 from here on.
    ModifyMenu(menu, 14, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 15, "Changed");
    EXPECT_EQ(GetMenuState(menu, 15, MF_BYCOMMAND), MF_GRAYED);
    DeleteMenu(menu, 15, MF_BYCOMMAND);
    // Back to six items after the delete.
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    // Checking 13 within the range 12..13 clears 12, including the check CheckMenuItem set above.
    EXPECT_TRUE(CheckMenuRadioItem(menu, 12, 13, 13, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(menu, 13, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // An id found nowhere, even in submenus, yields -1.
    EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), UINT(-1));
}

TEST_F(MenuTest, HandlesAreNeverReused) {
    HMENU menu = make_menu();
    HMENU sub = GetSubMenu(menu, 3);
    // Destroying a menu also destroys the submenus its popup items hold.
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(sub));  // destroyed with its parent
    // A hundred fresh handles are compared against the stale ones; reusing either value would make
    // old handles look valid again.
    for (int i = 0; i < 100; ++i) {
        HMENU fresh = CreatePopupMenu();
        EXPECT_NE(fresh, menu);
        EXPECT_NE(fresh, sub);
        DestroyMenu(fresh);
    }
    // A call on a destroyed handle fails rather than acting on some other menu.
    EXPECT_FALSE(AppendMenu(menu, MF_STRING, 1, "x"));
}

struct NavCase {
    const char* name;
    // Pressed before TrackPopupMenu starts, so the loop reads them from the queue in order.
    std::vector<int> keys;  // virtual keys; letters as upper case
    // The command TrackPopupMenu returns; 0 means the loop ended choosing nothing.
    UINT expected;
};

// Traces: Down from no selection reaches Alpha; four Downs go Alpha, Bravo, Charlie, Foxtrot (12),
// skipping the separator; Right on Charlie opens the submenu with Delta selected, so one Down
// gives Echo (22); Escape after 'C' closes only the submenu, leaving Charlie selected so Down
// gives Foxtrot.
TEST_F(MenuTest, KeyboardNavigation) {
    const NavCase cases[] = {
        {"down selects the first item", {VK_DOWN, VK_RETURN}, 10},
        {"separators are skipped", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 12},
        {"up wraps to the last", {VK_UP, VK_RETURN}, 13},
        {"a grayed item does nothing", {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},
        {"right opens a submenu", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 22},
        {"left closes it again", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}, 12},
        {"a mnemonic chooses", {'F'}, 12},
        {"a mnemonic opens a submenu", {'C', 'E'}, 22},
        {"escape closes one level at a time", {'C', VK_ESCAPE, VK_DOWN, VK_RETURN}, 12},
        {"escape at the top cancels", {VK_ESCAPE}, 0},
    };
    HWND owner = make_top();
    for (const auto& c : cases) {
        HMENU menu = make_menu();
        // Drains whatever the previous case left queued so that no stray input reaches this loop.
        pump();
        for (int vk : c.keys) display.press(vk);
        // TPM_RETURNCMD makes the call return the command instead of posting WM_COMMAND.
        UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr));
        EXPECT_EQ(chosen, c.expected) << c.name;
        // Every way out of the loop, choice or cancel, must release the mouse capture.
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        DestroyMenu(menu);
    }
}

// A submenu opens beside its item, its first item level with it, whatever the
// separators above; near the screen's right edge, before its parent instead.
TEST_F(MenuTest, ASubmenuOpensBesideItsItem) {
    HWND owner = make_top();
    const int screen_w = GetSystemMetrics(SM_CXSCREEN);
    // One position with room to the right and one 150 pixels from the right edge, where the
    // submenu cannot fit on that side.
    for (const int x : {120, screen_w - 150}) {
        HMENU menu = make_menu();
        pump();
        RECT parent{}, sub{};
        // Moves to "&Charlie" and opens its submenu by keys.
        for (int vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) display.press(vk);
        // Runs inside the menu loop after the queued keys, while both popups are showing.
        display.then([&] {
            std::vector<HWND> popups;
            for (HWND top : kit::user::top_level_windows()) {
                char name[16] = {};
                GetClassName(top, name, int(sizeof name));
                // Popups are recognised by their window class; hidden windows of that class are
                // left out.
                if (std::string(name) == "#32768" && IsWindowVisible(top)) popups.push_back(top);
            }
            EXPECT_EQ(popups.size(), 2u);
            for (HWND popup : popups) {
                RECT r;
                GetWindowRect(popup, &r);
                // The menu itself opened where it was asked to.
                (r.left == x && r.top == 120 ? parent : sub) = r;
            }
            // The first Escape closes the submenu, the second cancels the top popup, so
            // TrackPopupMenu returns.
            display.press(VK_ESCAPE);
            display.press(VK_ESCAPE);
        });
        TrackPopupMenu(menu, TPM_RETURNCMD, x, 120, 0, owner, nullptr);
        // Beside the parent, not below it: level with "&Charlie", under a separator.
        EXPECT_LT(sub.top, parent.bottom) << x;
        EXPECT_GT(sub.top, parent.top) << x;
        // An overlap of up to 8 pixels with the parent is tolerated on either side.
        if (x == 120)
            EXPECT_GE(sub.left, parent.right - 8) << x;
        else
            EXPECT_LE(sub.right, parent.left + 8) << x;
        DestroyMenu(menu);
    }
}

TEST_F(MenuTest, TheLoopNotifiesTheOwnerAndPostsTheCommand) {
    HWND owner = make_top();
    HMENU menu = make_menu();
    pump();
    // Discards everything logged so far so that only the loop's messages are compared.
    take_log();
    display.press(VK_DOWN);
    display.press(VK_RETURN);
    // Without TPM_RETURNCMD the call returns nonzero and posts the chosen command.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 120, 120, 0, owner, nullptr));
    // WM_COMMAND is in the filter but not in the result: it is posted after WM_EXITMENULOOP and is
    // still queued, as PeekMessage then shows.
    EXPECT_EQ(take_log({"WM_ENTERMENULOOP", "WM_INITMENU", "WM_INITMENUPOPUP", "WM_MENUSELECT", "WM_EXITMENULOOP",
                        "WM_COMMAND"}),
              (Log{"WM_ENTERMENULOOP", "WM_INITMENU", "WM_INITMENUPOPUP", "WM_MENUSELECT", "WM_MENUSELECT",
                   "WM_EXITMENULOOP"}));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    // wParam carries the chosen id, 10 for Alpha.
    EXPECT_EQ(msg.wParam, 10u);
}

TEST_F(MenuTest, UnknownCharactersAskTheOwner) {
    HWND owner = make_top();
    HMENU menu = make_menu();
    // Answers WM_MENUCHAR itself; setting handled keeps default processing from running.
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool* handled) -> LRESULT {
        if (m != WM_MENUCHAR) return 0;
        *handled = true;
        // MNC_EXECUTE with position 4 chooses the item there, Foxtrot (12); MNC_CLOSE ends the
        // loop choosing nothing.
        return LOWORD(w) == 'z' ? MAKELONG(4, MNC_EXECUTE) : MAKELONG(0, MNC_CLOSE);
    });
    pump();
    // 'Z' matches no mnemonic, so the loop has to ask the owner.
    display.press('Z');
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 12);
    display.press('Y');
    // 'Y' gets MNC_CLOSE, so the loop returns 0.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
}

TEST_F(MenuTest, TheMouseChoosesAfterItMoved) {
    HWND owner = make_top();
    HMENU menu = make_menu();
    pump();
    // The popup opens at (120, 120): its first item starts 3 pixels in.
    display.button(nullptr, POINT{130, 126}, false);  // the release of the click that opened it
    // One pixel down counts as a real move, so the next click may choose; y = 127 is inside
    // Alpha's row, which starts at 123.
    display.move(nullptr, POINT{130, 127});
    display.click(nullptr, POINT{130, 127});
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 10);
    // A click outside the menu cancels it.
    display.click(nullptr, POINT{900, 900});
    // The click at (900, 900) lands outside the popup.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
}

// A popup shown under a pointer at rest hears a move to where the pointer already was: it
// highlights nothing there, so Enter takes only what the keys chose. A real move does
// highlight, and a menu opened by the mouse at the pointer chooses after a move as before.
TEST_F(MenuTest, APointerAtRestHighlightsNothingInAMenuOpenedByKeys) {
    HWND owner = make_top();
    const POINT at{120, 120};
    // Converts an item rectangle, relative to its popup, into the screen point at its centre.
    auto middle = [](RECT r, POINT origin) {
        return POINT{origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
    };
    HMENU probe = make_menu();
    // Item rectangles relative to the popup; on_alpha places the first one in a popup at (120,
    // 120).
    const kit::user::PopupLayout top = kit::user::layout_popup(probe, owner);
    const POINT on_alpha = middle(top.items[0], at);
    // Where "&Charlie"'s submenu opens, and its "&Echo" in it.
    RECT sub{};
    // This first run only learns where the submenu appears on screen.
    for (int vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) display.press(vk);
    display.then([&] {
        for (HWND popup : kit::user::top_level_windows()) {
            char name[16] = {};
            GetClassName(popup, name, int(sizeof name));
            RECT r;
            GetWindowRect(popup, &r);
            // The parent opens at at.x, so a visible popup whose left differs is the submenu.
            if (std::string(name) == "#32768" && IsWindowVisible(popup) && r.left != at.x) sub = r;
        }
        display.press(VK_ESCAPE);
        display.press(VK_ESCAPE);
    });
    TrackPopupMenu(probe, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr);
    const kit::user::PopupLayout sub_layout = kit::user::layout_popup(GetSubMenu(probe, 3), owner);
    // Item 1 of the submenu is Echo, offset by the submenu's observed top-left.
    const POINT on_echo = middle(sub_layout.items[1], POINT{sub.left, sub.top});
    DestroyMenu(probe);
    // If the submenu was never seen, sub stays empty and the cases below would be meaningless.
    ASSERT_GT(sub.right, sub.left);

    const struct {
        const char* name;
        POINT rest;             // where the pointer is when the menu opens
        std::vector<int> keys;  // before the popup hears the pointer
        bool moved;             // the pointer then moves a pixel down
        UINT expected;
    } cases[] = {
        {"opened by keys over an item: nothing chosen", on_alpha, {}, false, 0},
        {"a real move highlights the item", on_alpha, {}, true, 10},
        {"a submenu opened by keys keeps its first item", on_echo, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, false, 21},
        {"a real move highlights in the submenu", on_echo, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, true, 22},
        {"keys chose before the pointer was heard", on_alpha, {VK_UP}, false, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = make_menu();
        // Placed and pumped before the menu opens, so the pointer is at rest when the popups show.
        display.move(nullptr, c.rest);
        pump();
        for (int vk : c.keys) display.press(vk);
        // Repeats the same position, which is all a popup hears when it shows under a still
        // pointer.
        display.move(nullptr, c.rest);  // the popups show under the pointer
        if (c.moved) display.move(nullptr, POINT{c.rest.x, c.rest.y + 1});
        // Enter chooses whatever is highlighted; in the first case nothing is, so the loop
        // continues to the Escapes.
        display.press(VK_RETURN);
        // Two Escapes queued so that the loop ends in every case, one for a submenu and one for
        // the top popup.
        display.then([] { inject_key_press(VK_ESCAPE); });
        display.then([] { inject_key_press(VK_ESCAPE); });
        // Traces: with the submenu opened by keys, Delta stays selected under a pointer resting on
        // Echo, giving 21; after a real move Echo is highlighted, giving 22; Up selects Fourth
        // (13) whatever the pointer rests on.
        EXPECT_EQ(UINT(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr)), c.expected);
        // Drains Escapes left unused when Enter already ended the loop.
        pump();
        DestroyMenu(menu);
    }

    // Opened by the right button at the pointer: its release there chooses nothing; a move onto
    // an item and a click there choose it.
    HMENU menu = make_menu();
    display.move(nullptr, at);
    pump();
    display.move(nullptr, at);
    // The right button's release at the opening point, which must choose nothing.
    display.button(nullptr, at, false, kit::user::MouseButton::right);
    display.move(nullptr, on_alpha);
    display.click(nullptr, on_alpha, kit::user::MouseButton::right);
    // TPM_RIGHTBUTTON lets the right button choose as well as the left.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr), 10);
    DestroyMenu(menu);
}

TEST_F(MenuTest, QuitAndLostCaptureEndTheLoop) {
    HWND owner = make_top();
    HMENU menu = make_menu();
    pump();
    // WM_QUIT already queued before the loop starts.
    PostQuitMessage(4);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
    MSG msg;
    // The loop puts the quit back, so GetMessage returns FALSE with exit code 4 in wParam.
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);  // posted again
    EXPECT_EQ(msg.wParam, 4u);

    // Runs inside the loop and takes the capture away; the loop has to notice the loss and end
    // with 0.
    display.then([] { SetCapture(nullptr), ReleaseCapture(); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
}

// A box brought up under an open menu (a notice from a timer of the window the menu belongs
// to, be it a top-level window or a pane in one): the menu goes at once, so that nothing shows
// over the box and its OK takes the first click, and the menu's loop ends choosing nothing.
TEST_F(MenuTest, ABoxBroughtUpUnderAnOpenMenuEndsIt) {
    HWND top = make_top();
    HWND pane = make_child(top, 1, RECT{0, 0, 200, 150});
    HMENU menu = make_menu();
    pump();
    // The same menu serves both owners in turn.
    for (HWND owner : {top, pane}) {
        SCOPED_TRACE(owner == top ? "the menu of the top-level window" : "the menu of a pane");
        testing_kit::BoxFromTimer box;
        bool menu_under_box = true;
        // Runs inside the loop: the pointer is moved over Alpha, then a box is brought up from a
        // timer of the top-level window.
        display.then([&] {
            display.move(nullptr, POINT{130, 127});
            // This callback runs once the box shows and records whether any visible top-level
            // window other than the top window and the box remains.
            box.bring_up(display, top, [&] {
                // The menu's popups are the only other top-level windows.
                menu_under_box = false;
                for (HWND shown : kit::user::top_level_windows())
                    if (shown != top && shown != box.box() && IsWindowVisible(shown)) menu_under_box = true;
            });
        });
        // The loop ends with no choice once the box appears.
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
        pump();
        EXPECT_EQ(box.held_mouse(), nullptr) << "a window under the box kept the mouse";
        EXPECT_FALSE(menu_under_box) << "the menu stayed over the box";
        EXPECT_EQ(box.answer(), IDOK) << "the box's OK did not take the first click";
        EXPECT_EQ(GetCapture(), nullptr);
        display.advance(1000);
    }
}

TEST_F(MenuTest, AMessageFilterHookSeesTheLoopFirst) {
    HWND owner = make_top();
    HMENU menu = make_menu();
    // Static because a hook procedure without captures cannot reach a local; reset so that each
    // run counts from zero.
    static int offered = 0;
    offered = 0;
    HHOOK hook = SetWindowsHookEx(
        WH_MSGFILTER,
        [](int code, WPARAM, LPARAM lParam) -> LRESULT {
            auto* msg = reinterpret_cast<MSG*>(lParam);
            if (code == MSGF_MENU) ++offered;
            return msg->message == WM_KEYDOWN && msg->wParam == WPARAM(VK_UP);  // eats Up
        },
        nullptr, 0);
    pump();
    display.press(VK_UP);
    display.press(VK_DOWN);
    display.press(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 10);
    // At least the three key-downs are offered, and other messages may raise the count.
    EXPECT_GE(offered, 3);
    UnhookWindowsHookEx(hook);
}

TEST_F(MenuTest, TheMenuBarByKeyboard) {
    HWND owner = make_top();
    // A menu bar whose titles hold the popups.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "&Open");
    AppendMenu(file, MF_STRING, 101, "&Save");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 200, "&Copy");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    SetMenu(owner, bar);
    // Edit's title centre in screen terms: the title rect is relative to the bar, so the bar's
    // offset in the window and the window's screen origin are added.
    const kit::user::NonClientLayout frame = kit::user::nonclient_layout(owner);
    const RECT edit_title = kit::user::layout_menu_bar(bar, frame.menu_bar.right - frame.menu_bar.left, nullptr)[1];
    const POINT origin = kit::user::window_origin_on_screen(owner);
    const POINT on_edit{origin.x + frame.menu_bar.left + (edit_title.left + edit_title.right) / 2,
                        origin.y + frame.menu_bar.top + (edit_title.top + edit_title.bottom) / 2};
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::vector<UINT> commands;
    } cases[] = {
        {"alt, right, down, enter",
         [&] {
             display.press(VK_MENU);
             display.press(VK_RIGHT);
             display.press(VK_DOWN);
             display.press(VK_RETURN);
         },
         {200}},
        {"alt+f then s",
         [&] {
             display.chord(VK_MENU, 'F');
             display.press('S');
         },
         {101}},
        {"alt+f, then alt closes it and marks no title: down and enter go to the window",
         [&] {
             display.chord(VK_MENU, 'F');
             display.press(VK_MENU);
             display.press(VK_DOWN);
             display.press(VK_RETURN);
         },
         {}},
        {"alt+f under a pointer at rest on another title: that title stays closed",
         [&] {
             display.move(nullptr, on_edit);
             display.chord(VK_MENU, 'F');
             display.move(nullptr, on_edit);
             display.press(VK_RETURN);
         },
         {100}},
        {"f10 then escape twice",
         [&] {
             display.press(VK_F10);
             display.press(VK_DOWN);
             display.press(VK_ESCAPE);
             display.press(VK_ESCAPE);
         },
         {}},
        {"f10 held: its repeats keep the menu open",
         [&] {
             // Four key-downs model the initial press and its auto-repeats; repeats must not
             // toggle the bar off before the single key-up.
             for (int press = 0; press < 4; ++press) kit::user::inject_key(VK_F10, true);
             kit::user::inject_key(VK_F10, false);
             display.press(VK_DOWN);
             display.press(VK_RETURN);
         },
         {100}},
    };
    for (auto& c : cases) {
        // Static so the hook procedure without captures can append to it.
        static std::vector<UINT> commands;
        commands.clear();
        set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
            if (m == WM_COMMAND) commands.push_back(LOWORD(w));
            return 0;
        });
        pump();
        c.keys();
        // Dispatches the WM_COMMAND the bar posts so the hook can record it.
        pump();
        EXPECT_EQ(commands, c.commands) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
    HWND owner = make_top();
    HMENU menu = CreatePopupMenu();
    // With MF_OWNERDRAW the last argument is an application value, not text; it comes back as
    // itemData.
    AppendMenu(menu, MF_OWNERDRAW, 30, reinterpret_cast<const char*>(std::uintptr_t(0xD47A)));
    AppendMenu(menu, MF_STRING, 31, "&Plain");
    static std::vector<std::string> seen;
    seen.clear();
    set_proc_hook([](HWND, UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            seen.push_back("measure " + std::to_string(mis->itemID) + " data " + std::to_string(mis->itemData));
            // The size set here decides the drawn rectangle: every draw reports a height of 30.
            mis->itemWidth = 80;
            mis->itemHeight = 30;
            *handled = true;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            seen.push_back("draw " + std::to_string(dis->itemID) + " height " +
                           std::to_string(dis->rcItem.bottom - dis->rcItem.top) +
                           ((dis->itemState & ODS_SELECTED) ? " selected" : ""));
            *handled = true;
            return TRUE;
        }
        return 0;
    });
    pump();
    // Down selects the owner-drawn item, which forces a selected redraw; Escape then cancels.
    display.then([] { inject_key_press(VK_DOWN); });
    display.then([] { inject_key_press(VK_ESCAPE); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
    ASSERT_GE(seen.size(), 3u);
    // Measuring comes before any drawing, and itemData is the value given at append, printed in
    // decimal.
    EXPECT_EQ(seen[0], "measure 30 data 54394");
    EXPECT_EQ(seen[1], "draw 30 height 30");
    // The last draw is the selected one caused by Down.
    EXPECT_EQ(seen.back(), "draw 30 height 30 selected");
}

TEST_F(MenuTest, InitMenuPopupNamesThePopupsPlace) {
    HWND owner = make_top();
    HMENU bar = CreateMenu();
    HMENU first = CreatePopupMenu(), second = CreatePopupMenu();
    AppendMenu(first, MF_STRING, 1, "&One");
    AppendMenu(second, MF_STRING, 2, "&Two");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(first), "&First");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(second), "&Second");
    SetMenu(owner, bar);
    static std::vector<std::pair<HMENU, int>> opened;
    opened.clear();
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM l, bool*) -> LRESULT {
        if (m == WM_INITMENUPOPUP) opened.emplace_back(reinterpret_cast<HMENU>(w), LOWORD(l));
        return 0;
    });
    pump();
    // Alt+S opens Second directly, skipping First.
    display.chord(VK_MENU, 'S');
    display.press(VK_ESCAPE);
    // The first Escape closes the popup, the second leaves the bar.
    display.press(VK_ESCAPE);
    pump();
    // Only one popup opened, so First's WM_INITMENUPOPUP was never sent.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, second);
    // The low word of lParam carries the popup's position in the bar, 1 for Second.
    EXPECT_EQ(opened[0].second, 1);
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(MenuTest, AnOwnerEmptyingTheMenuWhileToldOfASelectionDoesNoHarm) {
    HWND owner = make_top();
    // Static so the hook procedure without captures can reach it.
    static HMENU menu;
    menu = make_menu();
    set_proc_hook([](HWND, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        // Empties the menu from inside the loop's own notifications, while the loop still holds a
        // selection.
        if (m == WM_MENUSELECT || m == WM_MEASUREITEM) {
            while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
        }
        return 0;
    });
    pump();
    // Down and Enter go in one callback; the Escape comes in another, in case Enter finds nothing
    // left to choose.
    display.then([] {
        inject_key_press(VK_DOWN);
        inject_key_press(VK_RETURN);
    });
    display.then([] { inject_key_press(VK_ESCAPE); });
    UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, owner, nullptr));
    // Either result is accepted: what matters is that the loop ends and gives back the capture.
    EXPECT_TRUE(chosen == 0 || chosen == 10);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace user_test
