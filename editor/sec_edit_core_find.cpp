// SECEditCore: Find Next, marking every match, and Replace All over the buffer's search.
#include "editor/find_history.h"
#include "editor/sec_edit_core.h"

namespace editor {

namespace {

// The flags are ORed from three settings, and each setting that is off adds 0, so with all three
// off the request's flags are 0.
SearchRequest RequestFor(const std::string& find_text, const FindSettings& settings) {
    SearchRequest request;
    request.find_text = find_text;
    request.flags = (settings.regular_expressions ? SearchRequest::kRegularExpression : 0) |
                    (settings.match_case ? SearchRequest::kMatchCase : 0) |
                    (settings.forward ? SearchRequest::kForward : 0);
    return request;
}

}  // namespace

// Repeats the newest search in the find history, using the settings read from the profile at the
// time of the call. If the history is empty or its newest entry is empty, the find dialog opens
// instead and 0 is returned. A failed search returns DoError's result for kNotFound.
int SECEditCore::FindNext() {
    std::vector<std::string> history = LoadFindHistory(profile(), FindHistory::kFind);
    if (history.empty() || history.front().empty()) {
        window_.OpenDialog(kCmdFind);
        return 0;
    }
    FindSettings settings = LoadFindSettings(profile());
    SearchRequest request = RequestFor(history.front(), settings);
    if (!SearchAndSelect(request, settings.wrap_search)) return DoError(kNotFound, request.find_text, redraw_);
    return 0;
}

// Returns whether a match was found. On success, `at` holds the match's start as FindText left it,
// `request.match_length` holds its length, and that range becomes the selection.
bool SECEditCore::SearchAndSelect(SearchRequest& request, bool wrap) {
    bool forward = (request.flags & SearchRequest::kForward) != 0;
    if (selecting_) {
        // The search begins past the current selection in the search direction: from its end going
        // forward, or from its start going backward. Otherwise the match already selected would be
        // found again.
        caret_ = forward ? selection_end_ : selection_start_;
        ClearSelection(redraw_);
        EnsureCaretVisible();
    }
    TextPosition from = CaretPosition();
    EditLine* last = edit_->GetLastLine();
    // The text's end is the last line at an index equal to that line's byte length.
    TextPosition text_end{last, static_cast<int>(edit_->TextOf(last).size())};
    TextPosition at = from;
    bool found = edit_->FindText(at, forward ? text_end : from, request);
    if (!found && wrap) {
        // Round from the other end of the text, up to where the search began.
        at = forward ? TextPosition{edit_->GetFirstLine(), 0} : text_end;
        found = edit_->FindText(at, forward ? from : TextPosition{edit_->GetFirstLine(), 0}, request);
    }
    if (found) SelectRange(at, request.match_length, redraw_);
    return found;
}

// Closing the dialog ends the search pass and forgets the last match, so a later Replace cannot
// act on a stale selection. Every other action first saves the settings and the find text, so
// FindNext repeats this search later.
SECEditCore::FindReply SECEditCore::OnFindReplace(const FindDialogRequest& dialog) {
    if (dialog.action == FindDialogRequest::kClose) {
        search_pass_ = false;
        match_text_.clear();
        return FindReply::kDone;
    }
    SaveFindSettings(profile(), dialog.settings);
    SaveFindHistory(profile(), FindHistory::kFind, dialog.find_text);
    if (dialog.replace_dialog) SaveFindHistory(profile(), FindHistory::kReplace, dialog.replace_text);
    SearchRequest request = RequestFor(dialog.find_text, dialog.settings);
    request.replace_text = dialog.replace_text;
    switch (dialog.action) {
        case FindDialogRequest::kMarkAll:
            MarkAllMatches(request);
            search_pass_ = false;
            return FindReply::kDone;
        case FindDialogRequest::kReplaceAll:
            if (ReplaceAll(request) > 0) {
                search_pass_ = false;
                return FindReply::kDone;
            }
            DoError(kNotFound, dialog.find_text, redraw_);
            return FindReply::kNotFound;
        case FindDialogRequest::kReplace:
            // A replacement is made only while the selection still holds exactly the text of the
            // last match found. A selection the user changed in the meantime is left alone, and
            // the search simply goes on.
            if (selecting_ && !match_text_.empty() && GetSelectionText() == match_text_) {
                std::string replacement =
                    (request.flags & SearchRequest::kRegularExpression) ? match_replacement_ : dialog.replace_text;
                // When the insert fails, its code is reported and no further search is made.
                if (int code = InsertString(replacement, redraw_, true)) {
                    DoError(code, redraw_);
                    return FindReply::kNotFound;
                }
                // Searching backwards goes on before the replacement, not inside it.
                if (!dialog.settings.forward) {
                    TextPosition at = CaretPosition();
                    // For example, a caret at index 12 after a 4-byte replacement goes back to
                    // index 8.
                    at.index -= static_cast<int>(replacement.size());
                    SetCaretFromPosition(at);
                }
            }
            break;
        default: break;
    }
    // Replace, and any action not handled above, goes on to the next match.
    return FindFromDialog(request, dialog.settings.wrap_search);
}

// A search pass begins at its first match, whose start is kept in pass_start_. When a later match
// starts at that same place, the search has come round the text, and the pass reports kFinished
// instead of kFound.
SECEditCore::FindReply SECEditCore::FindFromDialog(SearchRequest& request, bool wrap) {
    bool found = SearchAndSelect(request, wrap);
    if (found && search_pass_ && selection_start_ == pass_start_) found = false;  // round to the pass's start
    if (!found) {
        match_text_.clear();
        // A failure counts as finished only inside a pass: a first search with no match gives
        // kNotFound, while a pass that has run out gives kFinished.
        bool finished = search_pass_;
        search_pass_ = false;
        DoError(finished ? kFinishedSearching : kNotFound, request.find_text, redraw_);
        return finished ? FindReply::kFinished : FindReply::kNotFound;
    }
    if (!search_pass_) pass_start_ = selection_start_;
    search_pass_ = true;
    match_text_ = GetSelectionText();
    // The replacement kept for a later Replace is request.replacement for regular expressions and
    // the literal replace text otherwise.
    match_replacement_ =
        (request.flags & SearchRequest::kRegularExpression) ? request.replacement : request.replace_text;
    return FindReply::kFound;
}

// The request is taken by value, so forcing it forward does not change the caller's request. Each
// line holding a match is bookmarked once. The returned count includes only newly marked lines,
// while bookmark_count counts every bookmark.
int SECEditCore::MarkAllMatches(SearchRequest request) {
    request.flags |= SearchRequest::kForward;
    EditLine* last = edit_->GetLastLine();
    TextPosition text_end{last, static_cast<int>(edit_->TextOf(last).size())};
    int marked = 0;
    TextPosition at{edit_->GetFirstLine(), 0};
    // The loop stops when no match remains or when moving past the last line leaves a null line.
    while (at.line && edit_->FindText(at, text_end, request)) {
        if (!(at.line->flags & kLineBookmark)) {
            at.line->flags |= kLineBookmark;
            ++edit_->bookmark_count;
            ++marked;
        }
        // The rest of a marked line adds nothing: go on at the next line.
        at = {at.line->next, 0};
    }
    // This tests every bookmark, not only new ones, so existing bookmarks still move the caret
    // when nothing new was marked.
    if (edit_->bookmark_count > 0) {
        caret_ = {};
        top_ = 1;
        StepBookmark(true);
    }
    window_.InvalidateAll();
    return marked;
}

int SECEditCore::ReplaceAll(SearchRequest request) {
    // With nothing replaced, the view stays as it was.
    int replaced = edit_->ReplaceAll(request);
    if (replaced == 0) return 0;
    // The old selection is dropped without a redraw; TextEdited then repaints with the given hint.
    ClearSelection(false);
    TextEdited(redraw_, kHintLineDeleted);
    return replaced;
}

}  // namespace editor
