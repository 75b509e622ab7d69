// The list-box editor: its layout, the decision table of in-place edits and
// row commands, the notices to the dialog, drag reordering and the folder
// variant's chooser, with its picture.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testing/temp_dir.h"
#include "uikit/controls/list_box_drag.h"
#include "uikit/controls/list_box_editor.h"
#include "uikit/controls/tests/controls_fixture.h"

namespace {

// Id that make_list gives the list box and that Initialize is asked to take over; Dialog records
// WM_COMMAND only from this id.
constexpr UINT kListId = 1300;
// Id of the edit that follows the list in tab order; tests find it with GetDlgItem to move focus
// to it and to destroy it between cases.
constexpr UINT kAfterId = 1301;
using Rows = std::vector<std::string>;

// A dialog that keeps the list box's WM_COMMAND codes.
class Dialog : public CWnd {
public:
    // HIWORD(wParam) of each WM_COMMAND from kListId, in the order received.
    std::vector<UINT> codes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded, then passed on to the default handling.
        if (message == WM_COMMAND && LOWORD(wParam) == kListId) codes.push_back(HIWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ListBoxEditorTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        const char* cls = AfxRegisterWndClass(0, nullptr, HBRUSH(::GetStockObject(WHITE_BRUSH)));
        // The dialog is a 320-by-240 child of the parent, so every list made later lies inside the
        // parent's picture.
        ASSERT_TRUE(dialog.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 240, parent.m_hWnd, nullptr));
        // WPARAM carries the font handle; lParam defaults to 0, so no redraw is asked for.
        dialog.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    }
    void TearDown() override {
        // Removed before the base tear-down, since a script can capture a test's locals by
        // reference and those are gone once the test ends.
        kit::user::set_dialog_script(nullptr);
        ControlsTest::TearDown();
    }
    // The dialog's list box (not yet wrapped by any object), its caption marking a key as a dialog's labels
    // do, and an edit after it in the tab order.
    HWND make_list(const Rows& rows, DWORD extra_style = 0) {
        // Spans x 10 to 250 and y 10 to 160; the first test expects the header and list to split
        // exactly this rectangle.
        const HWND list = ::CreateWindowEx(0, "LISTBOX", "&Include folders",
                                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                                               LBS_NOINTEGRALHEIGHT | extra_style,
                                           10, 10, 240, 150, dialog.m_hWnd, HMENU(UINT_PTR(kListId)), nullptr, nullptr);
        ::CreateWindowEx(0, "EDIT", "after", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 180, 240, 20,
                         dialog.m_hWnd, HMENU(UINT_PTR(kAfterId)), nullptr, nullptr);
        // No sort style is set, so the rows keep the given order.
        for (const std::string& row : rows) ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        return list;
    }
    Rows rows(const SECListBoxEditor& e) const {
        Rows out;
        CListBox* list = e.GetListBoxCtrl();
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            out.emplace_back(text.str());
        }
        return out;
    }
    // Codes other than the posted selection notices.
    std::vector<UINT> row_codes() const {
        std::vector<UINT> out;
        for (UINT code : dialog.codes)
            if (code != LBN_SELCHANGE) out.push_back(code);
        return out;
    }
    void edit_row(SECListBoxEditor& e, int row, const char* text, int key) {
        e.GetListBoxCtrl()->SetCurSel(row);
        e.EditItem(0);
        // A fatal assertion here returns only from this helper; the caller's test body carries on.
        ASSERT_NE(e.GetEdit(), nullptr);
        e.GetEdit()->SetWindowText(text);
        display.press(key);
        pump();
    }
    Dialog dialog;
};

