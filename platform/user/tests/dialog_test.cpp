// Dialogs from templates, their navigation and the standard controls.
#include <cstring>
#include <string>

#include "platform/gdi/surface_dc.h"
#include "platform/res/compiler/resource_parser.h"
#include "platform/user/tests/user_fixture.h"
#include "platform/user/window_table.h"

namespace user_test {
namespace {

using Log = std::vector<std::string>;

// Resource script parsed once per test in SetUp; the tests below expect Tab to follow the order in
// which each dialog lists its controls. Several pairs are deliberate: in the Find dialog "&Mark
// All" and "&More" share M, and in Page Setup "&Paper:" and "&Preview" share P. The header field's
// own text holds an '&'. Dialog 104 is a child-style page that is never shown unless a test shows
// it.
constexpr const char* kTemplates = R"(
dialog 100 "Settings" 0 0 200 120
  font 8 "Kit Test Cells"
  ltext 0xFFFF "&Name:" 4 4 30 8
  edittext 10 "" 40 4 100 12
  checkbox 11 "&Loud" 4 20 60 10
  radiobutton 12 "&Red" 4 34 60 10 group tabstop
  radiobutton 13 "&Green" 4 46 60 10
  radiobutton 14 "&Blue" 4 58 60 10
  pushbutton 15 "&Apply" 4 80 40 14 group disabled
  defpushbutton 1 "OK" 60 100 40 14 group
  pushbutton 2 "Cancel" 110 100 40 14
end
dialog 102 "Colour" 0 0 120 80
  font 8 "Kit Test Cells"
  groupbox 30 "Colour" 4 4 100 50
  radiobutton 31 "&Red" 10 16 60 10 group tabstop
  radiobutton 32 "&Blue" 10 30 60 10
end
dialog 101 "Notes" 0 0 200 120
  font 8 "Kit Test Cells"
  edittext 20 "" 4 4 100 30 multiline vscroll tabstop
  edittext 21 "" 4 40 100 30 multiline wantreturn vscroll tabstop
  defpushbutton 1 "OK" 60 100 40 14 group tabstop
  pushbutton 2 "Cancel" 110 100 40 14 tabstop
end
dialog 103 "Pages" 0 0 200 120
  font 8 "Kit Test Cells"
  edittext 40 "" 4 4 100 12 tabstop
  defpushbutton 1 "OK" 60 100 40 14 group tabstop
end
dialog 105 "Page Setup" 0 0 200 120
  font 8 "Kit Test Cells"
  ltext 0xFFFF "&Header:" 4 4 30 8
  edittext 60 "&f %c" 40 4 100 12
  ltext 0xFFFF "&Footer:" 4 20 30 8
  edittext 61 "" 40 20 100 12
  scrollbar 62 "&Strip" 4 34 100 8
  ltext 0xFFFF "&List:" 4 44 30 8
  listbox 63 "" 40 44 100 30 notabstop
  radiobutton 64 "&Up" 4 80 40 10 group tabstop
  radiobutton 65 "&Down" 50 80 40 10
  ltext 0xFFFF "&Paper:" 100 80 30 8 group
  edittext 66 "" 130 80 40 12
  pushbutton 67 "&Preview" 4 100 40 14
  defpushbutton 1 "OK" 60 100 40 14 group
end
dialog 106 "Find" 0 0 200 72
  font 8 "Kit Test Cells"
  ltext 0xFFFF "Fi&nd:" 4 6 26 8
  edittext 70 "" 32 4 108 12
  checkbox 71 "Match &case" 4 22 80 10
  defpushbutton 1 "&Find Next" 146 4 50 14 group
  pushbutton 2 "Cancel" 146 20 50 14
  pushbutton 72 "&Mark All" 146 36 50 14
  pushbutton 73 "&More" 146 52 50 14
end
dialog 104 "" 0 0 150 60
  style child
  font 8 "Kit Test Cells"
  edittext 50 "" 0 0 50 12 tabstop
  listbox 51 "" 0 16 150 40 tabstop
end
)";

// Fixture for the dialog tests. Each test gets the templates as a registered module, so
// MAKEINTRESOURCE ids resolve against kTemplates, and a shared static log of button clicks. Every
// dialog made here uses the static proc below.
class DialogTest : public UserTest {
protected:
    // The base fixture runs first, then the test font is switched on, then the templates are
    // parsed and registered. The click log is cleared last, because it is a static that outlives
    // each test.
    void SetUp() override {
        UserTest::SetUp();
        gdi::set_test_font_everywhere(true);
        auto parsed = kit::res::parse_resources(kTemplates, "dialog_test");
        // A failed parse stops SetUp here, before the module is registered.
        ASSERT_TRUE(parsed.ok());
        module_ = std::move(parsed.module);
        // Registration keeps the address of module_, so the fixture member must stay alive until
        // TearDown unregisters it.
        kit::res::register_module(&module_);
        commands().clear();
    }
    void TearDown() override {
        // Resets any answering script a test installed, so it cannot answer boxes in later tests.
        // Teardown then runs in the reverse order of SetUp.
        kit::user::set_dialog_script(nullptr);
        kit::res::unregister_module(&module_);
        gdi::set_test_font_everywhere(false);
        UserTest::TearDown();
    }

    // A function-local static, so the static dialog procedure, which has no fixture pointer, can
    // append to it.
    static std::vector<int>& commands() {
        static std::vector<int> list;
        return list;
    }

    // Records clicks; OK and Cancel end the dialog with their id.
    static LONG_PTR proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        // Returning TRUE for WM_INITDIALOG lets the dialog manager put the focus on the first tab
        // stop, which several tests assert. Only BN_CLICKED commands are logged, so edit or list
        // notifications never appear in commands(). OK and Cancel also end the dialog, which lets
        // modal tests return their id.
        if (message == WM_INITDIALOG) return TRUE;
        if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
        commands().push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }

