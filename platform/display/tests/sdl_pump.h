// Runs the window system's queue and the SDL display for the tests that drive
// real X windows.
#pragma once

#include <chrono>
#include <functional>

#include <SDL.h>

#include "platform/display/sdl_display.h"
#include "platform/user/user.h"
#include "testing/patience.h"

namespace display_test {

// What the window system's queue and the display have to do now.
inline void pump(kit::display::Sdl& sdl) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    sdl.idle(0);
}

// Pumps until `done` holds, up to the tests' patience.
inline bool pump_until(kit::display::Sdl& sdl, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + testing_kit::kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump(sdl);
        SDL_Delay(5);
    }
    return true;
}

}  // namespace display_test
