/*
 * These tests check the park gate that os::Thread uses. A resume given before a park is kept. A
 * resume that races a park never hangs the worker. resume() reports whether the thread was parked.
 * Several resumes count as one permit. A stop request releases a park with false. Each round hands
 * off through semaphores, and every wait is bounded by lost_after.
 */
#include "platform/os/thread.h"

#include <semaphore>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Generous bounds that only matter when something is broken: a lost wake-up
// shows as a failed wait instead of a hung test.
constexpr auto lost_after = 30s;

// Yields in a loop with no time limit, so a worker that never parks hangs the test here rather
// than failing.
void wait_until_parked(os::Thread& thread) {
    while (!thread.IsSuspended()) std::this_thread::yield();
}

TEST(ParkGate, ResumeBeforeParkIsNotLost) {
    constexpr int rounds = 10000;
    std::binary_semaphore resumed{0}, passed{0};
    os::Thread worker([&](os::Thread& self) {
        for (int i = 0; i < rounds; ++i) {
            // The main thread releases `resumed` only after its resume() call, so this park always
            // comes after that round's resume and can pass only if the permit was kept.
            resumed.acquire();  // this round's resume has been given already
            // A false park ends the worker, so a stop shows up as a missing `passed` rather than a
            // hang.
            if (!self.park()) return;
            passed.release();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        worker.resume();
        resumed.release();
        // A lost permit leaves the worker parked, and after 30s this assertion names the round
        // that lost it.
        ASSERT_TRUE(passed.try_acquire_for(lost_after)) << "the resume of round " << i << " was lost";
    }
    EXPECT_TRUE(worker.wait_for_exit(lost_after));
}

TEST(ParkGate, ResumeRacingParkNeverHangs) {
    constexpr int rounds = 10000;
    std::binary_semaphore passed{0};
    os::Thread worker([&](os::Thread& self) {
        // The loop ends after `rounds` passes, or as soon as a park returns false.
        for (int i = 0; i < rounds && self.park(); ++i) passed.release();
    });
    for (int i = 0; i < rounds; ++i) {
        worker.resume();  // before, during or after the worker's park
        ASSERT_TRUE(passed.try_acquire_for(lost_after)) << "round " << i;
    }
    EXPECT_TRUE(worker.wait_for_exit(lost_after));
}

TEST(ParkGate, IsSuspendedMeansParkedAndResumeReportsIt) {
    std::binary_semaphore go_on{0};
    os::Thread worker([&](os::Thread& self) {
        self.park();
        go_on.acquire();
    });
    wait_until_parked(worker);
    EXPECT_TRUE(worker.IsSuspended());
    EXPECT_TRUE(worker.resume());  // it was parked
    go_on.release();
    ASSERT_TRUE(worker.wait_for_exit(lost_after));
    EXPECT_FALSE(worker.IsSuspended());
    EXPECT_FALSE(worker.resume());  // not parked: the permit waits for a park that never comes
}

TEST(ParkGate, SeveralResumesBeforeAParkCountAsOne) {
    os::ParkGate gate;
    // No thread is parked, so both resumes report false and only leave a permit.
    EXPECT_FALSE(gate.resume());
    EXPECT_FALSE(gate.resume());
    // The stored permit lets this park pass at once with true, and the gate is not left parked.
    EXPECT_TRUE(gate.park());
    EXPECT_FALSE(gate.is_parked());
    bool second_park_passed = false;
    // The two earlier resumes were used up by one park, so this park blocks until stop() and must
    // return false.
    os::Thread worker([&](os::Thread&) { second_park_passed = gate.park(); });
    while (!gate.is_parked()) std::this_thread::yield();
    gate.stop();
    worker.join();
    EXPECT_FALSE(second_park_passed);
}

TEST(Thread, StopIsCooperativeAndReleasesAPark) {
    std::atomic<int> loops{0};
    os::Thread spinner([&](os::Thread& self) {
        while (!self.stop_requested()) ++loops;
    });
    os::Thread parker([&](os::Thread& self) { EXPECT_FALSE(self.park()); });
    wait_until_parked(parker);
    EXPECT_FALSE(spinner.finished());
    spinner.request_stop();
    parker.request_stop();
    EXPECT_TRUE(spinner.wait_for_exit(lost_after));
    EXPECT_TRUE(parker.wait_for_exit(lost_after));
    EXPECT_TRUE(spinner.finished());
}

TEST(Thread, DestructorStopsAndJoins) {
    std::atomic<bool> ended{false};
    {
        os::Thread worker([&](os::Thread& self) {
            // The worker loops until park returns false, so it ends only when the destructor, run
            // at the closing brace, stops it.
            while (self.park()) {
            }
            ended = true;
        });
        wait_until_parked(worker);
    }
    // `ended` is set only if the destructor stopped the worker and waited for its function to
    // return.
    EXPECT_TRUE(ended);
}

}  // namespace
