#pragma once
// The ipc_peer helper run beside the test, talked to line by line.
#include <filesystem>
#include <string>
#include <vector>

#include "testing/golden.h"
#include "testing/line_child.h"

class PeerProcess : public testing_kit::LineChild {
public:
    explicit PeerProcess(std::vector<std::string> arguments) : LineChild(with_program(std::move(arguments))) {}

private:
    static std::vector<std::string> with_program(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         (std::filesystem::path(KIT_BIN_DIR).parent_path() / "tests" / "ipc_peer").string());
        return arguments;
    }
};
