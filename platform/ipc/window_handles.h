#pragma once
// Handles of top-level windows that another process may address. They are
// printed in decimal on command lines and kept in the profile, so they are
// unique across every process of the user and below 2^31. The window manager
// takes the handles of its top-level windows from here.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ipc {

using WindowHandle = uint32_t;

// The range handed out; values below it stay free for handles private to a process.
inline constexpr WindowHandle kFirstSharedHandle = 0x10000;
inline constexpr WindowHandle kSharedHandleLimit = 0x80000000u;

// A handle no other process has been given since the counter last wrapped,
// and none whose window another process still serves; 0 when the runtime
// folder or its counter cannot be used (`why` says why).
WindowHandle allocate_window_handle(std::string* why = nullptr);

// Whether handles can be given now; when not, `why` names the counter and what
// is wrong with it. Gives no handle.
bool window_handles_usable(std::string* why);

// Clears `folder` (the runtime folder) of a counter that can no longer serve
// (a link, a FIFO, an empty folder, a file this user may not write); the next
// handle asked for makes it afresh.
void replace_unusable_counter(const std::filesystem::path& folder);

}  // namespace ipc
