// Mossrel and Vostrel given what is not an object or library, or an output
// they must not replace: each run stops with LNK2006 and its documented exit
// code, within a deadline and a memory bound, and leaves the folder of its
// files as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/file_sizes.h"
#include "linker/link_report.h"
#include "linker/tests/test_objects.h"
#include "linker/vostrel.h"
#include "testing/file_size_limit.h"
#include "testing/golden.h"
#include "testing/hostile_files.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_kit::read_file;

// The object folder and name of a file, as both tools take objects.
std::pair<std::string, std::string> folder_and_name(const fs::path& path) {
    return {path.parent_path().string() + "/", path.filename().string()};
}

class LinkerFiles : public ::testing::Test {
protected:
    LinkerFiles() {
        files.write("start.obj", linker::testing::startup_object());
        files.write("main.obj", linker::testing::procedure_object("main", 0));
    }

    void expect_refused(const std::vector<std::string>& argv, int code, const std::string& message) {
        const std::string before = testing_kit::folder_state(files.path());
        const auto run = testing_kit::run_bounded(argv, work.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, code);
        EXPECT_LT(run.peak_kib, testing_kit::kPeakKibBound);
        const std::string messages = read_file(work / "output.msg");
        EXPECT_NE(messages.find(message), std::string::npos) << messages;
        EXPECT_EQ(testing_kit::folder_state(files.path()), before);
    }

    std::vector<std::string> mossrel(const std::string& folder, const std::vector<std::string>& objects,
                                     const std::vector<std::string>& libraries, const std::string& out) const {
        std::vector<std::string> argv{"Mossrel", "/OBJPATH", folder, "/OBJS"};
        argv.insert(argv.end(), objects.begin(), objects.end());
        argv.push_back("/LIBS");
        argv.insert(argv.end(), libraries.begin(), libraries.end());
        argv.insert(argv.end(), {"/NAME", "Demo", "/OUT", out, "/AUTO", "-W2"});
        return argv;
    }

    std::vector<std::string> vostrel(const std::string& folder, const std::vector<std::string>& objects,
                                     const std::string& out) const {
        std::vector<std::string> argv{"Vostrel", "/OBJPATH", folder, "/OBJS"};
        argv.insert(argv.end(), objects.begin(), objects.end());
        argv.insert(argv.end(), {"/OUT", out});
        return argv;
    }

    std::string in_files(const std::string& name) const { return (files / name).string(); }

    testing_kit::TempDir work;
    testing_kit::TempDir files;
};

TEST_F(LinkerFiles, SpecialAndOversizedObjectsAndLibrariesAreLnk2006) {
    const std::string folder = files.path().string() + "/";
    // The same link of plain files succeeds, so each refusal below is the input's.
    ASSERT_EQ(
        testing_kit::run_bounded(mossrel(folder, {"start.obj", "main.obj"}, {}, in_files("game.lke")), work.path())
            .code,
        0)
        << read_file(work / "output.msg");
    fs::remove(files / "game.lke");
    fs::remove(files / "GAME.DEB");
    for (const auto& input : testing_kit::hostile_inputs(files.path(), "in", formats::kLargestObjFile + 1)) {
        SCOPED_TRACE(input.label);
        const auto [input_folder, name] = folder_and_name(input.path);
        const std::string refusal = "error LNK2006:" + input.reason;
        expect_refused(mossrel(input_folder, {name}, {}, in_files("game.lke")), linker::kLinkAborted, refusal);
        expect_refused(mossrel(folder, {"start.obj", "main.obj"}, {input.path.string()}, in_files("game.lke")),
                       linker::kLinkAborted, refusal);
        expect_refused(vostrel(input_folder, {name}, in_files("x.lib")), linker::kVostrelFailed, refusal);
    }
}

