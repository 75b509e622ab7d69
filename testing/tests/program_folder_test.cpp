// What a test program leaves on the machine: its scratch folders live in a
// folder of its own, which the next program to start removes once the program
// is gone, and which only the program itself removes as it ends.
#include "testing/program_folder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

extern char** environ;

namespace {

// This test program run again as a child with `tmpdir` as its $TMPDIR; its
// standard output is read line by line.
class ThisProgram {
public:
    ThisProgram(const std::filesystem::path& tmpdir, const std::string& filter) {
        std::vector<std::string> environment = {"TMPDIR=" + tmpdir.string()};
        for (char** entry = environ; *entry; ++entry)
            if (!std::string_view(*entry).starts_with("TMPDIR=")) environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe", filter_option = "--gtest_filter=" + filter,
                    disabled_option = "--gtest_also_run_disabled_tests";
        char* argv[] = {program.data(), filter_option.data(), disabled_option.data(), nullptr};
        int output[2];
        if (pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        if (posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        output_ = fdopen(output[0], "r");
    }
    ~ThisProgram() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        wait();
        if (output_) fclose(output_);
    }
    ThisProgram(const ThisProgram&) = delete;
    ThisProgram& operator=(const ThisProgram&) = delete;

    // The rest of the first line that starts with `start`; empty when none came.
    std::string line_after(const std::string& start) {
        char line[4096];
        while (output_ && fgets(line, sizeof line, output_)) {
            std::string text = line;
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (text.starts_with(start)) return text.substr(start.size());
        }
        return "";
    }
    int wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill_now() {
        kill(pid_, SIGKILL);
        wait();
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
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
    const std::filesystem::path live_scratch = live.line_after("scratch "), killed_scratch = killed.line_after("scratch ");
    ASSERT_FALSE(live_scratch.empty() || killed_scratch.empty());
    EXPECT_EQ(killed_scratch.parent_path().parent_path(), tmpdir.path()) << "a scratch folder outside its program's folder";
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
