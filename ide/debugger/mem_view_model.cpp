/*
 * Turns the 64 KiB memory image into rows of hex and character cells, and keeps a memory window's
 * scroll position and caret as keys, clicks, scroll-bar requests and typing arrive. DescribeRow
 * formats one row from the image. MemViewModel holds top_ (the first shown address), caret_row_
 * (counted from top_) and caret_x_ (a cell column); each handler returns a MemViewEffect asking
 * the window to repaint, shift by whole rows, skip default processing or redraw typed bytes.
 * Layout sets bytes_per_row_, which the other handlers divide by. caret_row_ may lie above or
 * below the visible rows, and several moves first bring it back.
 */
#include "ide/debugger/mem_view_model.h"

#include <algorithm>
#include <cstdio>

#include "ide/debugger/hex_digit.h"

namespace ide {

namespace {

// The grid is never laid out narrower than this many cells.
constexpr int kMinimumCells = 16;

}  // namespace

MemRow DescribeRow(const CMemImage* image, std::uint32_t address, int bytes_per_row) {
    MemRow row;
    char text[8];
    // The address text is four hex digits of the low 16 bits, then two blanks.
    std::snprintf(text, sizeof text, "%04x  ", address & 0xFFFF);
    row.address = text;
    if (!image) return row;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(bytes_per_row));
    const std::size_t delivered = address <= 0xFFFF ? image->Read(static_cast<std::uint16_t>(address), bytes) : 0;
    // wanted counts the row's bytes that lie inside the 64 KiB space: a row at 0xFFFC with 8 bytes
    // a row wants 4. An image that delivers fewer gives a row with no cells.
    const std::size_t wanted = std::min<std::size_t>(bytes.size(), 0x10000 - std::min<std::uint32_t>(address, 0x10000));
    if (delivered < wanted) return row;  // the image cannot deliver the row
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        MemCell cell;
        if (i < delivered) {
            const auto at = static_cast<std::uint16_t>(address + i);
            std::snprintf(text, sizeof text, "%02x", bytes[i]);
            cell.hex = text;
            // Control characters, the blank (0x20) and 0xFF show as '.'.
            cell.character = bytes[i] < 0x21 || bytes[i] == 0xFF ? '.' : static_cast<char>(bytes[i]);
            // Changed takes precedence over ReadOnly.
            if (image->IsChanged(at))
                cell.colour = MemByteColour::Changed;
            else if (!image->IsWritable(at))
                cell.colour = MemByteColour::ReadOnly;
        } else {
            // Bytes past 0xFFFF become blank hex cells, so the row keeps its width.
            cell.hex = "  ";
        }
        row.cells.push_back(cell);
    }
    return row;
}

// This is the top_ at which the view's last byte is 0xFFFF, or 0 when view_bytes() covers the
// whole space.
std::int32_t MemViewModel::bottom() const { return std::max<std::int32_t>(0x10000 - view_bytes(), 0); }

void MemViewModel::Layout(int width_cells, int height_rows) {
    pan_ = 0;
    // Below 16 cells the grid is still laid out 16 wide and panned horizontally; each Layout
    // resets the pan.
    panning_ = width_cells < kMinimumCells;
    client_width_ = std::max(width_cells, 1);
    width_ = std::max(width_cells, kMinimumCells);
    rows_ = std::max(height_rows, 1);
    // Example: a width of 39 cells gives (39 - 7) / 4 = 8 bytes a row; the 16-cell minimum gives
    // 2.
    bytes_per_row_ = (width_ - 7) / 4;
    // Keep the caret on the grid.
    caret_x_ = std::min(caret_x_, row_end());
    // last is the row, counted from top_, that holds 0xFFFF; first is the number of rows above
    // top_. The clamp keeps the caret's byte within the space while still letting it sit outside
    // the view. For example, top_ 0x20 with 8 bytes a row allows rows down to -4.
    const int last = (0xFFFF - top_) / bytes_per_row_;
    const int first = top_ / bytes_per_row_;
    caret_row_ = std::clamp(caret_row_, -first, last);
}

