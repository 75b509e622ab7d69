// The gestures a person's hands make on an edit field: a double click selects the word,
// Ctrl+Left/Right move by words (with Shift they select), Ctrl+Z takes back the last change
// (and a second Ctrl+Z gives it back), and a right click offers Undo, Cut, Copy, Paste,
// Delete and Select All, greyed where they cannot ac
#include <functional>
#include <string>

#include "platform/user/tests/user_fixture.h"
#include "platform/user/window_table.h"

namespace user_test {
namespace {

class EditGesturesTest : public TestFontTest {
protected:
    // Builds a fresh top window and field on each call and overwrites `top` and `edit`, so loops
    // must destroy `top` before the next call. The field gets the child id 5 and is 180 by 60
    // pixels. It takes the focus and the queue is pumped, so the keys injected by keys() reach it.
    HWND make_edit(const char* text, DWORD style = ES_AUTOHSCROLL) {
        top = make_top();
        edit = CreateWindowEx(0, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 180, 60, top,
                              reinterpret_cast<HMENU>(std::uintptr_t(5)), nullptr, nullptr);
        SetFocus(edit);
        pump();
        return edit;
    }
    std::string text() const {
        // Texts of 256 bytes or more come back cut short; every text used here is far shorter.
        char buffer[256] = {};
        GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }
    // The selection as "start-end", the caret at whichever end the selection grew to.
    std::string selection() const {
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::to_string(start) + "-" + std::to_string(end);
    }
    void select(int start, int end) { SendMessage(edit, EM_SETSEL, WPARAM(start), LPARAM(end)); }
    // The client point in the middle of the character at `index` on the first line (the
    // selection is kept).
    POINT on_character(int index) {
        // The current selection is saved first and put back at the end, so a selection made before
        // a right click survives working out where to click.
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        select(index, index);
        POINT left{}, right{};
        GetCaretPos(&left);
        select(index + 1, index + 1);
        GetCaretPos(&right);
        select(int(start), int(end));
        // x is halfway between the carets before and after the character. For index 8 of "find
        // main_loop2 here" that is the middle of the 'n'. y is 3 pixels below the caret's top,
        // inside the first line.
        return POINT{(left.x + right.x) / 2, left.y + 3};
    }
    // Modifiers go down through inject_key before the key and come up after it, so they are held
    // while the key is read.
    void keys(std::initializer_list<int> held, int key) {
        for (int modifier : held) kit::user::inject_key(modifier, true);
        display.press(key);
        for (int modifier : held) kit::user::inject_key(modifier, false);
        pump();
    }
    void double_click(POINT at) {
        // Both clicks go to the same point with no time advanced between them, so they fall within
        // the double-click time and distance.
        display.click(edit, at);
        display.click(edit, at);
        pump();
    }
    // The context menu shown now (a popup of the menu loop), or null.
    static HWND shown_menu() {
        // Matches a visible top-level window whose class name is "#32768". The name buffer holds
        // 15 characters, enough for that name.
        for (HWND window : kit::user::top_level_windows()) {
            char name[16] = {};
            GetClassName(window, name, int(sizeof name));
            if (std::string(name) == "#32768" && IsWindowVisible(window)) return window;
        }
        return nullptr;
    }
    // A right click on the field; once its menu shows, `in_menu` runs (keys that choose,
    // or Escape).
    void right_click(POINT at, std::function<void()> in_menu) {
        // The callback passed to display.then runs while the menu loop waits for input. After
        // pump() returns, the menu must be gone and no window may still hold the mouse, whatever
        // `in_menu` did.
        display.click(edit, at, kit::user::MouseButton::right);
        display.then([in_menu] {
            EXPECT_NE(shown_menu(), nullptr) << "no menu came up";
            in_menu();
        });
        pump();
        EXPECT_EQ(shown_menu(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
    }

    HWND top = nullptr;
    HWND edit = nullptr;
};

TEST_F(EditGesturesTest, DoubleClicksAndWordMovesFindTheWords) {
    const struct {
        const char* name;
        const char* text;
        int caret;
        std::function<void()> gesture;
        const char* selection;
    } kCases[] = {
        {"double click in a word", "find main_loop2 here", 0, [this] { double_click(on_character(8)); }, "5-15"},
        {"double click on its first letter", "find main_loop2 here", 0, [this] { double_click(on_character(5)); },
         "5-15"},
        {"double click on marks", "a := b", 0, [this] { double_click(on_character(3)); }, "2-4"},
        {"double click past the end", "one two", 0,
         [this] {
             // A point right of the text in the 180-pixel field, so the double click picks the
             // last word, "two", at 4-7.
             double_click(POINT{170, 8});
         },
         "4-7"},
        {"Ctrl+Right to the next word's start", "one two  three", 0, [this] { keys({VK_CONTROL}, VK_RIGHT); }, "4-4"},
        {"Ctrl+Right over several spaces", "one two  three", 4, [this] { keys({VK_CONTROL}, VK_RIGHT); }, "9-9"},
        {"Ctrl+Right from the last word", "one two", 5, [this] { keys({VK_CONTROL}, VK_RIGHT); }, "7-7"},
        {"Ctrl+Right stops at marks", "path\\name.asm", 0, [this] { keys({VK_CONTROL}, VK_RIGHT); }, "4-4"},
        {"Ctrl+Left from inside a word", "one two  three", 11, [this] { keys({VK_CONTROL}, VK_LEFT); }, "9-9"},
        {"Ctrl+Left back over spaces", "one two  three", 9, [this] { keys({VK_CONTROL}, VK_LEFT); }, "4-4"},
        {"Ctrl+Left at the start", "one", 0, [this] { keys({VK_CONTROL}, VK_LEFT); }, "0-0"},
        {"Ctrl+Shift+Right selects", "one two  three", 0,
         [this] {
             keys({VK_CONTROL, VK_SHIFT}, VK_RIGHT);
             keys({VK_CONTROL, VK_SHIFT}, VK_RIGHT);
         },
         "0-9"},
        {"Ctrl+Shift+Left selects back", "one two  three", 14,
         [this] {
             keys({VK_CONTROL, VK_SHIFT}, VK_LEFT);
         },
         "9-14"},
        {"a password is one word", "pa ss", 5, [this] { keys({VK_CONTROL}, VK_LEFT); }, "0-0"},
    };
    for (const auto& c : kCases) {
        // ES_PASSWORD is chosen from the case name, so renaming the password case would drop the
        // style.
        const bool password = std::string(c.name).find("password") != std::string::npos;
        make_edit(c.text, ES_AUTOHSCROLL | (password ? ES_PASSWORD : 0));
        // Each case starts with an empty selection at `caret`. "Ctrl+Shift+Left selects back"
        // starts at 14, the end, and leaves the anchor there, giving 9-14.
        select(c.caret, c.caret);
        c.gesture();
        EXPECT_EQ(selection(), c.selection) << c.name;
        // No gesture may change the text; they only move the caret or the selection.
        EXPECT_EQ(text(), c.text) << c.name;
        // Destroying `top` takes the field with it, and the next make_edit replaces both handles.
        DestroyWindow(top);
    }
}

TEST_F(EditGesturesTest, CtrlRightStopsAtEachLineEndOfAMultiLineField) {
    // Positions are a0 b1 CR2 LF3 c4 d5 and the end at 6. Ctrl+Right stops at the end of the first
    // line (2), at the start of the second (4) and at the end (6).
    make_edit("ab\r\ncd", ES_MULTILINE);
    std::string stops;
    for (int i = 0; i < 3; ++i) {
        keys({VK_CONTROL}, VK_RIGHT);
        stops += selection() + " ";
    }
    EXPECT_EQ(stops, "2-2 4-4 6-6 ");
    // From 6, two Ctrl+Left steps go back to 4 and then to 2, the same line-end stops in reverse.
    keys({VK_CONTROL}, VK_LEFT);
    keys({VK_CONTROL}, VK_LEFT);
    EXPECT_EQ(selection(), "2-2");
}

TEST_F(EditGesturesTest, CtrlZTakesBackTheLastChangeAndASecondGivesItBack) {
    const struct {
        const char* name;
        std::function<void()> change;
        const char* changed;
        const char* undone;
        const char* selection_undone;
    } kCases[] = {
        {"typing is one change", [this] { display.type("xyz"); }, "one xyztwo", "one two", "4-4"},
        {"a caret move starts another",
         [this] {
             // Traced: "xy" at 4 gives "one xytwo" with the caret at 6. Left moves it to 5, and
             // "z" gives "one xzytwo". Undo removes only the "z" and leaves the caret at 5.
             display.type("xy");
             display.press(VK_LEFT);
             display.type("z");
         },
         "one xzytwo", "one xytwo", "5-5"},
        {"Backspace", [this] { display.press(VK_BACK); }, "onetwo", "one two", "4-4"},
        {"a cut",
         [this] {
             select(4, 7);
             keys({VK_CONTROL}, 'X');
         },
         "one ", "one two", "4-7"},
        {"a paste over a selection",
         [this] {
             // Paste replaces the selection 0-3 with "ONE". Undo restores "one" and selects it
             // again, giving 0-3.
             display.set_clipboard_text("ONE");
             select(0, 3);
             keys({VK_CONTROL}, 'V');
         },
         "ONE two", "one two", "0-3"},
    };
    for (const auto& c : kCases) {
        make_edit("one two");
        select(4, 4);
        c.change();
        // The injected input is processed here, before the text is read.
        pump();
        EXPECT_EQ(text(), c.changed) << c.name;
        EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0)) << c.name;
        keys({VK_CONTROL}, 'Z');
        EXPECT_EQ(text(), c.undone) << c.name;
        EXPECT_EQ(selection(), c.selection_undone) << c.name;
        // A second Ctrl+Z undoes the undo, so the text returns to the changed form.
        keys({VK_CONTROL}, 'Z');
        EXPECT_EQ(text(), c.changed) << c.name << ": undone again";
        DestroyWindow(top);
    }
}

TEST_F(EditGesturesTest, NothingToUndoAfterTheProgramSetsTheTextOrInAReadOnlyField) {
    make_edit("one");
    display.type("x");
    pump();
    // Setting the text from the program leaves nothing to undo, so the "x" typed before it cannot
    // come back.
    SetWindowText(edit, "new");
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    keys({VK_CONTROL}, 'Z');
    EXPECT_EQ(text(), "new");

    // The caret is at 0 after SetWindowText, so "y" gives "ynew". In read-only mode Ctrl+Z then
    // leaves the text alone.
    display.type("y");
    pump();
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    keys({VK_CONTROL}, 'Z');
    EXPECT_EQ(text(), "ynew");
}

TEST_F(EditGesturesTest, TheRightClickMenuActsAndGreysWhatCannotAct) {
    make_edit("one two three");
    // Clipboard text makes Paste available in the first menu.
    display.set_clipboard_text("new ");
    // Nothing selected, nothing to undo: Undo, Cut, Copy and Delete are grey, and their
    // letters choose nothing.
    right_click(on_character(5), [this] {
        EXPECT_TRUE(matches_snapshot("edit_menu_nothing_selected", shown_menu()));
        display.press('T');
        display.press('D');
        display.press(VK_ESCAPE);
    });
    EXPECT_EQ(text(), "one two three");
    EXPECT_EQ(GetFocus(), edit);

    // 'A' is Select All and selects all 13 characters.
    right_click(on_character(5), [this] { display.press('A'); });
    EXPECT_EQ(selection(), "0-13");

    select(4, 8);
    right_click(on_character(5), [this] {
        EXPECT_TRUE(matches_snapshot("edit_menu_selection", shown_menu()));
        // 'T' cuts the selection 4-8, "two ", and puts it on the clipboard.
        display.press('T');
    });
    EXPECT_EQ(text(), "one three");
    EXPECT_EQ(display.clipboard_text(), "two ");

    right_click(on_character(5), [this] { display.press('U'); });
    EXPECT_EQ(text(), "one two three");

    select(0, 4);
    // 'D' deletes "one " and leaves the clipboard as it was, so the 'P' that follows pastes "two "
    // at the caret at 0.
    right_click(on_character(1), [this] { display.press('D'); });
    EXPECT_EQ(text(), "two three");
    right_click(on_character(1), [this] { display.press('P'); });
    EXPECT_EQ(text(), "two two three");

    // From the keyboard (Shift+F10) the menu opens below the care
    select(4, 4);
    POINT caret{};
    GetCaretPos(&caret);
    // The caret is turned into screen coordinates, since GetWindowRect gives the menu's place on
    // the screen.
    ClientToScreen(edit, &caret);
    // Queued before Shift+F10 so it runs inside the menu loop that the keys start.
    display.then([&] {
        RECT shown{};
        GetWindowRect(shown_menu(), &shown);
        EXPECT_EQ(shown.left, caret.x);
        EXPECT_GT(shown.top, caret.y);
        display.press(VK_ESCAPE);
    });
    keys({VK_SHIFT}, VK_F10);
    EXPECT_EQ(shown_menu(), nullptr);
}

TEST_F(EditGesturesTest, AReadOnlyFieldOffersOnlyCopyAndSelectAll) {
    make_edit("fixed text", ES_READONLY);
    select(0, 5);
    right_click(on_character(2), [this] {
        EXPECT_TRUE(matches_snapshot("edit_menu_read_only", shown_menu()));
        // Paste is grey in a read-only field, so 'P' changes nothing. 'C' then copies the
        // selection 0-5, "fixed".
        display.press('P');
        display.press('C');
    });
    EXPECT_EQ(text(), "fixed text");
    EXPECT_EQ(display.clipboard_text(), "fixed");
}

TEST_F(EditGesturesTest, AFieldClosedByItsOwnerWhileItsMenuIsOpenEndsTheMenuCleanly) {
    make_edit("one two");
    right_click(on_character(1), [this] {
        // The field is destroyed while its menu is open. right_click still requires the menu to
        // close and no window to hold the mouse.
        DestroyWindow(edit);
        display.press('A');
    });
    EXPECT_FALSE(IsWindow(edit));
}

}  // namespace
}  // namespace user_test
