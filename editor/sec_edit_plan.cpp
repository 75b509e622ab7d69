// SECEdit: an edit made of what goes and what comes, checked whole before anything
// changes by trying it on a copy of the lines it reaches, and made as one undo step.
#include <algorithm>
#include <cstdlib>

#include "editor/sec_edit.h"

namespace editor {

// Marks the steps of an edit that was checked whole: they are not checked one by one,
// as a step may pass through a line wider than the edit leaves it.
class UncheckedSteps {
public:
    explicit UncheckedSteps(SECEdit& edit) : edit_(edit) { ++edit_.unchecked_; }
    ~UncheckedSteps() { --edit_.unchecked_; }
    UncheckedSteps(const UncheckedSteps&) = delete;
    UncheckedSteps& operator=(const UncheckedSteps&) = delete;

private:
    SECEdit& edit_;
};

SECEdit::SECEdit(const SECEdit& source, int first, int last)
    : profile_(source.profile_),
      view_(source.view_),
      pad_with_spaces_(source.pad_with_spaces_),
      code_page_(source.code_page_),
      unchecked_(1) {
    lines_.set_line_end(source.lines_.line_end());
    lines_.Assign(source.CopyLines(first, last - first + 1));
}

bool SECEdit::PutComesFirst(const EditPlan& plan) const {
    switch (plan.remove) {
        case EditPlan::Remove::kText: return std::max(plan.from, plan.to) < plan.at;
        case EditPlan::Remove::kColumns:
            return plan.at.line > std::max(plan.from.line, plan.to.line) ||
                   plan.at.column > std::max(plan.from.column, plan.to.column);
        case EditPlan::Remove::kNothing: break;
    }
    return false;
}

void SECEdit::RemoveText(const EditPlan& plan, bool record) {
    if (plan.remove == EditPlan::Remove::kNothing || plan.from == plan.to) return;
    if (plan.remove == EditPlan::Remove::kText)
        DeleteBlock(PositionOf(plan.from), PositionOf(plan.to), record);
    else
        DeleteColumnBlock(PositionOf(plan.from), PositionOf(plan.to), record);
}

TextPosition SECEdit::PutText(const EditPlan& plan, TextPosition at, bool record) {
    switch (plan.put) {
        case EditPlan::Put::kNothing: return at;
        case EditPlan::Put::kLineBreak: SplitLine(at, record); return {at.line->next, 0};
        case EditPlan::Put::kColumnBlock: InsertColumnBlock(at, plan.text, record); return at;
        case EditPlan::Put::kString:
        case EditPlan::Put::kLines: break;
    }
    if (plan.text.empty()) return at;
    PadToColumn(at, record);
    if (plan.put == EditPlan::Put::kLines) {
        TextPosition end = at;
        InsertText(at, plan.text, record, nullptr, &end);
        return end;
    }
    // A single byte is typed: it undoes together with the bytes typed before it.
    if (plan.text.size() == 1)
        InsertChar(at, plan.text[0], !plan.overwrite, record);
    else
        InsertString(at, plan.text, !plan.overwrite, record);
    return {at.line, at.index + static_cast<int>(plan.text.size())};
}

std::optional<SECEdit::BeyondText> SECEdit::PlaceBeyondText(const EditPlan& plan) const {
    if (plan.put != EditPlan::Put::kString && plan.put != EditPlan::Put::kLines) return std::nullopt;
    EditLine* line = GetLineByNumber(plan.at.line);
    const int width = TextWidth(line);
    if (plan.at.column <= width) return std::nullopt;
    int removed = 0;  // columns of a block that lie past the text, before the place
    const int top = std::min(plan.from.line, plan.to.line), bottom = std::max(plan.from.line, plan.to.line);
    if (plan.remove == EditPlan::Remove::kColumns && plan.at.line >= top && plan.at.line <= bottom) {
        const int left = std::max(std::min(plan.from.column, plan.to.column), width);
        removed = std::max(0, std::min(std::max(plan.from.column, plan.to.column), plan.at.column) - left);
    }
    // The end line's rest joins the start line.
    if (plan.remove == EditPlan::Remove::kText && plan.at.line == bottom) line = GetLineByNumber(top);
    return BeyondText{line, plan.at.column - width - removed};
}

TextPosition SECEdit::PlaceAfterRemoval(const EditPlan& plan, TextPosition place) const {
    if (plan.remove == EditPlan::Remove::kNothing || plan.from == plan.to) return place;
    TextPosition from = PositionOf(plan.from), to = PositionOf(plan.to);
    const auto text_length = [this](const TextPosition& p) { return static_cast<int>(TextOf(p.line).size()); };
    if (plan.remove == EditPlan::Remove::kText) {
        // The end line's rest joins the start line where the text went.
        if (!IsBefore(from, to)) std::swap(from, to);
        if (place.line != to.line) return place;
        from.index = std::clamp(from.index, 0, text_length(from));
        to.index = std::clamp(to.index, 0, text_length(to));
        return {from.line, from.index + std::max(0, place.index - to.index)};
    }
    // On the block's rows its bytes go from before the place.
    const int number = place.line->number, line_a = from.line->number, line_b = to.line->number;
    if (number < std::min(line_a, line_b) || number > std::max(line_a, line_b)) return place;
    const int column_a = IndexToColumn(from.line, from.index), column_b = IndexToColumn(to.line, to.index);
    const int left = std::min(ColumnToIndex(place.line, std::min(column_a, column_b)), text_length(place));
    const int right = std::min(ColumnToIndex(place.line, std::max(column_a, column_b)), text_length(place));
    if (place.index >= right)
        place.index -= right - left;
    else if (place.index > left)
        place.index = left;
    return place;
}

int SECEdit::Edit(const EditPlan& plan, bool record, TextPosition* caret) {
    if (read_only_) return kReadOnly;
    if (ChecksWidth()) {
        if (int code = CheckEdit(plan)) return code;
    }
    UncheckedSteps steps(*this);
    UndoGroup group(*this);
    TextPosition end;
    const std::optional<BeyondText> beyond = PutComesFirst(plan) ? PlaceBeyondText(plan) : std::nullopt;
    if (beyond) {
        // Padding put in first would move with the text, or not at all where a tab
        // takes up the shift: the place keeps its distance from the text instead.
        RemoveText(plan, record);
        end = PutText(plan, {beyond->line, static_cast<int>(TextOf(beyond->line).size()) + beyond->columns}, record);
    } else if (PutComesFirst(plan)) {
        // The later place changes first, so the earlier one stays where it is.
        end = PlaceAfterRemoval(plan, PutText(plan, PositionOf(plan.at), record));
        RemoveText(plan, record);
    } else {
        RemoveText(plan, record);
        end = PutText(plan, PositionOf(plan.at), record);
    }
    if (caret) *caret = end;
    return kOk;
}

int SECEdit::CheckEdit(const EditPlan& plan) const {
    // The lines the edit reaches, numbered in the text before it.
    int first = plan.at.line, last = plan.at.line;
    const auto reach = [&](int line) {
        first = std::min(first, line);
        last = std::max(last, line);
    };
    if (plan.remove != EditPlan::Remove::kNothing) {
        reach(plan.from.line);
        reach(plan.to.line);
    }
    if (plan.put == EditPlan::Put::kColumnBlock) {
        // Every row of the block, past the lines a removal before it takes out.
        const int rows = static_cast<int>(ColumnBlockRows(OwnLineEnds(plan.text)).size());
        const int removed = plan.remove == EditPlan::Remove::kText && !PutComesFirst(plan)
                                ? std::abs(plan.to.line - plan.from.line)
                                : 0;
        reach(plan.at.line + std::max(rows, 1) - 1 + removed);
    }
    const int count = GetLineCount();
    first = std::clamp(first, 1, count);
    last = std::clamp(last, first, count);

    SECEdit trial(*this, first, last);
    EditPlan on_trial = plan;
    for (CaretPlace* place : {&on_trial.from, &on_trial.to, &on_trial.at})
        place->line = std::clamp(place->line, 1, count) - first + 1;
    trial.Edit(on_trial, false);
    for (const EditLine* line = trial.GetFirstLine(); line; line = line->next)
        if (trial.TextWidth(line) > MaxTextColumns()) return kLineTooLong;
    return kOk;
}

}  // namespace editor
