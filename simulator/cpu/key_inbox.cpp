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

KeyInbox::Change& KeyInbox::ChangeOf(std::uint32_t code) {
    auto change = std::find_if(changes_.begin(), changes_.end(), [&](const Change& c) { return c.code == code; });
    return change != changes_.end() ? *change : changes_.emplace_back(Change{code, UINT64_MAX});
}

bool KeyInbox::ChangedLately(const KernelCore& core, std::uint32_t code) {
    const std::uint64_t at = ChangeOf(code).at;
    // A counter set back, by a restart, ends the wait.
    return core.cycleCount >= at && core.cycleCount - at < kShortestStateCycles;
}

void KeyInbox::Deliver(KernelCore& core) {
    // The flag goes first: an event posted meanwhile sets it again.
    core.controlFlags &= static_cast<std::uint8_t>(~ControlFlag::kInputWaiting);
    std::lock_guard lock(mutex_);
    auto next = events_.begin();
    for (; next != events_.end() && !ChangedLately(core, next->code); ++next) {
        KeyInput(core, next->code, next->down);
        ChangeOf(next->code).at = core.cycleCount;
    }
    events_.erase(events_.begin(), next);
    // An event still waiting keeps the flag, so the run loop comes back.
    if (!events_.empty()) core.controlFlags |= ControlFlag::kInputWaiting;
}

}  // namespace simcpu
