// SECEditCore: stream and column selections.
#include <algorithm>
#include <cctype>

#include "editor/sec_edit_core.h"

namespace editor {
namespace {

// Orders by line, then by column. Equal places count as at-or-before, so an empty selection keeps
// its anchor as its start.
bool AtOrBefore(CaretPlace a, CaretPlace b) { return a.line < b.line || (a.line == b.line && a.column <= b.column); }

}  // namespace

void SECEditCore::BeginSelection(int mode) {
    selection_mode_ = mode;
    selecting_ = true;
    // A stream selection starts on the text, even from a caret waiting past its end.
    if (mode == kStreamSelection) caret_.column = ClampColumn(caret_.column);
    // The selection starts empty at the caret, and UpdateSelection grows it as the caret moves.
    anchor_ = selection_start_ = selection_end_ = caret_;
}

// For example, in column mode an anchor at (2,10) and a caret at (5,4) give a start of (2,4) and
// an end of (5,10). In stream mode the start is simply whichever of anchor and caret comes first.
void SECEditCore::UpdateSelection() {
    if (selection_mode_ == kColumnSelection) {
        // The block's top-left and bottom-right corners, whichever way it was dragged:
        // moving it decides by them which side of the block a drop lies on.
        selection_start_ = {std::min(anchor_.line, caret_.line), std::min(anchor_.column, caret_.column)};
        selection_end_ = {std::max(anchor_.line, caret_.line), std::max(anchor_.column, caret_.column)};
    } else if (AtOrBefore(anchor_, caret_)) {
        selection_start_ = anchor_;
        selection_end_ = caret_;
    } else {
        selection_start_ = caret_;
        selection_end_ = anchor_;
    }
    if (redraw_) window_.InvalidateAll();
}

// Returns kNoText when nothing is selected. Otherwise everything collapses onto the caret, and the
// mode goes back to stream, so a later ExtendSelection starts a stream selection.
int SECEditCore::ClearSelection(bool redraw) {
    if (!selecting_) return kNoText;
    selecting_ = false;
    if (redraw) window_.InvalidateAll();
    selection_start_ = selection_end_ = anchor_ = caret_;
    selection_mode_ = kStreamSelection;
    return 0;
}

int SECEditCore::ExtendSelection(int command, bool redraw) {
    // A new selection keeps the current mode, which is stream after ClearSelection.
    if (!selecting_) BeginSelection(selection_mode_);
    int code = MoveCaret(command, redraw);
    // The selection follows the caret even when MoveCaret returns an error code, and that code is
    // passed on.
    UpdateSelection();
    return code;
}

void SECEditCore::SelectAll(bool redraw) {
    ClearSelection(false);
    // The steps run without redrawing, and the view is repainted once at the end.
    CaretTopOfFile(false);
    BeginSelection(kStreamSelection);
    CaretBottomOfFile(false);
    UpdateSelection();
    if (redraw) {
        window_.InvalidateAll();
        EnsureCaretVisible();
    }
}

void SECEditCore::SelectLine(bool redraw) {
    ClearSelection(false);
    caret_.column = 0;
    BeginSelection(kStreamSelection);
    // When CaretDown returns nonzero, the selection ends at the line's end instead of at the next
    // line's start.
    if (CaretDown(redraw) != 0) CaretEnd(redraw);
    UpdateSelection();
}

// The anchor and caret may come in either order; UpdateSelection sorts them into start and end.
void SECEditCore::SelectBetween(CaretPlace anchor, CaretPlace caret, bool redraw) {
    selection_mode_ = kStreamSelection;
    selecting_ = true;
    anchor_ = anchor;
    caret_ = caret;
    UpdateSelection();
    if (redraw) {
        window_.InvalidateAll();
        EnsureCaretVisible();
    }
}

void SECEditCore::SelectRange(TextPosition position, int length, bool redraw) {
    ClearSelection(false);
    SetCaretFromPosition(position);
    BeginSelection(kStreamSelection);
    // The caret's column is the display column of the byte just past the match.
    caret_.column = edit_->IndexToColumn(position.line, position.index + length);
    UpdateSelection();
    // The match is brought into view from the left where it fits.
    int width = visible_columns();
    int start = selection_start_.column;
    int end = selection_end_.column;
    // For example, with a width of 80, a match ending at column 70 fits with 3 columns to spare,
    // so the view scrolls fully left. A match starting at 100 with the left column at 120 sets the
    // left column to 90. A match ending at 200 sets it to 130, leaving 10 columns after the match.
    if (end + 3 < width)
        left_column_ = 0;
    else if (start < left_column_)
        left_column_ = std::max(0, start - 10);
    else if (end >= left_column_ + width)
        left_column_ = std::max(0, end - width + 10);
    if (redraw) {
        window_.InvalidateAll();
        EnsureCaretVisible();
    }
}

}  // namespace editor

