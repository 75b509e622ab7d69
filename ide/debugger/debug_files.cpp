/*
 * Maps debug files read-only and reads the linker's debug map and an object's debug tables through
 * a bounds-checked byte reader. Each table is reached from an offset and count held in its file's
 * header or parent entry. table_entry rejects an index past the count or an entry past the file's
 * end, so a corrupt file yields absent entries. The path searches first pass each recorded name
 * through a BuildFolder, which moves a name written where the project was at build time to where
 * it is now.
 */
#include "ide/debugger/debug_files.h"

#include "formats/file_sizes.h"

namespace ide {

MapOutcome map_read_only(const std::string& path) {
    auto mapped = os::MappedFile::open_read(path, formats::kLargest32BitOffsetFile);
    // A failure that reports code 0 is given 2 instead, so a missing mapping always carries a
    // nonzero error.
    if (!mapped) return {std::nullopt, mapped.error().code ? mapped.error().code : 2};
    return {MappedDebugFile{std::move(mapped.value())}, 0};
}

DebugMap::DebugMap(formats::ByteReader bytes) : bytes_(bytes) {
    // Without a readable header both fields stay 0, so the map reads as holding no objects.
    if (auto header = bytes_.record<formats::DebFileHeader>(0)) {
        object_count_ = header->object_count;
        name_block_ = header->name_block_offset;
    }
}

std::optional<formats::DebObjectEntry> DebugMap::object(std::uint32_t index) const {
    // The object table starts right after the header.
    return bytes_.table_entry<formats::DebObjectEntry>(sizeof(formats::DebFileHeader), object_count_, index);
}

std::optional<std::string_view> DebugMap::object_name(std::uint32_t index) const {
    auto entry = object(index);
    if (!entry) return std::nullopt;
    return bytes_.c_string(std::uint64_t{name_block_} + entry->name_offset);
}

BuildFolder DebugMap::build_folder(std::string_view project_folder) const {
    for (std::uint32_t o = 0; o < object_count_; ++o) {
        auto name = object_name(o);
        if (!name) continue;
        // Each object's file name is looked for in the project's debug folder as it is now. The
        // first object whose BuildFolder is known and whose file is there decides; otherwise an
        // empty BuildFolder is returned.
        const std::string below = "debug/" + FileNameOf(*name);
        BuildFolder built(*name, below, project_folder);
        if (built.Known() && os::file_exists(std::string(project_folder) + below)) return built;
    }
    return {};
}

std::optional<std::uint32_t> DebugMap::find_object(std::string_view path, const BuildFolder& built) const {
    for (std::uint32_t o = 0; o < object_count_; ++o) {
        auto name = object_name(o);
        if (name && os::same_file(built.Now(*name), path)) return o;
    }
    return std::nullopt;
}

std::optional<formats::DebSegmentEntry> DebugMap::segment(const formats::DebObjectEntry& object, std::uint32_t section,
                                                          std::uint32_t segment) const {
    // The section must lie within the object's section count, and the segment within that
    // section's segment count.
    auto entry =
        bytes_.table_entry<formats::DebSectionEntry>(object.first_section_offset, object.section_count, section);
    if (!entry) return std::nullopt;
    return bytes_.table_entry<formats::DebSegmentEntry>(entry->first_segment_offset, entry->segment_count, segment);
}

std::optional<ObjectDebugInfo> ObjectDebugInfo::read(formats::ByteReader bytes) {
    auto header = bytes.record<formats::ObjFileHeader>(0);
    if (!header) return std::nullopt;
    return ObjectDebugInfo(bytes, *header);
}

std::optional<formats::ObjLineRecord> ObjectDebugInfo::line(std::uint32_t index) const {
    return bytes_.table_entry<formats::ObjLineRecord>(header_.lines_offset, header_.line_count, index);
}

std::optional<formats::ObjSourceFileRecord> ObjectDebugInfo::source_file(std::uint32_t index) const {
    return bytes_.table_entry<formats::ObjSourceFileRecord>(header_.source_files_offset, header_.source_file_count,
                                                            index);
}

std::optional<formats::ObjProcedureRecord> ObjectDebugInfo::procedure(std::uint32_t index) const {
    return bytes_.table_entry<formats::ObjProcedureRecord>(header_.procedures_offset, header_.procedure_count, index);
}

std::optional<formats::ObjSymbolRecord> ObjectDebugInfo::symbol(std::uint32_t index) const {
    return bytes_.table_entry<formats::ObjSymbolRecord>(header_.symbols_offset, header_.symbol_count, index);
}

std::optional<formats::ObjPublicRecord> ObjectDebugInfo::public_entry(std::uint32_t index) const {
    return bytes_.table_entry<formats::ObjPublicRecord>(header_.publics_offset, header_.public_count, index);
}

std::optional<std::string_view> ObjectDebugInfo::pool_string(std::uint32_t offset) const {
    return bytes_.c_string(std::uint64_t{header_.string_pool_offset} + offset);
}

std::optional<std::uint32_t> ObjectDebugInfo::find_source_file(std::string_view path, const BuildFolder& built) const {
    for (std::uint32_t f = 0; f < header_.source_file_count; ++f) {
        auto entry = source_file(f);
        // An unreadable source-file entry ends the search, whereas find_object only skips an
        // unreadable name.
        if (!entry) return std::nullopt;
        auto name = pool_string(entry->name_offset);
        if (name && os::same_file(built.Now(*name), path)) return f;
    }
    return std::nullopt;
}

}  // namespace ide