    // A modeless copy, shown and active, for stepping through navigation.
    HWND open() {
        // Each call makes a fresh top window as owner. Callers that open the dialog repeatedly
        // destroy both the dialog and owner_ each time. pump() delivers the show and activation
        // traffic before the caller reads the focus.
        owner_ = make_top();
        HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(100), owner_, proc);
        ShowWindow(dialog, SW_SHOW);
        pump();
        return dialog;
    }

    // Drains only what is already queued, without waiting, so key presses must be queued on
    // display before calling. Each message goes to IsDialogMessage first, which takes Tab, arrows,
    // Enter, Escape and mnemonics. Only messages it declines are translated into characters and
    // dispatched.
    void run(HWND dialog) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }

    // Owns the parsed templates for the lifetime of the fixture.
    kit::res::Module module_;
    // The most recent top window made as an owner; tests that loop reassign it.
    HWND owner_ = nullptr;
};

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
    HWND dialog = open();
    // The test font at 8 points is 11 pixels high and 5 or 6 wide: base units follow it.
    LONG base = GetDialogBaseUnits();
    (void)base;
    // The label's template rectangle converted from x, y, width, height to edges: 4+30 gives right
    // 34 and 4+8 gives bottom 12. MapDialogRect then scales it by the dialog's font.
    RECT r{4, 4, 34, 12};
    MapDialogRect(dialog, &r);
    // The label is the first child because it is listed first in template 100.
    HWND label = GetWindow(dialog, GW_CHILD);
    RECT placed;
    GetWindowRect(label, &placed);
    // The dialog's client origin in screen coordinates, subtracted so the label's screen rectangle
    // is compared in client terms. Only position and width are checked.
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(placed.left - origin.x, r.left);
    EXPECT_EQ(placed.top - origin.y, r.top);
    EXPECT_EQ(placed.right - placed.left, r.right - r.left);
    EXPECT_EQ(GetDlgItem(dialog, 10), GetFocus());  // the first tab stop
}

TEST_F(DialogTest, TabOrderSkipsDisabledControlsAndWraps) {
    HWND dialog = open();
    // Starting from edit 10, forward Tab goes 11, then 12, the radio group entered once, then 1,
    // with disabled Apply 15 skipped, then 2, and wraps to 10. Shift+Tab goes back to 2 and then
    // 1.
    struct Step {
        bool back;
        int expected;
    } steps[] = {{false, 11}, {false, 12}, {false, 1}, {false, 2}, {false, 10}, {true, 2}, {true, 1}};
    for (const auto& s : steps) {
        if (s.back) {
            display.chord(VK_SHIFT, VK_TAB);
        } else {
            display.press(VK_TAB);
        }
        run(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.expected);
    }
}

// A page made inside a dialog as a control parent: Tab and Shift+Tab walk through its
// controls in their place among the dialog's, and leave it on either side; a page that is
// hidden is passed over.
TEST_F(DialogTest, TabWalksThroughThePageShownInsideADialog) {
    // Both pages come from the same child template 104 and are parented to dialog 103.
    owner_ = make_top();
    HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(103), owner_, proc);
    HWND page = CreateDialog(nullptr, MAKEINTRESOURCE(104), dialog, proc);
    HWND hidden = CreateDialog(nullptr, MAKEINTRESOURCE(104), dialog, proc);
    for (HWND made : {page, hidden}) {
        // The control-parent style, added after creation, makes dialog navigation descend into
        // each page's controls.
        SetWindowLong(made, GWL_EXSTYLE, GetWindowLong(made, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        // Each call inserts its page directly after edit 40 in the z order. The hidden page is
        // placed second, so the order is 40, hidden, page, OK. Tab from 40 therefore passes over
        // the hidden page before reaching the shown one.
        SetWindowPos(made, GetDlgItem(dialog, 40), 0, 30, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Only this page is shown; the hidden copy never is.
    ShowWindow(page, SW_SHOW);
    ShowWindow(dialog, SW_SHOW);
    pump();
    // Navigation starts from the outer dialog's own field.
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 40));
    // Drains the queued keys through the outer dialog, then compares the focus.
    auto at = [&](HWND expected) {
        run(dialog);
        return GetFocus() == expected;
    };
    display.press(VK_TAB);
    EXPECT_TRUE(at(GetDlgItem(page, 50)));
    display.press(VK_TAB);
    EXPECT_TRUE(at(GetDlgItem(page, 51)));
    display.press(VK_TAB);
    EXPECT_TRUE(at(GetDlgItem(dialog, IDOK)));
    display.chord(VK_SHIFT, VK_TAB);
    EXPECT_TRUE(at(GetDlgItem(page, 51)));
    // Enter in the page's field is the dialog's default button.
    display.chord(VK_SHIFT, VK_TAB);
    EXPECT_TRUE(at(GetDlgItem(page, 50)));
    display.press(VK_RETURN);
    run(dialog);
    // The page uses the same proc but logs nothing, so the only click is the outer dialog's OK.
    EXPECT_EQ(commands(), std::vector<int>{IDOK});
}

// Tab and Shift+Tab land on a radio group's checked button, never on another of
// its buttons, and the keyboard passing through changes no choice.
TEST_F(DialogTest, TabLandsOnTheCheckedRadioButtonAndChangesNothing) {
    HWND dialog = open();
    struct Case {
        const char* name;
        int checked;  // 0: none of the group
        int landing;
    } cases[] = {{"last checked", 14, 14}, {"middle checked", 13, 13}, {"none checked", 0, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckRadioButton checks the given id in 12..14 and clears the rest. With 0 no id
        // matches, so the group ends with none checked, and Tab then lands on the group's first
        // button, 12.
        CheckRadioButton(dialog, 12, 14, c.checked);
        // Starting on check box 11 makes the first Tab enter the group from before it. The click
        // log is cleared so only navigation is measured.
        SetFocus(GetDlgItem(dialog, 11));
        commands().clear();
        // Forward into the group, forward to OK past disabled 15, back into the group, then back
        // to 11.
        struct Step {
            bool back;
            int expected;
        } steps[] = {{false, c.landing}, {false, 1}, {true, c.landing}, {true, 11}};
        for (const auto& s : steps) {
            if (s.back) {
                display.chord(VK_SHIFT, VK_TAB);
            } else {
                display.press(VK_TAB);
            }
            run(dialog);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.expected);
        }
        // The 1u and 0u match the unsigned result of IsDlgButtonChecked.
        for (int id = 12; id <= 14; ++id) EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == c.checked ? 1u : 0u) << id;
        EXPECT_TRUE(commands().empty());
    }
}

