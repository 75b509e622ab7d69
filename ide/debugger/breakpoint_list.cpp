/*
 * Holds the debugger's breakpoints as fixed-size records, matched by line and by source file
 * through os::same_file. Each entry may also hold its path bytes as read from disk. Index-based
 * setters and lookups ignore indices out of range. LoadBreakPoints appends records from a file and
 * may rewrite their paths through local_path. FileBytes writes the recorded bytes back in place of
 * a rewritten path, so a saved file keeps the spelling it was loaded with.
 */
#include "ide/debugger/breakpoint_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/os/file.h"

namespace ide {

namespace {

std::string_view PathOf(const formats::BreakPointRecord& record) {
    // strnlen is bounded by the field's size, so a full field with no zero byte is not read past.
    return {record.source_path, strnlen(record.source_path, sizeof record.source_path)};
}

bool Matches(const formats::BreakPointRecord& record, std::uint32_t line, std::string_view path) {
    return record.line == line && os::same_file(PathOf(record), path);
}

}  // namespace

int CVyrBreakPointMgr::Find(std::uint32_t line, std::string_view path) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (Matches(entries_[i].record, line, path)) return static_cast<int>(i);
    }
    return kRefused;
}

int CVyrBreakPointMgr::Add(std::uint32_t line, std::string_view path) {
    // Lines above 0xFFFF are refused because the record stores 16 bits. Paths must leave room for
    // a terminating zero. A breakpoint already present returns its existing index, so Add never
    // makes duplicates.
    if (line > 0xFFFF || path.size() >= formats::kBreakPointPathSize) return kRefused;
    if (const int found = Find(line, path); found != kRefused) return found;
    formats::BreakPointRecord record{};
    record.line = static_cast<std::uint16_t>(line);
    // The record was zero-initialized, so the bytes after the copied path keep the field
    // terminated.
    std::memcpy(record.source_path, path.data(), path.size());
    entries_.push_back({record, std::nullopt});
    return static_cast<int>(entries_.size() - 1);
}

template <class Match>
void CVyrBreakPointMgr::RemoveIf(Match match) {
    // Every matching entry is erased and later entries shift down, so indices a caller holds may
    // then name other breakpoints.
    std::erase_if(entries_, [&](const Entry& entry) { return match(entry.record); });
}

void CVyrBreakPointMgr::Remove(std::uint32_t line, std::string_view path) {
    RemoveIf([&](const formats::BreakPointRecord& record) { return Matches(record, line, path); });
}

void CVyrBreakPointMgr::RemoveFile(std::string_view path) {
    RemoveIf([&](const formats::BreakPointRecord& record) { return os::same_file(PathOf(record), path); });
}

std::int64_t CVyrBreakPointMgr::GetTargetId(std::uint32_t line, std::string_view path) const {
    for (const Entry& entry : entries_) {
        if (Matches(entry.record, line, path)) return entry.record.target_word;
    }
    // -1 means not found; every unsigned 32-bit target word fits in the 64-bit result.
    return -1;
}

void CVyrBreakPointMgr::SetTargetId(int index, std::uint32_t target_word) {
    if (index >= 0 && index < GetCount()) entries_[static_cast<std::size_t>(index)].record.target_word = target_word;
}

void CVyrBreakPointMgr::SetLine(int index, std::uint16_t line) {
    if (index >= 0 && index < GetCount()) entries_[static_cast<std::size_t>(index)].record.line = line;
}

void CVyrBreakPointMgr::RemoveAt(int index) {
    if (index >= 0 && index < GetCount()) entries_.erase(entries_.begin() + index);
}

const formats::BreakPointRecord* CVyrBreakPointMgr::GetBreakPoint(int index) const {
    return index >= 0 && index < GetCount() ? &entries_[static_cast<std::size_t>(index)].record : nullptr;
}

namespace {
// No session sets anywhere near this many breakpoints.
constexpr std::uint64_t kLargestBreakPointFile = 65536 * sizeof(formats::BreakPointRecord);
}  // namespace

bool CVyrBreakPointMgr::LoadBreakPoints(std::string_view file_path,
                                        const std::function<std::string(std::string_view)>& local_path) {
    const auto bytes = os::read_file(file_path, kLargestBreakPointFile);
    if (!bytes) return false;
    constexpr std::size_t kSize = sizeof(formats::BreakPointRecord);
    // A trailing partial record is ignored. Loading appends to the existing entries without
    // checking for duplicates. A file that cannot be read returns false and changes nothing.
    for (std::size_t at = 0; at + kSize <= bytes->size(); at += kSize) {
        Entry entry{};
        formats::BreakPointRecord& record = entry.record;
        std::memcpy(&record, bytes->data() + at, kSize);
        PathBytes as_recorded;
        // The raw bytes are kept before the last byte is forced to zero, so a rewritten record can
        // be saved exactly as it was read.
        std::memcpy(as_recorded.data(), record.source_path, sizeof as_recorded);
        record.source_path[formats::kBreakPointPathSize - 1] = '\0';
        if (local_path) {
            const std::string path = local_path(PathOf(record));
            // A mapped path too long for the field drops the record.
            if (path.size() >= formats::kBreakPointPathSize) continue;
            if (path != PathOf(record)) {
                entry.recorded_path = as_recorded;
                std::memset(record.source_path, 0, sizeof record.source_path);
                std::memcpy(record.source_path, path.data(), path.size());
            }
        }
        // Records whose file does not exist after mapping are dropped, and the load still returns
        // true.
        if (os::file_exists(PathOf(record))) entries_.push_back(entry);
    }
    return true;
}

std::string CVyrBreakPointMgr::FileBytes() const {
    std::string bytes;
    bytes.reserve(entries_.size() * sizeof(formats::BreakPointRecord));
    for (const Entry& entry : entries_) {
        formats::BreakPointRecord record = entry.record;
        if (entry.recorded_path) std::memcpy(record.source_path, entry.recorded_path->data(), sizeof(PathBytes));
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return bytes;
}

os::Status CVyrBreakPointMgr::SaveBreakPoints(std::string_view file_path) const {
    return os::write_file(file_path, FileBytes());
}

}  // namespace ide
