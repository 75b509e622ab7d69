#pragma once
// File-size limits (RLIMIT_FSIZE, a user's `ulimit -f`) for tests.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_kit {

// A full disk for a test's length: no write may grow a regular file past
// `bytes`, and such a write fails with EFBIG instead of raising SIGXFSZ, as in
// the kit's programs (os::init_program). Files can still be created, renamed
// and removed, as on a full disk. The limit is the whole process's: only
// single-threaded tests use it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 0) {
        ::getrlimit(RLIMIT_FSIZE, &old_limit_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_limit_{};
    void (*old_handler_)(int) = nullptr;
};

// The command line that runs `argv` (a program by its full path, then its
// arguments) under a file-size limit of `blocks` of 512 bytes, as a user's
// shell with `ulimit -f` does. Started through os::Process, which gives the
// child every signal at its default, the program survives a write past the
// limit only by what its own start-up does about SIGXFSZ.
inline std::vector<std::string> under_file_size_limit(std::uint64_t blocks, const std::vector<std::string>& argv) {
    std::vector<std::string> limited{"/bin/sh", "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$@\"", "sh"};
    limited.insert(limited.end(), argv.begin(), argv.end());
    return limited;
}

}  // namespace testing_kit
