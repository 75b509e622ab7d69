// A script run in a process group of its own (as ctest runs the kit's scripts
// and X sessions): what it starts ends with it, or with the program that
// started it, whichever ends first and however.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "testing/line_child.h"
#include "testing/patience.h"

namespace {

using namespace std::chrono_literals;

bool ends_within(pid_t process, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!os::process_ended(process) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    return os::process_ended(process);
}

TEST(RunInOwnGroup, WhatTheScriptStartedEndsWithItOrWithItsStarterHoweverEitherEnds) {
    enum class End { script_killed, starter_killed, script_ended };
    const struct {
        const char* name;
        End end;
    } cases[] = {
        {"the script killed", End::script_killed},
        {"the program that started it killed", End::starter_killed},
        {"the script ended by itself, leaving a program running", End::script_ended},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starter runs the script, then stays: the script writes its own id and the started program's.
        const std::string script = std::string("sleep 600 & echo $$ $!") + (c.end == End::script_ended ? "" : "; wait");
        testing_kit::LineChild starter(
            {"/bin/sh", "-c", "exec 2>/dev/null; \"$0\" /bin/sh -c \"$1\" || echo failed; exec sleep 600 >/dev/null",
             RUN_IN_OWN_GROUP, script});
        int script_id = 0, started = 0;
        ASSERT_EQ(std::sscanf(starter.read_line().c_str(), "%d %d", &script_id, &started), 2)
            << "the script did not start";
        EXPECT_EQ(getpgid(started), script_id) << "not in a group of its own, named after the script";
        if (c.end == End::script_killed) kill(script_id, SIGKILL);
        if (c.end == End::starter_killed) starter.kill_now();
        EXPECT_TRUE(ends_within(started, 10s)) << "the started program outlived the script";
        if (!os::process_ended(started)) kill(started, SIGKILL);
    }
}

// private-machine-state.sh run as ctest runs it, its command waiting on a
// program in the foreground beside one in the background (as a session
// script waits on Corvel beside its X server): a hang-up, an interrupt or a
// termination sent to the script ends it at once, with the code that names
// the signal, and nothing of the run is left, neither a process of its group
// nor its folder.
TEST(RunInOwnGroup, ASignalToThePrivateMachineStateScriptEndsTheWholeRunAtOnce) {
    const struct {
        const char* name;
        int signal;
        int code;
    } cases[] = {{"a hang-up", SIGHUP, 129}, {"an interrupt", SIGINT, 130}, {"a termination", SIGTERM, 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_kit::LineChild script({RUN_IN_OWN_GROUP, PRIVATE_MACHINE_STATE, "/bin/sh", "-c",
                                       "sleep 600 & echo $PPID \"$TMPDIR\"; sleep 600"});
        std::istringstream said(script.read_line());
        pid_t script_id = 0;
        std::string folder;
        ASSERT_TRUE(said >> script_id >> folder) << "the command did not start";
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        kill(script_id, c.signal);
        const bool ended = ends_within(script_id, testing_kit::kPatience);
        EXPECT_TRUE(ended) << "the script waited for its command";
        if (!ended) kill(-script_id, SIGKILL);
        EXPECT_EQ(script.wait(), c.code);
        EXPECT_FALSE(std::filesystem::exists(folder));
        const auto deadline = std::chrono::steady_clock::now() + testing_kit::kPatience;
        while (kill(-script_id, 0) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_NE(kill(-script_id, 0), 0) << "a process of the run was left";
        if (kill(-script_id, 0) == 0) kill(-script_id, SIGKILL);
    }
}

// A script whose starter ended before the script could name it is not run:
// its parent is then the process that adopted it, which the starter's end
// never reaches. Here a child of the test adopts orphans in init's place; the
// starter runs in a session of its own, as a program run from a terminal does.
TEST(RunInOwnGroup, AScriptWhoseStarterHasAlreadyEndedIsNotRun) {
    // The orphan waits until it is adopted (its parent is no longer the starter
    // $1), then runs the script as its starter meant to.
    const char* orphan = R"(while read -r _ _ _ parent _ </proc/$$/stat && [ "$parent" = "$1" ]; do :; done
exec "$0" /bin/sh -c "echo ran" 2>&1)";
    const char* starter = R"(/bin/sh -c "$1" "$0" $$ &)";
    const char* adopter = R"(setsid /bin/sh -c "$1" "$0" "$2"; exec sleep 600 >/dev/null)";
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t adopting = fork();
    ASSERT_GE(adopting, 0);
    if (adopting == 0) {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        dup2(output[1], STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", adopter, RUN_IN_OWN_GROUP, starter, orphan, nullptr);
        _exit(127);
    }
    close(output[1]);
    FILE* said = fdopen(output[0], "r");
    char line[200] = "";
    EXPECT_NE(std::fgets(line, sizeof line, said), nullptr) << "the orphan said nothing";
    EXPECT_STREQ(line, "run_in_own_group: the program that started it has already ended\n");
    std::fclose(said);
    kill(adopting, SIGKILL);
    waitpid(adopting, nullptr, 0);
}

}  // namespace
