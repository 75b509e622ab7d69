#pragma once
// Key events on their way from the window thread to the emulation thread. The
// window posts them; the run loop delivers them between instructions, so the
// key list itself is only ever touched by the thread that runs the core.
#include <cstdint>
#include <mutex>
#include <vector>

#include "simulator/cpu/kernel_core.h"

namespace simcpu {

class KeyInbox {
public:
    // From any thread: queues the event and flags the core.
    void Post(KernelCore& core, std::uint32_t code, bool down);

    // On the core's thread: KeyInput for the queued events, in order. An event
    // for a key that changed less than kShortestStateCycles of the device's
    // time ago waits, with what follows it: the window may hold the core
    // (paced, paused) while taps come, so however little the device ran
    // between them, its key scan sees each press, and the key up between two.
    void Deliver(KernelCore& core);

    // How long a key stays down, and up again, at least: a short tap at the nominal 1 MHz.
    static constexpr std::uint64_t kShortestStateCycles = 30000;

private:
    struct Event {
        std::uint32_t code;
        bool down;
    };
    struct Change {
        std::uint32_t code;
        std::uint64_t at;  // the cycle count when the device got the key's last event; UINT64_MAX: none
    };
    // The key's record, made (as never changed) on its first event.
    Change& ChangeOf(std::uint32_t code);
    // True when the device got an event of this key less than kShortestStateCycles ago.
    bool ChangedLately(const KernelCore& core, std::uint32_t code);

    std::mutex mutex_;
    std::vector<Event> events_;
    std::vector<Change> changes_;  // one a key; the core's thread only
};

}  // namespace simcpu
