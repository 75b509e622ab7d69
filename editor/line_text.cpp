/*
 * Converts and measures byte texts in which CR and LF end lines. DetectLineEndType reads a text's
 * kind of line end from its first CR or LF. LineEndSizeAt uses that kind to tell whether a
 * two-byte pair is one line end, and ConvertLineEnds and SplitLines step from one line end to the
 * next with it. Column work rests on ByteWidth: a tab runs to the next multiple of the tab size
 * and any other byte takes one column. IndexToColumn, ColumnToIndex, ExpandTabs and
 * MaxCharsInWidth add these widths up from column 0.
 */
#include "editor/line_text.h"

#include <algorithm>

#include "editor/result_codes.h"

namespace editor {

LineEnd LineEndOfType(int type) {
    switch (type) {
        case kLineEndLfCr: return {kLineEndLfCr, "\n\r"};
        case kLineEndLf: return {kLineEndLf, "\n"};
        case kLineEndCr: return {kLineEndCr, "\r"};
        // Any type outside 1-3 falls back to CR LF, the struct's default.
        default: return {kLineEndCrLf, "\r\n"};
    }
}

int DetectLineEndType(std::string_view text) {
    size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return -1;
    bool has_next = at + 1 < text.size();
    // Only the first line end is read: in "a\r\nb\n" the CR LF pair at 1 gives kLineEndCrLf,
    // whatever follows it.
    if (text[at] == '\n') return has_next && text[at + 1] == '\r' ? kLineEndLfCr : kLineEndLf;
    return has_next && text[at + 1] == '\n' ? kLineEndCrLf : kLineEndCr;
}

int LineEndSizeAt(std::string_view text, size_t at, int type) {
    // A CR or LF as the last byte has nothing to pair with.
    if (at + 1 >= text.size()) return 1;
    char here = text[at];
    char next = text[at + 1];
    if (here == '\r' && next == '\n') return 2;
    return type == kLineEndLfCr && here == '\n' && next == '\r' ? 2 : 1;
}

std::string ConvertLineEnds(std::string_view text, int target_type) {
    int own_type = DetectLineEndType(text);
    if (own_type < 0) return std::string(text);
    std::string target = LineEndOfType(target_type).chars;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, end - at));
        out += target;
        // Skips a whole pair, so a CR LF inside an LF text becomes one target line end, not two.
        at = end + LineEndSizeAt(text, end, own_type);
    }
    return out;
}

int IndexToColumn(std::string_view text, int index, int tab_size) {
    int column = 0;
    int within = std::min<int>(index, static_cast<int>(text.size()));
    for (int i = 0; i < within; ++i) column += ByteWidth(text[i], column, tab_size);
    // Example: "\tab" with tab size 4 and index 5: the three bytes reach column 6, and the two
    // bytes past the text add 2, giving 8.
    return column + (index - within);
}

int ColumnToIndex(std::string_view text, int column, int tab_size) {
    int at = 0;
    int reached = 0;
    int size = static_cast<int>(text.size());
    while (at < size) {
        int width = ByteWidth(text[at], reached, tab_size);
        // Returns the byte that would cross the column: in "\tx" with tab size 4, column 2 lies
        // inside the tab, so the result is 0.
        if (reached + width > column) return at;
        reached += width;
        ++at;
    }
    // Past the text each extra column is one byte: "\tx" with column 7 reaches 5, so the result is
    // 2 + 2 = 4.
    return at + (column > reached ? column - reached : 0);
}

std::string ExpandTabs(std::string_view text, int tab_size, int line_end_length) {
    std::string out;
    out.reserve(text.size());
    int column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char byte = text[i];
        if (byte == '\r' || byte == '\n') {
            size_t take = std::min<size_t>(line_end_length, text.size() - i);
            out.append(text.substr(i, take));
            // Copies line_end_length bytes as one line end, whatever they are, clipped at the
            // text's end; the loop's own increment steps over the last of them.
            i += take - 1;
            column = 0;
        } else if (byte == '\t') {
            int width = ByteWidth(byte, column, tab_size);
            out.append(width, ' ');
            column += width;
        } else {
            out += byte;
            ++column;
        }
    }
    return out;
}

int MaxCharsInWidth(std::string_view text, int tab_size, int max_columns) {
    int column = 0;
    int size = static_cast<int>(text.size());
    for (int i = 0; i < size; ++i) {
        column += ByteWidth(text[i], column, tab_size);
        // Returns the index of the first byte that overflows: "ab\t" with tab size 4 and max 3
        // gives 2.
        if (column > max_columns) return i;
    }
    return size;
}

namespace {

// Splits at line ends; with `max_columns` above 0, lines wider than that are cut.
std::vector<std::string> SplitLines(std::string_view text, const LineEnd& line_end, int tab_size, int max_columns,
                                    bool* cut_long_line) {
    std::vector<std::string> lines;
    bool two_byte_end = line_end.chars.size() == 2;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        // A CR or LF that is the last byte of a text with a two-byte line end is not taken as an
        // end, so it stays in the body.
        bool has_end = end != std::string_view::npos && !(two_byte_end && end + 1 == text.size());
        std::string_view body = text.substr(at, (has_end ? end : text.size()) - at);
        // Only lines that could be too wide are measured.
        if (max_columns > 0 && static_cast<long long>(body.size()) * tab_size > max_columns) {
            int fits = MaxCharsInWidth(body, tab_size, max_columns);
            if (fits < static_cast<int>(body.size())) {
                if (cut_long_line) *cut_long_line = true;
                // At least one byte per piece, so a tab wider than max_columns still moves on. The
                // cut leaves `at` inside the line, and the line end is read with the last piece.
                lines.emplace_back(body.substr(0, std::max(fits, 1)));
                at += std::max(fits, 1);
                continue;
            }
        }
        lines.emplace_back(body);
        if (!has_end) break;
        lines.back() += line_end.chars;
        at = end + LineEndSizeAt(text, end, line_end.type);
    }
    return lines;
}

}  // namespace

std::vector<std::string> SplitIntoLines(std::string_view text, const LineEnd& line_end) {
    // A tab size of 1 and max_columns of 0 turn cutting off.
    return SplitLines(text, line_end, 1, 0, nullptr);
}

std::vector<std::string> SplitFileIntoLines(std::string_view text, const LineEnd& line_end, int tab_size,
                                            int max_columns, bool* cut_long_line) {
    return SplitLines(text, line_end, tab_size, max_columns, cut_long_line);
}

}  // namespace editor