TEST_F(LinkerFiles, OutputsThatAreNoPlainWritableFileOrAreAnInputAreLnk2006) {
    const std::string folder = files.path().string() + "/";
    for (const auto& output : testing_kit::hostile_outputs(files.path(), "out")) {
        SCOPED_TRACE(output.label);
        const std::string path = output.path.string();
        const std::string refusal = path + "\t: error LNK2006:" + output.reason;
        expect_refused(mossrel(folder, {"start.obj", "main.obj"}, {}, path), linker::kLinkAborted, refusal);
        expect_refused(vostrel(folder, {"main.obj"}, path), linker::kVostrelFailed, refusal);
    }
    fs::create_hard_link(files / "main.obj", files / "linked.lke");
    for (const std::string& spelling : {in_files("MAIN.OBJ"), folder + "./main.obj", in_files("linked.lke")}) {
        SCOPED_TRACE(spelling);
        const std::string refusal = spelling + "\t: error LNK2006:the output would replace the input ";
        expect_refused(mossrel(folder, {"start.obj", "main.obj"}, {}, spelling), linker::kLinkAborted, refusal);
        expect_refused(vostrel(folder, {"start.obj", "main.obj"}, spelling), linker::kVostrelFailed, refusal);
    }
}

// An image named as its debug map (the object folder, the output's base name
// and ".DEB", in any case or spelling), or an image or library named as the
// message file ("output.msg" in the working folder, in any spelling), would be
// replaced while the tool says it succeeded: it is refused before anything is
// written.
TEST_F(LinkerFiles, AnOutputNamedAsItsDebugMapOrTheMessageFileIsLnk2006) {
    const std::string folder = files.path().string() + "/";
    const std::string debug_map = "the debug map would replace the output";
    const std::string message_file = "the output would replace the message file";
    const std::string message_file_path = (work / "output.msg").string();
    // The tools tell a relative name in capitals, as they take it.
    const struct {
        std::string program;
        std::string output;
        std::string told;
        std::string reason;
        int code;
    } cases[] = {
        {"Mossrel", in_files("game.deb"), in_files("game.deb"), debug_map, linker::kLinkAborted},
        {"Mossrel", folder + "sub/../GAME.Deb", folder + "sub/../GAME.Deb", debug_map, linker::kLinkAborted},
        {"Mossrel", "output.msg", "OUTPUT.MSG", message_file, linker::kLinkAborted},
        {"Mossrel", "./Output.msg", "./OUTPUT.MSG", message_file, linker::kLinkAborted},
        {"Mossrel", message_file_path, message_file_path, message_file, linker::kLinkAborted},
        {"Vostrel", "output.msg", "OUTPUT.MSG", message_file, linker::kVostrelFailed},
        {"Vostrel", "./Output.msg", "./OUTPUT.MSG", message_file, linker::kVostrelFailed},
        {"Vostrel", message_file_path, message_file_path, message_file, linker::kVostrelFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + " " + c.output);
        const auto argv = c.program == "Mossrel" ? mossrel(folder, {"start.obj", "main.obj"}, {}, c.output)
                                                 : vostrel(folder, {"start.obj", "main.obj"}, c.output);
        expect_refused(argv, c.code, c.told + "\t: error LNK2006:" + c.reason + "\r\n");
    }
}

