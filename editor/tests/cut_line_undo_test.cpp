// A line longer than the limit is read as pieces with no line end between
// them. Joining two such pieces and undoing it must give back exactly the
// line ends there were: none after the first piece.
#include <gtest/gtest.h>

#include <functional>

#include "editor/result_codes.h"
#include "editor/tests/edit_core_fixture.h"

namespace editor {
namespace {

using testing::At;
using testing::Fill;
using testing::Lines;
using testing::NumbersAreRight;
using testing::Session;

// Digits in a repeating run, so that a piece out of place shows.
std::string DigitRun(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

TEST(EditorCutLineUndo, JoinOfTwoPiecesUndoesWithoutALineEnd) {
    const std::string long_line = DigitRun(kMaxLineColumns + 1000);
    const std::string original = long_line + "\r\nnext\r\n";
    SECEdit edit;
    Fill(edit, original);
    ASSERT_EQ(edit.GetLineCount(), 3);
    ASSERT_FALSE(edit.HasLineEnd(edit.GetLineByNumber(1)));  // cut: the first piece has no line end
    const std::size_t first_piece = edit.TextOf(edit.GetLineByNumber(1)).size();

    // Shorten the first piece so that the two fit on one line, then join them.
    ASSERT_EQ(edit.DeleteChars(At(edit, 1, 0), 2000, true), kOk);
    const std::string shortened = edit.GetAllText();
    const int end_of_first = static_cast<int>(edit.TextOf(edit.GetLineByNumber(1)).size());
    ASSERT_EQ(edit.JoinLines(At(edit, 1, end_of_first), true), kOk);
    ASSERT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.GetAllText(), shortened);  // the pieces had no line end between them

    ASSERT_EQ(edit.Undo(), 1);
    EXPECT_EQ(edit.GetAllText(), shortened);
    ASSERT_EQ(edit.GetLineCount(), 3);
    EXPECT_FALSE(edit.HasLineEnd(edit.GetLineByNumber(1)));
    EXPECT_TRUE(edit.HasLineEnd(edit.GetLineByNumber(2)));
    EXPECT_EQ(edit.TextOf(edit.GetLineByNumber(1)).size(), first_piece - 2000);
    EXPECT_TRUE(NumbersAreRight(edit));

    ASSERT_EQ(edit.Undo(), 1);
    EXPECT_EQ(edit.GetAllText(), original);
    EXPECT_EQ(edit.GetModified(), 0);

    // And forwards again: the join once more leaves no line end behind.
    ASSERT_EQ(edit.Redo(), 1);
    ASSERT_EQ(edit.Redo(), 1);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.GetAllText(), shortened);
}

TEST(EditorCutLineUndo, JoinOfAnEndedLineStillUndoesWithItsLineEnd) {
    SECEdit edit;
    Fill(edit, "ab\r\ncd\r\n");
    ASSERT_EQ(edit.JoinLines(At(edit, 1, 2), true), kOk);
    EXPECT_EQ(edit.GetAllText(), "abcd\r\n");
    ASSERT_EQ(edit.Undo(), 1);
    EXPECT_EQ(edit.GetAllText(), "ab\r\ncd\r\n");
    EXPECT_TRUE(edit.HasLineEnd(edit.GetLineByNumber(1)));
}

// Edits across the cut of a long line, and an Enter over a selection whose join alone
// would be too wide: undoing them all gives back the bytes and the lines as they were
// read, and redoing them all the bytes and the lines as edited.
TEST(EditorCutLineUndo, EditsAcrossACutUndoAndRedoToTheSameLines) {
    const std::string cut_line = DigitRun(kMaxLineColumns + 6) + "\r\nnext\r\n";  // 16,382 + 8 columns
    const std::string wide = std::string(16000, 'w') + "\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::function<void(Session&)> edit;
    };
    const Case cases[] = {
        {"deleting across the cut", cut_line,
         [](Session& s) {
             s.Select({1, 100}, {2, 2});
             s.Run("Del");
         }},
        {"deleting from the cut's end", cut_line,
         [](Session& s) {
             s.Select({1, 16382}, {2, 8});
             s.Run("Del");
         }},
        {"moving across the cut", cut_line,
         [](Session& s) {
             s.Select({1, 16000}, {2, 4});
             s.core.MoveSelection({3, 2}, false, true);
         }},
        {"moving from the cut's end", cut_line,
         [](Session& s) {
             s.Select({1, 16382}, {2, 8});
             s.core.MoveSelection({3, 0}, false, true);
         }},
        {"cutting across the cut, then pasting", cut_line,
         [](Session& s) {
             s.Select({1, 100}, {2, 2});
             s.Run("Ctrl+X");
             s.core.GoToLineColumn(3, 4);
             s.Run("Ctrl+V");
         }},
        {"Enter over a selection whose join would be too wide", wide + wide + wide,
         [](Session& s) {
             s.Select({1, 15000}, {3, 100});
             s.Run("Enter");
         }},
    };
    for (const Case& c : cases) {
        Session session(c.text);
        session.window.messages.clear();  // the long line's notice
        const std::string lines = Lines(session.edit);
        c.edit(session);
        const std::string edited = Lines(session.edit);
        ASSERT_NE(edited, lines) << c.name;
        ASSERT_TRUE(session.window.messages.empty()) << c.name;
        while (session.edit.GetUndoLog().position() > 0) session.Run("Ctrl+Z");
        EXPECT_TRUE(Lines(session.edit) == lines) << c.name;
        EXPECT_EQ(session.edit.GetModified(), 0) << c.name;
        while (session.edit.GetUndoLog().position() < session.edit.GetUndoLog().top()) session.Run("Ctrl+Y");
        EXPECT_TRUE(Lines(session.edit) == edited) << c.name;
        EXPECT_TRUE(NumbersAreRight(session.edit)) << c.name;
    }
}

}  // namespace
}  // namespace editor