TEST_F(ListBoxEditorTest, InitializeSplitsThePlaceholderIntoHeaderAndListWithATrailingRow) {
    make_list({});
    SECListBoxEditor e;
    // No control in the dialog has id 4321, so taking one over fails.
    EXPECT_FALSE(e.Initialize(&dialog, 4321, 0xF3E));
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    EXPECT_EQ(rows(e), Rows{""});  // exactly one empty row
    CRect header, list;
    e.GetWindowRect(&header);
    e.GetListBoxCtrl()->GetWindowRect(&list);
    dialog.ScreenToClient(&header);
    dialog.ScreenToClient(&list);
    // Header and list are separated by two border heights.
    const int gap = 2 * ::GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(header, CRect(10, 10, 250, 10 + e.GetHeaderHeight()));
    // The list keeps the placeholder's right edge of 250 and bottom of 160 and starts below the
    // header plus the gap; with a 1-pixel border, its top is 10 + header height + 2.
    EXPECT_EQ(list, CRect(10, header.bottom + gap, 250, 160));
    // Leaves at least two pixels beyond a button's height.
    EXPECT_GE(e.GetHeaderHeight(), SECListBoxEditor::kButtonCy + 2);
    EXPECT_STREQ(e.GetWindowText(), "&Include folders");
    // Buttons from the right edge leftwards: Move Down rightmost, New leftmost.
    for (int i = 0; i < SECListBoxEditor::kButtonCount; ++i) {
        // Rects are in header client coordinates, 240 wide, 16 per button: i = 0 spans 176 to 192
        // and i = 3 spans 224 to 240.
        EXPECT_EQ(e.GetButtonRect(i), CRect(240 - 16 * (4 - i), 0, 240 - 16 * (3 - i), e.GetHeaderHeight())) << i;
    }
    // The header comes directly before the list in window order.
    EXPECT_EQ(::GetWindow(e.m_hWnd, GW_HWNDNEXT), e.GetListBoxCtrl()->m_hWnd);
    EXPECT_EQ(e.GetToolTipCtrl().GetToolCount(), 4);
    pump();
    // After pumping, the dialog has received one LBN_SELCHANGE and nothing else.
    EXPECT_EQ(dialog.codes, std::vector<UINT>{LBN_SELCHANGE});
}

