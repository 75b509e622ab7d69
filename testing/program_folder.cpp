#include "testing/program_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_kit {

namespace {

constexpr const char* kFolderStart = "kit-test-";

class ProgramFolder {
public:
    ProgramFolder() : owner_(getpid()) {
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        remove_entries(temporary,
                       [](const std::string& name) { return left_by_an_ended_program(name, kFolderStart, '-'); });
        std::string pattern = (temporary / (kFolderStart + std::to_string(owner_) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make the test program's folder " + pattern);
        path_ = pattern;
        // Others may pass through to a scratch folder a test hands to another user, as they
        // could in $TMPDIR itself, but not list what is here.
        chmod(path_.c_str(), 0711);
    }
    ~ProgramFolder() {
        if (getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    pid_t owner_;
    std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& program_folder() {
    static const ProgramFolder folder;
    return folder.path();
}

bool left_by_an_ended_program(const std::string& name, const std::string& start, char end) {
    if (!name.starts_with(start)) return false;
    const std::string digits = name.substr(start.size(), name.find(end, start.size()) - start.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // A script run in a group of its own (run_in_own_group) names its folder after
    // the group, which stays while any of its processes still runs there.
    const pid_t owner = pid_t(std::stol(digits));
    return kill(owner, 0) != 0 && errno == ESRCH && kill(-owner, 0) != 0 && errno == ESRCH;
}

void remove_entries(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& doomed) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        struct stat info {};
        std::error_code ignored;
        if (lstat(entry->path().c_str(), &info) == 0 && info.st_uid == getuid() && doomed(name))
            std::filesystem::remove_all(entry->path(), ignored);
    }
}

}  // namespace testing_kit
