// The Find, Replace and Page Setup dialogs of the editor view, filled in and pressed
// by script: case, regular expressions, the unused whole-word box, replacing one match
// at a time, Replace All as one undo step, Mark All, the end of a search pass, and the
// page's header and footer kept in the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "editor/page_template.h"
#include "editor/window/tests/edit_window_fixture.h"

namespace editor::testing {
namespace {

const char kText[] =
    "alpha Beta beta\r\n"
    "\tgamma beta\r\n"
    "delta\r\n";

class FindDialogTest : public EditWindowTest {
protected:
    void SetUp() override {
        EditWindowTest::SetUp();
        // Each message box is answered with IDOK and its text is recorded, so "not found" and
        // "finished" messages can be checked without a modal box waiting. Other dialogs go to
        // answer_page_setup when it is set, and otherwise get no answer.
        kit::user::set_dialog_script([this](const kit::user::DialogQuestion& q) -> std::optional<LONG_PTR> {
            if (q.message_box) {
                messages.push_back(q.text);
                return IDOK;
            }
            if (answer_page_setup) return answer_page_setup(q.dialog);
            return std::nullopt;
        });
        edit->LoadText(kText);
        view = MakeView(*edit);
    }
    void TearDown() override {
        // The script captures `this`, so it is removed before the fixture is torn down and no
        // later dialog calls into it.
        kit::user::set_dialog_script(nullptr);
        EditWindowTest::TearDown();
    }

    // Opens the Find or Replace dialog and fills in its find and replace texts.
    HWND Open(int command, const char* find, const char* replace = "") {
        // The command creates the dialog, and pump runs the messages that set it up before its
        // handle is read.
        view->OnCommand(command);
        pump();
        EXPECT_NE(view->find_dialog(), nullptr);
        HWND dialog = view->find_dialog()->m_hWnd;
        SetDlgItemText(dialog, CFindReplaceDialog::kFindEdit, find);
        SetDlgItemText(dialog, CFindReplaceDialog::kReplaceEdit, replace);
        return dialog;
    }
    void Press(HWND dialog, UINT button) {
        // A WM_COMMAND with the button's ID and a zero high word acts like a click; pump then runs
        // what the dialog posted in response.
        SendMessage(dialog, WM_COMMAND, button, 0);
        pump();
    }
    static void Check(HWND dialog, UINT box) { CheckDlgButton(dialog, box, BST_CHECKED); }
    // The push button drawn with the default's bold frame (0 for none, -1 for several).
    static UINT FramedButton(HWND dialog) {
        UINT framed = 0;
        // Every child is asked for its dialog code. The first framed button gives its ID and any
        // second one gives UINT(-1), so a frame left on two buttons shows as -1.
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                framed = framed ? UINT(-1) : UINT(GetDlgCtrlID(child));
        }
        return framed;
    }
    // Lines are numbered from 1: Line(1) is "alpha Beta beta".
    std::string Line(int number) { return std::string(edit->TextOf(edit->GetLineByNumber(number))); }
    std::string Selected() { return view->GetSelectionText(); }
    // A picture of a dialog, which is a window of its own.
    void ShootDialog(HWND dialog, const std::string& golden) {
        EXPECT_TRUE(testing_kit::matches_painted_golden(dialog, "editor/window/tests/golden/" + golden + ".png"));
    }