TEST_F(ListBoxEditorTest, DecisionTableOfEditsAndRowCommands) {
    using Act = std::function<void(SECListBoxEditor&)>;
    struct Case {
        const char* what;
        Rows before;
        DWORD style;
        Act act;
        Rows after;
        std::vector<UINT> codes;  // deleted (10) and moved (11) notices
        // The selection expected afterwards; -2 skips the check.
        int selected;
    };
    // The two styles differ only by kNoTrailingRow, which decides whether an empty row is kept at
    // the end.
    const DWORD trailing = 0xF3E, plain = 0xF3E | SECListBoxEditor::kNoTrailingRow;
    // Each case's edit ends with Return unless a key is given.
    const auto edit = [this](int row, const char* text, int key = VK_RETURN) {
        return Act([=, this](SECListBoxEditor& e) { edit_row(e, row, text, key); });
    };
    // Takes a pointer to a row command, so one helper serves delete and both moves.
    const auto select_then = [](int row, void (SECListBoxEditor::*command)()) {
        return Act([=](SECListBoxEditor& e) {
            e.GetListBoxCtrl()->SetCurSel(row);
            (e.*command)();
        });
    };
    const auto new_row = [this](const char* text, int key) {
        return Act([=, this](SECListBoxEditor& e) {
            e.NewItem();
            ASSERT_NE(e.GetEdit(), nullptr);
            EXPECT_TRUE(e.GetEdit()->IsNewRow());
            e.GetEdit()->SetWindowText(text);
            display.press(key);
            pump();
        });
    };
    // For example, "delete" with a, b, c and row 1 selected leaves a, c and the empty trailing
    // row, one code 10, and row 1, now c, selected.
    const Case cases[] = {
        {"edit a row", {"a", "b"}, trailing, edit(0, "x"), {"x", "b", ""}, {}, 0},
        {"edit keeps an unchanged row", {"a", "b"}, trailing, edit(1, "b"), {"a", "b", ""}, {}, 1},
        {"empty edit deletes", {"a", "b"}, trailing, edit(0, ""), {"b", ""}, {10}, 0},
        {"blank edit deletes", {"a", "b"}, trailing, edit(1, "   "), {"a", ""}, {10}, 1},
        {"escape keeps the text", {"a", "b"}, trailing, edit(0, "x", VK_ESCAPE), {"a", "b", ""}, {}, 0},
        {"typing in the trailing row adds a row", {"a"}, trailing, edit(1, "b"), {"a", "b", ""}, {}, 1},
        {"trailing row left empty stays", {"a"}, trailing, edit(1, ""), {"a", ""}, {}, 1},
        {"new row", {"a"}, trailing, new_row("n", VK_RETURN), {"a", "n", ""}, {}, 1},
        {"new row left empty goes", {"a"}, trailing, new_row("", VK_RETURN), {"a", ""}, {10}, 1},
        {"new row escaped goes", {"a", "b"}, trailing, new_row("n", VK_ESCAPE), {"a", "b", ""}, {}, -2},
        {"new row without trailing row", {"a"}, plain, new_row("n", VK_RETURN), {"a", "n"}, {}, 1},
        {"last row emptied without trailing row", {"a", "b"}, plain, edit(1, ""), {"a"}, {10}, 0},
        {"delete",
         {"a", "b", "c"},
         trailing,
         select_then(1, &SECListBoxEditor::DeleteSelectedItems),
         {"a", "c", ""},
         {10},
         1},
        {"delete never takes the trailing row",
         {"a"},
         trailing,
         select_then(1, &SECListBoxEditor::DeleteSelectedItems),
         {"a", ""},
         {},
         1},
        {"delete the last row without trailing row",
         {"a", "b"},
         plain,
         select_then(1, &SECListBoxEditor::DeleteSelectedItems),
         {"a"},
         {10},
         0},
        {"move up",
         {"a", "b", "c"},
         trailing,
         select_then(2, &SECListBoxEditor::MoveItemUp),
         {"a", "c", "b", ""},
         {11},
         1},
        {"move up at the top",
         {"a", "b"},
         trailing,
         select_then(0, &SECListBoxEditor::MoveItemUp),
         {"a", "b", ""},
         {},
         0},
        {"move down",
         {"a", "b", "c"},
         trailing,
         select_then(0, &SECListBoxEditor::MoveItemDown),
         {"b", "a", "c", ""},
         {11},
         1},
        {"move down before the trailing row",
         {"a", "b"},
         trailing,
         select_then(1, &SECListBoxEditor::MoveItemDown),
         {"a", "b", ""},
         {},
         1},
        {"trailing row does not move up",
         {"a", "b"},
         trailing,
         select_then(2, &SECListBoxEditor::MoveItemUp),
         {"a", "b", ""},
         {},
         2},
        {"move down at the end without trailing row",
         {"a", "b"},
         plain,
         select_then(1, &SECListBoxEditor::MoveItemDown),
         {"a", "b"},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh list, so no case sees rows or codes left by the one before.
        const HWND list = make_list(c.before);
        {
            // Scoped so that e is destroyed before the windows it took over.
            SECListBoxEditor e;
            ASSERT_TRUE(e.Initialize(&dialog, kListId, c.style));
            // Selecting and pumping before the clear keeps the set-up's own commands out of the
            // case's codes.
            e.GetListBoxCtrl()->SetCurSel(0);
            pump();
            dialog.codes.clear();
            c.act(e);
            pump();
            // No case may leave an edit open.
            EXPECT_EQ(e.GetEdit(), nullptr);
            EXPECT_EQ(rows(e), c.after);
            EXPECT_EQ(row_codes(), c.codes);
            if (c.selected != -2) {
                EXPECT_EQ(e.GetListBoxCtrl()->GetCurSel(), c.selected);
            }
        }
        ::DestroyWindow(list);
        ::DestroyWindow(::GetDlgItem(dialog.m_hWnd, int(kAfterId)));
    }
}

TEST_F(ListBoxEditorTest, NoticesCarryTheRowsAndEscapeOnANewRowRestoresTheSelection) {
    make_list({"a", "b", "c"});
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    e.GetListBoxCtrl()->SetCurSel(2);
    // a, b, c with row 2 moved up gives a, c, b; the editor records from 2 and to 1.
    e.MoveItemUp();
    EXPECT_EQ(e.GetLastMovedFrom(), 2);
    EXPECT_EQ(e.GetLastMovedTo(), 1);
    e.GetListBoxCtrl()->SetCurSel(0);
    // Deleting row 0, a, leaves c, b and the trailing row.
    e.DeleteSelectedItems();
    EXPECT_EQ(e.GetLastDeleted(), 0);
    e.GetListBoxCtrl()->SetCurSel(1);
    // Row 1 is selected, yet the new row is edited at index 2.
    e.NewItem();
    EXPECT_EQ(e.GetListBoxCtrl()->GetCurSel(), 2);  // the new row is selected while edited
    display.press(VK_ESCAPE);
    pump();
    EXPECT_EQ(rows(e), (Rows{"c", "b", ""}));
    // Escape removes the new row and puts back selection 1, the row that was selected before
    // NewItem.
    EXPECT_EQ(e.GetListBoxCtrl()->GetCurSel(), 1);
}

TEST_F(ListBoxEditorTest, KeysAndHeaderButtonsRunTheCommands) {
    make_list({"a", "b", "c"});
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3F));
    CListBox* list = e.GetListBoxCtrl();
    list->SetFocus();
    list->SetCurSel(0);
    // Alt+Down moves a from row 0 to row 1: b, a, c.
    display.chord(VK_MENU, VK_DOWN);
    pump();
    EXPECT_EQ(rows(e), (Rows{"b", "a", "c", ""}));
    // The selection followed a to row 1, so Delete removes a.
    display.press(VK_DELETE);
    pump();
    EXPECT_EQ(rows(e), (Rows{"b", "c", ""}));
    // Typing a character starts an edit with it; Return writes the row.
    list->SetCurSel(0);
    // A printable key opens an edit whose text starts with that character.
    display.type("z");
    pump();
    ASSERT_NE(e.GetEdit(), nullptr);
    EXPECT_STREQ(e.GetEdit()->GetWindowText(), "z");
    display.press(VK_RETURN);
    pump();
    EXPECT_EQ(rows(e), (Rows{"z", "c", ""}));
    // Down in the edit finishes it and moves on.
    display.press(VK_F2);
    pump();
    ASSERT_NE(e.GetEdit(), nullptr);
    display.type("q");
    display.press(VK_DOWN);
    pump();
    EXPECT_EQ(e.GetEdit(), nullptr);
    EXPECT_EQ(rows(e), (Rows{"q", "c", ""}));
    EXPECT_EQ(list->GetCurSel(), 1);

    // A press released over the button runs it; one released outside does not.
    const CRect up = e.GetButtonRect(SECListBoxEditor::kUp);
    // Up moves q, row 1, above c.
    display.click(e.m_hWnd, up.CenterPoint());
    pump();
    EXPECT_EQ(rows(e), (Rows{"c", "q", ""}));
    // Queued: the pointer leaves the Delete button for (2, 2) and is released there.
    display.then([&] {
        display.move(e.m_hWnd, POINT{2, 2});
        display.button(e.m_hWnd, POINT{2, 2}, false);
    });
    display.button(e.m_hWnd, e.GetButtonRect(SECListBoxEditor::kDelete).CenterPoint(), true);
    pump();
    // Released outside the button, Delete did not run.
    EXPECT_EQ(rows(e), (Rows{"c", "q", ""}));
    // The button's capture ended with the release.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ListBoxEditorTest, RefillKeepsTheTrailingRow) {
    make_list({"a"});
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    // Replaces every row and then appends the trailing empty row.
    e.RefillRows({"/usr/include", "/opt/kit"});
    EXPECT_EQ(rows(e), (Rows{"/usr/include", "/opt/kit", ""}));
    // An empty refill leaves only the trailing row.
    e.RefillRows({});
    EXPECT_EQ(rows(e), Rows{""});
}

