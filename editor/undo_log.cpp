#include "editor/undo_log.h"

#include <atomic>
#include <utility>

namespace editor {

bool ChainsWith(const UndoRecord& done, const UndoRecord& neighbour) {
    if (done.group != 0 && done.group == neighbour.group) return true;
    bool typing = done.type == kUndoInsertChar || done.type == kUndoDeleteChar || done.type == kUndoOverwriteChar;
    return typing && neighbour.type == done.type && neighbour.line == done.line;
}

int UndoLog::NewestStepBegin() const {
    if (position_ == 0) return 0;
    return position_ - 1 - entries_[static_cast<size_t>(position_ - 1)].place_in_step;
}

int UndoLog::OldStepsToDrop() const {
    // The newest step reaches back to kTrimCount or past it: only the steps before it go.
    const int newest = NewestStepBegin();
    if (newest <= kTrimCount) return newest;
    // Up to the first step that begins at or after kTrimCount records: a walk no longer
    // than the records it drops.
    int drop = kTrimCount;
    while (entries_[static_cast<size_t>(drop)].place_in_step > 0) ++drop;
    return drop;
}

void UndoLog::Add(UndoRecord record) {
    // The saved state lay on the redo branch that this record replaces.
    if (saved_position_ > position_) saved_position_ = -1;
    entries_.resize(static_cast<size_t>(position_));
    if (position_ >= kCapacity) {
        const int drop = OldStepsToDrop();
        entries_.erase(entries_.begin(), entries_.begin() + drop);
        position_ -= drop;
        dropped_ += drop;
        // A saved state among the dropped records can no longer be reached.
        saved_position_ = saved_position_ >= drop ? saved_position_ - drop : -1;
    }
    int place_in_step = 0;
    if (position_ > 0) {
        const Entry& previous = entries_.back();
        if (ChainsWith(record, previous.record)) place_in_step = previous.place_in_step + 1;
    }
    entries_.push_back({std::move(record), place_in_step});
    ++position_;
    top_ = position_;
}

void UndoLog::Reset() {
    entries_.clear();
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
