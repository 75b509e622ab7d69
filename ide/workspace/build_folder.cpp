/*
 * Maps paths a build recorded under the project folder's earlier location onto where that folder
 * is now. The constructor derives the old folder from one recorded path by cutting off a known
 * tail, and Now swaps that prefix. Both compare generic spellings without case.
 */
#include "ide/workspace/build_folder.h"

#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/text.h"

namespace ide {

namespace {

std::string Spelled(std::string_view path) { return os::map_path(path).generic_string(); }

bool StartsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && os::equals_ignore_case(text.substr(0, start.size()), start);
}

}  // namespace

BuildFolder::BuildFolder(std::string_view recorded, std::string_view below, std::string_view project_folder) {
    const std::string path = Spelled(recorded);
    const std::string tail = "/" + Spelled(below);
    if (path.size() <= tail.size() || !os::equals_ignore_case(path.substr(path.size() - tail.size()), tail)) return;
    // Keeps the tail's leading '/', so "C:/old/debug/main.obj" with tail "/debug/main.obj" gives
    // "C:/old/".
    then_ = path.substr(0, path.size() - tail.size() + 1);
    now_ = Spelled(project_folder);
    if (now_.empty() || now_.back() != '/') now_ += '/';
}

std::string BuildFolder::Now(std::string_view recorded) const {
    const std::string path = Spelled(recorded);
    // A path that still names an existing file stays as written, even below the old folder.
    if (!Known() || !StartsWith(path, then_) || os::file_exists(recorded)) return std::string(recorded);
    // With then_ "C:/old/" and now_ "D:/new/", "C:/Old/src/a.c" becomes "D:/new/src/a.c".
    return now_ + path.substr(then_.size());
}

}  // namespace ide
