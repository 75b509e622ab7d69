/*
 * Doubles each '&' in a name so menu text shows it literally: A&B becomes A&&B.
 */
#include "platform/user/menu_text.h"

namespace kit::user {

std::string menu_text_of_name(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    for (char c : name) {
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

}  // namespace kit::user
