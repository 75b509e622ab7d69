// Dravlin given what is not a source, or an output it must not replace: each
// run stops with one numbered message, within a deadline and a memory bound,
// and leaves the folder of its files as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembler/file_access.h"
#include "testing/file_size_limit.h"
#include "testing/golden.h"
#include "testing/hostile_files.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_kit::read_file;

class DravlinFiles : public ::testing::Test {
protected:
    // Runs Dravlin in its own working folder (where output.msg goes), so the
    // folder of the files sees only what the run does to them.
    void expect_refused(const std::vector<std::string>& args, const std::string& message) {
        const std::string before = testing_kit::folder_state(files.path());
        const auto run = testing_kit::run_bounded(
            [&] {
                std::vector<std::string> argv{"Dravlin"};
                argv.insert(argv.end(), args.begin(), args.end());
                return argv;
            }(),
            work.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, 1);
        EXPECT_LT(run.peak_kib, testing_kit::kPeakKibBound);
        EXPECT_EQ(read_file(work / "output.msg"), message);
        EXPECT_EQ(testing_kit::folder_state(files.path()), before);
    }

    testing_kit::TempDir work;
    testing_kit::TempDir files;
};

TEST_F(DravlinFiles, SpecialAndOversizedSourcesAndIncludesAre1002) {
    const std::string source = files.write("g.asm", "nop\r\n").string();
    for (const auto& input : testing_kit::hostile_inputs(files.path(), "in", dravlin::kLargestSource + 1)) {
        SCOPED_TRACE(input.label);
        const std::string path = input.path.string();
        expect_refused({path, (files / "x.obj").string()}, "fatal error " + path + ": 1002: " + input.reason + "\r\n");
        files.write("inc.asm", "#include \"" + path + "\"\r\n");
        expect_refused({(files / "inc.asm").string(), (files / "x.obj").string()},
                       "fatal error " + path + ": 1002: " + input.reason + "\r\n");
    }
}

TEST_F(DravlinFiles, OutputsThatAreNoPlainWritableFileOrAreTheSourceAre1006) {
    const fs::path source = files.write("g.asm", "nop\r\n");
    for (const auto& output : testing_kit::hostile_outputs(files.path(), "out")) {
        SCOPED_TRACE(output.label);
        const std::string path = output.path.string();
        expect_refused({source.string(), path}, "fatal error " + path + ": 1006: " + output.reason + "\r\n");
    }
    fs::create_hard_link(source, files / "linked.obj");
    for (const std::string& spelling :
         {(files / "G.ASM").string(), (files / "." / "g.asm").string(), (files / "linked.obj").string()}) {
        SCOPED_TRACE(spelling);
        expect_refused({source.string(), spelling},
                       "fatal error " + spelling + ": 1006: the output would replace a source\r\n");
    }
}

