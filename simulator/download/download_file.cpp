/*
 * Turns a file chosen for download into a PreparedDownload: the kind comes from the extension, the
 * bytes are read with a size cap, and a DownloadRecord is filled for it. Programs are sent as
 * read. Text files are rewritten by convert_text with a line and row header and CRLF line ends.
 * BASIC files keep their bytes and record their 16-bit size. read_loader separately supplies the
 * loader, cut to its fixed length.
 */
#include "simulator/download/download_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/file.h"
#include "platform/os/text.h"

namespace sim {

namespace {

// Device rows a line takes at 20 columns a row.
uint64_t rows_of(std::span<const uint8_t> line) {
    // A row is counted each time a character would pass the last column, so an empty line takes no
    // rows; 21 one-byte characters take 2 rows.
    uint64_t rows = 0;
    unsigned column = formats::kDeviceTextColumns;  // a full row: the first character opens one
    for (std::size_t i = 0; i < line.size();) {
        // A byte from 160 up with a byte after it is one two-column character, while a lone last
        // byte counts as one. At column 19 such a character does not fit (19 + 2 > 20), so it
        // opens a new row instead of being split.
        unsigned width = line[i] >= 160 && i + 1 < line.size() ? 2 : 1;
        if (column + width > formats::kDeviceTextColumns) {
            ++rows;
            column = 0;
        }
        column += width;
        i += width;
    }
    return rows;
}

// Writes the low 16 bits little-endian and drops higher bits; convert_text checks its counts
// before calling this.
void put_u16(uint8_t* at, uint64_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// The lowercased extension is compared, so "GAME.BIN" is a program; any other extension, or none,
// fails naming the path.
std::variant<DownloadKind, SimFailure> download_kind(const std::filesystem::path& path) {
    std::string extension = os::to_lower(path.extension().string());
    if (extension == ".bin") return DownloadKind::Program;
    if (extension == ".txt") return DownloadKind::Text;
    if (extension == ".bas") return DownloadKind::Basic;
    return sim_failure(kDownloadKindError, path.string());
}

std::optional<std::vector<uint8_t>> convert_text(std::span<const uint8_t> text) {
    // Header: line count in bytes 0-1 and row count in 2-3, both little-endian, then the separator
    // at 4; the counts are filled in after the loop.
    std::vector<uint8_t> out(5, 0);
    out[4] = formats::kTextHeadSeparator;
    uint64_t lines = 0, rows = 0;
    // A final newline ends the last line without opening an empty one: "ab\n" gives one line,
    // "a\n\nb" gives three, and empty text gives none.
    for (std::size_t start = 0; start < text.size();) {
        auto end = std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\n');
        std::size_t stop = static_cast<std::size_t>(end - text.begin());
        std::size_t length = stop - start;
        if (length > 0 && text[start + length - 1] == '\r') --length;  // either line end becomes "\r\n"
        auto line = text.subspan(start, length);
        ++lines;
        rows += rows_of(line);
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\r');
        out.push_back('\n');
        start = stop + 1;
    }
    // Both counts must fit 16 bits (at most 65535); on nullopt the caller reports kTextTooLong.
    if (lines > UINT16_MAX || rows > UINT16_MAX) return std::nullopt;
    put_u16(out.data(), lines);
    put_u16(out.data() + 2, rows);
    out.push_back(0xFF);
    out.push_back(0xFF);
    return out;
}

std::variant<PreparedDownload, SimFailure> prepare_download(const std::filesystem::path& path) {
    auto kind = download_kind(path);
    if (auto* failed = std::get_if<SimFailure>(&kind)) return *failed;
    auto file = os::read_file(path.string(), kMaxDownloadSize);
    // A file past kMaxDownloadSize fails with the size string rather than a read error.
    if (!file && file.error().code == EFBIG) return sim_failure(kDownloadSizeError, path.string());
    // A text is read for its conversion, which has its own string.
    if (!file)
        return sim_failure(std::get<DownloadKind>(kind) == DownloadKind::Text ? kReadDownloadError : kOpenDownloadError,
                           file.error().text);

    PreparedDownload download{std::get<DownloadKind>(kind), {}, std::move(*file)};
    formats::DownloadRecord& record = download.record;
    // Every byte not set below keeps the fill value, including head bytes past a short name.
    std::memset(&record, formats::kDownloadFill, sizeof record);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    std::string name = path.filename().string().substr(0, formats::kDownloadNameLength);

    switch (download.kind) {
        case DownloadKind::Program:
            // A program outside the size limits fails before its head is copied out of the
            // content.
            if (download.content.size() < kMinProgramSize || download.content.size() > kMaxDownloadSize)
                return sim_failure(kDownloadSizeError, path.string());
            std::memcpy(record.type, "bin ", 4);
            record.kind = formats::kDownloadProgram;
            std::memcpy(record.head, download.content.data() + formats::kProgramHeadOffset, sizeof record.head);
            break;
        case DownloadKind::Text: {
            auto converted = convert_text(download.content);
            if (!converted) return sim_failure(kTextTooLong, path.string());
            // The converted bytes replace the file's, so the size stored below counts the header,
            // the CRLF lines and the end marker.
            download.content = std::move(*converted);
            std::memcpy(record.type, "txt ", 4);
            record.kind = formats::kDownloadText;
            std::memcpy(record.head, name.data(), name.size());
            bytes[formats::kTextMarkOffset] = formats::kTextMark;
            break;
        }
        case DownloadKind::Basic:
            std::memcpy(record.type, "bas ", 4);
            record.kind = formats::kDownloadText;
            name = os::to_upper(name);
            std::memcpy(record.head, name.data(), name.size());
            put_u16(bytes + formats::kBasicSizeOffset, download.content.size());
            break;
    }
    // Conversion adds bytes (a CR per line, the header, the end marker), so text read within the
    // limit can exceed it here.
    if (download.content.size() > kMaxDownloadSize) return sim_failure(kDownloadSizeError, path.string());
    uint64_t size = download.content.size();
    // The size is stored in three little-endian bytes: 0x012345 becomes 45 23 01.
    record.size_le24[0] = static_cast<uint8_t>(size);
    record.size_le24[1] = static_cast<uint8_t>(size >> 8);
    record.size_le24[2] = static_cast<uint8_t>(size >> 16);
    return download;
}

std::variant<std::vector<uint8_t>, SimFailure> read_loader(const std::filesystem::path& file) {
    // At most kLargestLoaderFile bytes are read; a file of at least kLoaderSize bytes is cut to
    // exactly kLoaderSize.
    auto loader = os::read_file(file.string(), kLargestLoaderFile);
    if (!loader) return sim_failure(kReadLoaderError, file.string() + ": " + os::reason_text(loader.error()));
    if (loader->size() < kLoaderSize)
        return sim_failure(kReadLoaderError,
                           file.string() + ": shorter than " + std::to_string(kLoaderSize) + " bytes");
    loader->resize(kLoaderSize);
    return std::move(*loader);
}

}  // namespace sim
