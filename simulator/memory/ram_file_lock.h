#pragma once
// The RAM file held for the length of a run. Two simulators on one RAM file
// (two IDEs on one kit, or an IDE and a simulator started by hand, which all
// take "ram.mem" beside the simulator) would write each other's memory; the
// second one stops at its start, naming the file, and the first runs on.
#include <filesystem>
#include <string>
#include <variant>

#include "simulator/strings/sim_strings.h"

namespace sim {

class RamFileLock {
public:
    // Locks the RAM file at `path`, making an empty one when there is none.
    // Another simulator's lock refuses it with string 127 naming the file.
    // Something that is not a plain file, or a path where no file can be made,
    // is left to the steps that use the file, which say what is wrong.
    static std::variant<RamFileLock, SimFailure> take(const std::filesystem::path& path);
    // Locks `replacement`, a new file not yet renamed over the RAM file: once it
    // is, this lock holds the RAM file, so no other simulator finds it free.
    static RamFileLock for_replacement(const std::filesystem::path& replacement);

    RamFileLock() = default;
    RamFileLock(RamFileLock&& other) noexcept;
    RamFileLock& operator=(RamFileLock&& other) noexcept;
    RamFileLock(const RamFileLock&) = delete;
    RamFileLock& operator=(const RamFileLock&) = delete;
    // Lets the file go; one this lock made and nothing wrote to is removed, so a
    // start that failed leaves no empty RAM file where there was none.
    ~RamFileLock();

    bool held() const { return fd_ >= 0; }
    // Whether the lock is on the file at `path` now (a link followed).
    bool holds(const std::filesystem::path& path) const;

private:
    RamFileLock(int fd, std::filesystem::path made) : fd_(fd), made_(std::move(made)) {}
    void release();

    int fd_ = -1;
    std::filesystem::path made_;  // the file this lock made, while it may still be empty
};

}  // namespace sim