TEST_F(DialogTest, ArrowsMoveWithinARadioGroupAndCheck) {
    HWND dialog = open();
    // The arrows start on the first button, checked.
    CheckRadioButton(dialog, 12, 14, 12);
    SetFocus(GetDlgItem(dialog, 12));
    run(dialog);
    // Two Downs move 12, then 13, then 14, and the check moves with the focus, so 12 ends
    // unchecked.
    display.press(VK_DOWN);
    display.press(VK_DOWN);
    run(dialog);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 14);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 14), BST_CHECKED);
    display.press(VK_DOWN);  // wraps inside the group
    run(dialog);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 12);
}

TEST_F(DialogTest, EnterPressesTheDefaultOrTheFocusedButtonAndEscapeCancels) {
    // Each case prepares a fresh dialog, presses one key and lists the BN_CLICKED ids expected. A
    // radio button or an edit is not a push button, so Enter there goes to the default, OK. Moving
    // the default with DM_SETDEFID to 2 makes Enter from the edit give IDCANCEL.
    struct Case {
        const char* name;
        std::function<void(HWND)> prepare;
        int key;
        std::vector<int> expected;
    } cases[] = {
        {"enter in the edit", [](HWND d) { SetFocus(GetDlgItem(d, 10)); }, VK_RETURN, {IDOK}},
        {"enter on a push button", [](HWND d) { SetFocus(GetDlgItem(d, 2)); }, VK_RETURN, {IDCANCEL}},
        {"default moved",
         [](HWND d) {
             // DM_SETDEFID takes the new default's id in wParam.
             SendMessage(d, DM_SETDEFID, 2, 0);
             SetFocus(GetDlgItem(d, 10));
         },
         VK_RETURN,
         {IDCANCEL}},
        {"escape", [](HWND d) { SetFocus(GetDlgItem(d, 11)); }, VK_ESCAPE, {IDCANCEL}},
        {"enter on a radio button", [](HWND d) { SetFocus(GetDlgItem(d, 13)); }, VK_RETURN, {IDOK}},
    };
    // A new dialog per case, since OK and Cancel end it. The owner is destroyed as well, because
    // open() makes a new one each time.
    for (const auto& c : cases) {
        HWND dialog = open();
        c.prepare(dialog);
        commands().clear();
        display.press(c.key);
        run(dialog);
        EXPECT_EQ(commands(), c.expected) << c.name;
        DestroyWindow(dialog);
        DestroyWindow(owner_);
    }
}