TEST_F(ListBoxEditorTest, DropPositions) {
    struct Case {
        int y;
        int target;
    };
    // Rows of 10 pixels, four rows of text and the trailing row, which counts as the row before it.
    for (const Case& c : {Case{2, 0}, Case{6, 1}, Case{14, 1}, Case{35, 4}, Case{42, 4}, Case{90, 4}}) {
        // A point in a row's upper half targets that row, one in its lower half the next: y = 6 is
        // in row 0's lower half, so 1; y = 35 is in row 3's lower half, so 4.
        EXPECT_EQ(DragTarget(c.y, 0, 10, 5, true), c.target) << c.y;
    }
    // With no trailing row, the last row's lower half gives -1.
    EXPECT_EQ(DragTarget(36, 0, 10, 4, false), -1);
    EXPECT_EQ(DragTarget(26, 0, 10, 4, false), 3);
    // The top index is 2, so y = 4, the upper half of the first visible row, targets row 2.
    EXPECT_EQ(DragTarget(4, 2, 10, 8, true), 2);  // scrolled by two rows
    struct Drop {
        int source, target, count;
        bool trailing;
        int index;
    };
    for (const Drop& d :
         {Drop{0, -1, 5, true, 3}, Drop{0, -1, 4, false, 3}, Drop{3, 0, 5, true, 0}, Drop{1, 3, 5, true, 2},
          Drop{1, 1, 5, true, -1}, Drop{1, 2, 5, true, -1}, Drop{1, -2, 5, true, -1}}) {
        // Moving row 1 to before row 3 lands at 2, because lifting it shifts the later rows up; a
        // target of 1 or 2 leaves the row where it is, and such drops give -1.
        EXPECT_EQ(DropIndex(d.source, d.target, d.count, d.trailing), d.index) << d.source << " to " << d.target;
    }
}

