#pragma once
// Where handles come from. Top-level windows may be named on another
// process's command line, so their handles come from the between-process
// allocator (unique across processes, below 2^31, held in the window's record);
// other windows, and top-level ones when that allocator cannot be used (no
// other process could reach them then), take handles private to the process,
// above that range. Menu handles are never reused.
#include "platform/user/user_types.h"

namespace kit::user {

HWND allocate_private_window_handle();
HMENU allocate_menu_handle();

}  // namespace kit::user