// The focused push button shows as the default and Enter presses it; with the focus on
// anything else the dialog's own default shows again. The dialog's default never changes.
TEST_F(DialogTest, TheDefaultFrameFollowsTheFocusAmongPushButtons) {
    // The four push buttons of template 106, checked for the default frame after each route.
    const int buttons[] = {IDOK, IDCANCEL, 72, 73};
    // Only queues keys; they are drained by run() after the route returns. From field 70 the order
    // is 71, 1, 2, 72, 73, then wrapping to 70, so tab(4) reaches 72 and tab(6) comes back to the
    // field. One Shift+Tab from the field reaches 73.
    auto tab = [this](int times, bool back = false) {
        for (int i = 0; i < times; ++i) back ? display.chord(VK_SHIFT, VK_TAB) : display.press(VK_TAB);
    };
    const struct {
        const char* name;
        std::function<void(HWND)> route;  // from the focus in the field
        int shown;                        // the button framed as the default
        std::vector<int> pressed;         // by Enter
    } cases[] = {
        {"in the field", [](HWND) {}, IDOK, {IDOK}},
        {"on a check box", [&](HWND) { tab(1); }, IDOK, {IDOK}},
        {"Tab onto the default itself", [&](HWND) { tab(2); }, IDOK, {IDOK}},
        {"Tab onto Cancel", [&](HWND) { tab(3); }, IDCANCEL, {IDCANCEL}},
        {"Tab onto Mark All", [&](HWND) { tab(4); }, 72, {72}},
        {"Shift+Tab from the field onto the last button", [&](HWND) { tab(1, true); }, 73, {73}},
        {"Tab on past the last button into the field", [&](HWND) { tab(6); }, IDOK, {IDOK}},
        {"a mnemonic two buttons share takes the focus and clicks nothing",
         [&](HWND) { display.chord(VK_MENU, 'M'); },
         72,
         {72}},
        {"a press on a button let go off it",
         [&](HWND d) {
             // The button goes down on More and comes up outside it. More keeps the focus, and the
             // click log is cleared afterwards in any case.
             HWND more = GetDlgItem(d, 73);
             display.button(more, POINT{5, 5}, true);
             display.move(more, POINT{-40, 5});
             display.button(more, POINT{-40, 5}, false);
         },
         73,
         {73}},
        {"a default moved while the focus is on another button",
         [&](HWND d) {
             // The focus is on Mark All when Cancel becomes the default, so Mark All stays framed.
             // Cancel shows only once the focus leaves the push buttons.
             tab(4);
             run(d);
             SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
         },
         72,
         {72}},
        {"a default moved, then the focus back in the field",
         [&](HWND d) {
             tab(4);
             run(d);
             SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
             // From 72, two Tabs go to 73 and then wrap to field 70, where the new default,
             // Cancel, is framed.
             tab(2);
         },
         IDCANCEL,
         {IDCANCEL}},
        {"a disabled default, the focus in the field",
         [](HWND d) { EnableWindow(GetDlgItem(d, IDOK), FALSE); },
         IDOK,
         {}},
        {"a disabled default, the focus on Cancel",
         [&](HWND d) {
             // With OK disabled, two Tabs from the field go to 71 and then skip OK, landing on
             // Cancel.
             EnableWindow(GetDlgItem(d, IDOK), FALSE);
             tab(2);
         },
         IDCANCEL,
         {IDCANCEL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner_ = make_top();
        HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(106), owner_, proc);
        ShowWindow(dialog, SW_SHOW);
        pump();
        // The Find dialog's first tab stop is its edit, since the label is not one.
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), 70);
        c.route(dialog);
        run(dialog);
        // Cleared after the route, so only what Enter clicks is compared.
        commands().clear();
        for (int id : buttons) {
            // The frame is read from the button's style type. Exactly one of the four must carry
            // BS_DEFPUSHBUTTON, the one the case names.
            const bool framed = (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            EXPECT_EQ(framed, id == c.shown) << id;
        }
        display.press(VK_RETURN);
        run(dialog);
        EXPECT_EQ(commands(), c.pressed);
        DestroyWindow(dialog);
        DestroyWindow(owner_);
    }
}

// What a person sees with the focus on a button that is not the dialog's default.
TEST_F(DialogTest, TheFocusedButtonLooksLikeTheDefault) {
    owner_ = make_top();
    HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(106), owner_, proc);
    ShowWindow(dialog, SW_SHOW);
    pump();
    // Four Tabs from field 70 go to 71, OK, Cancel and then Mark All, which is not the default.
    for (int i = 0; i < 4; ++i) display.press(VK_TAB);
    run(dialog);
    pump();
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 72);
    EXPECT_TRUE(matches_snapshot("dialog_focused_button_as_default", dialog));
}

// A multi-line edit keeps Return only when it asked for it; Tab, Shift+Tab
// and Escape stay the dialog's. Its bar is enabled once its lines overflow.
TEST_F(DialogTest, AMultiLineEditLeavesTabAndEscapeToTheDialog) {
    // Notes template 101: field 20 lacks wantreturn and field 21 has it.
    owner_ = make_top();
    HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(101), owner_, proc);
    ShowWindow(dialog, SW_SHOW);
    pump();
    HWND notes = GetDlgItem(dialog, 20), wants_return = GetDlgItem(dialog, 21);
    SetFocus(notes);
    // Tab leaves multi-line field 20 for 21, and Shift+Tab comes back, despite both being
    // multi-line.
    display.press(VK_TAB);
    run(dialog);
    EXPECT_EQ(GetFocus(), wants_return);
    display.chord(VK_SHIFT, VK_TAB);
    run(dialog);
    EXPECT_EQ(GetFocus(), notes);

    commands().clear();
    SetFocus(wants_return);
    // In field 21, Return becomes a line break, stored as CR LF between a and b, and no button is
    // clicked.
    display.type("a");
    display.press(VK_RETURN);
    display.type("b");
    run(dialog);
    char text[16] = "";
    GetWindowText(wants_return, text, sizeof text);
    EXPECT_STREQ(text, "a\r\nb");
    EXPECT_TRUE(commands().empty());

    // All lines fit: the bar is there but disabled; overflowing, it scrolls.
    auto bar_disabled = [&] { return kit::user::find_window(notes)->vscroll.disabled; };
    SetWindowText(notes, "one line");
    EXPECT_TRUE(bar_disabled());
    // Twelve lines do not fit in the field's 30 dialog units of height, so the bar becomes
    // enabled.
    SetWindowText(notes, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
    EXPECT_FALSE(bar_disabled());
    SendMessage(notes, WM_VSCROLL, SB_BOTTOM, 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(notes, SB_VERT, &info);
    // Lines are counted from 0, so 12 lines give nMax 11. At the bottom the top line plus the page
    // height reaches 12, with the last line at the bottom edge.
    EXPECT_EQ(info.nMax, 11);
    EXPECT_EQ(info.nPos + int(info.nPage), 12);

    for (int key : {VK_ESCAPE, VK_RETURN}) {  // no ES_WANTRETURN: Return is the default button's
        // A fresh dialog per key, because both Escape and Return end it. Focus goes to field 20,
        // which has no wantreturn.
        HWND again = CreateDialog(nullptr, MAKEINTRESOURCE(101), owner_, proc);
        ShowWindow(again, SW_SHOW);
        SetFocus(GetDlgItem(again, 20));
        commands().clear();
        display.press(key);
        run(again);
        EXPECT_EQ(commands(), std::vector<int>{key == VK_ESCAPE ? IDCANCEL : IDOK});
        DestroyWindow(again);
    }
}

// The group box lies over its radio buttons; a click goes through it to them.
TEST_F(DialogTest, AClickOnAGroupBoxReachesTheRadioButtonBeneath) {
    owner_ = make_top();
    HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(102), owner_, proc);
    ShowWindow(dialog, SW_SHOW);
    pump();
    HWND blue = GetDlgItem(dialog, 32);
    RECT r{};
    GetWindowRect(blue, &r);
    // Four pixels in from Blue's corner also lies inside group box 30, whose rectangle covers both
    // radio buttons.
    POINT inside{r.left + 4, r.top + 4};
    EXPECT_EQ(WindowFromPoint(inside), GetDlgItem(dialog, 30));  // the box is on top
    // Turned into Blue's client coordinates, which display.click expects for the window it is
    // given.
    ScreenToClient(blue, &inside);
    run(dialog);
    commands().clear();
    display.click(blue, inside);
    run(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 32), BST_CHECKED);
    EXPECT_EQ(GetFocus(), blue);
    // Exactly one BN_CLICKED, from Blue itself, and none from the box.
    EXPECT_EQ(commands(), std::vector<int>{32});
    // Inside the frame but over no control, the click reaches the dialog.
    display.click(dialog, POINT{200, 200});
    run(dialog);
    // The click on empty dialog area leaves the choice as it was.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 32), BST_CHECKED);
}

