// SECEdit: text and column blocks.
#include <algorithm>

#include "editor/sec_edit.h"

namespace editor {
namespace {

// The two ends of a text block in text order: start is never after end.
struct OrderedBlock {
    TextPosition start;
    TextPosition end;
};

// When the two positions are equal IsBefore gives false and the result is {b, a}, which holds the
// same places.
OrderedBlock Order(TextPosition a, TextPosition b) {
    return SECEdit::IsBefore(a, b) ? OrderedBlock{a, b} : OrderedBlock{b, a};
}

// The lines and display columns a column block spans, each corner's column taken on
// its own line.
struct ColumnSpan {
    // top and bottom are line numbers, both inside the block. left and right are display columns,
    // with right just past the block, so the width is right - left.
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

ColumnSpan SpanOf(const SECEdit& edit, TextPosition a, TextPosition b) {
    int column_a = edit.IndexToColumn(a.line, a.index);
    int column_b = edit.IndexToColumn(b.line, b.index);
    int line_a = a.line->number;
    int line_b = b.line->number;
    return {std::min(line_a, line_b), std::max(line_a, line_b), std::min(column_a, column_b),
            std::max(column_a, column_b)};
}

// A column block's row as it goes in: cut or padded with spaces to the block's width.
std::string BlockPiece(const std::string& row, size_t width) {
    // Example: row "abcdef" at width 4 becomes "abcd", and row "ab" becomes "ab  ".
    std::string piece = row.substr(0, width);
    piece.resize(width, ' ');
    return piece;
}

}  // namespace

// Both indexes are clamped into their lines' text. One line gives one piece, empty when to <=
// from. Across lines the pieces are: the start line from `from`, each middle line whole, then the
// end line up to `to`. The walk stops early if the list ends before end.line.
std::vector<std::string> SECEdit::BlockPieces(TextPosition start, TextPosition end) const {
    size_t from = std::min<size_t>(static_cast<size_t>(std::max(start.index, 0)), TextOf(start.line).size());
    size_t to = std::min<size_t>(static_cast<size_t>(std::max(end.index, 0)), TextOf(end.line).size());
    if (start.line == end.line) return {to > from ? start.line->text.substr(from, to - from) : std::string{}};
    std::vector<std::string> pieces{start.line->text.substr(from)};
    for (const EditLine* line = start.line->next; line && line != end.line; line = line->next)
        pieces.push_back(line->text);
    pieces.push_back(end.line->text.substr(0, to));
    return pieces;
}

// Fewer than count lines come back when the text ends first; none come back when count <= 0.
std::vector<std::string> SECEdit::CopyLines(int first, int count) const {
    std::vector<std::string> lines;
    for (EditLine* line = GetLineByNumber(first); line && count > 0; line = line->next, --count)
        lines.push_back(line->text);
    return lines;
}

void SECEdit::ReplaceLines(int first, int count, const std::vector<std::string>& lines) {
    // Lines that stay keep their records (and so their marks); only a difference in
    // number adds or removes lines.
    EditLine* line = GetLineByNumber(first);
    // `before` ends up as the last line kept (or the line before `first`), so the new lines go in
    // where the old ones were.
    EditLine* before = line ? line->prev : nullptr;
    size_t kept = 0;
    for (; line && kept < lines.size() && static_cast<int>(kept) < count; ++kept, line = line->next) {
        line->text = lines[kept];
        before = line;
    }
    // Example: count 5 and 2 new lines overwrites 2 lines and erases the 3 that follow. Count 3
    // and 5 new lines overwrites 3 lines and inserts the other 2 after them.
    int surplus = count - static_cast<int>(kept);
    if (line && surplus > 0) lines_.Erase(line, GetLineByNumber(static_cast<int>(line->number) + surplus - 1));
    lines_.InsertAfter(before, std::vector<std::string>(lines.begin() + static_cast<long>(kept), lines.end()));
    // When every line was erased, the list is reset through Assign, so it is never left empty.
    if (!lines_.first()) lines_.Assign({});
    comment_cache_lines_ = std::min(comment_cache_lines_, first);
    lines_.TellTextChanged();
}

int SECEdit::DeleteBlock(TextPosition start, TextPosition end, bool record) {
    if (read_only_) return kReadOnly;
    // Null ends or two identical positions are no selection. After clamping, a same-line range
    // that still holds nothing deletes nothing and returns kOk.
    if (!start.line || !end.line || (start.line == end.line && start.index == end.index)) return kNoSelection;
    auto [first, last] = Order(start, end);
    first.index = std::clamp(first.index, 0, static_cast<int>(TextOf(first.line).size()));
    last.index = std::clamp(last.index, 0, static_cast<int>(TextOf(last.line).size()));
    if (first.line == last.line && first.index >= last.index) return kOk;
    // Across lines the two ends are joined, by the same rule as JoinLines.
    if (first.line != last.line && ChecksWidth() && !LineFits(IndexToColumn(first.line, first.index), TailAfter(last)))
        return kLineTooLong;

    // The undo record and the deleted text are taken before the edit, while the deleted lines
    // still exist.
    UndoRecord entry = MakeUndoRecord(kUndoDeleteText, first.line->number, first.index, last.line->number, last.index);
    if (record) {
        TextPieces deleted = JoinPieces(BlockPieces(first, last));
        entry.text = std::move(deleted.text);
        entry.breaks = std::move(deleted.breaks);
    }
    if (first.line == last.line) {
        first.line->text.erase(static_cast<size_t>(first.index), static_cast<size_t>(last.index - first.index));
    } else {
        // Across lines, the first line keeps its text up to first.index and takes the last line's
        // tail. Then the lines after it, through last.line, are erased.
        first.line->text.resize(static_cast<size_t>(first.index));
        first.line->text.append(last.line->text, static_cast<size_t>(last.index));
        lines_.Erase(first.line->next, last.line);
    }
    NoteEdit(first.line, record);
    if (record) AddUndoRecord(std::move(entry));
    return kOk;
}

// A text ending in a line end gets a trailing empty piece, so the insert ends at the start of the
// following line. Empty text gives one empty piece.
std::vector<std::string> SECEdit::PiecesOf(std::string_view text) const {
    std::vector<std::string> pieces = SplitIntoLines(text, lines_.line_end());
    if (pieces.empty() || EndsWithLineEnd(pieces.back())) pieces.emplace_back();
    return pieces;
}

// The index must lie within the line's text and pieces must not be empty. Example: line "abXY" at
// index 2 with pieces ["1⏎", "2"] leaves "ab1⏎" then a new line "2XY", and end is {new line, 1}.
void SECEdit::InsertPieces(TextPosition position, std::vector<std::string> pieces, TextPosition* end) {
    EditLine* line = position.line;
    size_t at = static_cast<size_t>(position.index);
    std::string tail = line->text.substr(at);
    line->text.resize(at);
    line->text += pieces.front();
    if (pieces.size() == 1) {
        *end = {line, static_cast<int>(line->text.size())};
        line->text += tail;
        return;
    }
    // The rest of the line follows the last piece, even when that is empty, so that
    // deleting up to the rest's start gives back the line exactly.
    pieces.back() += tail;
    // The tail was appended just above, so its length is taken off to find where the inserted text
    // ends.
    const int last_size = static_cast<int>(pieces.back().size() - tail.size());
    pieces.erase(pieces.begin());
    *end = {lines_.InsertAfter(line, pieces), last_size};
}

// Text converts only when DetectLineEndType finds a type and it differs from the buffer's. A
// negative result leaves the text as it is.
std::string SECEdit::OwnLineEnds(std::string_view text) const {
    int own_type = DetectLineEndType(text);
    return own_type >= 0 && own_type != lines_.line_end().type ? editor::ConvertLineEnds(text, lines_.line_end().type)
                                                               : std::string(text);
}

// Each byte's width depends on the column it starts at (tabs), so bytes and tail are walked in
// order. Example: limit 10, column 8, bytes "abc" reaches 11 on "c" and fails.
bool SECEdit::LineFits(int column, std::string_view bytes, std::string_view tail) const {
    const int limit = MaxTextColumns();
    for (std::string_view part : {bytes, tail}) {
        for (char byte : part) {
            column += ByteWidth(byte, column, view_.tab_size);
            if (column > limit) return false;
        }
    }
    return column <= limit;
}

std::string_view SECEdit::TailAfter(TextPosition position) const {
    std::string_view text = TextOf(position.line);
    // An index outside the text is clamped, so the tail is empty past the end and the whole line
    // below 0.
    return text.substr(std::min(text.size(), static_cast<size_t>(std::max(position.index, 0))));
}

int SECEdit::InsertText(TextPosition position, std::string_view text, bool record, int* converted_length,
                        TextPosition* end_out) {
    if (read_only_) return kReadOnly;
    std::string converted = OwnLineEnds(text);
    // The converted length and the clamped start in end_out are reported before any check. A
    // refused or empty insert therefore leaves end_out at the start.
    if (converted_length) *converted_length = static_cast<int>(converted.size());
    position.index = std::clamp(position.index, 0, static_cast<int>(TextOf(position.line).size()));
    if (end_out) *end_out = position;
    if (converted.empty()) return kOk;
    if (ChecksWidth()) {
        EditPlan plan;
        plan.put = EditPlan::Put::kLines;
        plan.text = converted;
        plan.at = {position.line->number, IndexToColumn(position.line, position.index)};
        // Any nonzero code from the width check is returned as it is, and nothing is edited.
        if (int code = CheckEdit(plan)) return code;
    }
    std::vector<std::string> pieces = PiecesOf(converted);
    // The pieces are joined for undo before InsertPieces takes them.
    TextPieces inserted = record ? JoinPieces(pieces) : TextPieces{};
    TextPosition end;
    InsertPieces(position, std::move(pieces), &end);
    if (end_out) *end_out = end;
    // The first line keeps its record through the insert, so its number still gives the record's
    // start.
    NoteEdit(position.line, record);
    if (record) {
        UndoRecord entry =
            MakeUndoRecord(kUndoInsertText, position.line->number, position.index, end.line->number, end.index);
        entry.text = std::move(inserted.text);
        entry.breaks = std::move(inserted.breaks);
        AddUndoRecord(std::move(entry));
    }
    return kOk;
}

std::string SECEdit::GetBlockText(TextPosition start, TextPosition end) const {
    if (!start.line || !end.line) return {};
    auto [first, last] = Order(start, end);
    std::string text = JoinPieces(BlockPieces(first, last)).text;
    // The block's text always comes back with CR LF line ends, whatever the buffer uses.
    return lines_.line_end().type == kLineEndCrLf ? text : editor::ConvertLineEnds(text, kLineEndCrLf);
}

std::string SECEdit::GetColumnBlockText(TextPosition corner1, TextPosition corner2) const {
    if (!corner1.line || !corner2.line) return {};
    ColumnSpan span = SpanOf(*this, corner1, corner2);
    size_t width = static_cast<size_t>(span.right - span.left);
    std::string text;
    EditLine* line = GetLineByNumber(span.top);
    for (int number = span.top; line && number <= span.bottom; ++number, line = line->next) {
        if (number > span.top) text += lines_.line_end().chars;
        // Tabs are expanded, so a byte offset equals a display column. Rows that end before left
        // give an empty piece, and every piece is padded to the width.
        std::string expanded = editor::ExpandTabs(TextOf(line), view_.tab_size, LineEndLength());
        std::string piece = static_cast<size_t>(span.left) < expanded.size()
                                ? expanded.substr(static_cast<size_t>(span.left), width)
                                : std::string{};
        piece.resize(width, ' ');
        text += piece;
    }
    return lines_.line_end().type == kLineEndCrLf ? text : editor::ConvertLineEnds(text, kLineEndCrLf);
}

int SECEdit::DeleteColumnBlock(TextPosition corner1, TextPosition corner2, bool record) {
    if (read_only_) return kReadOnly;
    if (!corner1.line || !corner2.line) return kNoSelection;
    ColumnSpan span = SpanOf(*this, corner1, corner2);
    int count = span.bottom - span.top + 1;
    // Undo keeps whole lines before and after rather than the removed text, since each line loses
    // different bytes.
    UndoRecord entry = MakeUndoRecord(kUndoDeleteColumnBlock, span.top, span.left, span.bottom, span.right);
    if (record) entry.lines_before = CopyLines(span.top, count);
    EditLine* line = GetLineByNumber(span.top);
    for (int number = span.top; line && number <= span.bottom; ++number, line = line->next) {
        // Each line is cut at its own byte indexes for the block's display columns.
        int from = ColumnToIndex(line, span.left);
        int to = ColumnToIndex(line, span.right);
        int length = static_cast<int>(TextOf(line).size());
        // Lines shorter than the block's left column are left unchanged; lines ending inside it
        // lose only what they have.
        from = std::min(from, length);
        to = std::min(to, length);
        if (to > from) line->text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    }
    NoteEdit(GetLineByNumber(span.top), record);
    if (record) {
        entry.lines_after = CopyLines(span.top, count);
        AddUndoRecord(std::move(entry));
    }
    return kOk;
}

// Only the buffer's own line end is stripped from each row; a last row without one stays whole.
std::vector<std::string> SECEdit::ColumnBlockRows(std::string_view text) const {
    std::vector<std::string> rows = SplitIntoLines(text, lines_.line_end());
    for (std::string& row : rows)
        if (EndsWithLineEnd(row)) row.resize(row.size() - lines_.line_end().chars.size());
    return rows;
}

std::vector<int> SECEdit::RowIndexes(const EditLine* line, int column, int rows) const {
    std::vector<int> indexes;
    for (int row = 0; row < rows; ++row) {
        // Past the last line the display column itself serves as the index. These rows start on
        // new empty lines.
        indexes.push_back(line ? ColumnToIndex(line, column) : column);
        if (line) line = line->next;
    }
    return indexes;
}

// Byte indexes, one per row from `line` down, are moved as if the block had been removed. Rows
// outside the block's lines keep their index.
void SECEdit::CarryPastColumnBlock(TextPosition corner1, TextPosition corner2, const EditLine* line,
                                   std::vector<int>& rows) const {
    const ColumnSpan span = SpanOf(*this, corner1, corner2);
    for (int& index : rows) {
        if (!line) break;
        const int number = line->number;
        if (number >= span.top && number <= span.bottom) {
            // Indexes past the text count the block's columns there as bytes, as the
            // padding that would have held them.
            const int left = ColumnToIndex(line, span.left), right = ColumnToIndex(line, span.right);
            // Example: left 4 and right 7 move index 9 to 6 and index 5 to 4; index 3 stays.
            if (index >= right)
                index -= right - left;
            else if (index > left)
                index = left;
        }
        line = line->next;
    }
}

int SECEdit::InsertColumnBlock(TextPosition position, std::string_view text, bool record) {
    if (read_only_) return kReadOnly;
    std::string converted = OwnLineEnds(text);
    // Text with no rows puts nothing in and still returns kOk.
    const int rows = static_cast<int>(ColumnBlockRows(converted).size());
    if (rows == 0) return kOk;
    // The display column is taken on the position's line; every row goes in at that column on its
    // own line.
    int column = IndexToColumn(position.line, std::max(position.index, 0));
    if (ChecksWidth()) {
        EditPlan plan;
        plan.put = EditPlan::Put::kColumnBlock;
        plan.text = converted;
        plan.at = {position.line->number, column};
        if (int code = CheckEdit(plan)) return code;
    }
    PutColumnRows(position.line, converted, RowIndexes(position.line, column, rows), record);
    return kOk;
}

void SECEdit::PutColumnRows(EditLine* line, const std::string& converted, const std::vector<int>& indexes,
                            bool record) {
    std::vector<std::string> block = ColumnBlockRows(converted);
    if (block.empty()) return;
    // The first row's length sets the width that every row is cut or padded to.
    size_t width = block[0].size();
    EditLine* const first = line;
    int top = line->number;
    // existing counts the rows that land on lines already in the text; only those lines can be
    // saved before the edit.
    int existing = std::min<int>(static_cast<int>(block.size()), lines_.count() - top + 1);

    UndoRecord entry = MakeUndoRecord(kUndoInsertColumnBlock, top, indexes[0]);
    if (record) entry.lines_before = CopyLines(top, existing);
    for (size_t row = 0; row < block.size(); ++row) {
        if (!line) {
            EditLine* last = GetLastLine();
            // A line end is made sure on the old last line before a new line is added after it.
            EnsureLastLineEnd(last);
            line = lines_.InsertAfter(last, std::string{});
        }
        TextPosition at{line, indexes[row]};
        PadLine(at);
        line->text.insert(static_cast<size_t>(at.index), BlockPiece(block[row], width));
        line = line->next;
    }
    NoteEdit(first, record);
    if (record) {
        entry.lines_after = CopyLines(top, static_cast<int>(block.size()));
        // lines_after and end_line cover every row, new lines included, and text keeps the
        // converted block.
        entry.end_line = top + static_cast<int>(block.size()) - 1;
        entry.text = converted;
        AddUndoRecord(std::move(entry));
    }
}

}  // namespace editor
