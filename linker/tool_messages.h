#pragma once
// Where the console tools' messages go: the file "output.msg" in the current
// folder (which the IDE copies into its Build pane) and, unless switched off,
// standard error. The program's own banner and usage go to standard output.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace linker {

// The process's standard streams, replaceable by tests.
struct Console {
    std::function<void(std::string_view)> out;
    std::function<void(std::string_view)> err;
    static Console standard();
};

inline constexpr const char* kMessageFileName = "output.msg";

class ToolMessages {
public:
    // Creates (or empties) "output.msg"; without it, or once a write to it
    // failed, messages go to standard error only. Harnesses that run stages
    // in memory pass with_file = false, and so does a tool whose "output.msg"
    // is one of its inputs, which creating it would empty.
    explicit ToolMessages(const Console& console, bool with_file = true);
    ~ToolMessages();
    ToolMessages(const ToolMessages&) = delete;
    ToolMessages& operator=(const ToolMessages&) = delete;

    void set_echo(bool echo) { echo_ = echo; }
    void write(std::string_view text);
    void close();

private:
    const Console& console_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

// Why an output may not be written at `path`: it names the message file, in
// any spelling, which it would replace with the run's messages in it. Empty
// when it may.
std::string message_file_refusal(std::string_view path);

// printf-style "%s" substitution of up to two texts (the message tables use
// nothing else), so that texts from input files are never read as formats.
std::string fill_texts(std::string_view pattern, std::string_view first = {}, std::string_view second = {});

}  // namespace linker