    SECEditView* view = nullptr;
    // Message box texts in the order they were shown; tests that expect none check it is empty.
    std::vector<std::string> messages;
    // Gets the Page Setup dialog's handle and returns its answer; when unset, dialogs other than
    // message boxes get no answer.
    std::function<std::optional<LONG_PTR>(HWND)> answer_page_setup;
};

TEST_F(FindDialogTest, FindNextHonoursCaseAndClosesTheFindDialog) {
    HWND dialog = Open(kCmdFind, "beta");
    Press(dialog, IDOK);
    // From the start of the text a case-blind search stops at "Beta", column 6, before "beta" at
    // 11.
    EXPECT_EQ(view->selection_start(), (CaretPlace{1, 6}));  // case-blind: "Beta" first
    EXPECT_EQ(view->find_dialog(), nullptr);

    // The caret goes back to the start so the second search passes "Beta" again; with match case
    // it lands on column 11.
    view->GoToLineColumn(1, 0);
    dialog = Open(kCmdFind, "beta");
    Check(dialog, CFindReplaceDialog::kMatchCase);
    Press(dialog, IDOK);
    EXPECT_EQ(view->selection_start(), (CaretPlace{1, 11}));
    // The profile keeps the last find text and the match-case box.
    EXPECT_EQ(profile.GetProfileString(kFindSection, "Find1", ""), "beta");
    EXPECT_EQ(profile.GetProfileInt(kFindSection, "Match case", 0), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FindDialogTest, TabsBeforeAMatchSelectTheMatchedText) {
    view->GoToLineColumn(2, 0);
    HWND dialog = Open(kCmdFind, "beta");
    Press(dialog, IDOK);
    // The selected text is checked rather than a column, so a tab before the match must not move
    // the selection off "beta".
    EXPECT_EQ(Selected(), "beta");
    EXPECT_EQ(view->selection_start().line, 2);
}

TEST_F(FindDialogTest, WholeWordIsNotOfferedAndChangesNothing) {
    HWND dialog = Open(kCmdFind, "lph");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, CFindReplaceDialog::kWholeWord)));
    // The box is hidden but can still be checked; the match inside "alpha" is selected all the
    // same.
    Check(dialog, CFindReplaceDialog::kWholeWord);
    Press(dialog, IDOK);
    EXPECT_EQ(Selected(), "lph");
}

// Tab goes through each dialog as it reads: down the fields on the left, then down the buttons.
// The bold frame goes with the focus onto each push button, and back to Find Next off them.
TEST_F(FindDialogTest, TabGoesInReadingOrder) {
    using D = CFindReplaceDialog;
    const UINT regex = OEFindDlg::kRegularExpressions, wrap = OEFindDlg::kWrapSearch, mark = OEFindDlg::kMarkAll;
    // `order` lists the control IDs the focus visits from the find field on; `framed` lists, for
    // each of them, the button with the bold frame.
    struct Case {
        int command;
        std::vector<UINT> order;
        std::vector<UINT> framed;
    } cases[] = {
        {kCmdFind,
         {D::kFindEdit, regex, D::kMatchCase, D::kDown, wrap, IDOK, IDCANCEL, mark},
         {IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDCANCEL, mark}},
        {kCmdReplace,
         {D::kFindEdit, D::kReplaceEdit, regex, D::kMatchCase, wrap, IDOK, IDCANCEL, D::kReplace, D::kReplaceAll, mark},
         {IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDCANCEL, D::kReplace, D::kReplaceAll, mark}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command == kCmdFind ? "find" : "replace");
        HWND dialog = Open(c.command, "beta");
        HWND first = GetDlgItem(dialog, int(D::kFindEdit));
        // The walk starts from a known control, since the dialog may have opened with the focus
        // elsewhere.
        SetFocus(first);
        std::vector<UINT> order, framed;
        do {
            order.push_back(UINT(GetDlgCtrlID(GetFocus())));
            framed.push_back(FramedButton(dialog));
            // A zero wParam and lParam move the focus to the next tab stop, as Tab does.
            SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
        } while (GetFocus() != first && order.size() < 20);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(framed, c.framed);
        // With the focus back on an edit field, the frame must be back on Find Next.
        EXPECT_EQ(FramedButton(dialog), UINT(IDOK));
        // Cancel closes the dialog so the next case opens a new one.
        Press(dialog, IDCANCEL);
    }
}

TEST_F(FindDialogTest, RegularExpressionsMatchAtTheLineEnd) {
    HWND dialog = Open(kCmdFind, "b[a-z]+$");
    Check(dialog, OEFindDlg::kRegularExpressions);
    Press(dialog, IDOK);
    EXPECT_EQ(view->selection_start(), (CaretPlace{1, 11}));
    EXPECT_EQ(profile.GetProfileInt(kFindSection, "Regular expressions", 0), 1);
}

