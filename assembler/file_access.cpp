/*
 * Reads whole sources through the platform's capped text reader and writes outputs through a
 * buffered writer over os::AtomicFile. OutputFile gathers appends in a 64 KiB buffer and writes it
 * to the temporary file when a piece would not fit. finish writes the rest and commits. The first
 * failed create, write or commit is kept in status and returned by finish as the system's text.
 * output_refusal and remove_stale_output hand paths to the os checks, turning a status into text
 * or ignoring it.
 */
#include "assembler/file_access.h"

#include <array>
#include <cstring>
#include <optional>

#include "platform/os/file.h"

namespace dravlin {

bool read_whole_file(const std::string& path, std::string& contents, std::string& error_text) {
    os::Result<std::string> text = os::read_text_file(path, kLargestSource);
    if (!text) {
        error_text = os::reason_text(text.error());
        return false;
    }
    contents = std::move(text.value());
    return true;
}

struct OutputFile::Writer {
    static constexpr size_t kBufferBytes = 64 * 1024;
    std::optional<os::AtomicFile> file;
    os::Status status;
    std::array<char, kBufferBytes> buffer;
    size_t used = 0;

    void flush() {
        // used is reset even when nothing is written, so a bad status never lets the buffer grow.
        if (status && used > 0) status = file->write(std::string_view(buffer.data(), used));
        used = 0;
    }
};

// Default-initialised, not value-initialised: the buffer is not zeroed first.
OutputFile::OutputFile(const std::string& path) : writer_(new Writer) {
    auto file = os::AtomicFile::create(path, os::Durability::regenerable);
    // A failed create leaves file empty and records the error; every later use of file sits behind
    // a status check.
    if (file)
        writer_->file.emplace(std::move(*file));
    else
        writer_->status = file.error();
}

OutputFile::~OutputFile() = default;

void OutputFile::append(std::string_view bytes) {
    Writer& writer = *writer_;
    // The common case is that the piece fits in the room left, so it is only copied.
    if (bytes.size() <= Writer::kBufferBytes - writer.used) [[likely]] {
        std::memcpy(writer.buffer.data() + writer.used, bytes.data(), bytes.size());
        writer.used += bytes.size();
        return;
    }
    writer.flush();
    if (!writer.status) {
        // A full buffer sends every later append back here, where flush writes nothing because the
        // status is bad.
        writer.used = Writer::kBufferBytes;  // nothing more is taken
    } else if (bytes.size() >= Writer::kBufferBytes) {
        // A piece at least a whole buffer long is written straight through rather than copied.
        writer.status = writer.file->write(bytes);
    } else {
        // After flush the buffer is empty, so a smaller piece starts it.
        std::memcpy(writer.buffer.data(), bytes.data(), bytes.size());
        writer.used = bytes.size();
    }
}

bool OutputFile::finish(std::string& error_text) {
    Writer& writer = *writer_;
    if (writer.status) writer.flush();
    if (writer.status) writer.status = writer.file->commit();
    if (writer.status) return true;
    error_text = os::reason_text(writer.status.error());
    return false;
}

std::string output_refusal(const std::string& path) {
    os::Status status = os::check_output(path);
    return status ? std::string() : os::reason_text(status.error());
}

// The result is dropped, so a removal that fails says nothing.
void remove_stale_output(const std::string& path) { (void)os::remove_output(path); }

}  // namespace dravlin
