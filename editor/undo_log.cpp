#include "editor/undo_log.h"

#include <atomic>
#include <utility>

namespace editor {

bool ChainsWith(const UndoRecord& done, const UndoRecord& neighbour) {
    if (done.group != 0 && done.group == neighbour.group) return true;
    bool typing = done.type == kUndoInsertChar || done.type == kUndoDeleteChar || done.type == kUndoOverwriteChar;
    return typing && neighbour.type == done.type && neighbour.line == done.line;
}

int UndoLog::OldStepsToDrop() const {
    const auto chained = [this](int index) {
        return ChainsWith(records_[static_cast<size_t>(index)], records_[static_cast<size_t>(index - 1)]);
    };
    // Up to the first step that begins at or after kTrimCount records.
    int drop = kTrimCount;
    while (drop < position_ && chained(drop)) ++drop;
    if (drop < position_) return drop;
    // The newest step reaches back past kTrimCount: only the steps before it go.
    drop = kTrimCount - 1;
    while (drop > 0 && chained(drop)) --drop;
    return drop;
}

void UndoLog::Add(UndoRecord record) {
    // The saved state lay on the redo branch that this record replaces.
    if (saved_position_ > position_) saved_position_ = -1;
    records_.resize(static_cast<size_t>(position_));
    if (position_ >= kCapacity) {
        const int drop = OldStepsToDrop();
        records_.erase(records_.begin(), records_.begin() + drop);
        position_ -= drop;
        dropped_ += drop;
        // A saved state among the dropped records can no longer be reached.
        saved_position_ = saved_position_ >= drop ? saved_position_ - drop : -1;
    }
    records_.push_back(std::move(record));
    ++position_;
    top_ = position_;
}

void UndoLog::Reset() {
    records_.clear();
    position_ = 0;
    top_ = 0;
    saved_position_ = 0;
    dropped_ = 0;
}

TextPieces JoinPieces(const std::vector<std::string>& pieces) {
    TextPieces joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        joined.text += pieces[i];
        if (i + 1 < pieces.size()) joined.breaks.push_back(static_cast<int>(joined.text.size()));
    }
    return joined;
}

std::vector<std::string> SplitPieces(std::string_view text, const std::vector<int>& breaks) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (int at : breaks) {
        pieces.emplace_back(text.substr(from, static_cast<size_t>(at) - from));
        from = static_cast<size_t>(at);
    }
    pieces.emplace_back(text.substr(from));
    return pieces;
}

uint32_t NextUndoGroupStamp() {
    static std::atomic<uint32_t> counter{0};
    uint32_t stamp = ++counter;
    return stamp != 0 ? stamp : ++counter;
}

}  // namespace editor
