#include "testing/group_watcher.h"

#include <algorithm>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/os/process.h"

namespace testing_kit {

void end_group_once_one_ends(std::span<const pid_t> owners) {
    // A hang-up, an interrupt or a termination sent to the whole group (as a
    // script passes one on to everything its run started) must leave the
    // watcher to end what does not end by it.
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) std::signal(signal, SIG_IGN);
    const int nowhere = open("/dev/null", O_RDWR);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nowhere, stream);
    // A process descriptor turns readable as its process ends. It watches the
    // process itself, not a pipe that a child forked meanwhile could hold open.
    std::vector<pollfd> ends;
    for (const pid_t owner : owners)
        if (const int end = int(syscall(SYS_pidfd_open, owner, 0)); end >= 0) ends.push_back({end, POLLIN, 0});
    // An owner with no descriptor (an old kernel) is looked at ten times a second.
    const int limit = ends.size() == owners.size() ? -1 : 100;
    while (std::ranges::none_of(owners, os::process_ended)) poll(ends.data(), ends.size(), limit);
    kill(0, SIGKILL);
    _exit(0);
}

}  // namespace testing_kit