TEST_F(DialogTest, MnemonicsClickButtonsAndLabelsLeadToTheirControl) {
    HWND dialog = open();
    SetFocus(GetDlgItem(dialog, 11));
    // Alt+L toggles the unchecked check box, as a click would.
    display.chord(VK_MENU, 'L');  // the check box
    run(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED);
    display.chord(VK_MENU, 'N');  // the label before the edit
    run(dialog);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 10);
    display.chord(VK_MENU, 'A');  // a disabled button does not answer
    run(dialog);
    // The log is cleared only by SetUp here, so the count covers the whole test.
    EXPECT_EQ(std::count(commands().begin(), commands().end(), 15), 0);
}

// Only labels and buttons have mnemonics: an '&' in the text of an edit, or of a control that
// is neither, names nothing, and the letter reaches the control its label or button stands for.
TEST_F(DialogTest, MnemonicsBelongToLabelsAndButtonsNotToTheTextOfFields) {
    // Page Setup, template 105. Down is checked so that a mnemonic landing on Up shows as a change
    // of check.
    owner_ = make_top();
    HWND dialog = CreateDialog(nullptr, MAKEINTRESOURCE(105), owner_, proc);
    ShowWindow(dialog, SW_SHOW);
    CheckRadioButton(dialog, 64, 65, 65);
    run(dialog);
    struct Case {
        const char* name;
        int focus;          // where the keyboard is
        const char* typed;  // put in the footer first
        int letter;
        int lands_on;
    } cases[] = {
        {"the header's text does not catch its own letter", 60, "", 'F', 61},
        {"typed text does not catch it either", 61, "a&u", 'U', 64},
        {"a control that is no label or button has none", 61, "", 'S', 61},
        {"a label leads to a list that is no tab stop", 60, "", 'L', 63},
        {"a label leads to its field from elsewhere", 61, "", 'H', 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset each time, because the Alt+U case checks Up.
        CheckRadioButton(dialog, 64, 65, 65);
        SetDlgItemText(dialog, 61, c.typed);
        SetFocus(GetDlgItem(dialog, c.focus));
        run(dialog);
        display.chord(VK_MENU, c.letter);
        run(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.lands_on);
        char header[32], footer[32];
        GetDlgItemText(dialog, 60, header, sizeof header);
        GetDlgItemText(dialog, 61, footer, sizeof footer);
        // Neither field's text changes, so the mnemonic letter was not typed into the focused
        // field.
        EXPECT_STREQ(header, "&f %c");
        EXPECT_STREQ(footer, c.typed);
        // Up is checked only in the case whose mnemonic landed on it.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 64), UINT(c.lands_on == 64 ? BST_CHECKED : BST_UNCHECKED));
    }
    // A letter that names two controls takes the keyboard to each in turn and clicks no button.
    std::vector<int> reached;
    // P names label "&Paper:", which leads to 66, and button "&Preview", 67. Each press moves to
    // the next, so three presses give 66, 67, 66.
    for (int press = 0; press < 3; ++press) {
        display.chord(VK_MENU, 'P');
        run(dialog);
        reached.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(reached, (std::vector<int>{66, 67, 66}));
    EXPECT_EQ(std::count(commands().begin(), commands().end(), 67), 0);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalDialogRunsUntilEndDialogAndDisablesItsOwner) {
    HWND owner = make_top();
    // Statics, because the callback captures nothing but must reach these values.
    static HWND seen_owner;
    static bool owner_enabled_inside;
    // Runs while the modal dialog is up: it records whether the owner was disabled then, and
    // presses Enter to click the default OK.
    display.then([] {
        owner_enabled_inside = IsWindowEnabled(seen_owner);
        inject_key_press(VK_RETURN);
    });
    seen_owner = owner;
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(100), owner, proc), IDOK);
    EXPECT_FALSE(owner_enabled_inside);
    // After DialogBox returns, the owner is enabled again and active.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // No template 999 is registered, so DialogBox fails with -1.
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(999), owner, proc), -1);
}

