/*
 * Program entry: passes every argument after the program name to run_vostrel with the process's
 * real standard streams.
 */
#include <string>
#include <vector>

#include "linker/vostrel.h"
#include "platform/os/program_start.h"

int main(int argc, char** argv) {
    os::init_program();
    return linker::run_vostrel(std::vector<std::string>(argv + 1, argv + argc), linker::Console::standard());
}
