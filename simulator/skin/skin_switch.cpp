/*
 * Loads the skin picked to replace the shown one. It gives nothing when the pick is the same file,
 * and string 25 when the skin fails to load (its failure as one line) or its LCD has other column
 * or row counts; otherwise it gives the new skin with its path.
 */
#include "simulator/skin/skin_switch.h"

#include "platform/os/file.h"
#include "simulator/skin/skin_list.h"

namespace sim {

std::variant<std::monostate, LoadedSkin, SimFailure> read_chosen_skin(const LoadedSkin& current,
                                                                      const std::filesystem::path& wanted) {
    if (os::same_file(wanted.string(), current.path.string())) return std::monostate{};
    auto loaded = load_skin(wanted);
    if (auto* why = std::get_if<SimFailure>(&loaded)) return sim_failure(kReloadSkinError, failure_line(*why));
    Skin& skin = std::get<Skin>(loaded);
    const LcdDescription& lcd = current.skin.lcd;
    if (skin.lcd.columns() != lcd.columns() || skin.lcd.rows() != lcd.rows()) return sim_failure(kReloadSkinError);
    return LoadedSkin{wanted, std::move(skin)};
}

}  // namespace sim
