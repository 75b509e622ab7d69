/*
 * Finds and vets the per-user runtime folder, and names or frees single entries in it with lstat,
 * so a symbolic link is judged as itself and never followed. runtime_directory creates the folder
 * if needed, then refuses it unless it is a folder owned by this user with no group or other
 * permission bits.
 */
#include "platform/ipc/runtime_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ipc {

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

namespace {

std::filesystem::path chosen_directory() {
    // An empty variable counts as unset, so the next choice applies.
    if (const char* own = std::getenv(kRuntimeDirVariable); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) return std::filesystem::path(xdg) / "qvkit";
    return "/tmp/qvkit-" + std::to_string(getuid());
}

}  // namespace

std::string entry_kind(const std::filesystem::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return {};
    switch (info.st_mode & S_IFMT) {
        case S_IFDIR: return "a folder";
        case S_IFLNK: return "a symbolic link";
        case S_IFIFO: return "a FIFO";
        case S_IFSOCK: return "a socket";
        case S_IFREG: return "a file";
        default: return "a device";
    }
}

bool clear_entry(const std::filesystem::path& path) {
    struct stat info {};
    // A name that is already missing counts as free. Any other lstat failure does not.
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    // rmdir fails on a folder that still holds entries, so only an empty folder is freed.
    const int removed = S_ISDIR(info.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
    // ENOENT here means the entry went away in the meantime, which still leaves the name free.
    return removed == 0 || errno == ENOENT;
}

std::optional<std::filesystem::path> runtime_directory(std::string* why) {
    std::filesystem::path dir = chosen_directory();
    // An existing folder keeps its mode, so its type, owner and bits are checked below.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (why) *why = errno_text("cannot create " + dir.string());
        return std::nullopt;
    }
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0) {
        if (why) *why = errno_text("cannot inspect " + dir.string());
        return std::nullopt;
    }
    // Another user's folder, or one others may write to, could redirect our
    // messages and mappings: refuse it rather than use it.
    std::string wrong;
    if (!S_ISDIR(info.st_mode))
        wrong = " is not a folder; remove it";
    else if (info.st_uid != getuid())
        (wrong = " belongs to another user; set ").append(kRuntimeDirVariable).append(" to a folder of your own");
    else if ((info.st_mode & 077) != 0)
        wrong = " is open to other users; make it private (chmod 700)";
    if (!wrong.empty()) {
        if (why) *why = dir.string() + wrong;
        return std::nullopt;
    }
    return dir;
}

}  // namespace ipc
