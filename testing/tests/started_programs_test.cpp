// What a test program starts or forks ends with it, whether it ends by itself
// or is killed part-way.
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "testing/patience.h"

namespace {

using namespace std::chrono_literals;

// The first line `from` gives within `limit`; empty when none came.
std::string read_line(int from, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Reads one byte per pass, so nothing past the newline is taken from the pipe; `c` starts at 0
    // so the loop is entered.
    for (char c = 0; c != '\n';) {
        // The time left is worked out again on each pass, so `limit` bounds the whole line, not
        // each byte.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{from, POLLIN, 0};
        // A timeout, a failed poll, a read error or end of file (read returns 0) all give an empty
        // result, and any partial line is dropped.
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0 || read(from, &c, 1) != 1) return {};
        if (c != '\n') line += c;
    }
    return line;
}

TEST(StartedPrograms, EndWithTheTestProgramThatStartedThemAlsoWhenItIsKilled) {
    const struct {
        const char* name;
        const char* mode;  // the stand-in test program's, see started_program_helper.cpp
        bool killed;
    } cases[] = {
        {"started, the test program killed", "wait", true},
        {"started, the test program ended by itself", "end", false},
        {"forked out of the test program's group, the test program killed", "fork", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        os::SpawnOptions options{{STARTED_PROGRAM_HELPER, c.mode}, {}, {}, {}, {}};
        options.out = os::Stream::to_descriptor(pipe_ends[1]);
        auto helper = os::Process::spawn(options);
        // Closes the parent's copy of the write end, so the parent does not keep the pipe open
        // itself.
        close(pipe_ends[1]);
        ASSERT_TRUE(helper) << helper.error().text;
        const std::string said = read_line(pipe_ends[0], 60s);
        close(pipe_ends[0]);
        ASSERT_FALSE(said.empty()) << "the stand-in test program started nothing";
        // The helper prints the pid of what it started or forked; `std::stol` throws if the line
        // is not a number.
        const pid_t started = pid_t(std::stol(said));
        if (c.killed) {
            ASSERT_TRUE(helper->kill());
        }
        // Reaps the helper, whether it was killed or ended by itself.
        helper->wait();
        const auto deadline = std::chrono::steady_clock::now() + testing_kit::kPatience;
        while (!os::process_ended(started) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(os::process_ended(started)) << "it outlived the test program";
        // Kills a leftover so that a failed case leaves no ten-minute sleep running.
        if (!os::process_ended(started)) kill(started, SIGKILL);
    }
}

}  // namespace
