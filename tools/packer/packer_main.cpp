/*
 * Hands the arguments after the program name to run_packer and exits with its result.
 */
#include <string>
#include <vector>

#include "platform/os/program_start.h"
#include "tools/packer/pack_image.h"

int main(int argc, char** argv) {
    os::init_program();
    return packer::run_packer(std::vector<std::string>(argv + 1, argv + argc));
}
