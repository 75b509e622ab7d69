#pragma once
// The X server's time of an input event, below what SDL offers: SDL stamps an
// event when the program reads it, so a program busy between the two presses
// of a double click would see them too far apart.
#include <cstdint>
#include <optional>

union SDL_Event;

namespace kit::display {

// Asks SDL to pass on the X events it reads, which `x_input_time` looks at.
void hear_x_events();

struct XInputTime {
    std::uint32_t server_ms = 0;
    bool button = false;  // a button's press or release
};

// The server's time of the X key, button, pointer-motion or crossing event that
// `event` passes on; nothing for any other event.
std::optional<XInputTime> x_input_time(const SDL_Event& event);

// Turns the server's times into the program's clock. The smallest lag seen
// between the server's time and the program's is taken as the clocks' offset,
// so an event read late keeps its own time. A lag that jumps by over a minute
// (the server's clock wrapped round or restarted) starts the offset afresh.
class ServerClock {
public:
    std::uint64_t local_time(std::uint32_t server_ms, std::uint64_t now_ms);

private:
    std::optional<std::int64_t> offset_;
};

}  // namespace kit::display
