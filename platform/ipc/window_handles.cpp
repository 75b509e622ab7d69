#include "platform/ipc/window_handles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/window_messages.h"

namespace ipc {

namespace {

constexpr const char* kCounterName = "window-handles";
// How many handles in use in a row are passed over before giving up.
constexpr int kMostPassedOver = 4096;

// Closes a descriptor (and so drops its lock) on every path out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

// The counter, open and locked; -1 with the reason when it cannot be used. Only
// a plain file serves: a link is not followed and a FIFO is not waited on.
int lock_counter(std::string* why) {
    auto dir = runtime_directory(why);
    if (!dir) return -1;
    const std::filesystem::path path = *dir / kCounterName;
    FileDescriptor counter{open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600)};
    struct stat info {};
    const bool opened = counter.fd >= 0 && fstat(counter.fd, &info) == 0;
    if (!opened || !S_ISREG(info.st_mode)) {
        const std::string kind = entry_kind(path);
        if (why)
            *why = kind.empty() || kind == "a file" ? errno_text("cannot use " + path.string())
                                                    : "cannot use " + path.string() + ": it is " + kind;
        return -1;
    }
    if (flock(counter.fd, LOCK_EX) != 0) {
        if (why) *why = errno_text("cannot lock " + path.string());
        return -1;
    }
    return std::exchange(counter.fd, -1);
}

}  // namespace

WindowHandle allocate_window_handle(std::string* why) {
    FileDescriptor counter{lock_counter(why)};
    if (counter.fd < 0) return 0;
    // The file holds the last handle given, as four bytes in host order.
    WindowHandle last = 0;
    ssize_t got = pread(counter.fd, &last, sizeof last, 0);
    if (got != static_cast<ssize_t>(sizeof last) || last < kFirstSharedHandle || last >= kSharedHandleLimit - 1)
        last = kFirstSharedHandle - 1;
    // A counter that wrapped, or started afresh beside windows that still have
    // their sockets here, would give again a handle a live window of another
    // process holds: such handles are passed over.
    WindowHandle next = last;
    for (int passed = 0;; ++passed) {
        next = next + 1 < kSharedHandleLimit ? next + 1 : kFirstSharedHandle;
        if (!is_window(next)) break;
        if (passed == kMostPassedOver) {
            if (why) *why = "every window handle near " + std::to_string(next) + " is in use";
            return 0;
        }
    }
    if (pwrite(counter.fd, &next, sizeof next, 0) != static_cast<ssize_t>(sizeof next)) {
        if (why) *why = errno_text("cannot write the window-handle counter");
        return 0;
    }
    return next;
}

bool window_handles_usable(std::string* why) { return FileDescriptor{lock_counter(why)}.fd >= 0; }

void replace_unusable_counter(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kCounterName;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return;
    if (!S_ISREG(info.st_mode) || access(path.c_str(), R_OK | W_OK) != 0) clear_entry(path);
}

}  // namespace ipc
