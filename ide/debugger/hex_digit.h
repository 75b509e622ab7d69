#pragma once
// The value of a hex digit typed into a debugger window.
#include <cctype>

namespace ide {

// 0-15, or -1 when `c` is no hex digit; either case counts.
inline int hex_value(char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= '0' && lower <= '9') return lower - '0';
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace ide
