/*
 * Passes the arguments after the program name to run_mossrel and exits with its code.
 */
#include <string>
#include <vector>

#include "linker/mossrel.h"
#include "platform/os/program_start.h"

int main(int argc, char** argv) {
    os::init_program();
    return linker::run_mossrel(std::vector<std::string>(argv + 1, argv + argc), linker::Console::standard());
}
