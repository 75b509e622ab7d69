/*
 * Builds the right-click popup menu: one item per skin with the current one checked, a separator,
 * then the commands, whose texts come from the string table and which are grayed or checked from
 * MenuState. Every append is chained through `ok`, so the first failure skips the rest and leaves
 * its text in `error`. On any failure the half-built menu is destroyed and null returned. Item ids
 * come from MenuIds built from the skin count, the same way SimWindow builds the ids it matches
 * commands against.
 */
#include "simulator/window/popup_menu.h"

#include "platform/user/menu_text.h"

namespace simwin {
namespace {

// Strings of the menu's command texts.
constexpr UINT kRotateText = 60, kSuspendText = 61, kExitText = 62, kDownloadText = 63, kMinimizeText = 79,
               kResetText = 80, kSettingText = 81, kSoundText = 85;

// Sets `error` only on failure; on success it is left as it was.
bool append(HMENU menu, UINT flags, UINT id, const char* text, std::string* error) {
    if (AppendMenu(menu, flags, id, text)) return true;
    *error = "Append Menu Item Error";
    return false;
}

bool append_string(HMENU menu, UINT flags, UINT id, UINT string_id, std::string* error) {
    char text[256];
    // A missing string counts as a failure; longer texts are cut to the 256-byte buffer.
    if (LoadString(nullptr, string_id, text, sizeof text) <= 0) {
        *error = "LoadString Error";
        return false;
    }
    // MF_STRING is added here, so callers pass only state flags such as MF_GRAYED or MF_CHECKED,
    // or 0.
    return append(menu, flags | MF_STRING, id, text, error);
}

}  // namespace

HMENU build_popup_menu(const std::vector<std::string>& skin_names, const MenuState& state, std::string* error) {
    MenuIds ids{skin_names.size()};
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        *error = "Append Menu Item Error";
        return nullptr;
    }
    bool ok = true;
    // Stops at the first failed append. A current_skin outside the list checks no skin.
    for (std::size_t i = 0; ok && i < skin_names.size(); ++i)
        ok = append(menu, MF_STRING | (i == state.current_skin ? MF_CHECKED : 0), ids.skin(i),
                    kit::user::menu_text_of_name(skin_names[i]).c_str(), error);
    ok = ok && append(menu, MF_SEPARATOR, 0, nullptr, error);
    ok = ok && append_string(menu, state.can_rotate ? 0 : MF_GRAYED, ids.rotate(), kRotateText, error);
    ok = ok && append_string(menu, state.debug ? 0 : MF_GRAYED, ids.suspend_and_watch(), kSuspendText, error);
    // Sound alone has three states: grayed when unavailable, otherwise unchecked or checked; the
    // window toggles the check later without rebuilding the menu.
    switch (state.sound) {
        case SoundState::Unavailable: ok = ok && append_string(menu, MF_GRAYED, ids.sound(), kSoundText, error); break;
        case SoundState::Off: ok = ok && append_string(menu, MF_UNCHECKED, ids.sound(), kSoundText, error); break;
        case SoundState::On: ok = ok && append_string(menu, MF_CHECKED, ids.sound(), kSoundText, error); break;
    }
    ok = ok && append_string(menu, 0, ids.setting(), kSettingText, error);
    ok = ok && append_string(menu, 0, ids.download(), kDownloadText, error);
    ok = ok && append(menu, MF_SEPARATOR, 0, nullptr, error);
    ok = ok && append_string(menu, 0, ids.minimize(), kMinimizeText, error);
    ok = ok && append_string(menu, 0, ids.reset(), kResetText, error);
    ok = ok && append_string(menu, 0, ids.exit(), kExitText, error);
    if (ok) return menu;
    // Frees whatever was appended before the failure, so the caller never owns a partial menu.
    DestroyMenu(menu);
    return nullptr;
}

}  // namespace simwin
