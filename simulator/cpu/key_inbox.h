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

    // On the core's thread: KeyInput for the queued events, in order. A key
    // pressed and let go while the core was held (paced, paused) stays down for
    // kShortestPressCycles before its release and what follows it are delivered,
    // so the device's key scan sees every press.
    void Deliver(KernelCore& core);

    static constexpr std::uint64_t kShortestPressCycles = 30000;  // a short tap at the nominal 1 MHz

private:
    struct Event {
        std::uint32_t code;
        bool down;
    };
    std::mutex mutex_;
    std::vector<Event> events_;
    std::uint64_t held_from_ = UINT64_MAX;  // the cycle at which a short press went down
};

}  // namespace simcpu
