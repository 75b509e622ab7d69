/*
 * Makes one scratch folder per TempDir under program_folder() with mkdtemp, and removes it only in
 * the process that created it. ScopedCwd switches the working directory for a scope and restores
 * it afterwards. read_file returns a whole file as bytes.
 */
#include "testing/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "testing/program_folder.h"

namespace testing_kit {

TempDir::TempDir() : owner_(getpid()) {
    std::string pattern = (program_folder() / "XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

// A forked child holding a copy of this object leaves the folder alone, so it cannot delete its
// parent's files.
TempDir::~TempDir() {
    if (getpid() != owner_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const {
    auto file = path_ / name;
    // Names may contain subfolders: "sub/a.txt" first creates sub.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

ScopedCwd::ScopedCwd(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing if the old folder has gone.
    std::filesystem::current_path(old_, ec);
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_kit
