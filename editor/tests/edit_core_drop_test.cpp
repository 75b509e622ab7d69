// Text moved, dropped and pasted through the editor core: column blocks dragged either
// way, and text arriving at a caret past the end of its line.
#include <gtest/gtest.h>

#include <functional>

#include "editor/tests/edit_core_fixture.h"

namespace editor {
namespace {

using testing::Lines;
using testing::Session;

std::string Digits(int rows) {
    std::string text;
    for (int row = 0; row < rows; ++row) text += "0123456789\r\n";
    return text;
}

// A column block moves the same whichever corner the mouse started from.
TEST(EditorDrop, AColumnBlockMovesTheSameWhicheverWayItWasSelected) {
    struct Move {
        const char* name;
        CaretPlace from;     // where the selection starts
        const char* select;  // keys that stretch it to the other corner
        CaretPlace target;
        const char* lines;
    };
    const char* left_of_block = "[01236789\r\n][0451236789\r\n][0451236789\r\n][045123456789\r\n][0123456789\r\n]";
    const Move moves[] = {
        {"top-down", {1, 4}, "Shift+Down Shift+Down Shift+Right Shift+Right", {2, 1}, left_of_block},
        {"bottom-up", {3, 6}, "Shift+Up Shift+Up Shift+Left Shift+Left", {2, 1}, left_of_block},
        {"bottom-left to top-right", {3, 4}, "Shift+Up Shift+Up Shift+Right Shift+Right", {2, 1}, left_of_block},
        // Dropped right of the block on a row above it: every row takes the text where
        // the drop caret showed it, the block's own rows included.
        {"right of it from above",
         {3, 6},
         "Shift+Up Shift+Left Shift+Left",
         {1, 8},
         "[012345674589\r\n][0123674589\r\n][01236789\r\n][0123456789\r\n][0123456789\r\n]"},
    };
    for (const Move& m : moves) {
        Session session(Digits(5));
        session.core.set_selection_mode(kColumnSelection);
        session.core.GoToLineColumn(m.from.line, m.from.column);
        session.Run(m.select);
        EXPECT_EQ(session.core.MoveSelection(m.target, false, true), 0) << m.name;
        EXPECT_EQ(Lines(session.edit), m.lines) << m.name;
        session.core.OnCommand(kCmdUndo);
        EXPECT_EQ(session.edit.GetAllText(), Digits(5)) << m.name << " (undone)";
    }
}

// Text arriving at a caret past the end of its line goes in where the caret shows,
// the line padded out to it, whether it is one line or several, pasted or dropped,
// from this view or from elsewhere.
TEST(EditorDrop, TextPastTheEndOfALinePadsOutToTheCaret) {
    struct Arrival {
        const char* name;
        const char* text;
        const char* keys;       // before the text arrives
        const char* clipboard;  // pasted, when not null
        CaretPlace drop;        // otherwise dropped here
        const char* from_view;  // dropped from this view's selection, else from elsewhere
        const char* lines;
    };
    const Arrival arrivals[] = {
        {"one line pasted after an auto-indent", "    x\r\n", "End Enter", "ab", {}, nullptr, "[    x\r\n][\tab\r\n]"},
        {"lines pasted after an auto-indent",
         "    x\r\n",
         "End Enter",
         "a\r\nb",
         {},
         nullptr,
         "[    x\r\n][\ta\r\n][b\r\n]"},
        {"a copy dropped within the view",
         "xy\r\nab\r\n",
         "Down Shift+End",
         nullptr,
         {1, 10},
         "within",
         "[xy\t\t  ab\r\n][ab\r\n]"},
        {"text dropped from another window", "xy\r\n", "", nullptr, {1, 10}, nullptr, "[xy\t\t  ab\r\n]"},
    };
    for (const Arrival& a : arrivals) {
        Session session(a.text);
        session.Run(a.keys);
        if (a.clipboard) {
            session.window.clipboard = a.clipboard;
            session.Run("Ctrl+V");
        } else if (a.from_view) {
            EXPECT_EQ(session.core.MoveSelection(a.drop, true, true), 0) << a.name;
        } else {
            EXPECT_EQ(session.core.DropText("ab", a.drop, nullptr, false, true), 0) << a.name;
        }
        EXPECT_EQ(Lines(session.edit), a.lines) << a.name;
    }
}

// Text that arrives goes in before what follows the caret, whatever the typing mode:
// overtype is for typing only.
TEST(EditorDrop, ArrivingTextIsInsertedInOvertypeMode) {
    struct Arrival {
        const char* name;
        std::function<int(Session&)> arrive;  // with the caret after "a"
    };
    const Arrival arrivals[] = {
        {"pasted",
         [](Session& s) {
             s.window.clipboard = "XY";
             return s.core.Paste(true, true);
         }},
        {"a copy dropped within the view",
         [](Session& s) {
             s.Select({2, 0}, {2, 2});
             return s.core.MoveSelection({1, 1}, true, true);
         }},
        {"dropped from another window",
         [](Session& s) {
             return s.core.DropText("XY", {1, 1}, nullptr, false, true);
         }},
    };
    for (const Arrival& a : arrivals) {
        Session session("abcdef\r\nXY\r\n");
        session.Run("Ins Right");
        ASSERT_EQ(session.edit.GetInsertMode(), 0) << a.name;
        EXPECT_EQ(a.arrive(session), 0) << a.name;
        EXPECT_EQ(Lines(session.edit), "[aXYbcdef\r\n][XY\r\n]") << a.name;
        EXPECT_EQ(session.Caret(), "1:3") << a.name;
    }
}

// A selection moved along its own line lands where the drop caret showed: past the end
// of the text, as far past it, whether the line is padded with tabs or with spaces.
TEST(EditorDrop, AMoveAlongItsOwnLineLandsWhereTheCaretShowed) {
    struct Move {
        const char* name;
        const char* text;
        CaretPlace from, to;  // the selection
        int mode;
        CaretPlace target;
        bool keep_tabs;
        const char* lines;
        const char* caret;
    };
    const Move moves[] = {
        {"a word to the left", "abcdef\r\n", {1, 3}, {1, 5}, kStreamSelection, {1, 1}, true, "[adebcf\r\n]", "1:3"},
        {"a word, with tabs",
         "abcdef\r\n",
         {1, 0},
         {1, 2},
         kStreamSelection,
         {1, 14},
         true,
         "[cdef\t\tab\r\n]",
         "1:14"},
        {"a word, with spaces",
         "abcdef\r\n",
         {1, 0},
         {1, 2},
         kStreamSelection,
         {1, 14},
         false,
         "[cdef        ab\r\n]",
         "1:14"},
        {"two lines onto the end of the second, with tabs",
         "xy\r\nabcdef\r\n",
         {1, 1},
         {2, 2},
         kStreamSelection,
         {2, 10},
         true,
         "[xcdef\t y\r\n][ab\r\n]",
         "2:2"},
        {"two lines onto the end of the second, with spaces",
         "xy\r\nabcdef\r\n",
         {1, 1},
         {2, 2},
         kStreamSelection,
         {2, 10},
         false,
         "[xcdef    y\r\n][ab\r\n]",
         "2:2"},
        {"a one-row block reaching past the text",
         "abcdef\r\n",
         {1, 4},
         {1, 8},
         kColumnSelection,
         {1, 10},
         true,
         "[abcd  ef  \r\n]",
         "1:10"},
    };
    for (const Move& m : moves) {
        Session session(m.text, 4, m.keep_tabs);
        session.Select(m.from, m.to, m.mode);
        EXPECT_EQ(session.core.MoveSelection(m.target, false, true), 0) << m.name;
        EXPECT_EQ(Lines(session.edit), m.lines) << m.name;
        EXPECT_EQ(session.Caret(), m.caret) << m.name;
        session.Run("Ctrl+Z");
        EXPECT_EQ(session.edit.GetAllText(), m.text) << m.name << " (undone)";
    }
}

// A column block moved with tabs kept lands as the same move with spaces shows it, whatever
// the tab size: padding that a row needs to reach the place never shifts what the block
// takes from that row, nor does the block's landing depend on how the padding is made.
TEST(EditorDrop, AColumnBlockMovedWithTabsKeptShowsWhatSpacesShow) {
    struct Move {
        const char* name;
        const char* text;
        CaretPlace from, to;  // the block's corners
        CaretPlace target;
        const char* shown;  // the text as shown, tabs spread out
    };
    const Move moves[] = {
        {"onto the rows above, past the text",
         "abc\r\nx\r\n0123456789\r\n",
         {2, 5},
         {3, 8},
         {1, 10},
         "abc          \r\nx      567\r\n0123489\r\n"},
        {"onto its own rows, past the text",
         "abc\r\nx\r\n0123456789\r\n",
         {2, 5},
         {3, 8},
         {2, 12},
         "abc\r\nx           \r\n0123489  567\r\n"},
        {"past the end of its own rows", "abc\r\nabc\r\n", {1, 1}, {2, 3}, {1, 10}, "a       bc\r\na       bc\r\n"},
    };
    for (const Move& m : moves) {
        for (int tab = 3; tab <= 7; ++tab) {
            for (bool keep_tabs : {true, false}) {
                const std::string name =
                    std::string(m.name) + ", tab " + std::to_string(tab) + (keep_tabs ? ", tabs kept" : ", spaces");
                Session session(m.text, tab, keep_tabs);
                session.Select(m.from, m.to, kColumnSelection);
                EXPECT_EQ(session.core.MoveSelection(m.target, false, true), 0) << name;
                EXPECT_EQ(session.edit.ExpandTabs(session.edit.GetAllText()), m.shown) << name;
                session.Run("Ctrl+Z");
                EXPECT_EQ(session.edit.GetAllText(), m.text) << name << " (undone)";
                session.Run("Ctrl+Y");
                EXPECT_EQ(session.edit.ExpandTabs(session.edit.GetAllText()), m.shown) << name << " (redone)";
            }
        }
    }
}

}  // namespace
}  // namespace editor
