// Linked into every test program: names the build's program folder and the
// source tree in the environment, so tests and the programs they start can
// find the kit's tools and fixtures; and, when KIT_SKIPS_FAIL=1 (scripts/test
// and CI set it, where every tool the tests need is installed), turns each
// skipped test into a failure that gives the skip's reason. It also keeps
// what the kit shares on the machine apart for each test program: a runtime
// folder of its own (in the program's folder, where its scratch folders are
// too) and a shared-memory stem of its own, both removed as the program ends,
// so that runs side by side never meet and nothing stays behind; what a
// program killed part-way left is removed as the next one starts.
// The programs a test program starts, and the processes it forks, end with
// it, also when it is killed.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ipc/shared_mapping.h"
#include "platform/os/process.h"
#include "testing/group_watcher.h"
#include "testing/program_folder.h"

namespace {

constexpr const char* kStemStart = "kittest";

// The runtime folder when a test names none ($XDG_RUNTIME_DIR/qvkit, in the
// program's own folder), and the stem of every shared-memory name the kit
// makes in this program and the programs it starts. Only the program that
// made them removes them: a child forked by a test that ends by exit() leaves
// them to it.
class PrivateMachineState {
public:
    PrivateMachineState() : owner_(getpid()) {
        // Shared memory is a file in /dev/shm.
        testing_kit::remove_entries(
            "/dev/shm", [](const std::string& name) { return testing_kit::left_by_an_ended_program(name, kStemStart, 'x'); });
        setenv("XDG_RUNTIME_DIR", testing_kit::program_folder().c_str(), 1);
        std::random_device random;
        stem_ = kStemStart + std::to_string(owner_) + "x" + std::to_string(random());
        setenv(ipc::kMemoryStemVariable, stem_.c_str(), 1);
    }
    ~PrivateMachineState() {
        if (getpid() != owner_) return;
        // What a killed child or a failed test left under this program's stem.
        testing_kit::remove_entries("/dev/shm", [this](const std::string& name) { return name.starts_with(stem_ + "-"); });
    }

private:
    pid_t owner_;
    std::string stem_;
};

const PrivateMachineState private_machine_state;

// Every program this one starts (os::Process::spawn) joins a process group led
// by a watcher, which ends the group as soon as this program is gone, however
// it ended. A simulator a test left running, or one whose test was killed, goes too.
void end_started_programs_with_this_one() {
    const pid_t program = getpid();
    const pid_t watcher = fork();
    if (watcher == 0) {
        setpgid(0, 0);
        const pid_t owners[] = {program};
        testing_kit::end_group_once_one_ends(owners);
    }
    if (watcher < 0) return;
    setpgid(watcher, watcher);  // on both sides: the group is there before the first start
    setenv(os::kProcessGroupVariable, std::to_string(watcher).c_str(), 1);
}

// A process a test forks ends with the thread that forked it, and so with this
// program, also where it leaves the group above (a stand-in IDE leading a
// group of its own).
thread_local pid_t forking_process = 0;
void end_forked_children_with_this_one() {
    pthread_atfork([] { forking_process = getpid(); }, nullptr,
                   [] {
                       prctl(PR_SET_PDEATHSIG, SIGKILL);
                       if (getppid() != forking_process) raise(SIGKILL);  // it went before the request was made
                   });
}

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
    end_started_programs_with_this_one();
    end_forked_children_with_this_one();  // after the watcher's start: the watcher outlives this program
    const char* skips_fail = std::getenv("KIT_SKIPS_FAIL");
    if (skips_fail && std::strcmp(skips_fail, "1") == 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipsFail);
    return true;
}();

}  // namespace
