#include "editor/undo_log.h"

#include <atomic>
#include <utility>

namespace editor {

void UndoLog::Add(UndoRecord record) {
    if (records_.empty()) records_.resize(kCapacity);
    if (top_ == kCapacity) {
        std::move(records_.begin() + kTrimCount, records_.end(), records_.begin());
        for (int i = kCapacity - kTrimCount; i < kCapacity; ++i) records_[static_cast<size_t>(i)] = UndoRecord{};
        position_ -= kTrimCount;
        top_ -= kTrimCount;
        dropped_ += kTrimCount;
        // A saved state among the dropped records can no longer be reached.
        saved_position_ = saved_position_ >= kTrimCount ? saved_position_ - kTrimCount : -1;
    }
    // The saved state lay on the redo branch that this record replaces.
    if (saved_position_ > position_) saved_position_ = -1;
    records_[static_cast<size_t>(position_)] = std::move(record);
    for (int i = position_ + 1; i < top_; ++i) records_[static_cast<size_t>(i)] = UndoRecord{};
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
