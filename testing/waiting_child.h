#pragma once
// A child process that only waits to be killed, standing in for another
// program (an IDE that started a run). It ends with the process that made it,
// however that one ends, so a test killed part-way leaves none behind.
#include <csignal>

#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace testing_kit {

// The child's pid (-1 when none could be made). The thread that calls this
// must live as long as the child is wanted: the child ends with it.
inline pid_t fork_waiting_child() {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);  // the parent went before the request was made
    for (;;) pause();
}

}  // namespace testing_kit
