// What a test program leaves on the machine: its scratch folders live in a
// folder of its own, and its shared memory under a stem of its own, which the
// next program to start removes once the program is gone, and which only the
// program itself removes as it ends.
#include "testing/program_folder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ipc/shared_mapping.h"
#include "platform/os/process.h"
#include "testing/line_child.h"
#include "testing/patience.h"
#include "testing/temp_dir.h"

namespace {

// This test program run again as a child with `tmpdir` as its $TMPDIR, running
// the tests `filter` picks.
class ThisProgram : public testing_kit::LineChild {
public:
    ThisProgram(const std::filesystem::path& tmpdir, const std::string& filter)
        : LineChild({"/proc/self/exe", "--gtest_filter=" + filter, "--gtest_also_run_disabled_tests"},
                    {"TMPDIR=" + tmpdir.string()}) {}
};

// Shared memory under this program's stem, as the kit's mappings are named; its path in /dev/shm.
std::string make_shared_memory() {
    const std::string name = std::string(std::getenv(ipc::kMemoryStemVariable)) + "-fixture";
    const int made = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT, 0600);
    if (made < 0) return "";
    close(made);
    return "/dev/shm/" + name;
}

// Run only as the child of the test below: a program that is busy with a
// scratch folder when it is killed.
TEST(TestProgramFolders, DISABLED_HoldsAScratchFolderUntilKilled) {
    testing_kit::TempDir scratch;
    scratch.write("fixture.bin", std::string(4096, 'x'));
    const std::string memory = make_shared_memory();
    std::printf("scratch %s\nmemory %s\n", scratch.path().c_str(), memory.c_str());
    std::fflush(stdout);
    for (;;) pause();
}

constexpr const char* kHolder = "TestProgramFolders.DISABLED_HoldsAScratchFolderUntilKilled";

TEST(TestProgramFolders, WhatAKilledProgramLeftGoesAtTheNextStartAndALiveOnesStays) {
    testing_kit::TempDir tmpdir;
    ThisProgram live(tmpdir.path(), kHolder), killed(tmpdir.path(), kHolder);
    const std::filesystem::path live_scratch = live.line_after("scratch "), live_memory = live.line_after("memory "),
                                killed_scratch = killed.line_after("scratch "),
                                killed_memory = killed.line_after("memory ");
    ASSERT_FALSE(live_scratch.empty() || killed_scratch.empty() || live_memory.empty() || killed_memory.empty());
    EXPECT_EQ(killed_scratch.parent_path().parent_path(), tmpdir.path())
        << "a scratch folder outside its program's folder";
    killed.kill_now();
    ASSERT_TRUE(std::filesystem::exists(killed_scratch));

    ThisProgram next(tmpdir.path(), "NoTestHasThisName");
    EXPECT_EQ(next.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(killed_scratch.parent_path())) << "the killed program's folder stayed";
    EXPECT_TRUE(std::filesystem::exists(live_scratch / "fixture.bin")) << "a live program's scratch folder was removed";
    EXPECT_FALSE(std::filesystem::exists(killed_memory)) << "the killed program's shared memory stayed";
    EXPECT_TRUE(std::filesystem::exists(live_memory)) << "a live program's shared memory was removed";
    live.kill_now();
    ThisProgram last(tmpdir.path(), "NoTestHasThisName");
    EXPECT_EQ(last.wait(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmpdir.path())) << "a program left its own folder";
    EXPECT_FALSE(std::filesystem::exists(live_memory)) << "a killed program's shared memory stayed";
}

TEST(TestProgramFolders, AForkedChildThatEndsLeavesItsParentsFoldersAndMemoryAlone) {
    auto scratch = std::make_unique<testing_kit::TempDir>();
    const std::filesystem::path memory = make_shared_memory();
    ASSERT_FALSE(memory.empty());
    const pid_t child = fork();
    if (child == 0) {
        scratch.reset();
        std::exit(0);  // runs the program's end cleanup in the child
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(std::filesystem::exists(scratch->path())) << "the child removed its parent's scratch folder";
    EXPECT_TRUE(std::filesystem::exists(testing_kit::program_folder())) << "the child removed its parent's folder";
    EXPECT_TRUE(std::filesystem::exists(memory)) << "the child removed its parent's shared memory";
    std::filesystem::remove(memory);
}

// A script run in a process group of its own names its folder after the group:
// the folder stays while any process of the group runs, after the script too.
TEST(TestProgramFolders, AFolderNamedAfterAProcessGroupStaysWhileAProcessOfTheGroupRuns) {
    testing_kit::TempDir tmpdir;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t leader = fork();
    ASSERT_GE(leader, 0);
    if (leader == 0) {
        // Leads a group and leaves in it a program that outlives it.
        setpgid(0, 0);
        unsetenv(os::kProcessGroupVariable);
        pid_t left = -1;
        char sleep[] = "sleep", seconds[] = "600";
        char* argv[] = {sleep, seconds, nullptr};
        posix_spawnp(&left, "sleep", nullptr, nullptr, argv, environ);
        (void)!write(report[1], &left, sizeof left);
        _exit(0);
    }
    close(report[1]);
    pid_t left = -1;
    ASSERT_EQ(read(report[0], &left, sizeof left), ssize_t(sizeof left));
    close(report[0]);
    ASSERT_GT(left, 0);
    ASSERT_EQ(waitpid(leader, nullptr, 0), leader);
    const std::filesystem::path folder = tmpdir / ("kit-test-" + std::to_string(leader) + "-abcdef");
    std::filesystem::create_directory(folder);

    ThisProgram next(tmpdir.path(), "NoTestHasThisName");
    EXPECT_EQ(next.wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder)) << "removed while a process of its group ran";
    kill(left, SIGKILL);
    // Reaped by whoever took it over; a group of none but the unreaped still holds the folder.
    const auto deadline = std::chrono::steady_clock::now() + testing_kit::kPatience;
    while (kill(left, 0) == 0 && std::chrono::steady_clock::now() < deadline) usleep(10'000);
    ThisProgram last(tmpdir.path(), "NoTestHasThisName");
    EXPECT_EQ(last.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "stayed once its group had ended";
}

}  // namespace
