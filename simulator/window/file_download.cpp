/*
 * Feeds a prepared download's content to the core's download traps in blocks, hands them the
 * download record as raw bytes, and on completion marks itself done before running the caller's
 * callback.
 */
#include "simulator/window/file_download.h"

#include <algorithm>
#include <cstring>

namespace simwin {

FileDownload::FileDownload(sim::PreparedDownload prepared, std::string program_name, bool pause_after,
                           std::function<void(std::uint32_t)> finished)
    : prepared_(std::move(prepared)),
      program_name_(std::move(program_name)),
      pause_after_(pause_after),
      finished_(std::move(finished)) {}

std::size_t FileDownload::ReadBlock(std::span<std::uint8_t> out) {
    // Clipped to what is left, so the last block is short and later calls copy nothing and return
    // 0. Example: 1000 bytes at offset 768 with a 512-byte buffer gives 232.
    std::size_t count = std::min(out.size(), prepared_.content.size() - offset_);
    std::memcpy(out.data(), prepared_.content.data() + offset_, count);
    offset_ += count;
    return count;
}

std::span<const std::uint8_t> FileDownload::Record() const {
    return {reinterpret_cast<const std::uint8_t*>(&prepared_.record), sizeof prepared_.record};
}

void FileDownload::Finished(std::uint32_t slots) {
    // Atomic because the window thread polls done() while this runs on the emulation thread.
    done_ = true;
    finished_(slots);
}

}  // namespace simwin