TEST_F(ListBoxEditorTest, DraggingMovesARowAfterTheDelayOnlyAndEscapeCancels) {
    make_list({"a", "b", "c", "d"});
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    CListBox* list = e.GetListBoxCtrl();
    const int h = list->GetItemHeight(0);
    // `read_after_ms`: how long a busy program takes to read the moves and the release.
    const auto drag = [&](int from_row, int to_y, std::uint64_t held_ms, bool escape, std::uint64_t read_after_ms = 0) {
        display.advance(1000);  // no double click with the press before
        // These steps are taken after the press, while the drag runs: a move, a hold of held_ms, a
        // 1-pixel move, an optional Escape, then the release.
        display.then([&, to_y, held_ms, escape, read_after_ms] {
            display.move(list->m_hWnd, POINT{40, to_y});
            display.advance(held_ms);
            display.move(list->m_hWnd, POINT{41, to_y});
            if (escape) display.press(VK_ESCAPE);
            display.button(list->m_hWnd, POINT{41, to_y}, false);
            display.advance(read_after_ms);
        });
        // The press lands in the middle of from_row.
        display.button(list->m_hWnd, POINT{40, from_row * h + h / 2}, true);
        pump();
        EXPECT_EQ(::GetCapture(), nullptr);
        // Every queued step was consumed by the time the drag ended.
        EXPECT_EQ(display.steps_left(), 0u);
    };
    dialog.codes.clear();
    // 3h - 2 lies in row 2's lower half, so a lands after c.
    drag(0, 2 * h + h - 2, 300, false);  // lower half of "c": after it
    EXPECT_EQ(rows(e), (Rows{"b", "c", "a", "d", ""}));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(row_codes(), std::vector<UINT>{11});
    EXPECT_EQ(e.GetLastMovedFrom(), 0);
    EXPECT_EQ(e.GetLastMovedTo(), 2);
    // Row 3, d, dropped on the trailing row stays at 3.
    drag(3, 4 * h + 2, 300, false);  // onto the trailing row: stays before it
    EXPECT_EQ(rows(e), (Rows{"b", "c", "a", "d", ""}));
    // y = 1 is row 0's upper half, so d goes to the top.
    drag(3, 1, 300, false);  // to the top
    EXPECT_EQ(rows(e), (Rows{"d", "b", "c", "a", ""}));
    // A hold of 100 ms is shorter than the drag delay, so no move happens.
    drag(0, 3 * h + h - 1, 100, false);  // released too soon
    EXPECT_EQ(rows(e), (Rows{"d", "b", "c", "a", ""}));
    drag(0, 3 * h + h - 1, 100, false, 400);  // released too soon, however late it was read
    EXPECT_EQ(rows(e), (Rows{"d", "b", "c", "a", ""}));
    drag(0, 3 * h + h - 1, 300, true);  // Escape
    EXPECT_EQ(rows(e), (Rows{"d", "b", "c", "a", ""}));
    // The trailing row does not move: its press starts no drag.
    display.advance(1000);
    // The press is on row 4, the trailing row.
    display.button(list->m_hWnd, POINT{40, 4 * h + h / 2}, true);
    pump();
    EXPECT_EQ(::GetCapture(), nullptr);
    display.button(list->m_hWnd, POINT{40, 1}, false);
    pump();
    EXPECT_EQ(rows(e), (Rows{"d", "b", "c", "a", ""}));

    // WM_QUIT ends the drag and is posted again.
    display.advance(1000);
    // Queued so that WM_QUIT arrives during the drag that the next press starts.
    display.then([&] { ::PostQuitMessage(7); });
    display.button(list->m_hWnd, POINT{40, h / 2}, true);
    MSG msg;
    bool quit = false;
    // A loop of its own stops at WM_QUIT, so the test can check that the drag passed it on with
    // its code, 7.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = msg.wParam == 7;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    EXPECT_TRUE(quit);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ListBoxEditorTest, FolderRowsGetABrowseButtonThatOpensTheChooser) {
    testing_kit::TempDir dir;
    std::filesystem::create_directories(dir / "inc");
    make_list({dir.path().string()});
    SECListBoxDirEditor e;
    // kEdit is cleared in the style passed in, yet the folder editor still reports it.
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E & ~DWORD(SECListBoxEditor::kEdit)));
    EXPECT_TRUE(e.GetEditorStyle() & SECListBoxEditor::kEdit);
    std::string shown, caption;
    // Answers the chooser: records its path text and caption, writes dir/inc into the path and
    // accepts.
    kit::user::set_dialog_script([&](const kit::user::DialogQuestion& q) -> std::optional<LONG_PTR> {
        char text[1024] = {};
        GetDlgItemText(q.dialog, CFolderDialog::kPathEdit, text, sizeof text);
        shown = text;
        GetWindowText(q.dialog, text, sizeof text);
        caption = text;
        SetDlgItemText(q.dialog, CFolderDialog::kPathEdit, (dir / "inc").c_str());
        return IDOK;
    });
    e.GetListBoxCtrl()->SetCurSel(0);
    e.EditItem(0);
    ASSERT_NE(e.GetEdit(), nullptr);
    CButton* browse = e.GetBrowseButton();
    ASSERT_NE(browse, nullptr);
    CRect edit_rect, button_rect;
    e.GetEdit()->GetWindowRect(&edit_rect);
    browse->GetWindowRect(&button_rect);
    // The browse button sits right of the edit, flush with it, sharing its top.
    EXPECT_EQ(edit_rect.right, button_rect.left);
    EXPECT_EQ(edit_rect.top, button_rect.top);
    display.press(VK_F2);  // the browse button opens
    pump();
    EXPECT_EQ(shown, dir.path().string());
    EXPECT_EQ(caption, "Select Directory");
    ASSERT_NE(e.GetEdit(), nullptr);
    // The chosen folder comes back with a trailing slash.
    EXPECT_STREQ(e.GetEdit()->GetWindowText(), ((dir / "inc").string() + "/").c_str());
    e.GetEdit()->SetFocus();
    display.press(VK_RETURN);
    pump();
    // The browse button goes when the edit ends.
    EXPECT_EQ(e.GetBrowseButton(), nullptr);
    EXPECT_EQ(rows(e), (Rows{(dir / "inc").string() + "/", ""}));
}

