#pragma once
// A build writes full paths into its outputs (an object lists its sources,
// the debug map its objects), spelled from the project folder as it was then.
// The folder may have been moved since: those paths then name files that are
// gone, and the files are at the same place below the project folder now.
#include <string>
#include <string_view>

namespace ide {

class BuildFolder {
public:
    // Nothing known: every recorded path stands as it is.
    BuildFolder() = default;
    // The folder of then, from `recorded`, the path a build wrote for the file
    // that is `below` under `project_folder` now ("debug\main.obj"); nothing
    // is known when `recorded` does not end in `below` (case and separators
    // aside).
    BuildFolder(std::string_view recorded, std::string_view below, std::string_view project_folder);

    bool Known() const { return !then_.empty(); }
    // A recorded path below the folder of then that names no file any more,
    // below the project folder now; any other path as it stands.
    std::string Now(std::string_view recorded) const;

private:
    std::string then_;  // both with '/' separators and a '/' at the end
    std::string now_;
};

}  // namespace ide
