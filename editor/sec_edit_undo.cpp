// SECEdit: the undo history, its groups, and replaying records.
#include <algorithm>

#include "editor/sec_edit.h"

namespace editor {

// Marks the primitives called while a record is replayed, so they neither record nor
// count as changes that the history does not know about.
class ReplayScope {
public:
    // Holds replaying_ true for this object's lifetime; copying is deleted so that no copy clears
    // the flag early.
    explicit ReplayScope(SECEdit& edit) : edit_(edit) { edit_.replaying_ = true; }
    ~ReplayScope() { edit_.replaying_ = false; }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;

private:
    SECEdit& edit_;
};

// A nonzero begin opens a group and zero closes one. Only the outermost open takes a new stamp,
// which nested groups share, and the stamp returns to 0 when the last one closes; a close with
// none open is ignored.
void SECEdit::BeginUndoGroup(int begin) {
    if (begin) {
        if (group_nesting_++ == 0) group_stamp_ = NextUndoGroupStamp();
    } else if (group_nesting_ > 0 && --group_nesting_ == 0) {
        group_stamp_ = 0;
    }
}

int SECEdit::AddUndoRecord(UndoRecord record) {
    record.group = group_stamp_;
    // An empty text span drops its text and breaks, and a span whose line comes after end_line is
    // turned round; spans within one line are not reordered.
    bool text_type = record.type == kUndoDeleteText || record.type == kUndoInsertText || record.type == kUndoInsertFile;
    if (text_type) {
        if (record.line == record.end_line && record.column == record.end_column) {
            record.text.clear();
            record.breaks.clear();
        }
        if (record.line > record.end_line) {
            std::swap(record.line, record.end_line);
            std::swap(record.column, record.end_column);
        }
    }
    undo_.Add(std::move(record));
    return 1;
}

void SECEdit::ResetUndo() {
    // A history not at its saved point sets unrecorded_changes_ before it is cleared, so its
    // changes still count.
    if (!undo_.AtSaved()) unrecorded_changes_ = true;
    undo_.Reset();
}

void SECEdit::RestorePieces(TextPosition position, std::string_view text, const std::vector<int>& breaks) {
    // The bytes go back as they were, in the lines they had: a CR or LF inside a line
    // stays a byte of it, and a cut long line is cut where it was.
    position.index = std::clamp(position.index, 0, static_cast<int>(TextOf(position.line).size()));
    TextPosition end;
    InsertPieces(position, SplitPieces(text, breaks), &end);
    NoteEdit(position.line, false);
}

// Inverts record with the primitives, recording nothing. Lines are found by number at replay time,
// so records must be replayed newest first.
void SECEdit::ReplayBackwards(const UndoRecord& record) {
    TextPosition start{GetLineByNumber(record.line), record.column};
    TextPosition end{GetLineByNumber(record.end_line), record.end_column};
    switch (record.type) {
        case kUndoInsertChar: DeleteChar(start, false); break;
        case kUndoDeleteChar: InsertChar(start, static_cast<char>(record.character), true, false); break;
        case kUndoDeleteText: RestorePieces(start, record.text, record.breaks); break;
        case kUndoInsertText:
        case kUndoInsertFile: DeleteBlock(start, end, false); break;
        case kUndoSplitLine: JoinLines(start, false); break;
        case kUndoJoinLines:
            SplitLine(start, false);
            // The first line was a piece of a cut long line: it had no line end.
            if (record.line_end_changed) DropLineEnd(start.line);
            return;
        case kUndoOverwriteChar:
            // An overwrite that lengthened the line is undone by deleting the byte.
            if (record.lengthened)
                DeleteChar(start, false);
            else
                InsertChar(start, static_cast<char>(record.old_character), false, false);
            break;
        case kUndoDeleteColumnBlock:
        case kUndoInsertColumnBlock:
            // The lines_after.size() lines the block left give way to lines_before.
            ReplaceLines(record.line, static_cast<int>(record.lines_after.size()), record.lines_before);
            return;
        default: return;
    }
}

void SECEdit::ReplayForwards(const UndoRecord& record) {
    TextPosition start{GetLineByNumber(record.line), record.column};
    TextPosition end{GetLineByNumber(record.end_line), record.end_column};
    switch (record.type) {
        case kUndoInsertChar: InsertChar(start, static_cast<char>(record.character), true, false); break;
        case kUndoDeleteChar: DeleteChar(start, false); break;
        case kUndoDeleteText: DeleteBlock(start, end, false); break;
        case kUndoInsertText: RestorePieces(start, record.text, record.breaks); break;
        // An inserted file comes back from file_text, never from disk.
        case kUndoInsertFile: RestorePieces(start, record.file_text, record.breaks); break;
        case kUndoSplitLine: SplitLine(start, false); break;
        case kUndoJoinLines: JoinLines(start, false); return;
        case kUndoOverwriteChar: InsertChar(start, static_cast<char>(record.character), false, false); break;
        case kUndoDeleteColumnBlock:
        case kUndoInsertColumnBlock:
            ReplaceLines(record.line, static_cast<int>(record.lines_before.size()), record.lines_after);
            return;
        default: return;
    }
}

// Replays backwards from the newest done record at position - 1, and keeps going while ChainsWith
// links it to the one before, so a grouped edit undoes in one call. Returns 0 when read-only or
// nothing is done.
int SECEdit::Undo() {
    if (read_only_ || undo_.position() == 0) return 0;
    ReplayScope replay(*this);
    for (;;) {
        // position moves down only after this record has been replayed.
        const UndoRecord& done = undo_.at(undo_.position() - 1);
        ReplayBackwards(done);
        undo_.set_position(undo_.position() - 1);
        if (undo_.position() == 0 || !ChainsWith(done, undo_.at(undo_.position() - 1))) break;
    }
    return 1;
}

int SECEdit::Redo() {
    // Needs a record at position below top; replays forwards until top or a record that does not
    // chain with the one before.
    if (read_only_ || undo_.top() == 0 || undo_.position() + 1 > undo_.top()) return 0;
    ReplayScope replay(*this);
    for (;;) {
        const UndoRecord& done = undo_.at(undo_.position());
        ReplayForwards(done);
        undo_.set_position(undo_.position() + 1);
        if (undo_.position() >= undo_.top() || !ChainsWith(done, undo_.at(undo_.position()))) break;
    }
    return 1;
}

}  // namespace editor
