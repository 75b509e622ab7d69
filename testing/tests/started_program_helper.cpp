// Stands in for a test program: starts a program that would run for ten
// minutes, writes its process id on standard output, then ends by itself
// ("end") or waits to be killed ("wait").
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/os/process.h"

int main(int argc, char** argv) {
    auto started = os::Process::spawn({{"sleep", "600"}, {}, {}, {}, {}});
    if (!started) return 1;
    std::printf("%d\n", int(started->pid()));
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "wait") == 0)
        for (;;) pause();
    return 0;
}
