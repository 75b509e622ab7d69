/*
 * Maps paths as the programs write them onto this system and, when a path is absent as spelled,
 * finds the existing entries whose names match it case-insensitively. map_path only rewrites the
 * spelling. The resolve functions and full_path pass its result to resolve_components, which walks
 * the path one component at a time and calls find_in_folder to scan each directory.
 * resolve_existing keeps the mapped path unless every component matched, while resolve_for_create
 * keeps whatever prefix matched. full_path first makes the path absolute and lexically normal, so
 * "." and ".." are gone before any matching.
 */
#include "platform/os/path.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/os/text.h"

namespace fs = std::filesystem;

namespace os {

namespace {

// Only an ASCII letter followed by ':' counts: "C:" and "c:" do, but "1:" and a one-character
// string do not.
bool has_drive_prefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// symlink_status does not follow the last link, so a dangling symbolic link still counts as
// present; an entry counts only when no error came back.
bool exists_no_follow_errors(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// The entry of `folder` named `name` in some case: the exact name when it
// exists, else the first case-insensitive match in byte order.
std::optional<std::string> find_in_folder(const fs::path& folder, const std::string& name) {
    if (exists_no_follow_errors(folder / name)) return name;
    // An empty folder means the current one. The unique_ptr closes the directory on every return.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view candidate = entry->d_name;
        // Keeping the smallest match in byte order makes the result independent of readdir's
        // order: "Main.asm" and "MAIN.ASM" both match "main.asm", and "MAIN.ASM" wins because 'A'
        // sorts before 'a'.
        if (equals_ignore_case(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
    }
    return best;
}

// Walks the components, replacing each that exists in another case. Stops
// matching at the first missing component; `complete` tells whether all matched.
fs::path resolve_components(const fs::path& mapped, bool& complete) {
    // root_path is "/" for an absolute path and empty for a relative one, so a relative path is
    // searched from the current folder.
    fs::path result = mapped.root_path();
    complete = true;
    for (const auto& part : mapped.relative_path()) {
        const std::string name = part.string();
        // Below a missing component nothing can exist, so the rest is appended unscanned. ".",
        // ".." and empty parts, such as the one a trailing slash gives, are copied without a
        // lookup.
        if (!complete || name == "." || name == ".." || name.empty()) {
            result /= part;
            continue;
        }
        auto found = find_in_folder(result, name);
        if (found) {
            result /= *found;
        } else {
            complete = false;
            result /= part;
        }
    }
    return result;
}

}  // namespace

fs::path map_path(std::string_view path) {
    std::string text(path);
    // "C:\x" becomes "\x" and then "/x"; "C:x" becomes "x".
    if (has_drive_prefix(text)) text.erase(0, 2);
    std::replace(text.begin(), text.end(), '\\', '/');
    return fs::path(text);
}

static fs::path resolve_existing_mapped(const fs::path& path) {
    // A path that exists as spelled is returned without any directory scan.
    if (path.empty() || exists_no_follow_errors(path)) return path;
    bool complete = false;
    fs::path resolved = resolve_components(path, complete);
    // On a partial match the mapped spelling comes back, so the caller's error names the path it
    // asked for.
    return complete ? resolved : path;
}

fs::path resolve_existing(std::string_view path) { return resolve_existing_mapped(map_path(path)); }

fs::path full_path(std::string_view path) {
    const fs::path mapped = map_path(path);
    std::error_code error;
    const fs::path whole = fs::absolute(mapped, error);
    // If the current folder cannot be determined, the mapped path comes back still relative.
    if (error) return mapped;
    return resolve_existing_mapped(whole.lexically_normal());
}

static fs::path resolve_for_create_mapped(const fs::path& path) {
    if (path.empty() || exists_no_follow_errors(path)) return path;
    bool complete = false;
    // Unlike resolve_existing_mapped, a partial result is kept, so a new file lands in the folder
    // that exists in another case.
    return resolve_components(path, complete);
}

fs::path resolve_for_create(std::string_view path) { return resolve_for_create_mapped(map_path(path)); }

}  // namespace os
