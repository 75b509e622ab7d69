#pragma once
// How long a test waits for what a program, a thread or the X server reports
// on a starved machine (a sanitizer build with every core busy). A wait ends as
// soon as what it waits for holds, so only a failing test waits this long.
#include <chrono>

namespace testing_kit {
inline constexpr std::chrono::seconds kPatience{120};
}
