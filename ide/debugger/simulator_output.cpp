#include "ide/debugger/simulator_output.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ide {

namespace {

// The end of the output that is read: far more than one line of the simulator's.
constexpr off_t kTailBytes = 4096;

}  // namespace

SimulatorOutput::SimulatorOutput() : fd_(memfd_create("simulator-output", MFD_CLOEXEC)) {}

SimulatorOutput::~SimulatorOutput() {
    if (fd_ >= 0) close(fd_);
}

std::string SimulatorOutput::last_line() const {
    struct stat info {};
    if (fd_ < 0 || fstat(fd_, &info) != 0) return {};
    const off_t start = info.st_size > kTailBytes ? info.st_size - kTailBytes : 0;
    std::string tail(static_cast<std::size_t>(info.st_size - start), '\0');
    const ssize_t got = pread(fd_, tail.data(), tail.size(), start);
    tail.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::size_t last = tail.find_last_not_of(" \t\r\n");
    if (last == std::string::npos) return {};
    const std::size_t newline = tail.find_last_of('\n', last);
    const std::size_t first = newline == std::string::npos ? 0 : newline + 1;
    return tail.substr(first, last - first + 1);
}

void SimulatorOutput::pass_on(int to) {
    char chunk[4096];
    for (;;) {
        const ssize_t got = fd_ >= 0 ? pread(fd_, chunk, sizeof chunk, passed_) : 0;
        if (got <= 0) return;
        passed_ += got;
        // Best effort: what cannot be written there is not worth holding the IDE for.
        if (write(to, chunk, static_cast<std::size_t>(got)) != got) return;
    }
}

}  // namespace ide
