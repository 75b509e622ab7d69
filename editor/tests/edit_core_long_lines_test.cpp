// Lines at the editor's width limit: one limit, line end included, for reading a file
// and for typing, and a file's longer lines are split with a message, never cut silently.
#include <gtest/gtest.h>

#include <functional>

#include "editor/tests/edit_core_fixture.h"

namespace editor {
namespace {

using testing::Session;

constexpr int kWidest = kMaxLineColumns - 2;  // a CR LF line's text

TEST(EditorLongLines, AFilesLongLineIsSplitAndTheFirstViewSaysSo) {
    const std::string file = "ab\r\n" + std::string(kWidest + 100, 'w') + "\r\ncd";
    Session session(file);
    ASSERT_EQ(session.window.messages.size(), 1u);
    EXPECT_EQ(session.window.messages[0].first, kLongLinesWrapped);
    EXPECT_EQ(session.window.messages[0].second,
              "This file contains lines longer than the 16384 character maximum.\r\nThe lines will be wrapped.");
    EXPECT_EQ(session.edit.TextOf(session.edit.GetLineByNumber(2)).size(), size_t(kWidest));
    EXPECT_EQ(session.edit.GetAllText(), file);  // saved back unchanged
    // A second view of the same text does not say it again.
    testing::OtherView other(session);
    EXPECT_TRUE(other.window.messages.empty());
}

TEST(EditorLongLines, TypingStopsAtTheWidthAFileLineIsSplitAt) {
    struct Case {
        const char* name;
        int width;         // of the line's text
        const char* keys;  // at its end
        int code;          // the last message, 0 for none
        int width_after;
    };
    const Case cases[] = {
        {"a character fills the last column", kWidest - 1, "'x'", 0, kWidest},
        {"a character past the limit", kWidest, "'x'", kLineTooLong, kWidest},
        {"a tab past the limit", kWidest - 1, "Tab", kLineTooLong, kWidest - 1},
        {"a string past the limit", kWidest - 1, "'\xC4\xE3'", kLineTooLong, kWidest - 1},
    };
    for (const Case& c : cases) {
        Session session(std::string(static_cast<size_t>(c.width), 'w') + "\r\n");
        session.Run("End");
        session.Run(c.keys);
        const int width = static_cast<int>(session.edit.TextOf(session.edit.GetFirstLine()).size());
        EXPECT_EQ(width, c.width_after) << c.name;
        EXPECT_EQ(session.window.messages.empty() ? 0 : session.window.messages.back().first, c.code) << c.name;
    }
}

// Text that arrives as a whole, pasted or dropped, keeps to the same width as typing:
// what would make a line too wide is refused before anything changes, a selection
// it was to replace included.
TEST(EditorLongLines, PastedAndDroppedTextStopsAtTheSameWidth) {
    const std::string wide = std::string(500, 'x') + "\r\n";
    const std::string block = "*SECEdit Column Block*\r\nxy\r\nxy";
    struct Case {
        const char* name;
        int width;          // of line 1's text; line 2 holds `wide`, line 3 "end"
        const char* keys;   // before the text arrives, from column 16000 of line 1
        std::string paste;  // pasted with Ctrl+V when not empty
        std::function<int(Session&)> drop;
        int code;
    };
    const Case cases[] = {
        {"lines pasted inside a long line", 16380, "", wide, nullptr, kLineTooLong},
        {"a column block pasted at a long line's start", kWidest - 1, "Home", block, nullptr, kLineTooLong},
        {"lines over a selection that was as wide", kWidest, "Shift+Right Shift+Right", "ab\r\n", nullptr, 0},
        {"a string one wider than the selection it replaces", kWidest, "Shift+Right Shift+Right", "abc", nullptr,
         kLineTooLong},
        {"lines dropped from another window", 16380, "", "",
         [&](Session& s) {
             return s.core.DropText(wide, {1, 16000}, nullptr, false, true);
         },
         kLineTooLong},
        {"lines copied by a drag within the view", 16380, "Down Home Shift+Down", "",
         [](Session& s) {
             return s.core.MoveSelection({1, 16000}, true, true);
         },
         kLineTooLong},
        {"lines moved by a drag within the view", 16380, "Down Home Shift+Down", "",
         [](Session& s) {
             return s.core.MoveSelection({1, 16000}, false, true);
         },
         kLineTooLong},
    };
    for (const Case& c : cases) {
        const std::string before = std::string(static_cast<size_t>(c.width), 'w') + "\r\n" + wide + "end\r\n";
        Session session(before);
        session.core.GoToLineColumn(1, 16000);
        session.Run(c.keys);
        const std::string selection = session.Selection();
        int code = 0;
        if (c.drop) {
            code = c.drop(session);
        } else {
            session.window.clipboard = c.paste;
            session.Run("Ctrl+V");
            code = session.window.messages.empty() ? 0 : session.window.messages.back().first;
        }
        EXPECT_EQ(code, c.code) << c.name;
        for (const EditLine* line = session.edit.GetFirstLine(); line; line = line->next)
            EXPECT_LE(static_cast<int>(session.edit.TextOf(line).size()), kWidest) << c.name;
        if (c.code == 0) continue;
        EXPECT_TRUE(session.edit.GetAllText() == before) << c.name;
        EXPECT_EQ(session.edit.GetUndoLog().position(), 0) << c.name;
        EXPECT_EQ(session.Selection(), selection) << c.name;
    }
}

// The caret cannot go right of the widest column: Right and Shift+Right from there are
// refused before they touch the selection.
TEST(EditorLongLines, RightFromTheWidestColumnChangesNothing) {
    for (const char* keys : {"Right", "Shift+Right"}) {
        Session session(std::string(kWidest, 'w') + "\r\n");
        session.Select({1, 0}, {1, kMaxLineColumns}, kColumnSelection);
        session.Run(keys);
        ASSERT_FALSE(session.window.messages.empty()) << keys;
        EXPECT_EQ(session.window.messages.back().first, kLineTooLong) << keys;
        EXPECT_EQ(session.Caret(), "1:16384") << keys;
        EXPECT_EQ(session.Selection(), "1:0-1:16384") << keys;
    }
}

// Deleting a selection that spans lines joins its two ends: the joined line keeps to the
// same width as Delete at a line's end, and a refusal leaves everything as it was.
TEST(EditorLongLines, DeletingASelectionWhoseEndsJoinTooWideChangesNothing) {
    const std::string line(16000, 'w');
    const std::string text = line + "\r\n" + line + "\r\n" + line + "\r\n";
    for (const char* keys : {"Del", "Ctrl+X", "Back"}) {
        Session session(text);
        session.core.GoToLineColumn(1, 15000);
        session.core.BeginSelection(kStreamSelection);
        session.core.GoToLineColumn(3, 100);
        session.core.UpdateSelection();
        const std::string caret = session.Caret();
        session.Run(keys);
        ASSERT_FALSE(session.window.messages.empty()) << keys;
        EXPECT_EQ(session.window.messages.back().first, kLineTooLong) << keys;
        EXPECT_TRUE(session.edit.GetAllText() == text) << keys;
        EXPECT_EQ(session.edit.GetLineCount(), 3) << keys;
        EXPECT_EQ(session.edit.GetUndoLog().position(), 0) << keys;
        EXPECT_EQ(session.edit.GetModified(), 0) << keys;
        EXPECT_EQ(session.Caret(), caret) << keys;
        EXPECT_EQ(session.Selection(), "1:15000-3:100") << keys;
    }
}

std::string Repeat(int count, char byte) { return std::string(static_cast<size_t>(count), byte); }

// An edit that replaces a selection, or moves it, is measured by the lines it leaves,
// before anything changes: refused, it changes nothing (not the text, the history, the
// caret, the selection or the clipboard); what fits is made whole, however wide a line
// would be on the way.
TEST(EditorLongLines, AReplacementIsMeasuredWholeBeforeAnythingChanges) {
    const std::string end = "\r\n";
    const auto paste = [](std::string text) {
        return [text](Session& s) {
            s.window.clipboard = text;
            s.Run("Ctrl+V");
        };
    };
    const auto move = [](CaretPlace target) {
        return [target](Session& s) { s.window.messages.push_back({s.core.MoveSelection(target, false, true), ""}); };
    };
    struct Case {
        const char* name;
        std::string text;
        CaretPlace from, to;  // the selection
        int mode;
        std::function<void(Session&)> action;
        std::string after;  // the text afterwards; empty when the edit is refused
    };
    const std::string x = Repeat(10000, 'x');
    const std::string wide = Repeat(16000, 'w') + end;
    const std::string full_row = "0123456789" + Repeat(16372, 'w') + end;
    const Case cases[] = {
        {"typing over a selection whose join fills the line",
         x + "AB" + end + "CD" + Repeat(6382, 'y') + end,
         {1, 10000},
         {2, 2},
         kStreamSelection,
         [](Session& s) { s.Run("'Z'"); },
         ""},
        {"a one-line paste wider than a line, over a selection at column 0",
         "abc" + end + "next" + end,
         {1, 0},
         {1, 2},
         kStreamSelection,
         paste(Repeat(20000, 'p')),
         ""},
        {"a two-line selection moved to the start of its first line",
         x + "AB" + end + "CD" + Repeat(6381, 'y') + end,
         {1, 10000},
         {2, 2},
         kStreamSelection,
         move({1, 0}),
         ""},
        {"Enter over a selection whose join would be too wide",
         wide + wide + wide,
         {1, 15000},
         {3, 100},
         kStreamSelection,
         [](Session& s) { s.Run("Enter"); },
         Repeat(15000, 'w') + end + Repeat(15900, 'w') + end},
        {"a character pasted over one whose tab then takes its column",
         "abc\t" + Repeat(16378, 'w') + end,
         {1, 1},
         {1, 2},
         kStreamSelection,
         paste("Q"),
         "aQc\t" + Repeat(16378, 'w') + end},
        {"a move within one full line",
         "abcdef" + Repeat(16376, 'w') + end,
         {1, 0},
         {1, 2},
         kStreamSelection,
         move({1, 6}),
         "cdefab" + Repeat(16376, 'w') + end},
        {"a block pasted over a column selection as wide",
         full_row + full_row,
         {1, 2},
         {2, 4},
         kColumnSelection,
         paste("*SECEdit Column Block*\r\nXY\r\nZW"),
         "01XY456789" + Repeat(16372, 'w') + end + "01ZW456789" + Repeat(16372, 'w') + end},
        {"a column block pasted over lines, onto a full line below",
         "abc" + end + "def" + end + "ghi" + end + full_row,
         {1, 1},
         {2, 1},
         kStreamSelection,
         paste("*SECEdit Column Block*\r\nXY\r\nXY\r\nXY"),
         ""},
        {"Replace to exactly the limit",
         "cat" + Repeat(16378, 'w') + end,
         {1, 0},
         {1, 0},
         kStreamSelection,
         [](Session& s) {
             SECEditCore::FindDialogRequest request;
             request.replace_dialog = true;
             request.find_text = "cat";
             request.replace_text = "dogs";
             s.core.OnFindReplace(request);
             request.action = SECEditCore::FindDialogRequest::kReplace;
             s.core.OnFindReplace(request);
         },
         "dogs" + Repeat(16378, 'w') + end},
    };
    for (const Case& c : cases) {
        Session session(c.text);
        if (!(c.from == c.to)) session.Select(c.from, c.to, c.mode);
        session.window.clipboard.reset();
        const std::string caret = session.Caret(), selection = session.Selection();
        c.action(session);
        const int code = session.window.messages.empty() ? 0 : session.window.messages.back().first;
        if (c.after.empty()) {
            EXPECT_EQ(code, kLineTooLong) << c.name;
            EXPECT_TRUE(session.edit.GetAllText() == c.text) << c.name;
            EXPECT_EQ(session.edit.GetUndoLog().position(), 0) << c.name;
            EXPECT_EQ(session.edit.GetModified(), 0) << c.name;
            EXPECT_EQ(session.Caret(), caret) << c.name;
            EXPECT_EQ(session.Selection(), selection) << c.name;
            continue;
        }
        EXPECT_NE(code, kLineTooLong) << c.name;
        EXPECT_TRUE(session.edit.GetAllText() == c.after) << c.name;
        EXPECT_EQ(session.Selection(), "") << c.name;
        // One undo gives the text back.
        session.Run("Ctrl+Z");
        EXPECT_TRUE(session.edit.GetAllText() == c.text) << c.name;
    }
}

// A refused Cut leaves the clipboard as it was, and Enter over a selection cuts it there.
TEST(EditorLongLines, TheClipboardTakesTheSelectionOnlyWhenItGoes) {
    const std::string wide = Repeat(16000, 'w') + "\r\n";
    Session session(wide + wide + wide);
    session.Select({1, 15000}, {3, 100});
    session.window.clipboard = "before";
    session.Run("Ctrl+X");
    EXPECT_EQ(session.window.clipboard, "before");
    session.Run("Enter");
    EXPECT_EQ(session.window.clipboard, Repeat(1000, 'w') + "\r\n" + wide + Repeat(100, 'w'));
}

// A move from one view of a buffer to another that would leave a line too wide changes
// neither view: the text, and each view's own selection, stay as they were.
TEST(EditorLongLines, ARefusedMoveBetweenViewsLeavesBothSelections) {
    const std::string text = "ab\r\n" + Repeat(16381, 'w') + "\r\nend\r\n";
    Session session(text);
    testing::OtherView other(session);
    session.Select({1, 0}, {1, 2});
    other.core.GoToLineColumn(3, 0);
    other.Run("Shift+End");
    const std::string source = session.Selection();
    ASSERT_EQ(other.core.selection_start(), (CaretPlace{3, 0}));
    EXPECT_EQ(other.core.DropText(session.core.GetTransferText(), {2, 100}, &session.core, true, true), kLineTooLong);
    EXPECT_TRUE(session.edit.GetAllText() == text);
    EXPECT_EQ(session.Selection(), source);
    EXPECT_EQ(other.core.selection_start(), (CaretPlace{3, 0}));
    EXPECT_EQ(other.core.selection_end(), (CaretPlace{3, 3}));
    EXPECT_EQ(session.edit.GetUndoLog().position(), 0);
}

// A move from one document to another is checked in both before either changes: when
// the source could not let its text go, the target does not take it either.
TEST(EditorLongLines, AMoveTheSourceCannotLetGoIsRefusedInBothDocuments) {
    const std::string line = Repeat(16000, 'w') + "\r\n";
    const std::string source_text = line + line + line, target_text = "ab\r\ncd\r\n";
    Session source(source_text), target(target_text);
    source.Select({1, 15000}, {3, 100});
    target.Select({2, 0}, {2, 1});
    const std::string source_selection = source.Selection(), target_selection = target.Selection();
    EXPECT_EQ(target.core.DropText(source.core.GetTransferText(), {1, 1}, &source.core, true, true), kLineTooLong);
    for (Session* session : {&source, &target}) {
        EXPECT_TRUE(session->edit.GetAllText() == (session == &source ? source_text : target_text));
        EXPECT_EQ(session->edit.GetUndoLog().position(), 0);
        EXPECT_EQ(session->edit.GetModified(), 0);
    }
    EXPECT_EQ(source.Selection(), source_selection);
    EXPECT_EQ(target.Selection(), target_selection);
    // A copy takes nothing from the source, so the source's width does not stop it.
    EXPECT_EQ(target.core.DropText(source.core.GetTransferText(), {1, 1}, &source.core, false, true), 0);
    EXPECT_EQ(target.edit.GetLineCount(), 4);
    EXPECT_TRUE(source.edit.GetAllText() == source_text);
}

// Replace All leaves a match whose replacement would make its line too wide, without a
// word; when it had to leave every match, it is "not found", and nothing changed.
TEST(EditorLongLines, ReplaceAllLeavesWhatWouldNotFitSilently) {
    const std::string full = "a" + Repeat(16381, 'w') + "\r\n";  // as wide as a line holds
    struct Case {
        const char* name;
        std::string text;
        std::string replacement;
        std::string after;  // empty when every match is left
    };
    const Case cases[] = {
        {"one match left of two", "a\r\n" + full, "abc", "abc\r\n" + full},
        {"the only match left", full, "abc", ""},
        {"a replacement wider than any line", "a\r\nb\r\n", Repeat(20000, 'p'), ""},
    };
    for (const Case& c : cases) {
        Session session(c.text);
        session.Select({1, 0}, {1, 1});
        SECEditCore::FindDialogRequest request;
        request.action = SECEditCore::FindDialogRequest::kReplaceAll;
        request.replace_dialog = true;
        request.find_text = "a";
        request.replace_text = c.replacement;
        const SECEditCore::FindReply reply = session.core.OnFindReplace(request);
        if (!c.after.empty()) {
            EXPECT_EQ(reply, SECEditCore::FindReply::kDone) << c.name;
            EXPECT_TRUE(session.window.messages.empty()) << c.name;
            EXPECT_TRUE(session.edit.GetAllText() == c.after) << c.name;
            continue;
        }
        EXPECT_EQ(reply, SECEditCore::FindReply::kNotFound) << c.name;
        ASSERT_EQ(session.window.messages.size(), 1u) << c.name;
        EXPECT_EQ(session.window.messages[0].first, kNotFound) << c.name;
        EXPECT_TRUE(session.edit.GetAllText() == c.text) << c.name;
        EXPECT_EQ(session.edit.GetUndoLog().position(), 0) << c.name;
        EXPECT_EQ(session.Selection(), "1:0-1:1") << c.name;
    }
}

}  // namespace
}  // namespace editor
