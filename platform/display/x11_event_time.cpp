/*
 * Reads the X server's timestamp from the raw X events that SDL passes on once hear_x_events has
 * enabled them. ServerClock then maps that timestamp onto the program's own clock.
 */
#include "platform/display/x11_event_time.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit::display {

void hear_x_events() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

std::optional<XInputTime> x_input_time(const SDL_Event& event) {
    // Only SDL's forwarded window-system events that carry an X11 message have an X timestamp.
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    switch (x.type) {
        case ButtonPress:
        case ButtonRelease: return XInputTime{std::uint32_t(x.xbutton.time), true};
        case KeyPress:
        case KeyRelease: return XInputTime{std::uint32_t(x.xkey.time), false};
        case MotionNotify: return XInputTime{std::uint32_t(x.xmotion.time), false};
        case EnterNotify:
        case LeaveNotify: return XInputTime{std::uint32_t(x.xcrossing.time), false};
        default: return std::nullopt;
    }
}

std::uint64_t ServerClock::local_time(std::uint32_t server_ms, std::uint64_t now_ms) {
    constexpr std::int64_t kClockJump = 60'000;
    const std::int64_t lag = std::int64_t(now_ms) - std::int64_t(server_ms);
    // The offset only moves down, or is reset after a jump of over a minute. For example, server
    // 1000 read at 5000 gives offset 4000. Server 2000 read late at 6500 keeps offset 4000 and
    // returns 6000. Server 3000 read at 6900 lowers the offset to 3900.
    if (!offset_ || lag < *offset_ || lag - *offset_ > kClockJump) offset_ = lag;
    return std::uint64_t(std::int64_t(server_ms) + *offset_);
}

}  // namespace kit::display
