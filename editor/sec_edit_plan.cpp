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

bool SECEdit::PlaceFollowsRemoval(const EditPlan& plan) const {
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

TextPosition SECEdit::PutText(const EditPlan& plan, const PutPlace& place, bool record) {
    TextPosition at = place.at;
    switch (plan.put) {
        case EditPlan::Put::kNothing: return at;
        case EditPlan::Put::kLineBreak: SplitLine(at, record); return {at.line->next, 0};
        case EditPlan::Put::kColumnBlock: PutColumnRows(at.line, OwnLineEnds(plan.text), place.rows, record); return at;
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

SECEdit::PutPlace SECEdit::PlaceOf(const EditPlan& plan) const {
    PutPlace place{PositionOf(plan.at), {}};
    const int rows =
        plan.put == EditPlan::Put::kColumnBlock ? static_cast<int>(ColumnBlockRows(OwnLineEnds(plan.text)).size()) : 1;
    place.rows = RowIndexes(place.at.line, IndexToColumn(place.at.line, place.at.index), std::max(rows, 1));
    place.rows[0] = place.at.index;
    return place;
}

SECEdit::PutPlace SECEdit::PlaceAfterRemoval(const EditPlan& plan) const {
    PutPlace place = PlaceOf(plan);
    if (plan.remove == EditPlan::Remove::kNothing || plan.from == plan.to) return place;
    TextPosition from = PositionOf(plan.from), to = PositionOf(plan.to);
    if (plan.remove == EditPlan::Remove::kColumns) {
        CarryPastColumnBlock(from, to, place.at.line, place.rows);
    } else {
        if (!IsBefore(from, to)) std::swap(from, to);
        if (place.at.line == to.line) {
            // The end line's rest joins the start line where the text went, and with it
            // the place, as far past the rest's start as it was.
            const auto clipped = [this](const TextPosition& p) {
                return std::clamp(p.index, 0, static_cast<int>(TextOf(p.line).size()));
            };
            place.at.line = from.line;
            place.rows[0] = clipped(from) + std::max(0, place.rows[0] - clipped(to));
        }
    }
    place.at.index = place.rows[0];
    return place;
}

int SECEdit::Edit(const EditPlan& plan, bool record, TextPosition* caret) {
    if (read_only_) return kReadOnly;
    if (ChecksWidth()) {
        if (int code = CheckEdit(plan)) return code;
    }
    UncheckedSteps steps(*this);
    UndoGroup group(*this);
    // What goes is taken from the text as it stands; a place after it is found first and
    // follows it, so that the text lands where the same edit on spaces would put it.
    const std::optional<PutPlace> later =
        PlaceFollowsRemoval(plan) ? std::optional<PutPlace>(PlaceAfterRemoval(plan)) : std::nullopt;
    RemoveText(plan, record);
    const TextPosition end = PutText(plan, later ? *later : PlaceOf(plan), record);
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
        const int removed = plan.remove == EditPlan::Remove::kText && !PlaceFollowsRemoval(plan)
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