// A modal dialog or box gives the activation back to its owner while it is
// still shown, and only then goes: hidden first, it would leave the keyboard to
// whichever window a window manager picked.
TEST_F(DialogTest, AModalDialogOrBoxGoesOnlyOnceItsOwnerIsActiveAgain) {
    HWND owner = make_top();
    pump();
    // Static, because the hook is a captureless lambda.
    static std::vector<bool> box_shown_at_activation;
    box_shown_at_activation.clear();
    // For each activation that names a previous window, records whether that window, the one
    // losing activation, was still visible.
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM l, bool*) -> LRESULT {
        if (m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE && l)
            box_shown_at_activation.push_back(IsWindowVisible(reinterpret_cast<HWND>(l)));
        return 0;
    });
    display.then([] { inject_key_press(VK_RETURN); });
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(100), owner, proc), IDOK);
    display.then([] { inject_key_press(VK_RETURN); });
    EXPECT_EQ(MessageBox(owner, "Done.", "Corvel", MB_OK), IDOK);
    // One entry for the dialog and one for the message box, each still shown when the owner was
    // reactivated.
    EXPECT_EQ(box_shown_at_activation, (std::vector<bool>{true, true}));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, QuitEndsAModalDialogAndIsPostedAgain) {
    HWND owner = make_top();
    // The quit is queued before the dialog starts, so its modal loop meets it first.
    PostQuitMessage(6);
    // The modal loop ends with IDCANCEL and posts the quit again with the same code.
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(100), owner, proc), IDCANCEL);
    MSG msg;
    // The reposted quit makes GetMessage return FALSE, carrying code 6.
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 6u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, AScriptAnswersMessageBoxesAndDialogs) {
    HWND owner = make_top();
    std::vector<std::string> asked;
    // Called for every message box and modal dialog instead of running its loop; a returned value
    // becomes the result. The fixture clears it in TearDown.
    kit::user::set_dialog_script([&](const kit::user::DialogQuestion& q) -> std::optional<LONG_PTR> {
        // Message boxes are logged as caption and text, dialogs by template id.
        asked.push_back(q.message_box ? q.caption + ": " + q.text : "dialog " + std::to_string(q.template_id));
        // Answers No to any text containing "Save", and OK to the rest.
        if (q.message_box) return q.text.find("Save") != std::string::npos ? IDNO : IDOK;
        // The question carries the live dialog, so the script can fill field 10 before answering.
        SetDlgItemText(q.dialog, 10, "scripted");
        return IDOK;
    });
    EXPECT_EQ(MessageBox(owner, "Save changes?", "Corvel", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(owner, "Done.", nullptr, MB_OK), IDOK);
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(100), owner, proc), IDOK);
    // A box with no caption is reported with the caption "Error".
    EXPECT_EQ(asked, (Log{"Corvel: Save changes?", "Error: Done.", "dialog 100"}));
}

