#pragma once
// A program a test runs beside itself and talks to line by line: the child's
// standard input and output are pipes to the test. Killed, if still running,
// when the test lets go of it.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_kit {

class LineChild {
public:
    // `argv[0]` is the program's path; each of `environment` ("NAME=value")
    // stands in for the test's own entry of that name.
    explicit LineChild(std::vector<std::string> argv, std::vector<std::string> environment = {}) {
        for (char** entry = environ; *entry; ++entry) {
            const std::string_view own(*entry);
            bool replaced = false;
            for (const std::string& given : environment)
                replaced = replaced || own.substr(0, own.find('=') + 1) == given.substr(0, given.find('=') + 1);
            if (!replaced) environment.emplace_back(own);
        }
        std::vector<char*> argv_pointers, envp;
        for (std::string& argument : argv) argv_pointers.push_back(argument.data());
        argv_pointers.push_back(nullptr);
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        int to_child[2], from_child[2];
        if (pipe2(to_child, O_CLOEXEC) != 0) return;
        if (pipe2(from_child, O_CLOEXEC) != 0) {
            close(to_child[0]);
            close(to_child[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argv_pointers.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        input_ = fdopen(to_child[1], "w");
        output_ = fdopen(from_child[0], "r");
    }
    ~LineChild() {
        if (input_) fclose(input_);
        kill_now();
        if (output_) fclose(output_);
    }
    LineChild(const LineChild&) = delete;
    LineChild& operator=(const LineChild&) = delete;

    bool started() const { return pid_ > 0; }

    // The next line the child printed, without its end; empty once it ended.
    std::string read_line() {
        std::string line;
        next_line(line);
        return line;
    }
    // The rest of the first line still to come that starts with `start`; empty when none came.
    std::string line_after(const std::string& start) {
        for (std::string line; next_line(line);)
            if (line.starts_with(start)) return line.substr(start.size());
        return "";
    }
    void write_line(const std::string& text) {
        if (!input_) return;
        fprintf(input_, "%s\n", text.c_str());
        fflush(input_);
    }
    // Waits for the child to end and returns its exit code (-1 when killed).
    int wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill_now() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        wait();
    }

private:
    bool next_line(std::string& line) {
        line.clear();
        char part[256];
        while (output_ && fgets(part, sizeof part, output_)) {
            line += part;
            if (line.back() == '\n') {
                line.pop_back();
                return true;
            }
        }
        return !line.empty();
    }

    pid_t pid_ = -1;
    FILE* input_ = nullptr;
    FILE* output_ = nullptr;
};

}  // namespace testing_kit