TEST_F(ListBoxEditorTest, Pictures) {
    make_list({"/usr/include", "/opt/kit/include", "../common"});
    SECListBoxDirEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    e.GetListBoxCtrl()->SetCurSel(1);
    // Shrunk so that the golden, taken of the whole parent, holds little beyond the dialog's list
    // area.
    parent.MoveWindow(0, 0, 270, 210);
    shoot(e.m_hWnd, "list_box_editor");
    // The second picture shows row 1 being edited, with its browse button.
    e.EditItem(0);
    shoot(e.m_hWnd, "list_box_editor_editing");
}

TEST_F(ListBoxEditorTest, MultipleSelectionDeletesEverySelectedRowAndMovesOnlyOne) {
    make_list({"a", "b", "c", "d"}, LBS_EXTENDEDSEL);
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    CListBox* list = e.GetListBoxCtrl();
    list->SetSel(0, TRUE);
    list->SetSel(2, TRUE);
    list->SetSel(4, TRUE);  // the trailing row stops the deleting, and stays
    e.MoveItemDown();       // more than one selected: no move
    EXPECT_EQ(rows(e), (Rows{"a", "b", "c", "d", ""}));
    dialog.codes.clear();
    e.DeleteSelectedItems();
    // a and c go, each with its own code 10.
    EXPECT_EQ(rows(e), (Rows{"b", "d", ""}));
    EXPECT_EQ(row_codes(), (std::vector<UINT>{10, 10}));
    // An index of -1 clears the selection from every row.
    list->SetSel(-1, FALSE);
    list->SetSel(1, TRUE);
    // With only b selected, Up moves it to the top and the selection follows it to row 0.
    e.MoveItemUp();
    EXPECT_EQ(rows(e), (Rows{"d", "b", ""}));
    EXPECT_EQ(list->GetSel(0), 1);
    EXPECT_EQ(list->GetSelCount(), 1);
}

