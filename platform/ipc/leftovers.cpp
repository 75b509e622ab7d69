/*
 * Clears what dead processes left in the runtime folder. No reason buffer is passed, so an
 * unusable folder is skipped silently.
 */
#include "platform/ipc/leftovers.h"

#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/shared_mapping.h"
#include "platform/ipc/window_handles.h"
#include "platform/ipc/window_messages.h"

namespace ipc {

void remove_leftovers() {
    const auto folder = runtime_directory(nullptr);
    if (!folder) return;
    replace_unusable_counter(*folder);
    remove_dead_ports(*folder);
    remove_dead_mappings(*folder);
}

}  // namespace ipc
