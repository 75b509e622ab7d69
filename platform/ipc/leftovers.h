#pragma once
// What a program clears from the runtime folder as it starts.

namespace ipc {

// Removes what processes that ended without cleaning up left in the runtime
// folder (window sockets, mapping records and locks, the shared memory they
// name) and what stands at the kit's names but can no longer serve (a window
// counter or socket name taken by a link, a FIFO, an empty folder); whatever a
// live process uses stays. Quiet: a folder that cannot be used is told about by
// whatever needs it.
void remove_leftovers();

}  // namespace ipc