TEST_F(FindDialogTest, ReplaceTakesOneMatchAtATimeAndEndsThePass) {
    HWND dialog = Open(kCmdReplace, "beta", "B");
    Check(dialog, CFindReplaceDialog::kMatchCase);
    // In the Replace dialog, IDOK only finds and selects; nothing is replaced yet.
    Press(dialog, IDOK);  // Find Next selects the first match
    EXPECT_EQ(view->selection_start(), (CaretPlace{1, 11}));
    Press(dialog, CFindReplaceDialog::kReplace);
    // With match case, only the lowercase "beta" at column 11 becomes "B"; "Beta" stays.
    EXPECT_EQ(Line(1), "alpha Beta B");
    EXPECT_EQ(Selected(), "beta");  // the next match waits
    EXPECT_EQ(view->selection_start().line, 2);
    // Replace stays enabled while the next match is selected.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CFindReplaceDialog::kReplace)));
    Press(dialog, CFindReplaceDialog::kReplace);
    EXPECT_EQ(Line(2), "\tgamma B");
    // Nothing is left: the pass is over and the dialog goes.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Finished searching for 'beta'.");
    EXPECT_EQ(view->find_dialog(), nullptr);
    // The profile keeps the replace text as it keeps the find text.
    EXPECT_EQ(profile.GetProfileString(kFindSection, "Replace1", ""), "B");
}

TEST_F(FindDialogTest, ATextFoundOnceEndsThePassWhenFoundAgain) {
    HWND dialog = Open(kCmdReplace, "gamma");
    Check(dialog, OEFindDlg::kWrapSearch);
    // With wrap on, the search returns to the only "gamma" instead of ending at the text's end.
    Press(dialog, IDOK);
    EXPECT_EQ(Selected(), "gamma");
    // Finding the same match again ends the pass with the finished message instead of selecting it
    // once more.
    Press(dialog, IDOK);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Finished searching for 'gamma'.");
}

TEST_F(FindDialogTest, NotFoundKeepsTheDialogWithReplaceDisabled) {
    HWND dialog = Open(kCmdReplace, "zeta", "");
    Press(dialog, IDOK);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The string 'zeta' was not found.");
    ASSERT_NE(view->find_dialog(), nullptr);
    // With no match selected, Replace is disabled while the dialog stays open.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CFindReplaceDialog::kReplace)));
    // An empty replace text is stored as kEmptyReplaceEntry rather than as an empty string.
    EXPECT_EQ(profile.GetProfileString(kFindSection, "Replace1", ""), kEmptyReplaceEntry);
    Press(dialog, IDCANCEL);
    EXPECT_EQ(view->find_dialog(), nullptr);
}

TEST_F(FindDialogTest, ReplaceAllIsOneUndoStep) {
    // Case-blind, "(b)eta" also matches "Beta" and captures "B", so `\1ETA` gives "BETA" there and
    // "bETA" for each "beta"; "delta" has no match.
    HWND dialog = Open(kCmdReplace, "(b)eta", "\\1ETA");
    Check(dialog, OEFindDlg::kRegularExpressions);
    Press(dialog, CFindReplaceDialog::kReplaceAll);
    EXPECT_EQ(Line(1), "alpha BETA bETA");
    EXPECT_EQ(Line(2), "\tgamma bETA");
    EXPECT_EQ(view->find_dialog(), nullptr);
    // One undo restores both lines, so all three replacements form a single undo step.
    view->OnCommand(kCmdUndo);
    EXPECT_EQ(Line(1), "alpha Beta beta");
    EXPECT_EQ(Line(2), "\tgamma beta");

    dialog = Open(kCmdReplace, "zeta", "x");
    // Replace All with no match shows the not-found message and leaves the text unchanged.
    Press(dialog, CFindReplaceDialog::kReplaceAll);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The string 'zeta' was not found.");
    EXPECT_EQ(Line(1), "alpha Beta beta");
}

