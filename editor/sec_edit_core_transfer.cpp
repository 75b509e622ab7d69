// SECEditCore: the clipboard, and text moved or copied by drag and drop. Each edit is one
// undo group of the buffer, checked whole before anything changes.
#include <algorithm>

#include "editor/sec_edit_core.h"

namespace editor {
namespace {

// Marks clipboard text as a column block; the sender's line end follows it.
constexpr std::string_view kColumnBlockTag = "*SECEdit Column Block*";

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Clipboard or dragged text as it goes in: a column block's rows, or lines or a string.
struct TransferText {
    std::string_view body;
    bool column_block = false;
};

TransferText SplitTransferText(std::string_view text) {
    if (text.size() <= kColumnBlockTag.size() || !text.starts_with(kColumnBlockTag)) return {text, false};
    // The block follows the tag and the sender's line end, whatever its kind; without
    // a line break it is a string.
    std::string_view block = text.substr(kColumnBlockTag.size());
    if (block.starts_with("\r\n") || block.starts_with("\n\r"))
        block.remove_prefix(2);
    else if (block.starts_with("\r") || block.starts_with("\n"))
        block.remove_prefix(1);
    return {block, HasLineBreak(block)};
}

}  // namespace

std::string SECEditCore::GetTransferText() const {
    bool column_block = false;
    std::string text = GetSelectionText(&column_block);
    if (column_block && !text.empty()) text = std::string(kColumnBlockTag) + edit_->GetLineEndChars() + text;
    return text;
}

int SECEditCore::Copy() {
    std::string text = GetTransferText();
    if (text.empty()) return kOutOfMemory;
    return window_.SetClipboardText(text) ? 0 : kOutOfMemory;
}

int SECEditCore::Cut(bool redraw, bool undo) {
    const bool read_only = edit_->GetReadOnly();
    // The text goes to the clipboard only once it can go from here.
    if (!read_only) {
        if (int code = edit_->CheckEdit(PlanAtCaret())) return code;
    }
    if (int code = Copy()) return code;
    return read_only ? 0 : DeleteSelection(redraw, undo);
}

int SECEditCore::Paste(bool redraw, bool undo) {
    std::string text;
    if (!window_.GetClipboardText(text)) return kClipboardEmpty;
    if (int code = PutTransferText(PlanAtCaret(), text, undo)) return code;
    TextEdited(redraw, kHintRepaint);
    return 0;
}

int SECEditCore::PutTransferText(EditPlan plan, std::string_view text, bool undo) {
    const TransferText transfer = SplitTransferText(text);
    plan.text = transfer.body;
    plan.put = transfer.column_block         ? EditPlan::Put::kColumnBlock
               : HasLineBreak(transfer.body) ? EditPlan::Put::kLines
                                             : EditPlan::Put::kString;
    if (int code = RunPlan(plan, undo)) return code;
    // After lines the caret is on the last full row.
    int height = rows();
    if (plan.put == EditPlan::Put::kLines && height > 0 && caret_.line >= top_ + height)
        top_ = caret_.line - height + 1;
    return 0;
}

bool SECEditCore::IsDropOnSelection(CaretPlace target, bool copy) const {
    if (!selecting_) return false;
    if (copy) return IsPlaceInSelection(target);
    // A move to either end of its text, or anywhere between, leaves the text where it
    // is. A column block's start and end are its top-left and bottom-right corners.
    const CaretPlace start = selection_start_, end = selection_end_;
    if (selection_mode_ == kColumnSelection)
        return target.line >= start.line && target.line <= end.line && target.column >= start.column &&
               target.column <= end.column;
    return start <= target && target <= end;
}

int SECEditCore::MoveSelection(CaretPlace target, bool copy, bool redraw) {
    return MoveText(*this, target, copy, redraw);
}

int SECEditCore::MoveText(SECEditCore& source, CaretPlace target, bool copy, bool redraw) {
    if (!source.selecting_ || source.IsDropOnSelection(target, copy)) return 0;
    const std::string text = source.GetTransferText();
    EditPlan plan;
    plan.at = target;
    if (!copy) {
        plan.remove = source.selection_mode_ == kColumnSelection ? EditPlan::Remove::kColumns : EditPlan::Remove::kText;
        plan.from = source.selection_start_;
        plan.to = source.selection_end_;
    }
    // Refused, the move leaves both views as they were.
    if (int code = PutTransferText(plan, text, true)) return code;
    if (&source != this) source.ClearSelection(true);
    TextEdited(redraw, kHintRepaint);
    return 0;
}

int SECEditCore::DropText(const std::string& text, CaretPlace target, SECEditCore* source, bool move, bool redraw) {
    if (!edit_) return kNoText;
    if (edit_->GetReadOnly()) return kReadOnly;
    if (source == this) return MoveSelection(target, !move, redraw);
    const bool take_from_source = move && source && source->edit_ && source->selecting_;
    // Views of one buffer share their places: the move runs here on the source's
    // selection, which so stays one undo step with the drop.
    if (take_from_source && source->edit_ == edit_) return MoveText(*source, target, false, redraw);
    // Between buffers the move is checked whole first: a source that could not let its
    // text go would turn the move into a copy.
    if (take_from_source && !source->edit_->GetReadOnly()) {
        if (int code = source->edit_->CheckEdit(source->PlanAtCaret())) return code;
    }
    {
        UndoGroup group(*edit_);
        // Past the end of a line the text goes where the drop caret showed, as within a view.
        EditPlan plan;
        plan.at.line = std::clamp(target.line, 1, LineCount());
        plan.at.column = ClampColumnOn(plan.at.line, target.column, true);
        if (int code = PutTransferText(plan, text, true)) return code;
    }
    // Only once the text has arrived does it leave the source, in the source's history.
    if (take_from_source) source->DeleteSelection(true, true);
    TextEdited(redraw, kHintRepaint);
    return 0;
}

}  // namespace editor
