// SECEditCore: typing, new lines with auto-indent, tabs and block indents, deleting, and
// undo. Each edit is one undo group of the buffer.
#include <algorithm>
#include <cctype>

#include "editor/code_page.h"
#include "editor/sec_edit_core.h"

namespace editor {
namespace {

// Display column of a line's first byte that is not white space, or -1 when it has none.
int IndentOf(const SECEdit& edit, const EditLine* line) {
    // The byte index is turned into a display column, so leading tabs count their full width. A
    // line that is empty or all white space gives -1.
    std::string_view text = edit.TextOf(line);
    for (size_t at = 0; at < text.size(); ++at)
        if (!std::isspace(static_cast<unsigned char>(text[at]))) return edit.IndexToColumn(line, static_cast<int>(at));
    return -1;
}

// White space reaching a display column from column 0: tabs first when keeping tabs.
std::string IndentText(const SECEdit& edit, int columns) {
    // Example: tab size 4 and 10 columns give two tabs and two spaces when keeping tabs, otherwise
    // ten spaces.
    if (!edit.keep_tabs()) return std::string(static_cast<size_t>(columns), ' ');
    int tab = edit.GetTabSize();
    return std::string(static_cast<size_t>(columns / tab), '\t') + std::string(static_cast<size_t>(columns % tab), ' ');
}

}  // namespace

// True for a byte that may open or close a quote or comment, where typing or deleting it can
// change the colouring of later rows and the whole window has to be repainted. Quotes always
// count. The two comment pairs count by their last byte, and extra comment types by the first or
// last byte of their start or end.
bool SECEditCore::IsColouringCharacter(unsigned char character) const {
    if (character == '"' || character == '\'') return true;
    auto last_of = [&](const std::string& text) {
        return !text.empty() && text.back() == static_cast<char>(character);
    };
    auto first_of = [&](const std::string& text) {
        return !text.empty() && text.front() == static_cast<char>(character);
    };
    for (int pair : {1, 2})
        if (last_of(edit_->comment_start(pair)) || last_of(edit_->comment_end(pair))) return true;
    for (const OEExtraCommentType& type : edit_->extra_comment_types())
        if (first_of(type.start) || last_of(type.start) || first_of(type.end) || last_of(type.end)) return true;
    return false;
}

// Used after edits that can change the line count. Positions are revalidated and the listeners
// notified even when nothing is redrawn.
void SECEditCore::TextEdited(bool redraw, ViewHint hint) {
    ValidatePlaces();
    if (redraw) {
        SetupScrollBars();
        window_.InvalidateAll();
        EnsureCaretVisible();
    }
    Notify(hint);
}

// Used after edits inside one row, and whole_window is set when colouring may spread past the row.
void SECEditCore::RowEdited(bool redraw, bool whole_window) {
    if (redraw) {
        if (whole_window)
            window_.InvalidateAll();
        else
            RepaintCaretRow();
        EnsureCaretVisible();
    }
    Notify(kHintRepaint);
}

// With no selection, or an empty one, only the insertion point is set to the caret and nothing is
// removed. A column selection inserts at its top-left corner, so start (5,8) and end (2,3) give
// (2,3).
EditPlan SECEditCore::PlanAtCaret() const {
    EditPlan plan;
    plan.at = caret_;
    if (!selecting_ || selection_start_ == selection_end_) return plan;
    plan.from = selection_start_;
    plan.to = selection_end_;
    if (selection_mode_ == kColumnSelection) {
        plan.remove = EditPlan::Remove::kColumns;
        plan.at = {std::min(selection_start_.line, selection_end_.line),
                   std::min(selection_start_.column, selection_end_.column)};
    } else {
        plan.remove = EditPlan::Remove::kText;
        plan.at = selection_start_;
    }
    return plan;
}

// The buffer reports where the edit ended and the caret goes there. On a failing code the view is
// left as it was. The selection is dropped without a repaint because every caller repaints
// afterwards.
int SECEditCore::RunPlan(const EditPlan& plan, bool undo) {
    TextPosition end;
    if (int code = edit_->Edit(plan, undo, &end)) return code;
    if (selecting_) ClearSelection(false);
    SetCaretFromPosition(end);
    return 0;
}

// plan.text points at the local byte, so the view is valid only until RunPlan returns.
int SECEditCore::InsertChar(unsigned char character, bool redraw, bool undo) {
    const char byte = static_cast<char>(character);
    EditPlan plan = PlanAtCaret();
    plan.put = EditPlan::Put::kString;
    plan.text = std::string_view(&byte, 1);
    plan.overwrite = !edit_->GetInsertMode();
    if (int code = RunPlan(plan, undo)) return code;
    if (plan.remove != EditPlan::Remove::kNothing)
        TextEdited(redraw, kHintLineDeleted);
    else
        RowEdited(redraw, edit_->colouring_on() && IsColouringCharacter(character));
    return 0;
}

// The text must stay alive until RunPlan returns, since the plan only views it.
int SECEditCore::InsertString(std::string_view text, bool redraw, bool undo) {
    EditPlan plan = PlanAtCaret();
    plan.put = EditPlan::Put::kString;
    plan.text = text;
    plan.overwrite = !edit_->GetInsertMode();
    if (int code = RunPlan(plan, undo)) return code;
    if (plan.remove != EditPlan::Remove::kNothing)
        TextEdited(redraw, kHintLineDeleted);
    else
        RowEdited(redraw, false);
    return 0;
}

int SECEditCore::NewLine(bool redraw, bool undo) {
    if (edit_->GetReadOnly()) return kReadOnly;
    EditPlan plan = PlanAtCaret();
    plan.put = EditPlan::Put::kLineBreak;
    // Enter over a selection cuts it to the clipboard, once the new line is known to fit
    // (a block without columns holds no text to keep).
    const bool cuts = plan.remove != EditPlan::Remove::kNothing;
    // CheckEdit runs before the clipboard is written, so a line break that cannot fit leaves both
    // the clipboard and the text unchanged. An empty transfer text writes nothing.
    if (cuts) {
        if (int code = edit_->CheckEdit(plan)) return code;
        const std::string text = GetTransferText();
        if (!text.empty() && !window_.SetClipboardText(text)) return kOutOfMemory;
    }
    // The line break, the removed selection and any auto-indent edit form one undo step, which
    // ends when the group goes out of scope.
    UndoGroup group(*edit_);
    if (int code = RunPlan(plan, undo)) return code;
    if (caret_.line == top_ + rows()) ++top_;
    if (edit_->auto_indent()) AutoIndent();
    if (redraw) {
        // Repainting starts one row above the caret, clamped at 0, because the line that was split
        // changed too.
        window_.InvalidateRows(std::max(0, caret_.line - top_ - 1), -1);
        SetupScrollBars();
        EnsureCaretVisible();
    }
    Notify(cuts ? kHintLineDeleted : kHintRepaint);
    return 0;
}

// The reference indent comes from the nearest line above with any non-white text. If no such line
// exists, nothing changes.
int SECEditCore::AutoIndent() {
    EditLine* line = CaretLine();
    int reference = -1;
    for (const EditLine* above = line->prev; above && reference < 0; above = above->prev)
        reference = IndentOf(*edit_, above);
    if (reference < 0) return 0;
    // The new line's own leading white space gives way to the reference indent, so the
    // indent comes out the same whether the line begins with tabs or spaces.
    if (IndentOf(*edit_, line) >= 0) {
        std::string_view text = edit_->TextOf(line);
        int blank = static_cast<int>(std::find_if(text.begin(), text.end(),
                                                  [](char c) { return !std::isspace(static_cast<unsigned char>(c)); }) -
                                     text.begin());
        const int indent = edit_->IndexToColumn(line, blank);
        if (indent != reference) {
            const std::string white = IndentText(*edit_, reference);
            EditPlan plan;
            // Without leading white space the indent is only inserted at column 0.
            if (blank > 0) plan.remove = EditPlan::Remove::kText;
            plan.from = plan.at = {caret_.line, 0};
            plan.to = {caret_.line, indent};
            plan.put = EditPlan::Put::kString;
            plan.text = white;
            // An indent too wide for the line leaves the line's own.
            if (edit_->Edit(plan, true)) reference = indent;
        }
    }
    // An empty new line is not padded: the caret waits in virtual space.
    caret_.column = reference;
    return 0;
}

// When keeping tabs the plan is a single tab character. Otherwise the spaces come from the static
// string, so the view stays valid after the call.
EditPlan SECEditCore::TabPlan(CaretPlace at) const {
    EditPlan plan;
    plan.put = EditPlan::Put::kString;
    plan.at = at;
    if (edit_->keep_tabs()) {
        plan.text = "\t";
        return plan;
    }
    // Spaces up to the next tab stop, counted on the byte index.
    static const std::string kSpaces(kMaxLineColumns, ' ');
    // Example: tab size 4 at byte index 6 gives 4 - 6 % 4 = 2 spaces.
    int tab = edit_->GetTabSize();
    EditLine* line = LineAt(at.line);
    plan.text =
        std::string_view(kSpaces).substr(0, static_cast<size_t>(tab - edit_->ColumnToIndex(line, at.column) % tab));
    plan.overwrite = !edit_->GetInsertMode();
    return plan;
}

int SECEditCore::Tab(bool redraw, bool undo) {
    // With a selection, Tab indents the selected lines rather than typing.
    if (selecting_) return IndentLines(false, redraw, undo);
    if (int code = RunPlan(TabPlan(caret_), undo)) return code;
    RowEdited(redraw, false);
    return 0;
}

// Without a selection the caret only moves back to the previous tab stop, and no text is deleted.
// Example with tab size 4: column 6 goes to 4, column 8 to 4, and column 2 to 0.
int SECEditCore::BackTab(bool redraw, bool undo) {
    if (selecting_) return IndentLines(true, redraw, undo);
    int tab = edit_->GetTabSize();
    int step = caret_.column % tab == 0 ? tab : caret_.column % tab;
    caret_.column = std::max(0, caret_.column - step);
    if (redraw) EnsureCaretVisible();
    return 0;
}

int SECEditCore::IndentLines(bool outdent, bool redraw, bool undo) {
    // Only stream selections can be indented.
    if (selection_mode_ == kColumnSelection) return kStreamOnly;
    CaretPlace start = selection_start_;
    CaretPlace end = selection_end_;
    // A selection that ends at column 0 does not touch its last line.
    int last = end.column > 0 ? end.line : std::max(start.line, end.line - 1);
    // Every line takes its tab, or none does.
    if (!outdent) {
        // Indenting is checked line by line first, so a line that cannot take its tab leaves all
        // lines unchanged.
        for (int number = start.line; number <= last; ++number)
            if (int code = edit_->CheckEdit(TabPlan({number, 0}))) return code;
    }
    {
        UndoGroup group(*edit_);
        // Clearing the flag makes each Tab call insert at the line start instead of coming back
        // into IndentLines.
        selecting_ = false;
        for (int number = start.line; number <= last; ++number) {
            EditLine* line = LineAt(number);
            if (!outdent) {
                caret_ = {number, 0};
                Tab(false, undo);
                continue;
            }
            // Removes up to one tab's width of leading spaces, or stops once it has deleted a tab.
            // Example with tab size 4: two spaces, a tab and then x become just x.
            for (int count = 0; count < edit_->GetTabSize(); ++count) {
                std::string_view text = edit_->TextOf(line);
                if (text.empty() || (text[0] != ' ' && text[0] != '\t')) break;
                bool was_tab = text[0] == '\t';
                edit_->DeleteChar({line, 0}, undo);
                if (was_tab) break;
            }
        }
    }
    // The selection is widened to whole lines, ending at the start of the next line, or at the end
    // of the text when the last line is the last in the file. The anchor goes at the end and the
    // caret at the start.
    selection_start_ = {start.line, 0};
    if (end.column > 0)
        selection_end_ =
            end.line < LineCount() ? CaretPlace{end.line + 1, 0} : CaretPlace{end.line, TextColumns(LineAt(end.line))};
    else
        selection_end_ = end;
    selecting_ = true;
    anchor_ = selection_end_;
    caret_ = selection_start_;
    if (redraw) {
        window_.InvalidateAll();
        EnsureCaretVisible();
    }
    Notify(kHintRepaint);
    return 0;
}

int SECEditCore::DeleteSelection(bool redraw, bool undo) {
    // Returns kNoText when there is nothing selected to delete.
    if (!selecting_ || selection_start_ == selection_end_) return kNoText;
    if (int code = RunPlan(PlanAtCaret(), undo)) return code;
    TextEdited(redraw, kHintLineDeleted);
    return 0;
}

int SECEditCore::DeleteChar(bool redraw, bool undo) {
    if (selecting_) return DeleteSelection(redraw, undo);
    TextPosition at = CaretPosition();
    std::string_view text = edit_->TextOf(at.line);
    // The deleted byte is 0 when lines are joined, and 0 never counts as a colouring character.
    unsigned char deleted = at.index < static_cast<int>(text.size()) ? text[static_cast<size_t>(at.index)] : 0;
    // At the end of the text the next line comes up; a double-byte character goes whole.
    int code = at.index >= static_cast<int>(text.size())
                   ? edit_->JoinLines(at, undo)
                   : edit_->DeleteChars(at, CharSize(text, at.index, edit_->code_page()), undo);
    // Joining at the end of the last line has nothing to join and is treated as success.
    if (code == kEndOfFile) code = 0;
    if (code) return code;
    ValidatePlaces();
    if (redraw) {
        // The whole window is repainted for the last line or a colouring byte, otherwise from the
        // caret row downward.
        if (at.line->next == nullptr || (edit_->colouring_on() && IsColouringCharacter(deleted)))
            window_.InvalidateAll();
        else
            window_.InvalidateRows(caret_.line - top_, -1);
        SetupScrollBars();
        EnsureCaretVisible();
    }
    Notify(kHintLineDeleted);
    return 0;
}

int SECEditCore::Backspace(bool redraw, bool undo) {
    if (selecting_) return DeleteSelection(redraw, undo);
    if (caret_.column == 0) {
        if (caret_.line == 1) return 0;
        int previous_number = caret_.line - 1;
        EditLine* previous = LineAt(previous_number);
        TextPosition join{previous, static_cast<int>(edit_->TextOf(previous).size())};
        if (int code = edit_->JoinLines(join, undo)) return code;
        caret_ = {previous_number, edit_->IndexToColumn(previous, join.index)};
        if (redraw) {
            SetupScrollBars();
            window_.InvalidateAll();
        }
    } else {
        EditLine* line = CaretLine();
        std::string_view text = edit_->TextOf(line);
        int index = CaretIndex();
        if (index > static_cast<int>(text.size())) {
            // In virtual space there is nothing to delete: the caret only moves left.
            --caret_.column;
        } else {
            // CharStart finds the first byte of the character ending before the caret, so a
            // double-byte character is deleted in one step.
            int start = CharStart(text, index - 1, edit_->code_page());
            unsigned char deleted = text[static_cast<size_t>(start)];
            if (int code = edit_->DeleteChars({line, start}, index - start, undo)) return code;
            caret_.column = edit_->IndexToColumn(line, start);
            if (redraw) {
                if (edit_->colouring_on() && IsColouringCharacter(deleted))
                    window_.InvalidateAll();
                else
                    RepaintCaretRow();
            }
        }
    }
    if (redraw) EnsureCaretVisible();
    Notify(kHintRepaint);
    return 0;
}

// After an undo the log position points at the record just undone, and after a redo the record
// just redone sits one below it. A redone character insertion puts the caret one byte past the
// record's column, for example index 5 for an insert at 4.
void SECEditCore::PlaceCaretAfterReplay(bool redo) {
    const UndoLog& log = edit_->GetUndoLog();
    const UndoRecord& record = log.at(redo ? log.position() - 1 : log.position());
    EditLine* line = LineAt(record.line);
    int index = record.column + (redo && record.type == kUndoInsertChar ? 1 : 0);
    caret_ = {line->number, edit_->IndexToColumn(line, index)};
    TextEdited(true, kHintRepaint);
}

int SECEditCore::Undo() {
    // The selection is dropped even when there is nothing to undo, and the result is 0 either way.
    ClearSelection(redraw_);
    if (!edit_->Undo()) return 0;
    PlaceCaretAfterReplay(false);
    return 0;
}

int SECEditCore::Redo() {
    ClearSelection(redraw_);
    if (!edit_->Redo()) return 0;
    PlaceCaretAfterReplay(true);
    return 0;
}

// Each mask bit selects one line flag, and the flags are cleared on every line. Only bookmarks and
// breakpoints have counters, which are reset.
void SECEditCore::ClearLineMarks(int mask) {
    auto bit = [mask](int mark, uint32_t flag) { return (mask & mark) != 0 ? flag : 0u; };
    uint32_t flags = bit(kMarkBreakpoints, kLineBreakpoint) | bit(kMarkBookmarks, kLineBookmark) |
                     bit(kMarkNavigation, kLineNavigationMark) | bit(kMarkExecution, kLineExecutionPoint);
    for (EditLine* line = edit_->GetFirstLine(); line; line = line->next) line->flags &= ~flags;
    if (mask & kMarkBookmarks) edit_->bookmark_count = 0;
    if (mask & kMarkBreakpoints) edit_->breakpoint_count = 0;
    window_.InvalidateAll();
    Notify(kHintRepaint);
}

}  // namespace editor
