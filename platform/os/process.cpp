/*
 * Starts child processes with posix_spawn, tracks them until they are reaped, and splits
 * Windows-style command lines. Process::spawn resolves the working folder, the input file and the
 * program through the path functions. It queues the redirections and a chdir in a SpawnSetup,
 * resets the child's signals and may put the child in the group named by the environment. A
 * Process owns the pid and, when the kernel provides one, a pidfd. status_ caches the first reaped
 * status, so each child is collected once. Destroying or overwriting a Process whose child still
 * runs hands the reaping to a detached thread.
 */
#include "platform/os/process.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/os/path.h"

// The child is given this process's environment as it stands at spawn time.
extern char** environ;

namespace fs = std::filesystem;

namespace os {

// ---- Command-line splitting -------------------------------------------------

std::vector<std::string> split_command_line(std::string_view line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    // Only space and tab separate arguments; a newline, for instance, stays inside an argument.
    const auto blank = [&](std::size_t at) { return line[at] == ' ' || line[at] == '\t'; };
    for (;;) {
        while (i < line.size() && blank(i)) ++i;
        // Trailing blanks give no empty argument. A bare `""` still gives one, because the loop
        // below is entered at its quote.
        if (i == line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || !blank(i))) {
            if (line[i] == '\\') {
                std::size_t backslashes = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++backslashes;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    // For example, three backslashes then `"` give one backslash and a literal
                    // quote, while two backslashes then `"` give one backslash and leave the quote
                    // to toggle quoting.
                    arg.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                    // An even run leaves the quote to toggle below.
                } else {
                    arg.append(backslashes, '\\');
                }
            } else if (line[i] == '"') {
                // For example, `"a""b"` gives a"b and stays quoted after the pair.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        // Pushed even when empty, so `""` yields an empty argument.
        args.push_back(std::move(arg));
    }
    return args;
}

// ---- Spawning ---------------------------------------------------------------

namespace {

// Owns the posix_spawn attribute objects for the length of one spawn.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    // Copying is deleted, so each object is destroyed exactly once, by the destructor.
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The path strings must outlive the spawn: file actions keep pointers to them.
int redirect(SpawnSetup& setup, const Stream& stream, int target_fd, std::string& path_storage) {
    switch (stream.kind) {
        case Stream::Kind::inherit: return 0;
        case Stream::Kind::null:
            // stdin is opened read-only and stdout and stderr write-only.
            return posix_spawn_file_actions_addopen(&setup.actions, target_fd, "/dev/null",
                                                    target_fd == 0 ? O_RDONLY : O_WRONLY, 0);
        case Stream::Kind::file:
            if (target_fd == 0)  // resolved and checked by the caller
                return posix_spawn_file_actions_addopen(&setup.actions, 0, path_storage.c_str(), O_RDONLY, 0);
            path_storage = resolve_for_create(stream.file.string()).string();
            return posix_spawn_file_actions_addopen(&setup.actions, target_fd, path_storage.c_str(),
                                                    O_WRONLY | O_CREAT | (stream.append ? O_APPEND : O_TRUNC), 0666);
        case Stream::Kind::descriptor:
            // File actions run in order, so this dup2 takes place before closefrom(3) closes the
            // caller's descriptor in the child.
            return posix_spawn_file_actions_adddup2(&setup.actions, stream.descriptor, target_fd);
    }
    return 0;
}

// A program named with a folder is found case-insensitively and made absolute,
// so that the child's working folder does not change which file runs.
std::string program_path(const std::string& spelled, bool& search_path) {
    const fs::path mapped = map_path(spelled);
    // A bare name such as "cc" has no parent path and is left for posix_spawnp to search in PATH.
    // "./tool" has the parent "." and is resolved here.
    search_path = !mapped.has_parent_path();
    if (search_path) return mapped.string();
    std::error_code error;
    return fs::absolute(resolve_existing(spelled), error).string();
}

ExitStatus decode(int status) {
    ExitStatus result;
    // A status that is neither an exit nor a signal keeps the defaults, which succeeded() reads as
    // failure.
    if (WIFEXITED(status)) {
        result.exited = true;
        result.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

// The group named by kProcessGroupVariable; 0 when none is named.
pid_t group_to_join() {
    const char* text = std::getenv(kProcessGroupVariable);
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long group = std::strtol(text, &end, 10);
    // For example, "12ab", "0", a negative number or a value beyond pid_t all give 0, meaning no
    // group.
    return *end == '\0' && group > 0 && group <= std::numeric_limits<pid_t>::max() ? pid_t(group) : 0;
}

std::optional<ExitStatus> reap(pid_t pid, bool block) {
    int status = 0;
    for (;;) {
        // With WNOHANG, a result of 0 means the child is still running.
        const pid_t got = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        if (got == pid) return decode(status);
        if (got == 0) return std::nullopt;
        if (errno != EINTR) return ExitStatus{};  // reaped elsewhere: report as failed
    }
}

}  // namespace

Result<Process> Process::spawn(const SpawnOptions& options) {
    if (options.argv.empty() || options.argv[0].empty()) return Error{EINVAL, "start: no program given"};
    const std::string what = "start '" + options.argv[0] + "'";
    // Checked here so that the message can say which one is missing; the
    // spawn itself would only report the errno.
    std::string directory;
    // X_OK on a folder is search permission, which the child's chdir needs.
    if (!options.working_directory.empty()) {
        directory = resolve_existing(options.working_directory.string()).string();
        if (::access(directory.c_str(), X_OK) != 0) return system_error(what + " in '" + directory + "'");
    }
    std::string in_path;
    if (options.in.kind == Stream::Kind::file) {
        in_path = resolve_existing(options.in.file.string()).string();
        if (::access(in_path.c_str(), R_OK) != 0) return system_error(what + ": input '" + in_path + "'");
    }

    SpawnSetup setup;
    std::string out_path, err_path;
    // Each step runs only while the previous ones succeeded, so failure keeps the first error
    // code.
    int failure = redirect(setup, options.in, 0, in_path);
    if (!failure) failure = redirect(setup, options.out, 1, out_path);
    if (!failure) failure = redirect(setup, options.err, 2, err_path);
    // The chdir is queued after the opens, so relative redirection paths are opened from the
    // parent's folder.
    if (!failure && !directory.empty())
        failure = posix_spawn_file_actions_addchdir_np(&setup.actions, directory.c_str());
    // Only the three standard streams reach the child.
    if (!failure) failure = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    sigset_t signals;
    // An empty mask means the child starts with no signals blocked.
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.attributes, &signals);
    // These signals are reset to their default action in the child, even where this process
    // ignores or handles them.
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&setup.attributes, &signals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (const pid_t group = group_to_join(); group > 0) {
        posix_spawnattr_setpgroup(&setup.attributes, group);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&setup.attributes, flags);
    // Only the file-action steps can set failure; the attribute calls before it are not checked.
    if (failure) return system_error(what, failure);

    bool search_path = false;
    const std::string program = program_path(options.argv[0], search_path);
    std::vector<char*> argv;
    argv.reserve(options.argv.size() + 1);
    // posix_spawn takes char* const*. The strings in options are not modified, and they outlive
    // the call.
    for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    failure = search_path ? posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ)
                          : posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (failure) return system_error(what, failure);