namespace editor {
namespace {

// Casting to unsigned char keeps bytes above 127 in the range std::isalnum accepts.
bool IsIdentifierByte(unsigned char byte) { return std::isalnum(byte) || byte == '_'; }

}  // namespace

void SECEditCore::SelectWord(bool redraw) {
    EditLine* line = CaretLine();
    std::string_view text = edit_->TextOf(line);
    int index = CaretIndex();
    auto byte_at = [&](int at) { return static_cast<unsigned char>(text[static_cast<size_t>(at)]); };
    // Nothing happens when the caret is at or past the line's end or on a byte that is not part of
    // an identifier.
    if (index >= static_cast<int>(text.size()) || !IsIdentifierByte(byte_at(index))) return;
    int start = index;
    while (start > 0 && IsIdentifierByte(byte_at(start - 1)) && !edit_->IsTerminatorChar(byte_at(start - 1))) --start;
    // The byte under the caret is always included. Scanning left stops after a terminator
    // character, and scanning right stops before a start character.
    int end = index + 1;
    while (end < static_cast<int>(text.size()) && IsIdentifierByte(byte_at(end)) && !edit_->IsStartChar(byte_at(end)))
        ++end;
    SelectRange({line, start}, end - start, redraw);
}

bool SECEditCore::GetWordAtCaret(std::string& text) {
    // A one-line stream selection takes precedence over the word at the caret. Unlike SelectWord,
    // the scan below ignores start and terminator characters.
    if (selecting_ && selection_mode_ == kStreamSelection && selection_start_.line == selection_end_.line) {
        text = GetSelectionText();
        return !text.empty();
    }
    EditLine* line = CaretLine();
    std::string_view line_text = edit_->TextOf(line);
    int index = CaretIndex();
    auto identifier = [&](int at) {
        return IsIdentifierByte(static_cast<unsigned char>(line_text[static_cast<size_t>(at)]));
    };
    if (index >= static_cast<int>(line_text.size()) || !identifier(index)) return false;
    int start = index;
    while (start > 0 && identifier(start - 1)) --start;
    int end = index;
    while (end < static_cast<int>(line_text.size()) && identifier(end)) ++end;
    text = std::string(line_text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    return true;
}

bool SECEditCore::SelectedSpan(int line, int* from, int* to) const {
    if (!selecting_) return false;
    CaretPlace start = selection_start_;
    CaretPlace end = selection_end_;
    if (selection_mode_ == kColumnSelection) {
        if (line < std::min(start.line, end.line) || line > std::max(start.line, end.line)) return false;
        *from = std::min(start.column, end.column);
        *to = std::max(start.column, end.column);
        return *to > *from;
    }
    if (line < start.line || line > end.line) return false;
    int length = TextColumns(LineAt(line));
    *from = line == start.line ? std::min(start.column, length) : 0;
    *to = line == end.line ? std::min(end.column, length) : length;
    return *to > *from;
}

// The line is range-checked before SelectedSpan is asked, and the column at `to` lies outside the
// span.
bool SECEditCore::IsPlaceInSelection(CaretPlace place) const {
    int from = 0, to = 0;
    return edit_ && place.line >= 1 && place.line <= LineCount() && SelectedSpan(place.line, &from, &to) &&
           place.column >= from && place.column < to;
}

bool SECEditCore::IsPointInSelection(int x, int y) const {
    if (!edit_ || line_height_ == 0 || y < 0) return false;
    const int row = y / line_height_;
    if (row >= rows() || top_ + row > LineCount()) return false;
    return IsPlaceInSelection(PlaceFromPoint(x, y));
}

void SECEditCore::ClearEmptySelection() {
    if (!selecting_ || selection_start_.line != selection_end_.line) return;
    const int line = selection_start_.line;
    const int from = std::min(selection_start_.column, selection_end_.column);
    const int to = std::max(selection_start_.column, selection_end_.column);
    // A one-line selection that is empty, or that starts at or past the line's text end, shows
    // nothing and is cleared. Multi-line selections are always kept.
    if (from == to || from >= TextColumns(LineAt(line))) ClearSelection(redraw_);
}

}  // namespace editor