// A caret above the view moves top_ up by its rows and lands on row 0, so row -3 with 8 bytes a
// row lowers top_ by 24. A caret below the view scrolls it so the caret lands on the last row.
void MemViewModel::bring_into_view(MemViewEffect& effect) {
    if (caret_row_ < 0) {
        top_ -= -caret_row_ * bytes_per_row_;
        caret_row_ = 0;
        effect.repaint = true;
    } else if (caret_row_ >= rows_) {
        top_ += (caret_row_ - (rows_ - 1)) * bytes_per_row_;
        caret_row_ = rows_ - 1;
        effect.repaint = true;
    }
}

// Stops at bottom(). Counting the row in scrolled_rows lets the window shift its content instead
// of repainting.
void MemViewModel::scroll_down_one(MemViewEffect& effect) {
    if (top_ >= bottom()) return;
    top_ += bytes_per_row_;
    effect.scrolled_rows += 1;
}

void MemViewModel::scroll_up_one(MemViewEffect& effect) {
    if (top_ == 0) return;
    top_ -= bytes_per_row_;
    // A top_ that is not a multiple of bytes_per_row_ cannot move by a whole row; it is clamped to
    // 0 and the window repaints.
    if (top_ < 0) {
        top_ = 0;
        effect.repaint = true;
    } else {
        effect.scrolled_rows -= 1;
    }
}

void MemViewModel::down(MemViewEffect& effect) {
    // A caret outside the view is only brought back, not moved.
    if (caret_outside()) {
        bring_into_view(effect);
        return;
    }
    ++caret_row_;
    // full_rows counts the whole rows from top_ to the end of the space. When the view reaches the
    // end, the caret stops on row full_rows, the first row that is not whole; otherwise passing
    // the last visible row scrolls one row.
    const int full_rows = (0x10000 - top_) / bytes_per_row_;
    if (full_rows < rows_ && caret_row_ > full_rows) {
        caret_row_ = full_rows;
    } else if (caret_row_ >= rows_) {
        caret_row_ = rows_ - 1;
        scroll_down_one(effect);
    }
}

