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

// A handle given to this process and held until this is destroyed (its window
// goes): while it is held no process is given it again, even when the runtime
// folder is emptied or only its counter removed, and whether or not its window
// serves a port yet. Moves, never copies.
class HeldWindowHandle {
public:
    HeldWindowHandle() = default;
    HeldWindowHandle(HeldWindowHandle&& other) noexcept;
    HeldWindowHandle& operator=(HeldWindowHandle&& other) noexcept;
    ~HeldWindowHandle();

    // The handle; 0 when none is held.
    WindowHandle value() const { return value_; }
    explicit operator bool() const { return value_ != 0; }

private:
    friend HeldWindowHandle allocate_window_handle(std::string* why);
    HeldWindowHandle(WindowHandle value, int hold) : value_(value), hold_(hold) {}
    WindowHandle value_ = 0;
    int hold_ = -1;
};

// A handle no other process has been given since the counter last wrapped,
// none another process holds and none whose window another process still
// serves; none held (with `why`) when the runtime folder or its counter cannot
// be used or there is no descriptor left to hold it with.
HeldWindowHandle allocate_window_handle(std::string* why = nullptr);

// Whether handles can be given now; when not, `why` names the counter and what
// is wrong with it. Gives no handle.
bool window_handles_usable(std::string* why);

// Clears `folder` (the runtime folder) of a counter that can no longer serve
// (a link, a FIFO, an empty folder, a file this user may not write); the next
// handle asked for makes it afresh.
void replace_unusable_counter(const std::filesystem::path& folder);

}  // namespace ipc
