#pragma once
// The undo history of one buffer: a bounded array of records with a position (records
// that can be undone) and a top (records that can be redone up to).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum UndoType : int {
    kUndoNone = 0,
    kUndoInsertChar = 1,
    kUndoDeleteChar = 2,
    kUndoDeleteText = 3,
    kUndoInsertText = 4,
    kUndoSplitLine = 6,
    kUndoJoinLines = 7,
    kUndoOverwriteChar = 8,
    kUndoDeleteColumnBlock = 9,
    kUndoInsertColumnBlock = 10,
    kUndoInsertFile = 11,
};

struct UndoRecord {
    int type = kUndoNone;
    int line = 0;    // 1-based start line
    int column = 0;  // byte index on the start line
    int end_line = 0;
    int end_column = 0;
    unsigned char character = 0;
    unsigned char old_character = 0;
    uint32_t group = 0;  // stamp of the undo group, 0 outside a group
    std::string text;    // text types: the text; insert file: the file name
    // Text types: where the text's lines end (past a line end, or where a long line was
    // cut; for an inserted file, in `file_text`), so that replay lays it out in the lines
    // it had.
    std::vector<int> breaks;
    // Insert file: the bytes inserted, so that redo does not depend on the file on disk.
    std::string file_text;
    // Join: the first line had no line end to drop (a piece of a cut long line).
    bool line_end_changed = false;
    // Overwrite: the byte was written past the end of the text and lengthened the line
    // (the old character alone cannot tell, as a line may hold that byte).
    bool lengthened = false;
    // Column blocks: the touched lines as they were before and after, from `line` on.
    std::vector<std::string> lines_before;
    std::vector<std::string> lines_after;
};

// A text laid out in lines: every piece but the last is a whole line (ending with a line
// end, or a cut piece of a long line), the last one begins the line the text ends on.
struct TextPieces {
    std::string text;
    std::vector<int> breaks;  // the offsets in `text` where each piece but the last ends
};
TextPieces JoinPieces(const std::vector<std::string>& pieces);
std::vector<std::string> SplitPieces(std::string_view text, const std::vector<int>& breaks);

inline UndoRecord MakeUndoRecord(int type, int line, int column, int end_line = 0, int end_column = 0) {
    UndoRecord record;
    record.type = type;
    record.line = line;
    record.column = column;
    record.end_line = end_line;
    record.end_column = end_column;
    return record;
}

// Whether a record undoes and redoes in one step with its neighbour in the history: both
// belong to one group, or both type (or delete) on one line.
bool ChainsWith(const UndoRecord& done, const UndoRecord& neighbour);

class UndoLog {
public:
    static constexpr int kCapacity = 2048;
    static constexpr int kTrimCount = 512;

    UndoLog() = default;

    // Appends a record after the position, dropping the redo branch. When the log is
    // full its oldest steps go first, whole: at least kTrimCount records, never part of
    // a step. The newest step is never dropped, so one larger than the log grows it.
    void Add(UndoRecord record);
    void Reset();

    int position() const { return position_; }
    int top() const { return top_; }
    // Records dropped from the oldest end since the log was last emptied.
    int dropped() const { return dropped_; }
    const UndoRecord& at(int index) const { return entries_[static_cast<size_t>(index)].record; }
    void set_position(int position) { position_ = position; }

    // The save marker: the position at which the text equals the file last written.
    void MarkSaved() { saved_position_ = position_; }
    void ForgetSaved() { saved_position_ = -1; }
    bool AtSaved() const { return saved_position_ == position_; }

private:
    struct Entry {
        UndoRecord record;
        // How many records of its step come before it: where its step begins is known
        // at once, for a step of any size. Whole steps are dropped, so it stays true.
        int place_in_step = 0;
    };

    // Where the step that ends at the position begins (0 in an empty log).
    int NewestStepBegin() const;
    // How many of the oldest records a full log drops: whole steps only.
    int OldStepsToDrop() const;

    std::vector<Entry> entries_;  // the records up to the top
    int position_ = 0;
    int top_ = 0;
    int saved_position_ = 0;
    int dropped_ = 0;
};

// A new group stamp, unique in the process and never 0.
uint32_t NextUndoGroupStamp();

}  // namespace editor
