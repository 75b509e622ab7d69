#include "platform/ipc/window_handles.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// The counter of the runtime folder `dir`, open and locked; -1 with the reason
// when it cannot be used. Only a plain file serves: a link is not followed and
// a FIFO is not waited on.
int lock_counter(const std::filesystem::path& dir, std::string* why) {
    const std::filesystem::path path = dir / kCounterName;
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

// A handle is held by a socket bound to a name of its own in the abstract
// namespace, which lives outside the runtime folder (emptying it takes no hold
// away) and goes with the last descriptor of its process. The names carry the
// user and the runtime folder, so kits meeting in other folders never meet here:
// this is the part before the handle.
std::string hold_stem(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(dir, error);
    uint64_t folder = 0xcbf29ce484222325u;  // FNV-1a over the folder's real path
    for (const char c : (error ? dir : real).string()) folder = (folder ^ uint8_t(c)) * 0x100000001b3u;
    char stem[64];
    std::snprintf(stem, sizeof stem, "qvkit-handle-%u-%016llx-", unsigned(getuid()),
                  static_cast<unsigned long long>(folder));
    return stem;
}

enum class Hold { Taken, HeldElsewhere, Failed };

// Binds the hold of `handle` on `fd`: refused while any process holds it.
Hold take_hold(int fd, const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] stays 0: abstract
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return Hold::Taken;
    return errno == EADDRINUSE ? Hold::HeldElsewhere : Hold::Failed;
}

}  // namespace

HeldWindowHandle::HeldWindowHandle(HeldWindowHandle&& other) noexcept
    : value_(std::exchange(other.value_, 0)), hold_(std::exchange(other.hold_, -1)) {}

HeldWindowHandle& HeldWindowHandle::operator=(HeldWindowHandle&& other) noexcept {
    if (this != &other) {
        if (hold_ >= 0) close(hold_);
        value_ = std::exchange(other.value_, 0);
        hold_ = std::exchange(other.hold_, -1);
    }
    return *this;
}

HeldWindowHandle::~HeldWindowHandle() {
    if (hold_ >= 0) close(hold_);
}

HeldWindowHandle allocate_window_handle(std::string* why) {
    auto dir = runtime_directory(why);
    if (!dir) return {};
    FileDescriptor counter{lock_counter(*dir, why)};
    if (counter.fd < 0) return {};
    // The file holds the last handle given, as four bytes in host order.
    WindowHandle last = 0;
    ssize_t got = pread(counter.fd, &last, sizeof last, 0);
    if (got != static_cast<ssize_t>(sizeof last) || last < kFirstSharedHandle || last >= kSharedHandleLimit - 1)
        last = kFirstSharedHandle - 1;
    // A counter that wrapped, or started afresh beside live windows (the runtime
    // folder emptied), would give again a handle a live window of another
    // process holds: such handles are passed over, and so are those whose
    // socket a process serves without holding them.
    WindowHandle next = last;
    const std::string stem = hold_stem(*dir);
    FileDescriptor hold{-1};
    for (int passed = 0;; ++passed) {
        next = next + 1 < kSharedHandleLimit ? next + 1 : kFirstSharedHandle;
        if (hold.fd < 0) hold.fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const Hold taken = hold.fd < 0 ? Hold::Failed : take_hold(hold.fd, stem + std::to_string(next));
        if (taken == Hold::Failed) {
            if (why) *why = errno_text("cannot hold window handle " + std::to_string(next));
            return {};
        }
        if (taken == Hold::Taken && !is_window(next)) break;
        // A bound socket cannot be bound again: a new one tries the next handle.
        if (taken == Hold::Taken) close(std::exchange(hold.fd, -1));
        if (passed == kMostPassedOver) {
            if (why) *why = "every window handle near " + std::to_string(next) + " is in use";
            return {};
        }
    }
    if (pwrite(counter.fd, &next, sizeof next, 0) != static_cast<ssize_t>(sizeof next)) {
        if (why) *why = errno_text("cannot write the window-handle counter");
        return {};
    }
    return HeldWindowHandle(next, std::exchange(hold.fd, -1));
}

bool window_handles_usable(std::string* why) {
    auto dir = runtime_directory(why);
    return dir && FileDescriptor{lock_counter(*dir, why)}.fd >= 0;
}

void replace_unusable_counter(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kCounterName;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return;
    if (!S_ISREG(info.st_mode) || access(path.c_str(), R_OK | W_OK) != 0) clear_entry(path);
}

}  // namespace ipc
