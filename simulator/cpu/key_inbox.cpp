#include "simulator/cpu/key_inbox.h"

#include <algorithm>

#include "simulator/cpu/keyboard.h"

namespace simcpu {

void KeyInbox::Post(KernelCore& core, std::uint32_t code, bool down) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back({code, down});
    }
    core.controlFlags |= ControlFlag::kInputWaiting;
}

void KeyInbox::Deliver(KernelCore& core) {
    // A short press is still being held: the flag stays, so the run loop comes back.
    // (A counter set back, by a restart, ends the hold.)
    if (core.cycleCount >= held_from_ && core.cycleCount - held_from_ < kShortestPressCycles) return;
    // The flag goes first: an event posted meanwhile sets it again.
    core.controlFlags &= static_cast<std::uint8_t>(~ControlFlag::kInputWaiting);
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event event = events_[i];
        KeyInput(core, event.code, event.down);
        const bool released_later = event.down && std::any_of(events_.begin() + std::ptrdiff_t(i) + 1, events_.end(),
                                                              [&](const Event& e) { return e.code == event.code; });
        if (released_later) {
            events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(i) + 1);
            held_from_ = core.cycleCount;
            core.controlFlags |= ControlFlag::kInputWaiting;
            return;
        }
    }
    events_.clear();
}

}  // namespace simcpu
