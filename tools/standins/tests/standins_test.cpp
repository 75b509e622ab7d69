// The stand-in C tools as the build runs them: outputs, messages, exit codes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "testing/golden.h"
#include "testing/hostile_files.h"
#include "testing/temp_dir.h"

namespace {

class StandinTools : public ::testing::Test {
protected:
    // The tail is split as a command line, so a quoted path keeps its spaces and backslashes as
    // one argument. The result is the tool's exit code, or -1 when the process did not exit on its
    // own.
    int Run(std::string_view program, std::string_view tail) {
        os::SpawnOptions options;
        options.argv.push_back(testing_kit::program_path(program).string());
        for (std::string& argument : os::split_command_line(tail)) options.argv.push_back(std::move(argument));
        options.working_directory = dir.path();
        auto process = os::Process::spawn(options);
        EXPECT_TRUE(process.ok());
        const os::ExitStatus status = process->wait();
        return status.exited ? status.code : -1;
    }
    std::string Read(std::string_view name) { return testing_kit::read_file(dir / name); }

    testing_kit::TempDir dir;
};

TEST_F(StandinTools, PreprocessorCopiesOrStopsAtAnErrorLine) {
    dir.write("main.c", "int a;\r\n");
    dir.write("bad.c", "int a;\n#error no target\n");
    // The output folder is named with doubled backslashes after it, and the source as MAIN.C while
    // the file is main.c, yet the output must still land in DEBUG/main.OVP.
    const std::string debug = dir.path().string() + "/DEBUG\\\\";
    std::filesystem::create_directories(dir / "DEBUG");
    EXPECT_EQ(Run("ovp", "\"" + dir.path().string() + "/MAIN.C\" \"" + debug + "main.OVP\" -I \"x\\\\\" -W"), 0);
    // The source's CR is gone because ReadLines strips it before the copy.
    EXPECT_EQ(Read("DEBUG/main.OVP"), "int a;\n");
    EXPECT_EQ(Run("ovp", "bad.c bad.OVP"), 2);
    // There are two spaces after the colon because ovp keeps everything after "#error", including
    // its leading space.
    EXPECT_EQ(Read("output.msg"), "bad.c(2) : error :  no target\r\n");
}

TEST_F(StandinTools, CompilerKeepsAsmLinesAndReportsToItsMessageFile) {
    dir.write("main.OVP", "//asm  NOP\nint a;\n//asm  RTS\n");
    dir.write("bad.OVP", "int a;\nsyntax_error here\n");
    EXPECT_EQ(Run("ucx", "main.OVP main.ASM  -CB 0x4040 -BN 0x1 -MB  -errout=msgs.txt"), 0);
    // The header gathers each argument after the output, except -errout, behind one space, so the
    // double spaces of the command line collapse. Only the //asm lines follow, without their
    // prefix.
    EXPECT_EQ(Read("main.ASM"), "; -CB 0x4040 -BN 0x1 -MB\n NOP\n RTS\n");
    EXPECT_EQ(Run("ucx", "bad.OVP bad.ASM -errout=msgs.txt"), 1);
    EXPECT_EQ(Read("msgs.txt"), "bad.OVP(2) : error C2001 : syntax error\r\n");
    EXPECT_EQ(Run("ucx", "none.OVP x.ASM"), 1);
    // With no -errout, the message goes to output.msg in the working folder.
    EXPECT_EQ(Read("output.msg"), "ucx : fatal error C1001 : can't open none.OVP\r\n");
}

// A FIFO as the message file, or an output that is the tool's own input:
// each run ends in time with its exit code, and the input stays as it was.
TEST_F(StandinTools, AFifoMessageFileOrAnOutputOverTheInputEndsTheRun) {
    dir.write("main.c", "int a;\r\n");
    dir.write("main.OVP", "//asm  NOP\n");
    ASSERT_EQ(::mkfifo((dir / "fifo.msg").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> argv;
        int code;
    };
    // The third and fourth cases name the input again under another spelling, so WriteText refuses
    // them through same_file.
    const Case cases[] = {
        {{"ovp", "none.c", "x.OVP"}, 2},  // its message goes to output.msg, a FIFO below
        {{"ucx", "none.OVP", "x.ASM", "-errout=fifo.msg"}, 1},
        {{"ovp", "main.c", "MAIN.C"}, 2},
        {{"ucx", "main.OVP", "./main.OVP", "-errout=fifo.msg"}, 1},
    };
    // Once output.msg is a FIFO, the first case's report must be skipped rather than block ovp.
    ASSERT_EQ(::mkfifo((dir / "output.msg").c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv[0] + " " + c.argv[1] + " " + c.argv[2]);
        // The run has a deadline, so a tool that blocks on a FIFO is killed instead of hanging the
        // test, and finished records which happened.
        const auto run = testing_kit::run_bounded(c.argv, dir.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_EQ(run.code, c.code);
    }
    EXPECT_EQ(Read("main.c"), "int a;\r\n");
    EXPECT_EQ(Read("main.OVP"), "//asm  NOP\n");
}

}  // namespace
