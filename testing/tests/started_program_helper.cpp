// Stands in for a test program: starts a program that would run for ten
// minutes, writes its process id on standard output, then ends by itself
// ("end") or waits to be killed ("wait"); or ("fork") forks a child that leaves
// the program's process group, as a stand-in IDE leading a group of its own
// does, writes the child's id and waits to be killed.
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/os/process.h"

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "end";
    pid_t started = -1;
    if (std::strcmp(mode, "fork") == 0) {
        started = fork();
        if (started == 0) {
            setpgid(0, 0);
            for (;;) pause();
        }
    } else if (auto program = os::Process::spawn({{"sleep", "600"}, {}, {}, {}, {}})) {
        started = program->pid();
    }
    if (started < 0) return 1;
    std::printf("%d\n", int(started));
    std::fflush(stdout);
    if (std::strcmp(mode, "end") != 0)
        for (;;) pause();
    return 0;
}
