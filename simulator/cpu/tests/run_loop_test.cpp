// The run loop in both interpreters: periods, interrupt entries, halt and
// wake, reset requests, host requests and the cycle counter.
#include <gtest/gtest.h>

#include "simulator/cpu/key_inbox.h"
#include "simulator/cpu/keyboard.h"
#include "simulator/cpu/run_control.h"
#include "simulator/cpu/tests/machine_fixture.h"

namespace simcpu::testing {
namespace {

namespace BreakEntry = formats::BreakEntry;
namespace RunFlag = formats::RunFlag;

// The idle loop starts right after the one-byte instruction at $8000, so a machine at rest shows
// this PC.
constexpr std::uint16_t kIdle = 0x8001;
constexpr std::uint16_t kTicks = 0x0200;     // IRQ handler counts here
constexpr std::uint16_t kNmiTicks = 0x0201;  // NMI handler counts here
// Cycles between timer expiries. For example, 10 * 14400 + 40 cycles give exactly 10 ticks.
constexpr std::uint32_t kTimerPeriod = 14400;

// CLI, then an idle loop; the IRQ handler counts and reads $01 (clearing its
// cause), the NMI handler counts.
void LoadTicker(MachineFixture& m, bool fast) {
    m.PokeRom(0x8000, {0x58, 0x4C, 0x01, 0x80});
    m.PokeRom(0x8100, {0xEE, 0x00, 0x02, 0xA5, 0x01, 0x40});
    m.PokeRom(0x8200, {0xEE, 0x01, 0x02, 0x40});
    // These bytes go into ROM before InitMachine, so the cold start reads its reset vector from
    // them and begins at $8000.
    m.PokeRom(0xFFFA, {0x00, 0x82, 0x00, 0x80, 0x00, 0x81});
    InitMachine(m.core, InitOption::kColdStart | (fast ? InitOption::kFastInterpreter : 0));
}

class RunLoopTest : public ::testing::TestWithParam<bool> {
protected:
    RunLoopTest() { LoadTicker(m, GetParam()); }
    MachineFixture m;
};

TEST_P(RunLoopTest, TimerTicksEveryPeriodWhileEnabled) {
    m.WriteIo(0x01, 0x10);  // no NMI
    // Writing 1 to register $04 starts the timer; writing 0, as below, stops it.
    m.WriteIo(0x04, 0x01);
    // The extra 40 cycles let the tenth handler finish before the bound ends the run.
    EXPECT_EQ(m.RunCycles(10 * kTimerPeriod + 40), RunResult::Stopped);
    EXPECT_EQ(m.Peek(kTicks), 10);
    EXPECT_EQ(m.Peek(kNmiTicks), 0);
    EXPECT_EQ(m.regs().pc, kIdle);

    m.WriteIo(0x04, 0x00);  // disabled: no more ticks
    m.RunCycles(3 * kTimerPeriod);
    EXPECT_EQ(m.Peek(kTicks), 10);
}

TEST_P(RunLoopTest, TimerExpiryWithISetIsLostUntilTheNext) {
    // Only the first byte changes, so the loop runs with interrupts masked from the start.
    m.PokeRom(0x8000, {0x78});  // SEI instead of CLI
    m.WriteIo(0x01, 0x10);
    m.WriteIo(0x04, 0x01);
    m.RunCycles(kTimerPeriod + 20);
    EXPECT_EQ(m.Peek(kTicks), 0);
    // Bit 3 of the $01 read latch shows the expiry was seen, yet no IRQ is left pending for later.
    EXPECT_TRUE(m.block().read_latches[0x01] & 0x08);
    EXPECT_FALSE(m.regs().run_flags & RunFlag::kIrqPending);
}

TEST_P(RunLoopTest, NmiFollowsItsPeriodAndBit4OfRegister01) {
    // The first NMI comes after 1000 cycles, then one every nmiPeriod, so two more periods give 3
    // in all.
    m.core.nmiCountdown = 1000;
    m.RunCycles(1000 + 2 * m.core.nmiPeriod + 40);
    EXPECT_EQ(m.Peek(kNmiTicks), 3);

    m.WriteIo(0x01, 0x10);
    // With bit 4 of $01 set, two full periods add no NMI.
    m.RunCycles(2 * m.core.nmiPeriod);
    EXPECT_EQ(m.Peek(kNmiTicks), 3);
}

TEST_P(RunLoopTest, CountdownPastZeroExpiresInsteadOfWrapping) {
    m.WriteIo(0x01, 0x10);
    m.WriteIo(0x04, 0x01);
    m.core.timerCountdown = 1;  // the next instruction overshoots it
    m.RunCycles(40);
    EXPECT_EQ(m.Peek(kTicks), 1);
    // The expired countdown is reloaded close to a full period instead of wrapping to a huge
    // unsigned value.
    EXPECT_GT(m.core.timerCountdown, kTimerPeriod - 40);
}

TEST_P(RunLoopTest, CycleCounterPassesTwoToThe32) {
    m.WriteIo(0x01, 0x10);
    // This starts 16 cycles below 2^32. Since 0xFFFFFFF0 + 100 is 2^32 + 0x54, the asserted window
    // allows no wrap and an overshoot of under 12 cycles.
    m.core.cycleCount = 0xFFFFFFF0u;
    m.RunCycles(100);
    EXPECT_GE(m.core.cycleCount, 0x100000000u + 0x50);
    EXPECT_LT(m.core.cycleCount, 0x100000000u + 0x60);
}

TEST_P(RunLoopTest, CounterOf02CarriesIntoAnIrq) {
    m.WriteIo(0x01, 0x10);
    // Starts the counter by hand; within 300 cycles its carry raises exactly one IRQ.
    m.regs().cpu_state |= formats::CpuStateBit::kCounterRuns;
    m.RunCycles(300);
    EXPECT_EQ(m.Peek(kTicks), 1);
}

TEST_P(RunLoopTest, HaltedCpuWakesOnlyThroughTheResetVector) {
    m.WriteIo(0x01, 0x10);
    m.RunCycles(20);
    m.WriteIo(0x05, 0xE0);
    ASSERT_TRUE(m.regs().cpu_state & formats::CpuStateBit::kHalted);
    // PC is moved off $8000, so finding it at $8000 later proves the wake went through the reset
    // vector.
    m.regs().pc = 0x8001;

    // The previous bounded run cleared the running flag, so it is set again before each key.
    m.regs().run_flags |= RunFlag::kRunning;
    KeyInput(m.core, 0x00010001, true);  // no wake flags
    m.RunCycles(30);
    EXPECT_TRUE(m.regs().cpu_state & formats::CpuStateBit::kHalted);

    m.regs().run_flags |= RunFlag::kRunning;
    KeyInput(m.core, 0x00000102, true);  // a wake key (k2 = 1)
    m.core.cycleCount = 0;
    // From a zeroed counter, a bound of 1 stops right after the wake: 6 cycles, with the halt bits
    // cleared from the $05 latch.
    m.RunCycles(1);
    EXPECT_FALSE(m.regs().cpu_state & formats::CpuStateBit::kHalted);
    EXPECT_EQ(m.block().write_latches[0x05] & 0xE0, 0);
    EXPECT_EQ(m.core.cycleCount, 6u);
    EXPECT_EQ(m.regs().pc, 0x8000);
}

// A tap reaches the device however the window's holds (pacing, pauses) fall
// between its press and its release: the key is down for a short press of the
// device's time, then its release and what came after it follow.
TEST_P(RunLoopTest, ATappedKeyIsDownForAShortPressHoweverItsReleaseArrives) {
    constexpr std::uint32_t kTapped = 0x00010001, kNext = 0x00010002;
    struct Case {
        const char* release;
        void (*tap)(MachineFixture&, KeyInbox&);  // presses kTapped and has the release follow
    };
    // Releases the tapped key and presses the next one, so the order of arrival can be checked.
    static const auto let_go = [](MachineFixture& m, KeyInbox& inbox) {
        inbox.Post(m.core, kTapped, false);
        inbox.Post(m.core, kNext, true);
    };
    for (const Case& c : {
             Case{"queued with the press while the core was held",
                  [](MachineFixture&m, KeyInbox&inbox) {
                      inbox.Post(m.core, kTapped, true);
                      let_go(m, inbox);
                  }},
             Case{"posted while the core was paused at the press",
                  [](MachineFixture&m, KeyInbox&inbox) {
                      inbox.Post(m.core, kTapped, true);
                      // The pause request stops the core at once. The release is then posted from
                      // whileStopped, during the pause notice.
                      m.core.controlFlags |= ControlFlag::kPauseRequest;
                      m.whileStopped = [machine = &m, held = &inbox] { let_go(*machine, *held); };
                  }},
             Case{"posted soon after the press reached the device",
                  [](MachineFixture&m, KeyInbox&inbox) {
                      inbox.Post(m.core, kTapped, true);
                      // Lets the press reach the device before the release is posted.
                      m.RunCycles(20);
                      let_go(m, inbox);
                  }},
         }) {
        SCOPED_TRACE(c.release);
        MachineFixture machine;
        LoadTicker(machine, GetParam());
        KeyInbox inbox;
        machine.core.keyInbox = &inbox;
        machine.regs().run_flags |= RunFlag::kRunning;
        c.tap(machine, inbox);
        // 100 cycles are enough for the press to show but shorter than kShortestStateCycles, so
        // the key must still be down.
        machine.RunCycles(100);
        const KeyList& keys = machine.core.keyList;
        ASSERT_EQ(keys.keyCount, 1) << "the tapped key is down";
        EXPECT_EQ(keys.keys[0].k0, 0x01);
        // After the shortest state length, both the release and the next press have taken effect.
        machine.RunCycles(KeyInbox::kShortestStateCycles);
        ASSERT_EQ(keys.keyCount, 1) << "the tapped key let go, the next one down";
        EXPECT_EQ(keys.keys[0].k0, 0x02);
    }
}

// Taps that came while the core was held reach the device one by one: the key
// is seen up between two presses, so each tap counts.
TEST_P(RunLoopTest, TapsQueuedWhileTheCoreWasHeldAreSeparatePresses) {
    KeyInbox inbox;
    m.core.keyInbox = &inbox;
    m.regs().run_flags |= RunFlag::kRunning;
    constexpr std::uint32_t kTapped = 0x00010001;
    for (int tap = 0; tap < 2; ++tap) {
        inbox.Post(m.core, kTapped, true);
        // Both taps are queued before any cycle runs, as if the core had been held the whole time.
        inbox.Post(m.core, kTapped, false);
    }
    for (int tap = 0; tap < 2; ++tap) {
        m.RunCycles(100);
        EXPECT_EQ(m.core.keyList.keyCount, 1) << "tap " << tap << " is down";
        m.RunCycles(KeyInbox::kShortestStateCycles);
        EXPECT_EQ(m.core.keyList.keyCount, 0) << "tap " << tap << " is up";
        // Waits out the rest of the key-up state, so each round spans 2 * kShortestStateCycles and
        // the next press can follow.
        m.RunCycles(KeyInbox::kShortestStateCycles - 100);
    }
}

TEST_P(RunLoopTest, NmiWhileHaltedWakesThroughTheResetVector) {
    m.WriteIo(0x05, 0xE0);
    m.regs().pc = 0x8001;
    // An NMI while halted is not taken as an NMI: the NMI counter stays 0 and PC goes to the reset
    // entry.
    m.regs().run_flags |= RunFlag::kNmiPending;
    m.core.cycleCount = 0;
    m.RunCycles(1);
    EXPECT_EQ(m.regs().pc, 0x8000);
    EXPECT_EQ(m.Peek(kNmiTicks), 0);
}

TEST_P(RunLoopTest, RestartRequestTakesTheResetVector) {
    m.RunCycles(20);
    m.core.resetRequest = ResetKind::kRestart;
    m.core.cycleCount = 0;
    // The restart is taken in 6 cycles and the request is consumed.
    m.RunCycles(1);
    EXPECT_EQ(m.regs().pc, 0x8000);
    EXPECT_EQ(m.core.cycleCount, 6u);
    EXPECT_EQ(m.core.resetRequest, ResetKind::kNone);
}

TEST_P(RunLoopTest, HostRequestsEndTheRun) {
    m.core.controlFlags |= ControlFlag::kStopRequest;
    // Run is called directly rather than through RunCycles, so no stop notice is filtered out.
    EXPECT_EQ(simcpu::Run(m.core), RunResult::Stopped);
    // Only the checked interpreter tells of a stopped run.
    EXPECT_EQ(m.stops, GetParam() ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{kStoppedCode});
    EXPECT_FALSE(m.regs().run_flags & RunFlag::kRunning);

    // Assigning instead of or-ing also drops the earlier stop request.
    m.core.controlFlags = ControlFlag::kExitRequest;
    EXPECT_EQ(simcpu::Run(m.core), RunResult::Ended);

    m.core.controlFlags = 0;
    m.core.resetRequest = ResetKind::kReinitialise;
    EXPECT_EQ(simcpu::Run(m.core), RunResult::Reinitialise);
}

TEST_P(RunLoopTest, PauseIsReportedOnceWithTheRegistersInTheBlock) {
    m.RunCycles(20);
    m.core.controlFlags |= ControlFlag::kPauseRequest;
    m.RunCycles(20);
    // Only one notice is recorded although the pause lasts, and PC sits in the idle loop.
    ASSERT_EQ(m.stops, std::vector<std::uint32_t>{kPauseCode});
    EXPECT_EQ(m.stopPcs[0], kIdle);
}

TEST_P(RunLoopTest, ExitRequestedDuringAPauseEndsTheRun) {
    struct ExitOnPause : MachineFixture {
        bool PostStop(std::uint32_t code) override {
            // Sets the exit request during the pause notice, so the run ends with Ended after that
            // single notice.
            core.controlFlags |= ControlFlag::kExitRequest;
            return MachineFixture::PostStop(code);
        }
    } host;
    LoadTicker(host, GetParam());
    host.core.controlFlags |= ControlFlag::kPauseRequest;
    EXPECT_EQ(simcpu::Run(host.core), RunResult::Ended);
    EXPECT_EQ(host.stops, std::vector<std::uint32_t>{kPauseCode});
}

INSTANTIATE_TEST_SUITE_P(Interpreters, RunLoopTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fast" : "Checked"; });

TEST(ReinitialiseTest, KeepsTheBreakpointTablesAndRecomputesTheWakeFlag) {
    MachineFixture m;
    LoadTicker(m, false);
    // A first-table entry for 0x8001 with its placed bit set.
    std::uint32_t entry = 0xE0000000u | BreakEntry::kPlaced | 0x8001;
    m.block().first_table[0] = entry;
    m.block().second_table[0] = 0xEC010000u;
    m.core.controlFlags |= ControlFlag::kWakeKeys | ControlFlag::kLcdRotated;
    m.core.resetRequest = ResetKind::kReinitialise;

    Reinitialise(m.core);

    // Reinitialise keeps both tables but clears the placed bit.
    EXPECT_EQ(m.block().first_table[0], entry & ~BreakEntry::kPlaced);
    EXPECT_EQ(m.block().second_table[0], 0xEC010000u);
    EXPECT_FALSE(m.core.controlFlags & ControlFlag::kWakeKeys);  // the key list starts empty
    // The rotation flag survives Reinitialise, while the wake-key flag does not.
    EXPECT_TRUE(m.core.controlFlags & ControlFlag::kLcdRotated);
    EXPECT_EQ(m.core.resetRequest, ResetKind::kNone);
    EXPECT_EQ(m.regs().pc, 0x8000);

    // The kept entry still stops the checked interpreter.
    m.RunCycles(20);
    ASSERT_FALSE(m.stops.empty());
    // The expected code carries the entry's address 0x8001 in its upper 16 bits.
    EXPECT_EQ(m.stops[0], 0x80010000u);
}

}  // namespace
}  // namespace simcpu::testing