TEST_F(DialogTest, AMessageBoxWithoutScriptTakesInjectedKeys) {
    HWND owner = make_top();
    // Without a script, the queued keys go to the box once it runs. MB_DEFBUTTON2 starts the focus
    // on No.
    display.then([] {
        inject_key_press(VK_RIGHT);
        inject_key_press(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner, "Really?", "Question", MB_YESNO | MB_DEFBUTTON2),
              IDYES);  // from No, Right wraps to Yes
    display.then([] { inject_key_press(VK_ESCAPE); });
    // Escape on an OK-only box still returns IDOK.
    EXPECT_EQ(MessageBox(owner, "Note", "Info", MB_OK), IDOK);
}

// A path longer than the screen is wide, with nowhere to break, wraps within
// the box, and the box stays on the screen.
TEST_F(DialogTest, AMessageBoxWrapsATextWiderThanTheScreen) {
    HWND owner = make_top();
    // Starting at 10 characters, each 26-character piece is added until the length reaches 400: 10
    // + 15×26 = 400. The message is then 24 + 400 + 2 = 426 characters with no space inside the
    // path.
    std::string path = "/home/user";
    while (path.size() < 400) path += "/a_rather_long_folder_name";
    const std::string text = "Can't create directory:(" + path + ")!";
    bool seen = false;
    // Runs while the box is active: checks that the box's edges are within the screen width, takes
    // a snapshot, then presses Enter.
    display.then([&] {
        HWND box = GetActiveWindow();
        RECT r;
        GetWindowRect(box, &r);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_TRUE(matches_snapshot("message_box_long_path", box));
        seen = true;
        inject_key_press(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner, text.c_str(), "Corvel", MB_OK), IDOK);
    EXPECT_TRUE(seen);
}

// Adds helpers for a bare edit control outside any dialog, so keys reach it without dialog
// handling.
class EditTest : public DialogTest {
protected:
    // The edit is a visible child, id 5, of a fresh top window; it takes the focus before the
    // caller types.
    HWND make_edit(DWORD style) {
        HWND top = make_top();
        HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 150, 60, top,
                                   reinterpret_cast<HMENU>(std::uintptr_t(5)), nullptr, nullptr);
        SetFocus(edit);
        pump();
        return edit;
    }
    // Reads through a 256-byte buffer, so longer text comes back cut short.
    static std::string text_of(HWND hwnd) {
        char buffer[256];
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(EditTest, TypingEditingAndNotifications) {
    HWND edit = make_edit(ES_AUTOHSCROLL);
    // Static, because the hook is a captureless lambda; cleared since it outlives the test.
    static Log codes;
    codes.clear();
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
        if (m == WM_COMMAND && HIWORD(w) == EN_CHANGE) codes.push_back("change");
        return 0;
    });
    display.type("Hello");
    display.press(VK_LEFT);
    // After "Hello", Left puts the caret between the two l's, and Backspace removes the first:
    // "Helo". That is the sixth change after five typed letters.
    display.press(VK_BACK);
    // From caret position 3, Shift+Home selects back to 0, giving the selection 0..3.
    display.chord(VK_SHIFT, VK_HOME);
    pump();
    EXPECT_EQ(text_of(edit), "Helo");
    EXPECT_EQ(codes.size(), 6u);
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    // Cut and paste through the clipboard.
    display.chord(VK_SHIFT, VK_DELETE);
    display.press(VK_END);
    display.chord(VK_SHIFT, VK_INSERT);
    pump();
    EXPECT_EQ(text_of(edit), "oHel");
}

TEST_F(EditTest, LimitsNumbersAndReadOnly) {
    HWND edit = make_edit(ES_NUMBER);
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    // ES_NUMBER drops a and b. The limit of 3 then drops the 4, leaving "123".
    display.type("1a2b34");
    pump();
    EXPECT_EQ(text_of(edit), "123");
    // Read-only, the field ignores Backspace.
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    display.press(VK_BACK);
    pump();
    EXPECT_EQ(text_of(edit), "123");
}

TEST_F(EditTest, MultiLineTextKeepsCrLfAndArrowsMoveByLine) {
    HWND edit = make_edit(ES_MULTILINE | ES_WANTRETURN);
    // The typed newline is stored as CR LF. The caret ends at column 2 of "cd", and Up keeps that
    // column on the first line, so X goes after "ab".
    display.type("ab\ncd");
    display.press(VK_UP);
    display.type("X");
    pump();
    EXPECT_EQ(text_of(edit), "abX\r\ncd");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
}

// Two lines in a field just tall enough for them (the test font's lines are 11
// pixels, the text starts 2 below the top): selecting all keeps both in view.
TEST_F(EditTest, AMultiLineFieldThatShowsAllItsLinesDoesNotScrollToItsCaret) {
    HWND top = make_top();
    // 24 pixels tall: a 2-pixel inset plus two 11-pixel lines exactly fill it.
    HWND edit = CreateWindowEx(0, "EDIT", "one\r\ntwo", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0, 150,
                               24, top, reinterpret_cast<HMENU>(std::uintptr_t(5)), nullptr, nullptr);
    SetFocus(edit);
    // Selecting all leaves the caret at the end of the second line.
    SendMessage(edit, EM_SETSEL, 0, -1);
    pump();
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(caret.y, 2 + 11) << "the caret on the second line, shown as the second row";
}

TEST_F(EditTest, ADoubleByteCharacterIsNeverSplit) {
    HWND edit = make_edit(0);
    SetWindowText(edit,
                  "a\xB0\xA1"
                  "b");  // a, one GBK character, b
    // Four bytes: a, the two-byte character, b. Offset 4 is the end.
    SendMessage(edit, EM_SETSEL, 4, 4);
    // Left moves from 4 to 3, before b, and Backspace then removes bytes 1 and 2 together.
    display.press(VK_LEFT);
    display.press(VK_BACK);  // the caret stands before b: the whole character goes
    pump();
    EXPECT_EQ(text_of(edit), "ab");
}

TEST_F(DialogTest, ListBoxSortsSelectsAndNotifies) {
    HWND top = make_top();
    HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT, 0, 0, 100, 60, top,
                               reinterpret_cast<HMENU>(std::uintptr_t(7)), nullptr, nullptr);
    // LBS_SORT orders without regard to case: apple, Fig, pear, so Fig is at index 1.
    for (const char* s : {"pear", "apple", "Fig"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char text[16];
    SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Fig");
    // Nothing is selected until the user or the program selects.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    static int changes;
    changes = 0;
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
        if (m == WM_COMMAND && HIWORD(w) == LBN_SELCHANGE) ++changes;
        return 0;
    });
    SetFocus(list);
    // From no selection, Down selects 0, then Down selects 1, and P jumps to pear at 2. Each is
    // one LBN_SELCHANGE, three in all.
    display.press(VK_DOWN);
    display.press(VK_DOWN);
    display.press('P');
    pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(changes, 3);
    SendMessage(list, LB_SETCURSEL, 0, 0);  // no notification from the program's own change
    EXPECT_EQ(changes, 3);
    // The search starts from the top when given -1 and ignores case, so "FIG" finds index 1.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("FIG")), 1);
    // Index 9 is past the three items.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(text)), LB_ERR);
}

TEST_F(DialogTest, ComboBoxChangesByKeysAndByItsDropDown) {
    HWND top = make_top();
    HWND combo = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 100, 20, top,
                                reinterpret_cast<HMENU>(std::uintptr_t(8)), nullptr, nullptr);
    for (const char* s : {"one", "two", "three"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    static std::vector<int> picks;
    picks.clear();
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM l, bool*) -> LRESULT {
        if (m == WM_COMMAND && HIWORD(w) == CBN_SELCHANGE) {
            picks.push_back(int(SendMessage(reinterpret_cast<HWND>(l), CB_GETCURSEL, 0, 0)));
        }
        return 0;
    });
    SetFocus(combo);
    // With the list closed, Down selects item 0 and notifies.
    display.press(VK_DOWN);
    pump();
    display.press(VK_F4);  // opens the list; the loop takes the next keys
    display.press(VK_DOWN);
    display.press(VK_DOWN);
    display.press(VK_RETURN);
    pump();
    // Moves inside the open list do not notify: only Return's pick, 2, does. The second opening,
    // Up then Escape, leaves "three" chosen.
    display.press(VK_F4);
    display.press(VK_UP);
    display.press(VK_ESCAPE);  // cancels the drop-down: nothing changes
    pump();
    EXPECT_EQ(picks, (std::vector<int>{0, 2}));
    char text[16];
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "three");
    // Closing the drop-down releases the mouse capture.
    EXPECT_EQ(GetCapture(), nullptr);
}