MemViewEffect MemViewModel::Key(MemKey key, bool ctrl) {
    MemViewEffect effect;
    // A page keeps one row of the old view: 10 rows of 8 bytes give a step of 72.
    const int step = (rows_ - 1) * bytes_per_row_;
    switch (key) {
        case MemKey::Tab:
            if (caret_x_ < hex_x())
                caret_x_ = hex_x();
            else if (caret_x_ < char_x() - 1)
                caret_x_ = char_x() + (caret_x_ - hex_x()) / 3;
            else if (caret_x_ == char_x() - 1)
                caret_x_ = row_end();
            else
                caret_x_ = 0;
            break;
        case MemKey::PageUp:
            if (top_ > 0) {
                top_ = std::max(top_ - step, 0);
                effect.repaint = true;
            }
            break;
        case MemKey::PageDown:
            if (top_ < bottom()) {
                top_ += step;
                // A new top_ that leaves exactly step bytes to the end of the space is replaced by
                // bottom().
                if (top_ == 0x10000 - step) top_ = bottom();
                effect.repaint = true;
                const int full_rows = (0x10000 - top_) / bytes_per_row_;
                // Near the end, fewer than rows_ whole rows remain, and the caret is kept on the
                // last whole one.
                if (full_rows < rows_ && caret_row_ > full_rows - 1) caret_row_ = full_rows - 1;
            }
            break;
        case MemKey::Home:
            // Ctrl+Home goes to address 0 with the caret at the top left; when the view is already
            // at the top, it acts as plain Home.
            if (ctrl && top_ > 0) {
                top_ = 0;
                caret_x_ = caret_row_ = 0;
                effect.repaint = true;
            } else {
                caret_x_ = 0;
                bring_into_view(effect);
            }
            break;
        case MemKey::End:
            // Ctrl+End applies only while more than a view lies from top_ on. It shows the last
            // full view with the caret at the start of its last row.
            if (ctrl && 0x10000 - top_ > view_bytes()) {
                top_ = bottom();
                caret_x_ = 0;
                caret_row_ = rows_ - 1;
                effect.repaint = true;
            } else if (caret_outside()) {
                bring_into_view(effect);
            } else {
                caret_x_ = row_end();
            }
            break;
        case MemKey::Left: {
            --caret_x_;
            // This is recorded before bring_into_view resets caret_row_. A caret that was above
            // now sits on row 0, so wrapping back must scroll; one that was below sits on the last
            // row and can move up.
            const bool above = caret_row_ < 0;
            if (caret_outside()) {
                bring_into_view(effect);
                if (caret_x_ < 0) {
                    caret_x_ = row_end();
                    if (above)
                        scroll_up_one(effect);
                    else
                        --caret_row_;
                }
            } else if (caret_x_ < 0) {
                caret_x_ = row_end();
                if (caret_row_ == 0)
                    scroll_up_one(effect);
                else
                    --caret_row_;
            }
            break;
        }
        case MemKey::Right:
            ++caret_x_;
            if (caret_outside()) {
                bring_into_view(effect);
                // After the caret is brought into view, wrapping past the row end scrolls one row
                // and keeps the caret's row.
                if (caret_x_ > row_end()) {
                    caret_x_ = 0;
                    scroll_down_one(effect);
                }
            } else if (caret_x_ > row_end()) {
                caret_x_ = 0;
                down(effect);
            }
            break;
        case MemKey::Up:
            if (caret_outside()) {
                bring_into_view(effect);
            } else if (caret_row_ == 0) {
                scroll_up_one(effect);
            } else {
                --caret_row_;
            }
            break;
        case MemKey::Down: down(effect); break;
        case MemKey::Other: break;
    }
    return effect;
}

MemViewEffect MemViewModel::Click(int cell_x, int row) {
    MemViewEffect effect;
    // Clicks off the grid, the row_end() column included, leave the caret where it is; no click
    // asks for a repaint.
    if (cell_x < 0 || cell_x >= row_end() || row < 0 || row >= rows_) return effect;
    const bool full = top_ + view_bytes() - 1 < 0x10000;
    // When the view runs past 0xFFFF, only rows starting at or below it take the caret: with top_
    // 0xFFF0 and 8 bytes a row, row 2 starts at 0x10000 and is ignored.
    if (full || top_ + row * bytes_per_row_ <= 0xFFFF) {
        caret_x_ = cell_x;
        caret_row_ = row;
    }
    return effect;
}

MemViewEffect MemViewModel::VScroll(MemScroll request, int position) {
    MemViewEffect effect;
    // Every scroll-bar request is handled here, so the window's default processing is always
    // turned off.
    effect.default_processing = false;
    const std::int32_t old_top = top_;
    const int step = (rows_ - 1) * bytes_per_row_;
    switch (request) {
        case MemScroll::LineUp:
            if (top_ > 0) {
                top_ -= bytes_per_row_;
                if (top_ < 0) {
                    top_ = 0;
                    effect.repaint = true;
                } else {
                    // The caret moves a row down to stay on its byte as the content moves; a clamp
                    // to 0 is not a whole row, so the window repaints instead.
                    ++caret_row_;
                    effect.scrolled_rows = -1;
                }
            }
            break;
        case MemScroll::LineDown:
            if (top_ != bottom()) {
                top_ += bytes_per_row_;
                if (top_ > bottom()) {
                    top_ = bottom();
                    effect.repaint = true;
                } else {
                    --caret_row_;
                    effect.scrolled_rows = 1;
                }
            }
            break;
        case MemScroll::PageUp:
            if (top_ != 0) {
                top_ = std::max(top_ - step, 0);
                // caret_row_ follows its byte and may end outside the visible rows.
                caret_row_ += (old_top - top_) / bytes_per_row_;
                effect.repaint = true;
            }
            break;
        case MemScroll::PageDown:
            if (top_ != bottom()) {
                top_ = std::min(top_ + step, bottom());
                caret_row_ -= (top_ - old_top) / bytes_per_row_;
                effect.repaint = true;
            }
            break;
        case MemScroll::ThumbPosition:
            // position counts rows and is not clamped here. Position 3 with 8 bytes a row gives a
            // top_ of 24; from an old top_ of 8, caret_row_ drops by 2.
            top_ = position * bytes_per_row_;
            caret_row_ += (old_top - top_) / bytes_per_row_;
            effect.repaint = true;
            break;
        case MemScroll::Other: break;
    }
    return effect;
}

