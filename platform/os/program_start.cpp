/*
 * Ignores SIGXFSZ, so a write past the file-size limit fails with EFBIG instead of ending the
 * program.
 */
#include "platform/os/program_start.h"

#include <csignal>

namespace os {

void init_program() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace os