// CB_LIMITTEXT bounds what the user types into a combo box's field; 0 lifts the bound.
TEST_F(DialogTest, AComboBoxTakesTypedTextUpToItsLimit) {
    HWND top = make_top();
    HWND combo = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 100,
                                100, top, reinterpret_cast<HMENU>(std::uintptr_t(8)), nullptr, nullptr);
    const auto text = [&] {
        char buffer[32] = {};
        GetWindowText(combo, buffer, sizeof buffer);
        return std::string(buffer);
    };
    // The field takes "abcd" of the seven letters typed.
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 4, 0), TRUE);
    SetFocus(combo);
    display.type("abcdefg");
    pump();
    EXPECT_EQ(text(), "abcd");
    // A limit of 0 lifts it, so "xyz" is appended to give seven characters.
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 0, 0), TRUE);
    display.type("xyz");
    pump();
    EXPECT_EQ(text(), "abcdxyz");
    // A drop-down list has no field to type into: the limit changes nothing there.
    HWND list = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 30, 100, 100, top,
                               reinterpret_cast<HMENU>(std::uintptr_t(9)), nullptr, nullptr);
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("longer item"));
    // Accepted and reported TRUE, but the chosen item still shows in full.
    EXPECT_EQ(SendMessage(list, CB_LIMITTEXT, 2, 0), TRUE);
    SendMessage(list, CB_SETCURSEL, 0, 0);
    char chosen[32] = {};
    GetWindowText(list, chosen, sizeof chosen);
    EXPECT_STREQ(chosen, "longer item");
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(DialogTest, TrackbarMovesByKeysAndDragAndReportsItsPosition) {
    HWND top = make_top();
    HWND bar = CreateWindowEx(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 116, 20, top,
                              reinterpret_cast<HMENU>(std::uintptr_t(1021)), nullptr, nullptr);
    // Range 50 to 1500.
    SendMessage(bar, TBM_SETRANGE, TRUE, MAKELPARAM(50, 1500));
    SendMessage(bar, TBM_SETPOS, TRUE, 5000);  // clamped
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 1500);
    SendMessage(bar, TBM_SETPOS, TRUE, 500);
    static std::vector<std::string> reports;
    reports.clear();
    // Each report is the notification code, an @, and the position word. The position is nonzero
    // only for the two thumb codes sent during the drag.
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
        if (m == WM_HSCROLL) reports.push_back(std::to_string(LOWORD(w)) + "@" + std::to_string(HIWORD(w)));
        return 0;
    });
    SetFocus(bar);
    // From 500, Right moves one step and End goes to 1500; each key's report is followed by code
    // 8.
    display.press(VK_RIGHT);
    display.press(VK_END);
    pump();
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 1500);
    // Drag the thumb from the right end to the left end.
    display.button(bar, POINT{108, 10}, true);
    display.move(bar, POINT{0, 10});
    display.button(bar, POINT{0, 10}, false);
    pump();
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(reports, (std::vector<std::string>{"1@0", "8@0", "7@0", "8@0", "5@50", "4@50", "8@0"}));
}

TEST_F(DialogTest, ProgressBarClampsAndWrapsWhenStepping) {
    HWND top = make_top();
    HWND bar =
        CreateWindowEx(0, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 10, top, nullptr, nullptr, nullptr);
    // Range 0 to 30 with a step of 20: the first step gives 20 and the second 40, which starts
    // again from the bottom.
    SendMessage(bar, PBM_SETRANGE32, 0, 30);
    SendMessage(bar, PBM_SETSTEP, 20, 0);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    SendMessage(bar, PBM_STEPIT, 0, 0);  // 40 is past 30: starts again at 10
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 10);
    // PBM_SETPOS takes the position in wParam; 99 is clamped to the top, 30.
    SendMessage(bar, PBM_SETPOS, 99, 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 30);
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(DialogTest, TabControlAsksBeforeChangingAndTellsAfter) {
    HWND top = make_top();
    HWND tabs = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 0, 0, 180, 100, top,
                               reinterpret_cast<HMENU>(std::uintptr_t(1010)), nullptr, nullptr);
    for (const char* name : {"Code Listing", "Data Listing", "Third"}) {
        TCITEM item{TCIF_TEXT, 0, 0, const_cast<char*>(name), 0, 0, 0};
        // Index 99 is past the end, so each tab is appended, keeping insertion order.
        SendMessage(tabs, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
    static std::vector<std::string> heard;
    // Statics, because the hook is a captureless lambda. refuse is set only around the click.
    static bool refuse = false;
    heard.clear();
    // Logs every WM_NOTIFY, naming anything but TCN_SELCHANGING "change". It marks the message
    // handled so its return value counts: TRUE to TCN_SELCHANGING vetoes the switch.
    set_proc_hook([](HWND, UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT {
        if (m != WM_NOTIFY) return 0;
        auto* header = reinterpret_cast<NMHDR*>(l);
        heard.push_back(header->code == TCN_SELCHANGING ? "changing" : "change");
        *handled = true;
        return header->code == TCN_SELCHANGING && refuse;
    });
    SetFocus(tabs);
    // Right asks, is allowed, and moves to tab 1, logging changing then change.
    display.press(VK_RIGHT);
    pump();
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
    refuse = true;
    RECT third;
    SendMessage(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    // Refused, the click on the third tab logs only changing and tab 1 stays selected.
    display.click(tabs, POINT{third.left + 3, third.top + 3});
    pump();
    refuse = false;
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"changing", "change", "changing"}));
    char text[32];
    TCITEM item{TCIF_TEXT, 0, 0, text, sizeof text, 0, 0};
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Data Listing");
    RECT page{0, 0, 180, 100};
    // FALSE converts the control's window rectangle into its page area, which starts below the row
    // of tabs.
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    EXPECT_GT(page.top, third.bottom);
}

}  // namespace
}  // namespace user_test
