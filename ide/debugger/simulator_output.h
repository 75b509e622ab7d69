#pragma once
// What a debug run's simulator writes on its standard error, kept in memory,
// not on disk, so that an IDE killed during the run leaves nothing behind. A
// simulator whose start failed ends with a line that says why; the IDE shows it.
// All it wrote is passed on to the IDE's own standard error as it is looked at,
// so nothing a person or a test reads there is lost.
#include <string>
#include <sys/types.h>

namespace ide {

class SimulatorOutput {
public:
    // An empty store; not `usable()` when the system could not make one.
    SimulatorOutput();
    ~SimulatorOutput();
    SimulatorOutput(const SimulatorOutput&) = delete;
    SimulatorOutput& operator=(const SimulatorOutput&) = delete;

    bool usable() const { return fd_ >= 0; }
    // The descriptor the simulator's standard error goes to.
    int descriptor() const { return fd_; }
    // The last line written that holds more than blanks; empty when there is none.
    std::string last_line() const;
    // Writes what came since the last call to `to` (the IDE's standard error).
    void pass_on(int to);

private:
    int fd_;
    off_t passed_ = 0;
};

}  // namespace ide
