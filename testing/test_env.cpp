// Linked into every test program: names the build's program folder and the
// source tree in the environment, so tests and the programs they start can
// find the kit's tools and fixtures; and, when KIT_SKIPS_FAIL=1 (scripts/test
// and CI set it, where every tool the tests need is installed), turns each
// skipped test into a failure that gives the skip's reason. It also keeps
// what the kit shares on the machine apart for each test program: a runtime
// folder of its own and a shared-memory stem of its own, both removed as the
// program ends, so that runs side by side never meet and nothing stays behind;
// what a program killed part-way left is removed as the next one starts.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ipc/shared_mapping.h"

namespace {

constexpr const char* kStemStart = "kittest";

// Removes the shared memory of this user whose name `doomed` picks.
template <class Pick>
void remove_memory(Pick doomed) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/dev/shm", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        struct stat info {};
        if (lstat(entry->path().c_str(), &info) == 0 && info.st_uid == getuid() && doomed(name))
            shm_unlink(("/" + name).c_str());
    }
}

// Whether `name` has the stem of a test program that is gone ("kittest<pid>x..."):
// a program killed part-way cannot remove its memory itself.
bool left_by_an_ended_program(const std::string& name) {
    if (!name.starts_with(kStemStart)) return false;
    const std::string digits = name.substr(std::strlen(kStemStart), name.find('x') - std::strlen(kStemStart));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return false;
    return kill(pid_t(std::stol(digits)), 0) != 0 && errno == ESRCH;
}

// The runtime folder when a test names none ($XDG_RUNTIME_DIR/qvkit), and the
// stem of every shared-memory name the kit makes in this program and the
// programs it starts. Only the program that made them removes them: a child
// forked by a test that ends by exit() leaves them to it.
class PrivateMachineState {
public:
    PrivateMachineState() : owner_(getpid()) {
        remove_memory(left_by_an_ended_program);
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-test-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            folder_ = pattern;
            setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        }
        std::random_device random;
        stem_ = kStemStart + std::to_string(owner_) + "x" + std::to_string(random());
        setenv(ipc::kMemoryStemVariable, stem_.c_str(), 1);
    }
    ~PrivateMachineState() {
        if (getpid() != owner_) return;
        std::error_code error;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
        // What a killed child or a failed test left under this program's stem.
        remove_memory([this](const std::string& name) { return name.starts_with(stem_ + "-"); });
    }

private:
    pid_t owner_;
    std::filesystem::path folder_;
    std::string stem_;
};

const PrivateMachineState private_machine_state;

// Listeners hear of a test's end in reverse order, so this one adds its
// failure before the result printer reports the test.
class SkipsFail : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const ::testing::TestResult& result = *test.result();
        if (!result.Skipped()) return;
        for (int i = 0; i < result.total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result.GetTestPartResult(i);
            if (part.skipped())
                ADD_FAILURE_AT(part.file_name() ? part.file_name() : "(unknown)", part.line_number())
                    << "skipped, and a skip fails this run (KIT_SKIPS_FAIL=1): " << part.message();
        }
    }
};

const bool environment_set = [] {
    setenv("KIT_BIN_DIR", KIT_BIN_DIR, 0);
    setenv("KIT_SOURCE_DIR", KIT_SOURCE_DIR, 0);
    const char* skips_fail = std::getenv("KIT_SKIPS_FAIL");
    if (skips_fail && std::strcmp(skips_fail, "1") == 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipsFail);
    return true;
}();

}  // namespace
