// A real build of an assembly project: the kit's Dravlin and Mossrel, the
// stand-in packer and the stand-in C tools, found through the profile's
// "Executable files" folder as a user's installation finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ide/build/tests/build_fixture.h"
#include "ide/build/up_to_date.h"
#include "platform/os/file.h"
#include "testing/golden.h"

namespace ide::testing {
namespace {

const char kReset[] =
    "boot SECTION BASEADDRESS:4000H LENGTH:1000H BANKNUMBER:1\n"
    "code SEGMENT\n"
    "reset PROC\n"
    "        JSR work\n"
    "        RTS\n"
    "reset ENDP\n"
    "farcall PROC\n"
    "        RTS\n"
    "farcall ENDP\n"
    "code ENDSG\n"
    "boot ENDSC\n"
    "EXTERN work:PROC\n";

const char kMain[] =
    "PUBLIC work\n"
    "main SECTION BASEADDRESS:5000H LENGTH:1000H BANKNUMBER:1\n"
    "code SEGMENT\n"
    "work PROC\n"
    "        LDA #1\n"
    "        RTS\n"
    "work ENDP\n"
    "code ENDSG\n"
    "main ENDSC\n";

// The C source the stand-in compiler turns into assembly: its "//asm " lines.
const char kGameC[] =
    "/* the work routine */\n"
    "//asm PUBLIC work\n"
    "//asm game SECTION BASEADDRESS:5000H LENGTH:1000H BANKNUMBER:1\n"
    "//asm code SEGMENT\n"
    "//asm work PROC\n"
    "//asm         LDA #2\n"
    "//asm         RTS\n"
    "//asm work ENDP\n"
    "//asm code ENDSG\n"
    "//asm game ENDSC\n"
    "int unused;\n";

class IdeRealBuild : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        const std::string bin = testing_kit::program_path("Dravlin").parent_path().string();
        profile.WriteProfileString(kDirectoriesSection, "Executable files", bin);
        builds.SetEndPause(std::chrono::milliseconds(0));
    }

    // A one-bank project file as a user might write it, with these sources.
    void WriteProjectFile(std::string_view sources) {
        dir.write("GAME.PRJ", os::to_crlf("/*   Vyr project file 1.0   */\n"
                                          "#BEGINGENERALSETTING\n#ADDITIONALLIB = \n#ENDGENERALSETTING\n"
                                          "\n#BEGINBANK\n#BANKNAME = MAIN\n#BANKPARAM = " +
                                          std::string(kMainBankParam) + "\n" + std::string(sources) +
                                          "#ENDBANK\n#DISPLAYNAME = GAME"));
    }

    // The Build pane's text, for failure messages.
    std::string Pane() {
        std::string pane;
        for (const std::string& line : sink.Lines()) pane += line + "\n";
        return pane;
    }