// Mark All by a click, or by Enter once the focus is on it and shows it as the default.
TEST_F(FindDialogTest, MarkAllBookmarksEveryLineWithAMatch) {
    for (const bool by_enter : {false, true}) {
        SCOPED_TRACE(by_enter ? "by Enter" : "clicked");
        // Reloading the text clears the bookmarks of the pass before.
        edit->LoadText(kText);  // no bookmarks
        HWND dialog = Open(kCmdFind, "ta");
        if (by_enter) {
            // With lParam TRUE, wParam is the handle of the control that gets the focus, and the
            // frame moves with it.
            SendMessage(dialog, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog, int(OEFindDlg::kMarkAll))), TRUE);
            EXPECT_EQ(FramedButton(dialog), OEFindDlg::kMarkAll);
            MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
            // IsDialogMessage turns Enter into a command for the framed button, as a key press
            // would.
            IsDialogMessage(dialog, &enter);
            pump();
        } else {
            Press(dialog, OEFindDlg::kMarkAll);
        }
        EXPECT_TRUE(edit->GetLineByNumber(1)->flags & kLineBookmark);
        EXPECT_TRUE(edit->GetLineByNumber(2)->flags & kLineBookmark);
        EXPECT_TRUE(edit->GetLineByNumber(3)->flags & kLineBookmark);
        // The dialog closes after Mark All, however it was pressed.
        EXPECT_EQ(view->find_dialog(), nullptr);
    }
}

TEST_F(FindDialogTest, AskingAgainBringsTheOpenDialogForward) {
    Open(kCmdFind, "x");
    OEFindDlg* first = view->find_dialog();
    // Asking for Replace while Find is open brings back the same dialog and does not turn it into
    // a Replace dialog.
    view->OnCommand(kCmdReplace);
    EXPECT_EQ(view->find_dialog(), first);
    EXPECT_FALSE(first->IsReplace());
}

// The dialogs as the user sees them: the whole-word box hidden, the editor's own
// boxes and buttons, the options the script set.
TEST_F(FindDialogTest, TheDialogsLookAsTheirGoldens) {
    HWND dialog = Open(kCmdFind, "beta");
    Check(dialog, CFindReplaceDialog::kMatchCase);
    // Lets the dialog handle its pending messages before it is captured.
    pump();
    ShootDialog(dialog, "find_dialog");
    Press(dialog, IDCANCEL);

    dialog = Open(kCmdReplace, "(b)eta", "\\1ETA");
    Check(dialog, OEFindDlg::kRegularExpressions);
    Check(dialog, OEFindDlg::kWrapSearch);
    // A match found enables Replace and Replace All before the second picture.
    Press(dialog, IDOK);  // a match found: Replace and Replace All come on
    ShootDialog(dialog, "replace_dialog");
}