    // pidfd_open is called through syscall. A negative result leaves pidfd at -1, and wait_for
    // then polls with waitpid.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // FD_CLOEXEC keeps the pidfd out of programs this process later executes by other means.
    if (pidfd >= 0) ::fcntl(pidfd, F_SETFD, FD_CLOEXEC);
    return Process(pid, pidfd);
}

bool process_ended(pid_t pid) {
    if (pid <= 0) return false;
    // kill with signal 0 only probes. ESRCH means the process is gone, while another failure such
    // as EPERM means it exists, so it reports not ended.
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    // A zombie still takes signals; its state letter in /proc says it has ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The last ") " is searched because the command name in parentheses may itself contain ") ".
    // In "42 (a) b) Z ...", the letter after the last one is 'Z'.
    const std::size_t state = line.rfind(") ");
    return state != std::string::npos && state + 2 < line.size() &&
           (line[state + 2] == 'Z' || line[state + 2] == 'X');
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)), status_(other.status_) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child this object held is released first, and reaped later if it is still running.
        release();
        pid_ = std::exchange(other.pid_, -1);
        pidfd_ = std::exchange(other.pidfd_, -1);
        status_ = other.status_;
    }
    return *this;
}

Process::~Process() { release(); }

void Process::release() {
    if (pidfd_ >= 0) ::close(std::exchange(pidfd_, -1));
    if (pid_ > 0 && !status_) {
        // Still running: reap it when it ends, so it leaves no zombie behind.
        if (!reap(pid_, false)) std::thread([pid = pid_] { reap(pid, true); }).detach();
    }
    pid_ = -1;
    status_.reset();
}

std::optional<ExitStatus> Process::wait_for(std::chrono::milliseconds timeout) {
    // A cached status is returned without another waitpid, because a reaped pid may already belong
    // to another process.
    if (status_ || pid_ <= 0) return status_;
    if (pidfd_ >= 0) {
        pollfd ready{pidfd_, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The remaining time is recomputed after each EINTR, so retries do not stretch the
            // timeout; it is clamped at 0, and a zero timeout makes a single check.
            const int result = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
            if (result > 0) break;
            if (result == 0) return std::nullopt;
            if (errno != EINTR) break;  // fall back to waitpid below
        }
        // A readable pidfd means the child has ended, so this blocking waitpid returns at once.
        status_ = reap(pid_, true);
        return status_;
    }
    // No process descriptor (old kernel): poll the child.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        status_ = reap(pid_, false);
        if (status_ || std::chrono::steady_clock::now() >= deadline) return status_;
        // Without a pidfd the end is noticed within about 2 ms, and the timeout can be overrun by
        // up to one sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ExitStatus Process::wait() {
    if (!status_ && pid_ > 0) status_ = reap(pid_, true);
    // Without a child, or after a failed reap, the default ExitStatus is returned, and succeeded()
    // is false for it.
    return status_.value_or(ExitStatus{});
}

Status Process::kill() {
    if (pid_ <= 0) return Error{ESRCH, "end process: no process"};
    if (status_) return {};  // already ended and reaped; the pid may be someone else's now
    // The status still has to be collected by wait, wait_for or poll, or by the destructor's
    // reaping.
    if (::kill(pid_, SIGKILL) != 0) return system_error("end process " + std::to_string(pid_));
    return {};
}

}  // namespace os