    bool CountsLine(const std::vector<std::string>& lines, std::string_view text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    CVyrBuildManager builds{profile, sink, AppFolder()};
};

TEST_F(IdeRealBuild, AssemblyProjectBuildsToAProgramAndASecondBuildOnlyPacks) {
    NewGame();
    dir.write("reset.asm", kReset);
    dir.write("main.asm", kMain);
    ASSERT_TRUE(manager.AddFile(PathOf("reset.asm"), "MAIN"));
    ASSERT_TRUE(manager.AddFile(PathOf("main.asm"), "MAIN"));
    manager.SetDisplayName("GAME");
    builds.SetWorkspace(&manager);

    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    std::vector<std::string> lines = sink.Lines();
    std::string pane;
    for (const std::string& line : lines) pane += line + "\n";
    ASSERT_TRUE(os::file_exists(PathOf("DEBUG/reset.OBJ"))) << "Dravlin wrote no object:\n" << pane;

    EXPECT_TRUE(CountsLine(lines, "GAME.bin - 0 error(s), 0 warning(s)")) << pane;
    EXPECT_EQ(lines.back(), "--------------------End : GAME - 6502 Build--------------------");
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/GAME.LKE"))) << pane;
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/GAME.BIN"))) << pane;
    EXPECT_TRUE(ProgramImageIsCurrent(Context()));

    sink.Clear();
    ASSERT_TRUE(builds.Build(false));
    builds.WaitForBuild();
    lines = sink.Lines();
    EXPECT_FALSE(CountsLine(lines, "main.asm"));
    EXPECT_FALSE(CountsLine(lines, "Linking ..."));
    EXPECT_TRUE(CountsLine(lines, "Packing ..."));
}

TEST_F(IdeRealBuild, CSourceGoesThroughTheStandInPreprocessorAndCompiler) {
    NewGame();
    dir.write("reset.asm", kReset);
    dir.write("game.c", kGameC);
    ASSERT_TRUE(manager.AddFile(PathOf("reset.asm"), "MAIN"));
    ASSERT_TRUE(manager.AddFile(PathOf("game.c"), "MAIN"));
    manager.SetDisplayName("GAME");
    builds.SetWorkspace(&manager);

    ASSERT_TRUE(builds.Build(true)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    const std::vector<std::string> lines = sink.Lines();
    std::string pane;
    for (const std::string& line : lines) pane += line + "\n";
    EXPECT_TRUE(CountsLine(lines, "GAME.bin - 0 error(s), 0 warning(s)")) << pane;
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/game.OVP")));
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/game.OBJ"))) << pane;
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/GAME.BIN"))) << pane;
    EXPECT_TRUE(ProgramImageIsCurrent(Context()));
}

// A built workspace copied to another folder with its times kept, as a user
// copies a sample's: the copy's objects and debug map name the first folder's
// files, so the program is stale there and Build assembles and links the copy's own.
TEST_F(IdeRealBuild, ACopiedWorkspaceIsBuiltFromItsOwnSources) {
    WriteProjectFile("#SOURCE = reset.asm\n#SOURCE = main.asm\n");
    dir.write("reset.asm", kReset);
    dir.write("main.asm", kMain);
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.PRJ"))) << manager.GetLastErrorText();
    builds.SetWorkspace(&manager);
    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    ASSERT_TRUE(ProgramImageIsCurrent(Context())) << Pane();

    namespace fs = std::filesystem;
    fs::create_directories(dir / "copy");
    for (const char* name : {"GAME.PRJ", "reset.asm", "main.asm", "DEBUG"})
        fs::copy(dir / name, dir / "copy" / name, fs::copy_options::recursive);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir / "copy"))
        fs::last_write_time(entry.path(), fs::last_write_time(dir.path() / fs::relative(entry.path(), dir / "copy")));
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("copy/GAME.PRJ"))) << manager.GetLastErrorText();
    ASSERT_EQ(manager.GetProjectFolder(), PathOf("copy/"));
    EXPECT_FALSE(ProgramImageIsCurrent(Context()));

    sink.Clear();
    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    const std::vector<std::string> lines = sink.Lines();
    EXPECT_TRUE(CountsLine(lines, "reset.asm")) << Pane();
    EXPECT_TRUE(CountsLine(lines, "main.asm")) << Pane();
    EXPECT_TRUE(CountsLine(lines, "Linking ...")) << Pane();
    EXPECT_TRUE(ProgramImageIsCurrent(Context())) << Pane();
    const std::string map = Read("copy/DEBUG/GAME.DEB");  // names the objects the debugger reads
    EXPECT_NE(map.find(PathOf("copy/DEBUG")), std::string::npos);
    EXPECT_EQ(map.find(PathOf("DEBUG")), std::string::npos);
}

TEST_F(IdeRealBuild, CompileReadsTheSourcesTheProjectStoresWithAFolder) {
    WriteProjectFile("#SOURCE = sub\\game.c\n#SOURCE = sub\\main.asm\n");
    dir.write("sub/game.c", kGameC);
    dir.write("sub/main.asm", kMain);
    // Namesakes in the project folder that must not be read.
    dir.write("game.c", "#error the namesake in the project folder was read\n");
    dir.write("main.asm", "this is no assembly\n");
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.PRJ"))) << manager.GetLastErrorText();
    builds.SetWorkspace(&manager);  // never saved: the compile makes its output folder

    for (const char* source : {"sub/game.c", "sub\\main.asm"}) {
        sink.Clear();
        ASSERT_TRUE(builds.Compile(PathOf(source))) << builds.GetLastErrorText();
        builds.WaitForBuild();
        EXPECT_EQ(sink.Lines().size(), 4u) << Pane();  // banners, "Compile ..." and the name: no message
        EXPECT_EQ(sink.Lines().back(), "--------------------End : GAME - 6502 Compile--------------------") << Pane();
    }
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/sub/game.OVP")));
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/game.OBJ")));
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/main.OBJ")));
}

