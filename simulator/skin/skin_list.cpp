/*
 * Lists the ".cfs" skin files of a folder, each with the display name read from its header, and
 * picks the skin to start with. find_skins builds the list and marks the requested file as
 * current; start_skin_path may then move that mark to a remembered file.
 */
#include "simulator/skin/skin_list.h"

#include <algorithm>
#include <fstream>

#include "platform/os/file.h"
#include "platform/os/text.h"
#include "simulator/skin/skin_layout.h"

namespace sim {

SkinList find_skins(const std::filesystem::path& dir, const std::string& requested) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With the error_code overloads, an unreadable folder gives no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file(error) && os::to_lower(entry.path().extension().string()) == ".cfs")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());

    SkinList list;
    std::string wanted = os::to_lower(std::filesystem::path(requested).filename().string());
    for (const auto& path : found) {
        char header[skin_layout::kListedHeaderSize];
        std::ifstream file(path, std::ios::binary);
        if (!file.read(header, sizeof header)) {
            list.problem = sim_failure(kSkinHeaderIncomplete, path.string());
            break;
        }
        std::string name(header + skin_layout::kDisplayName, skin_layout::kDisplayNameSize);
        // The name field is cut at its first NUL; a field without one is kept whole.
        name = name.substr(0, name.find('\0'));
        // This is set before the push, so it is the new entry's index. If several files match, the
        // last in order wins; if none match, current stays 0.
        if (!wanted.empty() && os::to_lower(path.filename().string()) == wanted) list.current = list.entries.size();
        list.entries.push_back({path, name});
    }
    return list;
}

std::filesystem::path start_skin_path(SkinList& list, const std::filesystem::path& program_dir,
                                      const std::optional<std::string>& remembered) {
    // With no entries, at() throws std::out_of_range.
    if (!remembered || remembered->empty()) return list.entries.at(list.current).path;
    std::filesystem::path name = *remembered;
    if (!name.has_extension()) name += ".cfs";
    // Only the file name of the remembered value is used, so "skins/blue" becomes
    // program_dir/blue.cfs. That path is returned even when no entry matches it, and current is
    // then left as it was.
    std::filesystem::path path = program_dir / name.filename();
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (os::same_file(list.entries[i].path.string(), path.string())) list.current = i;
    return path;
}

}  // namespace sim