// "output.msg" that is another name of an object or a library (a link to it,
// a hard link, the input given as "output.msg" in another case or through
// "..") is never opened, which would empty that input: the run stops with
// LNK2006 on standard error before anything is written, and every file keeps
// its bytes.
TEST_F(LinkerFiles, AMessageFileThatIsAnInputIsLnk2006AndEveryFileKeepsItsBytes) {
    const std::string folder = files.path().string() + "/";
    const std::string library = linker::testing::library_of({{"P.OBJ", linker::testing::procedure_object("p", 0)}});
    files.write("parts.lib", library);
    fs::create_directory(work / "sub");
    enum class Made { symbolic_link, hard_link, own_copy };
    const struct {
        const char* label;
        Made made;
        std::string of;  // the file in `files` that output.msg is, or whose copy it holds
        std::vector<std::string> argv;
        std::string told;  // the input as the tool names it
        int code;
    } cases[] = {
        {"Mossrel, a link to an object", Made::symbolic_link, "main.obj",
         mossrel(folder, {"start.obj", "main.obj"}, {}, in_files("game.lke")), folder + "MAIN.OBJ",
         linker::kLinkAborted},
        {"Mossrel, a hard link of an object", Made::hard_link, "main.obj",
         mossrel(folder, {"start.obj", "main.obj"}, {}, in_files("game.lke")), folder + "MAIN.OBJ",
         linker::kLinkAborted},
        {"Mossrel, an object named through .. in another case", Made::own_copy, "main.obj",
         mossrel("sub/../", {in_files("start.obj"), "Output.msg"}, {}, in_files("game.lke")), "SUB/../OUTPUT.MSG",
         linker::kLinkAborted},
        {"Mossrel, a link to a library", Made::symbolic_link, "parts.lib",
         mossrel(folder, {"start.obj", "main.obj"}, {in_files("parts.lib")}, in_files("game.lke")),
         in_files("parts.lib"), linker::kLinkAborted},
        {"Mossrel, a hard link of a library", Made::hard_link, "parts.lib",
         mossrel(folder, {"start.obj", "main.obj"}, {in_files("parts.lib")}, in_files("game.lke")),
         in_files("parts.lib"), linker::kLinkAborted},
        {"Mossrel, a library named in another case", Made::own_copy, "parts.lib",
         mossrel(folder, {"start.obj", "main.obj"}, {"./Output.Msg"}, in_files("game.lke")), "./OUTPUT.MSG",
         linker::kLinkAborted},
        {"Vostrel, a link to an object", Made::symbolic_link, "main.obj",
         vostrel(folder, {"start.obj", "main.obj"}, in_files("x.lib")), folder + "MAIN.OBJ", linker::kVostrelFailed},
        {"Vostrel, a hard link of an object", Made::hard_link, "main.obj",
         vostrel(folder, {"start.obj", "main.obj"}, in_files("x.lib")), folder + "MAIN.OBJ", linker::kVostrelFailed},
        {"Vostrel, an object named through .. in another case", Made::own_copy, "main.obj",
         vostrel("sub/../", {"Output.msg"}, in_files("x.lib")), "SUB/../OUTPUT.MSG", linker::kVostrelFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path message_file = work / "output.msg";
        fs::remove(message_file);
        if (c.made == Made::symbolic_link) fs::create_symlink(files / c.of, message_file);
        if (c.made == Made::hard_link) fs::create_hard_link(files / c.of, message_file);
        if (c.made == Made::own_copy) work.write("output.msg", read_file(files / c.of));
        const std::string files_before = testing_kit::folder_state(files.path());
        const std::string work_before = testing_kit::folder_state(work.path());
        const std::string message_file_bytes = read_file(message_file);
        const auto run = testing_kit::run_bounded(c.argv, work.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.err, "output.msg\t: error LNK2006:the output would replace the input " + c.told + "\r\n");
        EXPECT_EQ(read_file(message_file), message_file_bytes);
        EXPECT_EQ(testing_kit::folder_state(files.path()), files_before);
        EXPECT_EQ(testing_kit::folder_state(work.path()), work_before);
    }
}

// A user's file-size limit (ulimit -f) of one block, below the image and the
// library: each write fails as on a full disk, which the tools tell with
// LNK2008 and the system's reason in "output.msg" (it fits), ending with exit
// code 7. They are not ended by the limit's signal, and leave no output, whole
// or half, and no temporary file.
TEST_F(LinkerFiles, OutputsPastTheFileSizeLimitAreLnk2008AndLeaveNoFile) {
    const std::string folder = files.path().string() + "/";
    std::vector<std::string> members;
    std::vector<std::pair<std::string, std::string>> library;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "p" + std::to_string(i) + ".obj";
        files.write(name, linker::testing::procedure_object("p" + std::to_string(i), 0));
        members.push_back(name);
        library.emplace_back(name, read_file(files / name));
    }
    constexpr std::uint64_t kBlocks = 1;
    ASSERT_GT(linker::testing::library_of(library).size(), kBlocks * 512) << "the library would fit";
    struct Case {
        std::vector<std::string> argv;
        std::string output;
    };
    const Case cases[] = {
        {mossrel(folder, {"start.obj", "main.obj"}, {}, in_files("game.lke")), in_files("game.lke")},
        {vostrel(folder, members, in_files("parts.lib")), in_files("parts.lib")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv[0]);
        std::vector<std::string> argv = c.argv;
        argv[0] = testing_kit::program_path(argv[0]).string();
        const std::string before = testing_kit::folder_state(files.path());
        const auto run = testing_kit::run_bounded(testing_kit::under_file_size_limit(kBlocks, argv), work.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_TRUE(run.exited) << "ended by a signal";
        EXPECT_EQ(run.code, 7);
        EXPECT_EQ(read_file(work / "output.msg"), c.output + "\t: error LNK2008:File too large\r\n");
        EXPECT_EQ(testing_kit::folder_state(files.path()), before);
    }
}

}  // namespace
