/*
 * Reads the C compiler's symbol file through a bounds-checked byte reader. Header words at fixed
 * offsets give each table's start, and for modules and structures its row count. Each row index
 * becomes a 64-bit byte offset, so a large index cannot wrap. locate maps each module's recorded
 * path to where the project is now before comparing files.
 */
#include "ide/debugger/csy_file.h"

#include "ide/debugger/debug_files.h"
#include "ide/workspace/build_folder.h"

namespace ide {

std::optional<CsyModuleEntry> CsyFile::module(std::uint32_t row) const {
    if (row >= module_count()) return std::nullopt;
    return this->row<CsyModuleEntry>(word(0), row);
}

std::optional<CsyRangeEntry> CsyFile::range(std::uint32_t row) const { return this->row<CsyRangeEntry>(word(8), row); }

std::optional<CsyScopeEntry> CsyFile::scope(std::uint32_t row) const { return this->row<CsyScopeEntry>(word(32), row); }

std::optional<CsySymbolEntry> CsyFile::symbol(const CsyScopeEntry& scope, std::uint32_t index) const {
    if (index >= scope.symbol_count) return std::nullopt;
    return row<CsySymbolEntry>(scope.first_symbol_offset, index);
}

std::optional<CTypeRecord> CsyFile::type(std::uint32_t row) const { return this->row<CTypeRecord>(word(24), row); }

std::optional<CsyStructEntry> CsyFile::struct_row(std::uint32_t row) const {
    if (row >= struct_count()) return std::nullopt;
    return this->row<CsyStructEntry>(word(16), row);
}

// The name pool starts at the header word at 48. The sum is taken in 64 bits, so a large offset
// falls past the file and reads as absent.
std::optional<std::string_view> CsyFile::name(std::uint32_t offset) const {
    return bytes_.c_string(std::uint64_t{word(48)} + offset);
}

std::optional<CsyFile::Position> CsyFile::locate(std::string_view project_folder, std::string_view source_name,
                                                 std::uint32_t pc) const {
    const std::string source_path = std::string(project_folder) + std::string(source_name);
    std::optional<Position> found;
    for (std::uint32_t m = 0; m < module_count(); ++m) {
        auto entry = module(m);
        if (!entry) break;
        auto path = name(entry->name_offset);
        if (!path) continue;
        const BuildFolder built(*path, source_name, project_folder);
        if (!os::same_file(built.Now(*path), source_path)) continue;
        // This resets on each matching module, so the last module naming the file decides. If its
        // ranges miss pc, the result is nothing even when an earlier match held it.
        found.reset();
        // Rows run from first_range to first_range + last_range inclusive: 10 and 2 give rows 10,
        // 11 and 12. The bound on kCsyNone stops the row number wrapping in the cast.
        for (std::uint64_t r = 0; r <= entry->last_range && entry->first_range + r <= kCsyNone; ++r) {
            auto function = range(static_cast<std::uint32_t>(entry->first_range + r));
            if (!function) break;
            if (function->start <= pc && pc <= function->end) {
                found = Position{m, static_cast<std::uint32_t>(r)};
                break;
            }
        }
    }
    return found;
}

std::optional<std::uint32_t> CsyFile::find_struct(std::string_view tag) const {
    for (std::uint32_t r = 0; r < struct_count(); ++r) {
        auto entry = struct_row(r);
        if (!entry) break;
        if (name(entry->name_offset) == tag) return r;
    }
    return std::nullopt;
}

}  // namespace ide
