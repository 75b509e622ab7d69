#pragma once
// A private scratch folder for one test, removed when the test ends (by the
// process that made it: a forked child leaves it). It lives in the program's
// folder, so what a killed program left goes at the next program's start.
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace testing_kit {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes bytes to a file below the folder, creating parent folders.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
    pid_t owner_;
    std::filesystem::path path_;
};

// Changes the working directory for the lifetime of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& dir);
    ~ScopedCwd();
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    std::filesystem::path old_;
};

std::string read_file(const std::filesystem::path& path);

}  // namespace testing_kit
