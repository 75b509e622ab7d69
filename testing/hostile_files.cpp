/*
 * Creates files that no program should accept as its input or output, each paired with the text
 * the system gives when it refuses them. It also snapshots a folder so that a run can be shown to
 * have left it untouched, and runs a call or a child program under a deadline while measuring peak
 * resident size. hostile_inputs and hostile_outputs build their files under the caller's folder
 * with names from a stem, and turn any failed system call into an exception through made.
 * folder_state is meant to be taken before and after a run and the two strings compared.
 */
#include "testing/hostile_files.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/os/process.h"
#include "testing/golden.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace testing_kit {

namespace {

// Refusal texts shared by several cases, so every entry of one kind expects the same words.
constexpr const char* kSpecial = "Not a regular file";
constexpr const char* kFolder = "Is a directory";

// Passes the path through only when the system call returned 0. Any other result throws with the
// call's name and the path, for example "mkfifo <folder>/x-fifo failed", so no case ever lists a
// file that was not made.
fs::path made(const fs::path& path, int result, const char* what) {
    if (result != 0) throw std::runtime_error(std::string(what) + " " + path.string() + " failed");
    return path;
}

fs::path make_fifo(const fs::path& path) { return made(path, ::mkfifo(path.c_str(), 0666), "mkfifo"); }

// The link is made whether or not `to` exists, and it stores `to` as given.
fs::path make_link(const fs::path& path, const fs::path& to) {
    return made(path, ::symlink(to.c_str(), path.c_str()), "symlink");
}

// A device node where this user may make one; else a bound UNIX socket,
// which is as little a regular file and cannot be opened at all.
fs::path make_device(const fs::path& path) {
    // Making a device node needs privilege that a test user usually lacks, and then control falls
    // through to the socket.
    if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return path;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // sun_path must also hold the terminating NUL, hence >=. The zeroed address supplies that NUL
    // after the copy.
    if (fd < 0 || name.size() >= sizeof address.sun_path) throw std::runtime_error("no stand-in for a device");
    std::copy(name.begin(), name.end(), address.sun_path);
    // Binding is what creates the socket file at `path`. Closing the descriptor afterwards leaves
    // the file in place.
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);  // the socket file stays
    return made(path, bound, "bind");
}

// Reads symlink_status, so a link is reported as "link" and not as its target. Block devices and
// unknown types fall to "other".
std::string type_of(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::regular: return "file";
        case fs::file_type::directory: return "folder";
        case fs::file_type::symlink: return "link";
        case fs::file_type::fifo: return "fifo";
        case fs::file_type::character: return "device";
        case fs::file_type::socket: return "socket";
        default: return "other";
    }
}

}  // namespace

// The FIFO and the folder are made first because links below point at them. A stem reused in the
// same folder makes mkfifo fail and throw.
std::vector<HostileFile> hostile_inputs(const fs::path& folder, const std::string& stem, std::uint64_t oversize) {
    const fs::path fifo = make_fifo(folder / (stem + "-fifo"));
    const fs::path directory = folder / (stem + "-folder");
    fs::create_directory(directory);
    const fs::path large = folder / (stem + "-large");
    { std::ofstream(large, std::ios::binary); }
    // For example, an oversize of 4294967296 gives a file of that size with no blocks written.
    fs::resize_file(large, oversize);  // sparse: costs no disk
    return {
        {"/dev/zero", "/dev/zero", kSpecial},
        {"FIFO", fifo, kSpecial},
        {"folder", directory, kFolder},
        {"link to /dev/zero", make_link(folder / (stem + "-zero-link"), "/dev/zero"), kSpecial},
        {"link to a FIFO", make_link(folder / (stem + "-fifo-link"), fifo), kSpecial},
        {"link to a folder", make_link(folder / (stem + "-folder-link"), directory), kFolder},
        {"file larger than the format allows", large, "File too large"},
    };
}

std::vector<HostileFile> hostile_outputs(const fs::path& folder, const std::string& stem) {
    const fs::path directory = folder / (stem + "-folder");
    fs::create_directory(directory);
    const fs::path locked = folder / (stem + "-locked");
    { std::ofstream(locked, std::ios::binary) << "keep"; }
    // Leaves only read bits, so the file keeps "keep" and opening it for writing is refused.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return {
        {"FIFO", make_fifo(folder / (stem + "-fifo")), kSpecial},
        {"device node", make_device(folder / (stem + "-device")), kSpecial},
        {"folder", directory, kFolder},
        {"read-only file", locked, "Permission denied"},
    };
}

// Each entry is read with lstat, so a link's own inode and times are recorded and not its
// target's. A replaced file shows up as a new inode even when its content is the same.
std::string folder_state(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::ostringstream line;
        line << entry.path().lexically_relative(folder).string() << ' ' << type_of(entry.symlink_status()) << " inode "
             << info.st_ino << " size " << info.st_size << " mode " << std::oct << info.st_mode << std::dec
             << " changed " << info.st_ctim.tv_sec << '.' << info.st_ctim.tv_nsec;
        lines.push_back(line.str());
    }
    // Sorted because directory iteration order is unspecified, so two snapshots of an unchanged
    // folder compare equal.
    std::sort(lines.begin(), lines.end());
    std::string state;
    for (const auto& line : lines) state += line + "\n";
    return state;
}

// ru_maxrss is a peak and never falls, so the difference counts only growth past the process's
// earlier peak. A call that stays below that peak reports 0.
std::uint64_t call_bounded(const std::function<void()>& call, std::chrono::milliseconds deadline) {
    const auto peak = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<std::uint64_t>(usage.ru_maxrss);
    };
    const std::uint64_t before = peak();
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(deadline) != std::future_status::ready) {
        std::fprintf(stderr, "a reader outlasted its deadline of %lld ms\n", static_cast<long long>(deadline.count()));
        // _Exit instead of returning, because the future's destructor would block until the stuck
        // thread ended.
        std::_Exit(1);
    }
    // get rethrows any exception the call threw.
    done.get();
    return peak() - before;
}

// argv is taken by value, so argv[0] is replaced without touching the caller's vector.
BoundedRun run_bounded(std::vector<std::string> argv, const fs::path& cwd, std::chrono::milliseconds deadline) {
    TempDir streams;
    argv[0] = program_path(argv[0]).string();
    os::SpawnOptions options;
    options.argv = argv;
    options.working_directory = cwd;
    options.in = os::Stream::discarded();
    // Output goes to files inside `streams` and is read after the child ends. The files vanish
    // with the TempDir when this function returns.
    options.out = os::Stream::to_file(streams / "out");
    options.err = os::Stream::to_file(streams / "err");
    BoundedRun run;
    auto process = os::Process::spawn(options);
    if (!process) {
        // On a failed spawn, finished stays false, code stays -1 and err holds the spawn error.
        run.err = process.error().text;
        return run;
    }
    auto status = process->wait_for(deadline);
    run.finished = status.has_value();
    if (!status) {
        (void)process->kill();
        status = process->wait();
    }
    run.exited = status->exited;
    run.code = status->code;
    run.out = read_file(streams / "out");
    run.err = read_file(streams / "err");
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    run.peak_kib = static_cast<std::uint64_t>(usage.ru_maxrss);
    return run;
}

}  // namespace testing_kit
