#include "simulator/memory/ram_file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace sim {

namespace {

// Whether the file open on `fd` is still the one at `path`: a simulator ending
// its run replaces the RAM file whole, and a lock on the file it replaced holds
// nothing.
bool still_at_path(int fd, const std::filesystem::path& path) {
    struct stat open_file {};
    struct stat named {};
    return fstat(fd, &open_file) == 0 && stat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

}  // namespace

std::variant<RamFileLock, SimFailure> RamFileLock::take(const std::filesystem::path& path) {
    for (;;) {
        bool made = false;
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) {
            fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            made = fd >= 0;
            if (fd < 0 && errno == EEXIST) continue;  // another simulator made it first
        }
        if (fd < 0) return RamFileLock{};
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            return RamFileLock{};
        }
        RamFileLock lock(fd, made ? path : std::filesystem::path());
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            lock.made_.clear();
            if (errno == EWOULDBLOCK) return sim_failure(kRamFileInUse, path.string());
            return RamFileLock{};
        }
        if (still_at_path(fd, path)) return lock;
        lock.made_.clear();
    }
}

RamFileLock RamFileLock::for_replacement(const std::filesystem::path& replacement) {
    const int fd = open(replacement.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // Nobody else knows the new file yet, so its lock is free.
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0) close(fd);
        return RamFileLock{};
    }
    return RamFileLock(fd, {});
}

bool RamFileLock::holds(const std::filesystem::path& path) const { return held() && still_at_path(fd_, path); }

RamFileLock::RamFileLock(RamFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), made_(std::move(other.made_)) {
    other.made_.clear();
}

RamFileLock& RamFileLock::operator=(RamFileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        made_ = std::move(other.made_);
        other.made_.clear();
    }
    return *this;
}

RamFileLock::~RamFileLock() { release(); }

void RamFileLock::release() {
    if (fd_ < 0) return;
    struct stat info {};
    // Removed while still locked, so no other simulator has begun to use it.
    if (!made_.empty() && still_at_path(fd_, made_) && fstat(fd_, &info) == 0 && info.st_size == 0)
        unlink(made_.c_str());
    close(fd_);
    fd_ = -1;
    made_.clear();
}

}  // namespace sim