// The header strip is the list's label, no stop of its own: its caption's letter gives the list
// the keyboard, as Tab does.
TEST_F(ListBoxEditorTest, TheCaptionsLetterLeadsToTheList) {
    make_list({"a"});
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, int(kAfterId)));
    // Alt plus I, the letter marked by & in the caption.
    display.chord(VK_MENU, 'I');
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessage gives the dialog's keyboard handling, which is what acts on the
        // mnemonic.
        if (::IsDialogMessage(dialog.m_hWnd, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    EXPECT_EQ(::GetFocus(), e.GetListBoxCtrl()->m_hWnd);
}

TEST_F(ListBoxEditorTest, TabAClickOrLosingTheFocusFinishesTheEdit) {
    make_list({"a", "b", "c"});
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3F));
    CListBox* list = e.GetListBoxCtrl();
    // Tab writes the row and moves to the next tab stop after the list, its text selected.
    list->SetCurSel(0);
    // The edit starts with x in place of a.
    e.EditItem('x');
    display.press(VK_TAB);
    pump();
    EXPECT_EQ(e.GetEdit(), nullptr);
    EXPECT_EQ(rows(e), (Rows{"x", "b", "c", ""}));
    const HWND after = ::GetDlgItem(dialog.m_hWnd, int(kAfterId));
    EXPECT_EQ(::GetFocus(), after);
    // Low word 0 and high word 5: all five characters of "after" are selected.
    EXPECT_EQ(::SendMessage(after, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 5)));
    // A click in the list ends the edit first; an emptied edit is dropped as with Escape.
    list->SetCurSel(1);
    e.EditItem(0);
    e.GetEdit()->SetWindowText("");
    // Keeps this click from pairing with an earlier one into a double click.
    display.advance(1000);
    display.click(list->m_hWnd, POINT{20, 2});
    pump();
    EXPECT_EQ(e.GetEdit(), nullptr);
    // The emptied edit is dropped, so b stays as it was.
    EXPECT_EQ(rows(e), (Rows{"x", "b", "c", ""}));
    // The focus going elsewhere finishes it like Return.
    list->SetCurSel(1);
    e.EditItem('y');
    ::SetFocus(after);
    pump();
    EXPECT_EQ(e.GetEdit(), nullptr);
    EXPECT_EQ(rows(e), (Rows{"x", "y", "c", ""}));
}

TEST_F(ListBoxEditorTest, DragBelowTheListScrollsItFasterTheLongerItStays) {
    Rows many;
    // Forty rows, enough for the list to scroll.
    for (int i = 0; i < 40; ++i) many.push_back("row " + std::to_string(i));
    make_list(many);
    SECListBoxEditor e;
    ASSERT_TRUE(e.Initialize(&dialog, kListId, 0xF3E));
    CListBox* list = e.GetListBoxCtrl();
    CRect client;
    list->GetClientRect(&client);
    std::vector<int> tops;
    display.then([&] {
        // After the drag delay, the pointer is held 5 pixels below the client area.
        display.advance(SECListBoxDragWnd::kDragDelayMs);
        display.move(list->m_hWnd, POINT{40, client.bottom + 5});
    });
    // Twenty samples of the top row, 50 ms apart.
    for (int step = 0; step < 20; ++step) {
        display.then([&] {
            display.advance(50);
            tops.push_back(list->GetTopIndex());
        });
    }
    display.then([&] { display.press(VK_ESCAPE); });
    // The press on row 0 starts the drag that the steps above continue.
    display.button(list->m_hWnd, POINT{40, 2}, true);
    pump();
    ASSERT_EQ(tops.size(), 20u);
    // One row at once, the next after 250 ms, then ever sooner down to every 50 ms.
    EXPECT_EQ(tops[0], 1);
    EXPECT_EQ(tops[4], 1);
    EXPECT_EQ(tops[5], 2);
    // Across the last five intervals, 250 ms, more than two rows scrolled, so the interval has
    // shrunk below the 250 ms of the start.
    EXPECT_GT(tops[19] - tops[14], 2);
    EXPECT_EQ(rows(e).front(), "row 0");  // Escape moved nothing
    EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace
