#pragma once
// What every program of the kit does first in main().

namespace os {

// A write that would grow a file past the file-size limit (ulimit -f) fails
// with EFBIG, which every writer reports as it reports a full disk: the
// temporary file removed, the target untouched and the user told. Left to
// SIGXFSZ's default, the write would end the program on the spot, losing the
// user's unsaved work and leaving the temporary file behind.
void init_program();

}  // namespace os