MemViewEffect MemViewModel::HScroll(MemScroll request, int position) {
    MemViewEffect effect;
    if (!panning_) return effect;
    const int visible = client_width_;
    // limit is how far the 16-cell grid can pan past the client width: a client 10 cells wide
    // allows 0 to 6.
    const int limit = std::max(kMinimumCells - visible, 0);
    int pan = pan_;
    switch (request) {
        case MemScroll::LineUp: pan = pan_ > 0 ? pan_ - 1 : pan_; break;
        case MemScroll::LineDown: pan = pan_ < limit ? pan_ + 1 : pan_; break;
        case MemScroll::PageUp: pan = pan_ > 0 ? pan_ - visible : pan_; break;
        case MemScroll::PageDown: pan = pan_ < limit ? pan_ + visible : pan_; break;
        case MemScroll::ThumbPosition: pan = position; break;
        case MemScroll::Other: break;
    }
    // Page steps move by a whole client width and may overshoot; the clamp brings them back to
    // 0..limit.
    pan = std::clamp(pan, 0, limit);
    if (pan != pan_) {
        pan_ = pan;
        effect.repaint = true;
    }
    return effect;
}

void MemViewModel::move_caret_to_byte(std::uint32_t address, MemViewEffect& effect) {
    const std::int32_t offset = static_cast<std::int32_t>(address) - top_;
    // The caret goes to the high digit of the byte's hex cells: top_ 0x100, 8 bytes a row and
    // address 0x113 give offset 19, row 2, column hex_x()+9.
    caret_row_ = offset / bytes_per_row_;
    caret_x_ = hex_x() + 3 * (offset % bytes_per_row_);
    if (caret_row_ >= rows_) {
        caret_row_ = rows_ - 1;
        down(effect);
    }
}

void MemViewModel::mark_typed(std::uint16_t address, std::uint16_t alias, MemViewEffect& effect) const {
    effect.typed.push_back(address);
    // The alias is a second address the write reached; it is marked only while the view shows it.
    if (alias != address && alias >= top_ && alias < top_ + view_bytes()) effect.typed.push_back(alias);
}

bool MemViewModel::type_address_digit(char digit, MemViewEffect& effect) {
    if (caret_x_ >= 4) {
        // The two blanks after the address; from the second the character
        // goes on to the row's first hex digit.
        ++caret_x_;
        return caret_x_ == hex_x();
    }
    const int value = hex_value(digit);
    const std::int32_t row_address = top_ + caret_row_ * bytes_per_row_;
    if (value < 0 || row_address > 0xFFFF) return false;
    const int shift = 4 * (3 - caret_x_);
    // The digit replaces one nibble of the caret row's address, and the view moves by the
    // difference: row 0x1234, caret column 1 and 'a' give 0x1A34, so top_ grows by 0x800.
    const std::int32_t typed = (row_address & ~(0xF << shift)) | (value << shift);
    top_ += typed - row_address;
    // When the typed address lies above what the rows over the caret allow, top_ is pulled to 0
    // and the caret goes to the row that holds the typed address.
    if (top_ < 0) {
        top_ = 0;
        caret_row_ = typed / bytes_per_row_;
    }
    ++caret_x_;
    effect.repaint = true;
    return false;
}

