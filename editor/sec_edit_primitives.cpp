// SECEdit: the edit primitives on characters, strings and lines.
#include <algorithm>
#include <optional>

#include "editor/sec_edit.h"

namespace editor {

// Pads the line out to position.index with bytes inserted before the line end, counting each
// missing byte as one column, and returns them. An index within the text adds nothing and returns
// empty. position.index moves to the end of the padding, which with tabs is fewer bytes than the
// index asked for.
std::string SECEdit::PadLine(TextPosition& position) {
    EditLine* line = position.line;
    int length = static_cast<int>(TextOf(line).size());
    if (position.index <= length) return {};
    int shortfall = position.index - length;
    std::string padding;
    if (!view_.keep_tabs || pad_with_spaces_) {
        padding.assign(static_cast<size_t>(shortfall), ' ');
    } else {
        // As many whole tabs as the shortfall holds go first, then spaces fill the columns still
        // short of target; max(0, ...) stops a negative count if the tabs reach past target.
        int target = TextWidth(line) + shortfall;
        padding.assign(static_cast<size_t>(shortfall / view_.tab_size), '\t');
        int column = TextWidth(line);
        for (char tab : padding) column += ByteWidth(tab, column, view_.tab_size);
        padding.append(static_cast<size_t>(std::max(0, target - column)), ' ');
    }
    line->text.insert(static_cast<size_t>(length), padding);
    position.index = length + static_cast<int>(padding.size());
    return padding;
}

// Appends the line end only to a line with no next line and no line end of its own, and returns
// whether it did.
bool SECEdit::EnsureLastLineEnd(EditLine* line) {
    if (line->next || HasLineEnd(line)) return false;
    line->text += lines_.line_end().chars;
    return true;
}

// A line without a line end, such as a cut piece of a long line, is left unchanged.
void SECEdit::DropLineEnd(EditLine* line) {
    if (HasLineEnd(line)) line->text.resize(line->text.size() - lines_.line_end().chars.size());
}

// Pads as PadLine does and records the padding as inserted text from the old text end to the new
// index. Returns kOk whether or not padding was needed; start must be read before PadLine
// lengthens the text.
int SECEdit::PadToColumn(TextPosition& position, bool record) {
    if (read_only_) return kReadOnly;
    position.index = std::max(position.index, 0);
    if (ChecksWidth() && !LineFits(IndexToColumn(position.line, position.index), {}, TailAfter(position)))
        return kLineTooLong;
    int start = static_cast<int>(TextOf(position.line).size());
    std::string padding = PadLine(position);
    if (padding.empty()) return kOk;
    NoteEdit(position.line, record);
    if (record) {
        UndoRecord entry =
            MakeUndoRecord(kUndoInsertText, position.line->number, start, position.line->number, position.index);
        entry.text = padding;
        AddUndoRecord(std::move(entry));
    }
    return kOk;
}

int SECEdit::InsertChar(TextPosition position, char byte, bool insert, bool record) {
    if (read_only_) return kReadOnly;
    // In overwrite mode the byte at the position is replaced, so the tail checked for width starts
    // one byte later.
    if (ChecksWidth() &&
        !LineFits(IndexToColumn(position.line, std::max(position.index, 0)), std::string_view(&byte, 1),
                  TailAfter({position.line, position.index + (insert ? 0 : 1)})))
        return kLineTooLong;
    std::optional<UndoGroup> group;
    // A group opens only when recording and the line needs padding, so the padding record and this
    // byte's record undo in one step.
    if (record && position.index > static_cast<int>(TextOf(position.line).size())) group.emplace(*this);
    if (int code = PadToColumn(position, record)) return code;
    EditLine* line = position.line;
    size_t at = static_cast<size_t>(position.index);
    // Made after padding, so the index it holds is the padded one.
    UndoRecord entry = MakeUndoRecord(insert ? kUndoInsertChar : kUndoOverwriteChar, line->number, position.index);
    entry.character = static_cast<unsigned char>(byte);
    if (insert) {
        line->text.insert(at, 1, byte);
    } else if (at < TextOf(line).size()) {
        entry.old_character = static_cast<unsigned char>(line->text[at]);
        line->text[at] = byte;
    } else {
        // Overwriting at the end of the text lengthens the line.
        entry.old_character = static_cast<unsigned char>(lines_.line_end().chars[0]);
        // lengthened tells undo to delete the byte rather than write old_character back.
        entry.lengthened = true;
        line->text.insert(at, 1, byte);
    }
    NoteEdit(line, record);
    if (record) AddUndoRecord(std::move(entry));
    return kOk;
}

int SECEdit::InsertString(TextPosition position, std::string_view text, bool insert, bool record) {
    if (read_only_) return kReadOnly;
    if (text.empty()) return kOk;
    // The bytes go into the line as they are, whatever they hold.
    if (ChecksWidth() &&
        !LineFits(IndexToColumn(position.line, std::max(position.index, 0)), text,
                  TailAfter({position.line, position.index + (insert ? 0 : static_cast<int>(text.size()))})))
        return kLineTooLong;
    std::optional<UndoGroup> group;
    // The padding, the deletion of covered bytes and the insertion form one undo group.
    if (record) group.emplace(*this);
    if (int code = PadToColumn(position, record)) return code;
    EditLine* line = position.line;
    if (!insert) {
        // Overwriting is a delete of what is covered and an insert, so undo restores it.
        int covered =
            std::min<int>(static_cast<int>(text.size()), static_cast<int>(TextOf(line).size()) - position.index);
        // covered is clamped to the text end: overwriting "XY" at index 2 of "abcdef" deletes "cd"
        // and gives "abXYef", while at index 5 only "f" is covered.
        if (covered > 0) DeleteChars(position, covered, record);
    }
    line->text.insert(static_cast<size_t>(position.index), text);
    UndoRecord entry = MakeUndoRecord(kUndoInsertText, line->number, position.index, line->number,
                                      position.index + static_cast<int>(text.size()));
    entry.text = text;
    NoteEdit(line, record);
    if (record) AddUndoRecord(std::move(entry));
    return kOk;
}

int SECEdit::DeleteChar(TextPosition position, bool record) {
    if (read_only_) return kReadOnly;
    EditLine* line = position.line;
    if (line->text.empty()) return kOk;
    // An index outside the text returns kJoinLine and changes nothing; a line with no bytes at all
    // already returned kOk above.
    if (position.index < 0 || position.index >= static_cast<int>(TextOf(line).size())) return kJoinLine;
    UndoRecord entry = MakeUndoRecord(kUndoDeleteChar, line->number, position.index);
    entry.character = static_cast<unsigned char>(line->text[static_cast<size_t>(position.index)]);
    line->text.erase(static_cast<size_t>(position.index), 1);
    NoteEdit(line, record);
    if (record) AddUndoRecord(std::move(entry));
    return kOk;
}

// Removes at most what lies before the text end: with 10 bytes, index 8 and count 5, it removes 2.
// Only a count of 1 goes to DeleteChar and can return kJoinLine; other bad counts or indexes
// return kOk unchanged.
int SECEdit::DeleteChars(TextPosition position, int count, bool record) {
    if (count == 1) return DeleteChar(position, record);
    if (read_only_) return kReadOnly;
    EditLine* line = position.line;
    int length = static_cast<int>(TextOf(line).size());
    if (count <= 0 || position.index < 0 || position.index >= length) return kOk;
    int removed = std::min(count, length - position.index);
    UndoRecord entry =
        MakeUndoRecord(kUndoDeleteText, line->number, position.index, line->number, position.index + removed);
    entry.text = line->text.substr(static_cast<size_t>(position.index), static_cast<size_t>(removed));
    line->text.erase(static_cast<size_t>(position.index), static_cast<size_t>(removed));
    NoteEdit(line, record);
    if (record) AddUndoRecord(std::move(entry));
    return kOk;
}

int SECEdit::SplitLine(TextPosition position, bool record) {
    if (read_only_) return kReadOnly;
    EditLine* line = position.line;
    // Past the text the split happens at its end: nothing is padded.
    int at = std::clamp(position.index, 0, static_cast<int>(TextOf(line).size()));
    // The new line takes everything after the split, the old line end included, so a cut piece's
    // missing line end moves there; the first half always gets the buffer's line end.
    lines_.InsertAfter(line, line->text.substr(static_cast<size_t>(at)));
    line->text.resize(static_cast<size_t>(at));
    line->text += lines_.line_end().chars;
    NoteEdit(line, record);
    if (record) AddUndoRecord(MakeUndoRecord(kUndoSplitLine, line->number, at));
    return kOk;
}

// Needs a next line; records nothing.
void SECEdit::JoinWithNext(EditLine* line) {
    EditLine* next = line->next;
    DropLineEnd(line);
    line->text += next->text;
    lines_.Erase(next, next);
}

int SECEdit::JoinLines(TextPosition position, bool record) {
    if (read_only_) return kReadOnly;
    EditLine* line = position.line;
    EditLine* next = line->next;
    if (!next) return kEndOfFile;
    // The next line's text goes after this line's, padded out to the position.
    if (ChecksWidth() && !LineFits(std::max(TextWidth(line), IndexToColumn(line, position.index)), TextOf(next)))
        return kLineTooLong;

    // The padding record and the join record share this group, so one undo reverses both.
    UndoGroup group(*this);
    PadToColumn(position, record);
    // An empty line takes over the bookmark of the line it absorbs.
    if ((next->flags & kLineBookmark) && line->text == lines_.line_end().chars) line->flags |= kLineBookmark;
    int join_at = static_cast<int>(TextOf(line).size());
    // had_line_end is read before JoinWithNext drops it; line_end_changed lets undo drop the line
    // end that SplitLine adds back to a line that had none.
    bool had_line_end = HasLineEnd(line);
    JoinWithNext(line);
    NoteEdit(line, record);
    if (record) {
        UndoRecord entry = MakeUndoRecord(kUndoJoinLines, line->number, join_at);
        entry.line_end_changed = !had_line_end;
        AddUndoRecord(std::move(entry));
    }
    return kOk;
}

}  // namespace editor