// Sources kept in a subfolder: their objects lie in "DEBUG\" by file title,
// where the check before a debug run looks for them, and a Compile leaves
// what a Build makes, so the Build after it has nothing to compile.
TEST_F(IdeRealBuild, SourcesInASubfolderAreBuiltOnceAndTheProgramIsCurrent) {
    WriteProjectFile("#SOURCE = sub\\reset.asm\n#SOURCE = sub\\game.c\n");
    dir.write("sub/reset.asm", kReset);
    dir.write("sub/game.c", kGameC);
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.PRJ"))) << manager.GetLastErrorText();
    builds.SetWorkspace(&manager);
    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    ASSERT_TRUE(os::file_exists(PathOf("DEBUG/GAME.BIN"))) << Pane();
    EXPECT_TRUE(ProgramImageIsCurrent(Context())) << Pane();

    sink.Clear();
    ASSERT_TRUE(builds.Compile(PathOf("sub/game.c"))) << builds.GetLastErrorText();
    builds.WaitForBuild();
    sink.Clear();
    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    const std::vector<std::string> lines = sink.Lines();
    EXPECT_FALSE(CountsLine(lines, "sub\\game.c")) << Pane();
    EXPECT_FALSE(CountsLine(lines, "sub\\reset.asm")) << Pane();
    EXPECT_TRUE(CountsLine(lines, "Linking ...")) << Pane();  // the compiled object is newer than the image
    EXPECT_TRUE(ProgramImageIsCurrent(Context())) << Pane();
}

// An included file found through an include folder ("inc\" of the profile's
// "Include files"): touching it makes the program stale and Build assembles
// the source that includes it again.
TEST_F(IdeRealBuild, AnIncludeFoundThroughAnIncludeFolderRebuildsItsSource) {
    profile.WriteProfileString(kDirectoriesSection, "Include files", "inc\\");
    WriteProjectFile("#SOURCE = reset.asm\n#SOURCE = main.asm\n");
    dir.write("reset.asm", kReset);
    dir.write("main.asm", std::string("#INCLUDE \"defs.inc\"\n") + kMain);
    dir.write("inc/defs.inc", "VALUE EQU 1\n");
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.PRJ"))) << manager.GetLastErrorText();
    builds.SetWorkspace(&manager);
    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    ASSERT_TRUE(ProgramImageIsCurrent(Context())) << Pane();

    // Everything made and read so far ages, and then the include is touched.
    namespace fs = std::filesystem;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path()))
        fs::last_write_time(entry.path(), now - std::chrono::seconds(20));
    fs::last_write_time(dir / "inc/defs.inc", now - std::chrono::seconds(10));
    EXPECT_FALSE(ProgramImageIsCurrent(Context()));
    sink.Clear();
    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    EXPECT_TRUE(CountsLine(sink.Lines(), "main.asm")) << Pane();
    EXPECT_FALSE(CountsLine(sink.Lines(), "reset.asm")) << Pane();
    EXPECT_TRUE(CountsLine(sink.Lines(), "GAME.bin - 0 error(s), 0 warning(s)")) << Pane();
    EXPECT_TRUE(ProgramImageIsCurrent(Context())) << Pane();
}

// A project written by hand (never saved by the IDE, so no output folder) with
// a C source in a subfolder builds: the build makes DEBUG\ and DEBUG\sub\.
TEST_F(IdeRealBuild, AProjectWithoutItsOutputFolderAndACSourceInAFolderBuilds) {
    WriteProjectFile("#SOURCE = reset.asm\n#SOURCE = sub\\game.c\n");
    dir.write("reset.asm", kReset);
    dir.write("sub/game.c", kGameC);
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.PRJ"))) << manager.GetLastErrorText();
    ASSERT_FALSE(os::file_exists(PathOf("DEBUG")));
    builds.SetWorkspace(&manager);

    ASSERT_TRUE(builds.Build(false)) << builds.GetLastErrorText();
    builds.WaitForBuild();
    EXPECT_TRUE(CountsLine(sink.Lines(), "GAME.bin - 0 error(s), 0 warning(s)")) << Pane();
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/sub/game.OVP"))) << Pane();
    EXPECT_TRUE(os::file_exists(PathOf("DEBUG/GAME.BIN"))) << Pane();
}

TEST_F(IdeRealBuild, AnOutputFolderThatCannotBeMadeRefusesTheBuild) {
    NewGame();
    dir.write("reset.asm", kReset);
    ASSERT_TRUE(manager.AddFile(PathOf("reset.asm"), "MAIN"));
    builds.SetWorkspace(&manager);
    std::filesystem::remove_all(PathOf("DEBUG"));
    dir.write("DEBUG", "a file where the output folder belongs");
    EXPECT_FALSE(builds.Build(false));
    EXPECT_NE(builds.GetLastErrorText().find("Can't create directory:("), std::string::npos)
        << builds.GetLastErrorText();
    EXPECT_TRUE(sink.Lines().empty());
}

}  // namespace
}  // namespace ide::testing
