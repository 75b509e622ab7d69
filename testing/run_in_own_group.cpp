// Runs a command in a process group of its own, which ends as soon as the
// command or the program that started this one has ended, however either
// ended: what the command starts (an X server, Corvel, a simulator) never
// outlives it, nor a killed test run. The command takes this process's place
// and id, so the group's id is its pid and names what it keeps in $TMPDIR, and
// what it starts with the kit joins that group (KIT_PROCESS_GROUP).
// Usage: run_in_own_group <command> [argument...]; 125 when it cannot start,
// or when the program that started it has already ended.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/os/process.h"
#include "testing/group_watcher.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_in_own_group <command> [argument...]\n");
        return 125;
    }
    const pid_t command = getpid(), starter = getppid();
    // A starter that has already ended left this process to the one that
    // adopts orphans (init, a subreaper), which would be watched in its place
    // and never ends with the run: nothing is run then. It is known by its
    // session, which this process shares with its starter unless it was made
    // a session of its own.
    if (getsid(0) != command && getsid(starter) != getsid(0)) {
        std::fprintf(stderr, "run_in_own_group: the program that started it has already ended\n");
        return 125;
    }
    if (getpgrp() != command && setpgid(0, 0) != 0) {
        std::perror("run_in_own_group: a process group of its own");
        return 125;
    }
    const pid_t watcher = fork();
    if (watcher < 0) {
        std::perror("run_in_own_group: the group's watcher");
        return 125;
    }
    if (watcher == 0) {
        const pid_t owners[] = {command, starter};
        testing_kit::end_group_once_one_ends(owners);
    }
    setenv(os::kProcessGroupVariable, std::to_string(command).c_str(), 1);
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 125;
}
