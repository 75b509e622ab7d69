// What a test program leaves on the machine: its scratch folders live in a
// folder of its own, which the next program to start removes once the program
// is gone, and which only the program itself removes as it ends.
#include "testing/program_folder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/line_child.h"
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

// Run only as the child of the test below: a program that is busy with a
// scratch folder when it is killed.
TEST(TestProgramFolders, DISABLED_HoldsAScratchFolderUntilKilled) {
    testing_kit::TempDir scratch;
    scratch.write("fixture.bin", std::string(4096, 'x'));
    std::printf("scratch %s\n", scratch.path().c_str());
    std::fflush(stdout);
    for (;;) pause();
}

constexpr const char* kHolder = "TestProgramFolders.DISABLED_HoldsAScratchFolderUntilKilled";

TEST(TestProgramFolders, WhatAKilledProgramLeftGoesAtTheNextStartAndALiveOnesStays) {
    testing_kit::TempDir tmpdir;
    ThisProgram live(tmpdir.path(), kHolder), killed(tmpdir.path(), kHolder);
    const std::filesystem::path live_scratch = live.line_after("scratch "),
                                killed_scratch = killed.line_after("scratch ");
    ASSERT_FALSE(live_scratch.empty() || killed_scratch.empty());
    EXPECT_EQ(killed_scratch.parent_path().parent_path(), tmpdir.path())
        << "a scratch folder outside its program's folder";
    killed.kill_now();
    ASSERT_TRUE(std::filesystem::exists(killed_scratch));

    ThisProgram next(tmpdir.path(), "NoTestHasThisName");
    EXPECT_EQ(next.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(killed_scratch.parent_path())) << "the killed program's folder stayed";
    EXPECT_TRUE(std::filesystem::exists(live_scratch / "fixture.bin")) << "a live program's scratch folder was removed";
    live.kill_now();
    ThisProgram last(tmpdir.path(), "NoTestHasThisName");
    EXPECT_EQ(last.wait(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmpdir.path())) << "a program left its own folder";
}

TEST(TestProgramFolders, AForkedChildThatEndsLeavesItsParentsFoldersAlone) {
    auto scratch = std::make_unique<testing_kit::TempDir>();
    const pid_t child = fork();
    if (child == 0) {
        scratch.reset();
        std::exit(0);  // runs the program's end cleanup in the child
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(std::filesystem::exists(scratch->path())) << "the child removed its parent's scratch folder";
    EXPECT_TRUE(std::filesystem::exists(testing_kit::program_folder())) << "the child removed its parent's folder";
}

}  // namespace
