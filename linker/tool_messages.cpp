#include "linker/tool_messages.h"

#include <cerrno>

#include "platform/os/file.h"
#include "platform/os/result.h"

namespace linker {

Console Console::standard() {
    return {[](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); },
            [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }};
}

ToolMessages::ToolMessages(const Console& console, bool with_file)
    : console_(console),
      // Only a missing or writable regular file is taken: never a FIFO or a device.
      file_(with_file && os::check_output(kMessageFileName) ? std::fopen(kMessageFileName, "wb") : nullptr) {}

ToolMessages::~ToolMessages() { close(); }

void ToolMessages::write(std::string_view text) {
    // On a full disk the message file takes nothing: from then on the
    // messages go to standard error, after a line that says why.
    if (file_ && (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)) {
        const std::string reason = os::error_text(errno);
        close();
        console_.err("cannot write " + std::string(kMessageFileName) + ": " + reason + "\n");
    }
    if (echo_ || !file_) console_.err(text);
}

std::string message_file_refusal(std::string_view path) {
    return os::same_file(path, kMessageFileName) ? "the output would replace the message file" : std::string();
}

void ToolMessages::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::string fill_texts(std::string_view pattern, std::string_view first, std::string_view second) {
    std::string out;
    int filled = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            out += filled++ == 0 ? first : second;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace linker
