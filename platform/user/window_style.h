#pragma once
// The style bits a control reads on nearly every message.
#include "platform/user/window_api.h"

namespace kit::user {

inline DWORD style_of(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

}  // namespace kit::user