void MemViewModel::type_hex_digit(char digit, CMemImage* image, MemViewEffect& effect) {
    const int value = hex_value(digit);
    if (value < 0) return;
    const int cell = caret_x_ - hex_x();
    const int index = cell / 3;
    // Each byte takes three cells: high digit, low digit, blank. Typing on the blank writes the
    // high digit of the next byte, so cell 5 (byte 1's blank) writes byte 2.
    const bool on_blank = cell % 3 == 2;
    const bool high = on_blank || cell % 3 == 0;
    const std::int64_t address = top_ + std::int64_t{caret_row_} * bytes_per_row_ + index + (on_blank ? 1 : 0);
    if (address > 0xFFFF) {
        effect.default_processing = false;
        return;
    }
    if (!image) return;
    const auto place = static_cast<std::uint16_t>(address);
    auto current = image->ReadByte(place);
    if (!current) return;
    // The untouched nibble is kept: 0x3C with '7' typed as the high digit becomes 0x7C.
    const auto typed = static_cast<std::uint8_t>(high ? (*current & 0x0F) | value << 4 : (*current & 0xF0) | value);
    std::uint16_t alias = place;
    const ByteWrite result = image->WriteByte(place, typed, alias);
    if (result == ByteWrite::NotWritable) return;
    // A refused write leaves the caret alone. Any other result puts the caret on the written byte,
    // which matters after typing on a blank; only Written marks the byte for redraw.
    move_caret_to_byte(place, effect);
    if (result == ByteWrite::Written) mark_typed(place, alias, effect);
    // The caret moves to the low digit, or past the blank to the next byte's high digit.
    caret_x_ += high ? 1 : 2;
}

void MemViewModel::type_character(char character, CMemImage* image, MemViewEffect& effect) {
    // A caret at row_end() wraps to the first character cell of the next row, scrolling when that
    // was the last visible row.
    if (caret_x_ == row_end()) {
        caret_x_ = char_x();
        ++caret_row_;
        if (caret_row_ >= rows_) {
            caret_row_ = rows_ - 1;
            down(effect);
        }
    }
    const std::int64_t address = top_ + std::int64_t{caret_row_} * bytes_per_row_ + (caret_x_ - char_x());
    if (address > 0xFFFF) {
        effect.default_processing = false;
        return;
    }
    if (!image) return;
    const auto place = static_cast<std::uint16_t>(address);
    std::uint16_t alias = place;
    const ByteWrite result = image->WriteByte(place, static_cast<std::uint8_t>(character), alias);
    if (result == ByteWrite::NotWritable) return;
    if (result == ByteWrite::Written) mark_typed(place, alias, effect);
    ++caret_x_;
}

MemViewEffect MemViewModel::Type(char character, CMemImage* image) {
    MemViewEffect effect;
    if (character == '\t') {
        effect.default_processing = false;
        return effect;
    }
    // A caret below the first row that is not whole is pulled back and the key swallowed: top_
    // 0xFFF0 with 8 bytes a row gives 2 whole rows, so the caret may be on row 2 at most.
    const int full_rows = (0x10000 - top_) / bytes_per_row_;
    if (full_rows < rows_ && caret_row_ > full_rows) {
        caret_row_ = full_rows;
        effect.default_processing = false;
        return effect;
    }
    // In the address columns the character is used up there. Only the step that puts the caret
    // onto hex_x() lets the same character go on to the hex digits.
    if (caret_x_ < hex_x() && !type_address_digit(character, effect)) return effect;
    // The cell at char_x()-1 separates the hex digits from the characters; typing there does
    // nothing.
    if (caret_x_ >= hex_x() && caret_x_ < char_x() - 1) {
        type_hex_digit(character, image, effect);
    } else if (caret_x_ >= char_x()) {
        type_character(character, image, effect);
    }
    return effect;
}

}  // namespace ide
