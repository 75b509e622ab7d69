#pragma once
// Names shown in menus: a file's name or a window's title as a menu item's text.
#include <string>
#include <string_view>

namespace kit::user {

// The text of a menu item that shows `name` as it is: each '&' doubled, so that
// none is taken for a mnemonic mark.
std::string menu_text_of_name(std::string_view name);

}  // namespace kit::user