// An object named as its debug-symbol file ("x.sym", in any case) or as the
// message file ("output.msg" in the working folder, in any spelling) would
// replace that file while the run says it succeeded: it is refused before
// anything is written.
TEST_F(DravlinFiles, AnObjectNamedAsItsDebugSymbolFileOrTheMessageFileIs1006) {
    const fs::path source = files.write("g.asm",
                                        "code SECTION BASEADDRESS:4000H LENGTH:8000H BANKNUMBER:0\r\n"
                                        "text SEGMENT\r\n        NOP\r\ntext ENDSG\r\ncode ENDSC\r\nEND\r\n");
    const std::string symbol_file = "the object file would replace the debug-symbol file";
    const std::string message_file = "the output would replace the message file";
    const struct {
        std::string output;
        std::string reason;
    } cases[] = {
        {(files / "x.sym").string(), symbol_file},
        {(files / "X.SYM").string(), symbol_file},
        {"output.msg", message_file},
        {"OUTPUT.Msg", message_file},
        {"./output.msg", message_file},
        {(work / "output.msg").string(), message_file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        expect_refused({source.string(), c.output}, "fatal error " + c.output + ": 1006: " + c.reason + "\r\n");
    }
}

// "output.msg" that is another name of a source (a link to it, a hard link,
// the source given as "output.msg" in another case or through "..", a file
// the source includes) is never opened, which would empty that source: the
// run stops with 1006 on standard error before anything is written, and
// every file keeps its bytes.
TEST_F(DravlinFiles, AMessageFileThatIsASourceIs1006AndEveryFileKeepsItsBytes) {
    const std::string program =
        "code SECTION BASEADDRESS:4000H LENGTH:8000H BANKNUMBER:0\r\n"
        "text SEGMENT\r\n        NOP\r\ntext ENDSG\r\ncode ENDSC\r\nEND\r\n";
    const std::string include = "ANSWER EQU 42\r\n";
    enum class Made { symbolic_link, hard_link, own_file };
    const struct {
        const char* label;
        Made made;
        std::string is;      // the file in `files` output.msg is a link to, or the text of its own
        std::string source;  // the source given: in `files`, or relative to the working folder
        bool in_files;
    } cases[] = {
        {"a link to the source", Made::symbolic_link, "g.asm", "g.asm", true},
        {"a hard link of the source", Made::hard_link, "g.asm", "g.asm", true},
        {"the source in another case", Made::own_file, program, "OUTPUT.MSG", false},
        {"the source through ..", Made::own_file, program, "sub/../Output.msg", false},
        {"a link to an included file", Made::symbolic_link, "common.inc", "main.asm", true},
        {"a hard link of an included file", Made::hard_link, "common.inc", "main.asm", true},
        {"an included file named in another case", Made::own_file, include, "includes.asm", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing_kit::TempDir run_folder;
        testing_kit::TempDir run_files;
        fs::create_directory(run_folder / "sub");
        const fs::path common = run_files.write("common.inc", include);
        run_files.write("g.asm", program);
        run_files.write("main.asm", "#include \"" + common.string() + "\"\r\n" + program);
        run_files.write("includes.asm", "#include \"Output.Msg\"\r\n" + program);
        const fs::path message_file = run_folder / "output.msg";
        if (c.made == Made::symbolic_link) fs::create_symlink(run_files / c.is, message_file);
        if (c.made == Made::hard_link) fs::create_hard_link(run_files / c.is, message_file);
        if (c.made == Made::own_file) run_folder.write("output.msg", c.is);
        const std::string source = c.in_files ? (run_files / c.source).string() : c.source;
        const std::string files_before = testing_kit::folder_state(run_files.path());
        const std::string folder_before = testing_kit::folder_state(run_folder.path());
        const std::string message_file_bytes = read_file(message_file);
        const auto run =
            testing_kit::run_bounded({"Dravlin", source, (run_files / "x.obj").string()}, run_folder.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "fatal error output.msg: 1006: the output would replace a source\r\n");
        EXPECT_EQ(read_file(message_file), message_file_bytes);
        EXPECT_EQ(testing_kit::folder_state(run_files.path()), files_before);
        EXPECT_EQ(testing_kit::folder_state(run_folder.path()), folder_before);
    }
}

// A user's file-size limit (ulimit -f) below the object's size: the write fails as on a full
// disk, with one numbered message naming the object and the system's reason, and leaves no
// object, whole or half, and no temporary file.
TEST_F(DravlinFiles, AnObjectPastTheFileSizeLimitIs1006AndLeavesNoFile) {
    std::string text = "code SECTION BASEADDRESS:4000H LENGTH:8000H BANKNUMBER:0\r\ntext SEGMENT\r\n";
    for (int i = 0; i < 2048; ++i) text += "        NOP\r\n";
    text += "text ENDSG\r\ncode ENDSC\r\nEND\r\n";
    const std::string source = files.write("big.asm", text).string();
    const std::string object = (files / "big.obj").string();
    const std::string before = testing_kit::folder_state(files.path());
    const auto run = testing_kit::run_bounded(
        testing_kit::under_file_size_limit(2, {testing_kit::program_path("Dravlin").string(), source, object}),
        work.path());
    ASSERT_TRUE(run.finished) << "killed at the deadline";
    EXPECT_TRUE(run.exited) << "ended by a signal";
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(read_file(work / "output.msg"), "fatal error " + object + ": 1006: File too large\r\n");
    EXPECT_EQ(testing_kit::folder_state(files.path()), before);
}

// The limit of 256 source files stops the run as the 257th is opened: the
// FIFO named there is never reached.
TEST_F(DravlinFiles, The257thSourceFileStopsTheRunBeforeItIsOpened) {
    files.write("a.inc", "; empty\r\n");
    std::string text;
    for (int i = 0; i < 255; ++i) text += "#include \"" + (files / "a.inc").string() + "\"\r\n";
    const auto fifo = testing_kit::hostile_inputs(files.path(), "in", 1).at(1);
    ASSERT_EQ(fifo.label, "FIFO");
    text += "#include \"" + fifo.path.string() + "\"\r\n";
    const fs::path source = files.write("many.asm", text);
    expect_refused({source.string(), (files / "x.obj").string()},
                   "fatal error: 1001: can not alloc virtual memory\r\n");
}

// A full disk where "output.msg" lies (a file-size limit of 0 blocks): the
// message file stays empty, standard error says why and carries the
// messages, and the run ends with its usual exit code. Standard error goes
// through a pipe, which no file-size limit holds back.
TEST_F(DravlinFiles, MessagesThatOutputMsgCannotTakeGoToStandardError) {
    const std::string failing = files.write("bad.asm", "        XYZZY\r\n").string();
    const std::string clean = files.write("clean.asm", "; nothing to assemble\r\n").string();
    const std::string symbols = (files / "clean.sym").string();
    struct Case {
        std::string source;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {failing, 255, failing + "(1) syntax error 2001: syntax error\r\n"},
        {clean, 1, "fatal error " + symbols + ": 1006: File too large\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto run = testing_kit::run_bounded(
            {"/bin/bash", "-c", "set -o pipefail; (ulimit -f 0 && exec \"$@\") 2>&1 >/dev/null | cat >&2", "bash",
             testing_kit::program_path("Dravlin").string(), c.source},
            work.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_EQ(run.code, c.code) << "128 and more: ended by that signal";
        EXPECT_EQ(run.err, "cannot write output.msg: File too large\n" + c.message);
        EXPECT_EQ(read_file(work / "output.msg"), "");
    }
}

}  // namespace