// A session typed into the dialogs, step by step, and what each step left: the text,
// the selection, the undo history's position, the messages and whether a dialog is open.
TEST_F(FindDialogTest, AScriptedSessionGivesItsGoldenTranscript) {
    struct Step {
        const char* what;
        // Undo steps press no button, so they give 0 as theirs.
        int command;  // kCmdFind or kCmdReplace: the dialog to use; kCmdUndo: undo instead
        const char* find;
        const char* replace;
        std::vector<UINT> boxes;
        UINT button;
        // Steps without it go on from the selection the step before left, as "replace it and find
        // the next" does.
        bool from_start = false;  // the caret goes to the start of the text first
    };
    const UINT kCase = CFindReplaceDialog::kMatchCase, kRegex = OEFindDlg::kRegularExpressions,
               kWord = CFindReplaceDialog::kWholeWord, kWrap = OEFindDlg::kWrapSearch;
    const Step steps[] = {
        {"find beta in any case", kCmdFind, "beta", "", {}, IDOK, true},
        {"find beta with its case", kCmdFind, "beta", "", {kCase}, IDOK, true},
        {"whole word (not offered) still finds inside a word", kCmdFind, "lph", "", {kWord}, IDOK, true},
        {"a regular expression at the end of a line", kCmdFind, "b[a-z]+$", "", {kRegex}, IDOK, true},
        {"find for replacing, with case", kCmdReplace, "beta", "B", {kCase}, IDOK, true},
        {"replace it and find the next", kCmdReplace, "beta", "B", {kCase}, CFindReplaceDialog::kReplace},
        {"undo the replacement", kCmdUndo, "", "", {}, 0},
        {"replace all by a regular expression",
         kCmdReplace,
         "(b)eta",
         "\\1ETA",
         {kRegex},
         CFindReplaceDialog::kReplaceAll},
        {"one undo takes all the replacements back", kCmdUndo, "", "", {}, 0},
        {"replace all of what is not there", kCmdReplace, "zeta", "x", {kWrap}, CFindReplaceDialog::kReplaceAll},
        {"mark all", kCmdFind, "ta", "", {}, OEFindDlg::kMarkAll},
    };
    std::ostringstream transcript;
    for (const Step& step : steps) {
        // Cleared for each step, so the transcript lists only the messages of that step.
        messages.clear();
        if (step.from_start) {
            view->ClearSelection(true);
            view->GoToLineColumn(1, 0);
        }
        if (step.command == kCmdUndo) {
            view->OnCommand(kCmdUndo);
        } else {
            OEFindDlg* open = view->find_dialog();
            // An open dialog is used again only when it is the kind the step asks for; otherwise
            // it is cancelled and the other kind is opened.
            HWND dialog = open && open->IsReplace() == (step.command == kCmdReplace) ? open->m_hWnd : nullptr;
            if (!dialog) {
                if (open) Press(open->m_hWnd, IDCANCEL);
                dialog = Open(step.command, step.find, step.replace);
            }
            // Filled again because a dialog used again still holds the texts of the step before.
            SetDlgItemText(dialog, CFindReplaceDialog::kFindEdit, step.find);
            SetDlgItemText(dialog, CFindReplaceDialog::kReplaceEdit, step.replace);
            // All four boxes are set on each step, checked only if the step lists them, so no
            // option carries over on a dialog used again.
            for (UINT box : {kCase, kRegex, kWord, kWrap})
                CheckDlgButton(dialog, box,
                               std::find(step.boxes.begin(), step.boxes.end(), box) != step.boxes.end()
                                   ? BST_CHECKED
                                   : BST_UNCHECKED);
            Press(dialog, step.button);
        }
        transcript << "# " << step.what << "\n";
        for (int i = 1; i <= edit->GetLineCount(); ++i)
            transcript << (edit->GetLineByNumber(i)->flags & kLineBookmark ? "  * " : "    ") << Line(i) << "\n";
        if (view->has_selection())
            transcript << "  selection " << view->selection_start().line << ":" << view->selection_start().column << "-"
                       << view->selection_end().line << ":" << view->selection_end().column << " \"" << Selected()
                       << "\"\n";
        else
            transcript << "  no selection, caret " << view->caret().line << ":" << view->caret().column << "\n";
        // The undo position shows that each undo step goes back exactly one record.
        transcript << "  undo position " << edit->GetUndoLog().position() << "\n";
        for (const std::string& message : messages) transcript << "  message: " << message << "\n";
        transcript << "  dialog " << (view->find_dialog() ? "open" : "closed") << "\n";
    }
    // The whole transcript is compared with the golden text in one check.
    EXPECT_TRUE(testing_kit::matches_golden("editor/window/tests/golden/find_session.txt", transcript.str()));
}

TEST_F(FindDialogTest, PageSetupKeepsTheHeaderAndFooterOnlyWhenAccepted) {
    // The dialog is filled in the same way each time and answered with `result`.
    auto fill_and_answer = [](LONG_PTR result) {
        return [result](HWND dialog) -> std::optional<LONG_PTR> {
            char header[64];
            GetDlgItemText(dialog, CPageSetupDialog::kHeaderEdit, header, sizeof header);
            EXPECT_STREQ(header, "&f %c");
            SetDlgItemText(dialog, CPageSetupDialog::kHeaderEdit, "Listing &f");
            SetDlgItemText(dialog, CPageSetupDialog::kFooterEdit, "- &p -");
            SetDlgItemText(dialog, CPageSetupDialog::kLeftEdit, "500");
            return result;
        };
    };
    // Cancelled: the profile keeps "&f %c" and the left margin stays 1000.
    answer_page_setup = fill_and_answer(IDCANCEL);
    view->OnCommand(kCmdPageSetup);
    EXPECT_EQ(LoadPageSetup(profile).header, "&f %c");
    EXPECT_EQ(view->page_margins().left, 1000);

    // Accepted: the header and footer reach the profile and the view takes the margin of 500.
    answer_page_setup = fill_and_answer(IDOK);
    view->OnCommand(kCmdPageSetup);
    EXPECT_EQ(LoadPageSetup(profile).header, "Listing &f");
    EXPECT_EQ(LoadPageSetup(profile).footer, "- &p -");
    EXPECT_EQ(view->page_margins().left, 500);
}

}  // namespace
}  // namespace editor::testing
