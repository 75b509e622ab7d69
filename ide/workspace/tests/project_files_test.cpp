/*
 * Tests how the workspace manager reads, writes and reopens its project (.PRJ), workspace (.WSP),
 * breakpoint and version files, using the WorkspaceFixture's manager, tree, host, profile and
 * temporary folder. Most tests build or write files on disk, open them, check the manager's
 * records and tree items, then save or close and compare the bytes written. The host object
 * records the documents reported open, the documents reopened, the questions asked (with a
 * scripted answer) and the messages shown, so a test clears or sets those lists before the call it
 * checks. Expected file texts go through os::to_crlf, matching the CRLF line ends a save writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ide/workspace/tests/workspace_fixture.h"
#include "platform/os/file.h"
#include "testing/file_size_limit.h"
#include "testing/golden.h"

namespace ide::testing {
namespace {

// Helpers on top of WorkspaceFixture; gtest builds a fresh fixture for each test, so no state
// carries between tests.
class IdeProjectFiles : public WorkspaceFixture {
protected:
    // The file with the test's folder written as <D>, for goldens.
    std::string Normalised(std::string_view name) const {
        // Every occurrence of the absolute test folder is replaced, because the workspace file
        // records full paths that differ between runs and would never match a fixed golden.
        std::string text = Read(name);
        for (std::size_t at; (at = text.find(Folder())) != std::string::npos;) text.replace(at, Folder().size(), "<D>");
        return text;
    }

    // GAME: three banks, sources of every category, default and inserted libraries.
    void BuildGame() {
        // Set before NewGame, so the new project can take these default libraries alongside the
        // drive-path library inserted below.
        profile.WriteProfileString("Environment", "Default Libraries", "std.lib;math.lib");
        NewGame();
        // The two banks give the same five fields, one in hex and one in decimal, so both number
        // forms pass through a save and reopen.
        ASSERT_TRUE(manager.AddBank("LEVELS", " -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x2"));
        ASSERT_TRUE(manager.AddBank("MUSIC", " -CB 21504 -DB 16384 -CL 27648 -DL 4096 -BN 3"));
        // A null bank marks a library, which is added with an empty bank name instead of going
        // into a bank.
        const std::pair<const char*, const char*> files[] = {
            {"main.c", "MAIN"},       {"game.h", "MAIN"},     {"start.asm", "MAIN"},
            {"defs.inc", "MAIN"},     {"readme.txt", "MAIN"}, {"level1.c", "LEVELS"},
            {"level2.asm", "LEVELS"}, {"tune.asm", "MUSIC"},  {"C:\\LIBS\\EXTRA.LIB", nullptr},
        };
        for (const auto& [name, bank] : files) {
            // A name whose second character is ':' is a drive path and is used as is; every other
            // name is placed in the test folder.
            const std::string path = name[1] == ':' ? std::string(name) : PathOf(name);
            ASSERT_TRUE(manager.AddFile(path, bank ? bank : "")) << name;
            // Only names in the folder are created on disk, so the drive-path library never
            // exists, yet the project still lists it.
            if (name[1] != ':') dir.write(name, "; source\n");
        }
        // A display name with bytes outside ASCII, which the round-trip test checks comes back
        // unchanged.
        manager.SetDisplayName("Game\xB0\xA1");
        // The save records these as the opened files, and a reopen should hand them back to the
        // host.
        host.documents = {PathOf("main.c"), PathOf("start.asm")};
        ASSERT_TRUE(manager.SaveWorkspace()) << manager.GetLastErrorText();
    }

    void WriteProject(std::string_view text) { dir.write("GAME.PRJ", os::to_crlf(text)); }

    // Opens GAME.PRJ (no workspace file beside it) and reports the result code.
    std::uint32_t OpenProjectCode() {
        // Success maps to 0, so a case table can hold the expected result code, with 0 meaning
        // opened.
        if (manager.OpenWorkspace(PathOf("GAME.PRJ"))) return 0;
        return manager.GetLastErrorCode();
    }
};

TEST_F(IdeProjectFiles, SavedWorkspaceMatchesTheGoldensAndRoundTripsByteForByte) {
    BuildGame();
    // The project file holds no folder-dependent paths and is compared raw; the workspace file
    // goes through Normalised.
    EXPECT_TRUE(testing_kit::matches_golden("ide/workspace/tests/golden/GAME.PRJ", Read("GAME.PRJ")));
    EXPECT_TRUE(testing_kit::matches_golden("ide/workspace/tests/golden/GAME.WSP", Normalised("GAME.WSP")));
    const std::string project = Read("GAME.PRJ");
    const std::string workspace = Read("GAME.WSP");
    // Snapshots taken before closing, so the reopen and the resave can be compared with the first
    // save.
    const std::string tree_before = tree.Dump();

    ASSERT_TRUE(manager.CloseWorkspace());
    // Closing empties the tree completely.
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_FALSE(manager.IsOpen());
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.WSP"))) << manager.GetLastErrorText();
    EXPECT_EQ(tree.Dump(), tree_before);
    // The reopen hands the saved documents to the host in the order they were recorded.
    EXPECT_EQ(host.opened, host.documents);
    EXPECT_EQ(manager.GetDisplayName(), "Game\xB0\xA1");
    // A save straight after a reopen must reproduce both files byte for byte, so reading keeps
    // everything that writing needs.
    ASSERT_TRUE(manager.SaveWorkspace());
    EXPECT_EQ(Read("GAME.PRJ"), project);
    EXPECT_EQ(Read("GAME.WSP"), workspace);
}

TEST_F(IdeProjectFiles, FurtherProjectsOfTheWorkspaceFileAreKept) {
    BuildGame();
    ASSERT_TRUE(manager.CloseWorkspace());
    // An upper-case header and spaces around '=' are accepted; the second #PROJECT names a file
    // that is never loaded.
    dir.write("GAME.WSP", os::to_crlf("/*   VYR WORKSPACE FILE 1.0   */\n#PROJECT = GAME.PRJ\n#PROJECT=TOOLS.PRJ\n"));
    // Contents that are not a project at all, so any attempt to parse or rewrite the file would
    // show.
    dir.write("TOOLS.PRJ", "untouched");
    host.documents.clear();
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.WSP"))) << manager.GetLastErrorText();
    // Both entries are kept in order, each resolved to a full path in the workspace folder.
    EXPECT_EQ(manager.GetProjectFileList(), (std::vector<std::string>{PathOf("GAME.PRJ"), PathOf("TOOLS.PRJ")}));
    // Only GAME.PRJ gets a tree item, so the project item has no sibling for TOOLS.PRJ.
    EXPECT_EQ(tree.GetNextSiblingItem(manager.ProjectItem()), 0u);
    host.documents = {PathOf("main.c")};  // a change: the workspace file is written
    ASSERT_TRUE(manager.SaveWorkspace());
    // The rewrite puts the header in its usual case, drops the spaces around '=', keeps the TOOLS
    // entry and appends the opened document.
    EXPECT_EQ(Read("GAME.WSP"), os::to_crlf("/*   Vyr workspace file 1.0   */\n#PROJECT=GAME.PRJ\n#PROJECT=TOOLS.PRJ\n"
                                            "#OPENEDFILE=" +
                                            PathOf("main.c") + "\n"));
    // TOOLS.PRJ is carried only as an entry in the workspace file and is never rewritten.
    EXPECT_EQ(Read("TOOLS.PRJ"), "untouched");
}

// A workspace file may name its project files by full paths. A save names one
// in the project folder relative to it, whatever name of the folder the path
// took (a link, ".."), and one elsewhere by its full path still.
TEST_F(IdeProjectFiles, AProjectFileInTheProjectFolderIsNamedRelativeToItUnderAnyNameOfTheFolder) {
    BuildGame();
    ASSERT_TRUE(manager.CloseWorkspace());
    const testing_kit::TempDir elsewhere;
    // elsewhere/link points at the project folder, giving that folder a second name.
    std::filesystem::create_directory_symlink(dir.path(), elsewhere / "link");
    const std::string header = "/*   Vyr workspace file 1.0   */\n";
    // write returns the path it wrote, so this entry is a full path outside the project folder and
    // must come back unchanged.
    const std::string tools = "#PROJECT=" + elsewhere.write("TOOLS.PRJ", "untouched").string() + "\n";
    // In the second spelling, ".." at the root stays at the root, so "/../<folder>/GAME.PRJ" names
    // the same file as "<folder>/GAME.PRJ".
    for (const std::string& game : {(elsewhere / "link/GAME.PRJ").string(), "/.." + PathOf("GAME.PRJ")}) {
        SCOPED_TRACE(game);
        dir.write("GAME.WSP", os::to_crlf(header + "#PROJECT=" + game + "\n" + tools));
        host.documents.clear();
        ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.WSP"))) << manager.GetLastErrorText();
        host.documents = {PathOf("main.c")};  // a change: the workspace file is written
        // Closing after a change saves, and that save writes the workspace file compared below.
        ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
        // Both spellings come back as the bare GAME.PRJ, while the TOOLS entry keeps its full
        // path.
        EXPECT_EQ(Read("GAME.WSP"),
                  os::to_crlf(header + "#PROJECT=GAME.PRJ\n" + tools + "#OPENEDFILE=" + PathOf("main.c") + "\n"));
    }
}

// A save writes the files the workspace was read from. A workspace file may
// name its project file in another folder (its sources stay beside the
// workspace file) or by another title: a deletion reaches that project file,
// and opened documents reach the workspace file opened. Opened and closed
// with no change, no file is written and none is made.
TEST_F(IdeProjectFiles, ASaveWritesTheFilesThatWereRead) {
    namespace fs = std::filesystem;
    BuildGame();
    // BuildGame leaves GAME.PRJ, GAME.EXW, GAME.VER and the sources in the folder, ready for the
    // copies below.
    ASSERT_TRUE(manager.CloseWorkspace());
    const std::string header = "/*   Vyr workspace file 1.0   */\n";
    // Each case parts the project file from the usual pairing with its workspace file; entry is
    // the #PROJECT text, relative to the workspace folder and written with backslashes.
    const struct {
        const char* what;
        const char* workspace;  // the file opened
        const char* project;    // the project file its "#PROJECT" names
        std::string entry;
    } cases[] = {
        {"another folder", "ws/GAME.WSP", "prj/GAME.PRJ", "..\\prj\\GAME.PRJ"},
        {"another title", "ws/GAME.WSP", "ws/DEMO.PRJ", "DEMO.PRJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are rebuilt for each case, so files left by the first case cannot satisfy
        // the second.
        fs::remove_all(dir / "ws");
        fs::remove_all(dir / "prj");
        fs::create_directories(dir / "ws");
        fs::create_directories(dir / "prj");
        // The workspace as the kit leaves it, with its breakpoint and version files.
        for (const char* name : {"main.c", "start.asm", "GAME.EXW", "GAME.VER"})
            fs::copy_file(dir / name, dir / "ws" / name);
        // DEBUG is created beforehand so it is already part of the baseline listing.
        fs::create_directories(dir / "ws/DEBUG");
        fs::copy_file(dir / "GAME.PRJ", dir / c.project);
        const std::string workspace = os::to_crlf(header + "#PROJECT=" + c.entry + "\n");
        dir.write(c.workspace, workspace);
        const std::string project = Read(c.project);
        // Lists every file and folder under ws and prj, sorted, so the comparison ignores
        // iteration order but catches any entry a save adds or removes.
        const auto files = [&] {
            std::vector<std::string> names;
            for (const auto& entry : fs::recursive_directory_iterator(dir / "ws")) names.push_back(entry.path());
            for (const auto& entry : fs::recursive_directory_iterator(dir / "prj")) names.push_back(entry.path());
            std::sort(names.begin(), names.end());
            return names;
        };

        // Baseline taken before the manager touches anything.
        const std::vector<std::string> made = files();

        host.documents.clear();
        ASSERT_TRUE(manager.OpenWorkspace(PathOf(c.workspace))) << manager.GetLastErrorText();
        ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
        // An open and close with no change writes nothing and creates nothing: the listing and the
        // bytes of both files are unchanged.
        EXPECT_EQ(files(), made);
        EXPECT_EQ(Read(c.project), project);
        EXPECT_EQ(Read(c.workspace), workspace);

        ASSERT_TRUE(manager.OpenWorkspace(PathOf(c.workspace))) << manager.GetLastErrorText();
        // The project file was copied unchanged, yet its sources resolve beside the workspace
        // file, in ws.
        const TreeItem start = manager.FindSourceItem(PathOf("ws/start.asm"));
        ASSERT_NE(start, 0u) << "the sources are the workspace file's neighbours";
        tree.SelectItem(start);
        // Deleting a source changes the project file and the new document list changes the
        // workspace file, so the close below must write both.
        ASSERT_TRUE(manager.DeleteSelectedItem());
        host.documents = {PathOf("ws/main.c")};
        ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
        // The listing is still unchanged after the save, so the save wrote into the files it read
        // and made no GAME.PRJ beside the workspace file.
        EXPECT_EQ(files(), made);
        EXPECT_EQ(Read(c.project).find("start.asm"), std::string::npos) << Read(c.project);
        // The #PROJECT entry is written back in the form it was read.
        EXPECT_EQ(Read(c.workspace),
                  os::to_crlf(header + "#PROJECT=" + c.entry + "\n#OPENEDFILE=" + PathOf("ws/main.c") + "\n"));

        host.opened.clear();
        ASSERT_TRUE(manager.OpenWorkspace(PathOf(c.workspace))) << manager.GetLastErrorText();
        // The reopen reflects the deletion and reopens only the one recorded document.
        EXPECT_EQ(manager.FindSourceItem(PathOf("ws/start.asm")), 0u);
        EXPECT_NE(manager.FindSourceItem(PathOf("ws/main.c")), 0u);
        EXPECT_EQ(host.opened, std::vector<std::string>{PathOf("ws/main.c")});
        ASSERT_TRUE(manager.CloseWorkspace());
    }
}

TEST_F(IdeProjectFiles, MalformedFilesAreRefusedWithTheirCodes) {
    const std::string general = "#BEGINGENERALSETTING\n#ENDGENERALSETTING\n";
    const std::string header = "/*   Vyr project file 1.0   */\n";
    // Builds a bank block up to its parameter line with no #ENDBANK, so a case can add lines after
    // it or leave the bank open.
    const auto bank = [](std::string_view name, std::string_view param) {
        return "#BEGINBANK\n#BANKNAME = " + std::string(name) + "\n#BANKPARAM = " + std::string(param) + "\n";
    };
    struct Case {
        const char* what;
        std::string project;
        std::uint32_t code;
    };
    // Every case expects kErrorBadProjectFile. A later #BANKPARAM is checked just like the first
    // one. 0x14040 needs more than 16 bits, and the decimal 99999999999 needs more than 32.
    const Case cases[] = {
        {"no header", "#BEGINBANK\n", kErrorBadProjectFile},
        {"empty file", "", kErrorBadProjectFile},
        {"source before the bank name", header + "#BEGINBANK\n#SOURCE = a.c\n#ENDBANK\n", kErrorBadProjectFile},
        {"general block twice", header + "#BEGINGENERALSETTING\n#BEGINGENERALSETTING\n", kErrorBadProjectFile},
        {"setting outside the general block", header + "#AUTOLINK = TRUE\n", kErrorBadProjectFile},
        {"end of a bank never begun", header + general + "#ENDBANK\n", kErrorBadProjectFile},
        {"bank inside a bank", header + "#BEGINBANK\n#BEGINBANK\n", kErrorBadProjectFile},
        {"bank number 27", header + bank("B", "-CB 0x4040 -DB 0 -CL 0 -DL 0 -BN 0x1B") + "#ENDBANK\n",
         kErrorBadProjectFile},
        {"bad second parameter line",
         header + bank("B", "-CB 0x4040 -BN 1") + "#BANKPARAM = -CB 0x4040 -BN 0x1B\n#ENDBANK\n", kErrorBadProjectFile},
        {"field above 16 bits", header + bank("B", "-CB 0x14040 -DB 0 -CL 0 -DL 0 -BN 1") + "#ENDBANK\n",
         kErrorBadProjectFile},
        {"decimal field above 16 bits", header + bank("B", "-CB 99999999999 -DB 0 -CL 0 -DL 0 -BN 1") + "#ENDBANK\n",
         kErrorBadProjectFile},
        {"bank name of 32 characters", header + bank(std::string(32, 'N'), "-CB 0x4040 -BN 1"), kErrorBadProjectFile},
        {"parameter string of 96 characters", header + bank("B", "-CB 0x4040 -BN 1" + std::string(80, ' ') + "x"),
         kErrorBadProjectFile},
        {"source path of 260 characters",
         header + bank("B", "-CB 0x4040 -BN 1") + "#SOURCE = " + std::string(258, 's') + ".c\n", kErrorBadProjectFile},
        {"library path of 260 characters",
         header + "#BEGINGENERALSETTING\n#ADDITIONALLIB = C:\\" + std::string(258, 'l') + "\n", kErrorBadProjectFile},
    };
    // The same GAME.PRJ is rewritten for each case; a refused file must leave no tree items and no
    // open workspace.
    for (const Case& c : cases) {
        WriteProject(c.project);
        EXPECT_EQ(OpenProjectCode(), c.code) << c.what;
        EXPECT_EQ(tree.GetCount(), 0u) << c.what;
        EXPECT_FALSE(manager.IsOpen()) << c.what;
    }
    // This text comes from the last refused case and names the file that was opened.
    EXPECT_EQ(manager.GetLastErrorText(), "Unknown project file (" + PathOf("GAME.PRJ") + ") or file has demaged!");
}

TEST_F(IdeProjectFiles, MalformedWorkspaceFiles) {
    struct Case {
        const char* what;
        const char* workspace;  // null: no file
        std::uint32_t code;
    };
    // A missing workspace file and a missing project file both give kErrorOpenFile; a header with
    // a trailing blank gives the same code as a file with no #PROJECT line.
    const Case cases[] = {
        {"no workspace file", nullptr, kErrorOpenFile},
        {"header with a trailing blank", "/*   Vyr workspace file 1.0   */ \n#PROJECT=GAME.PRJ\n", kErrorNoProjectFile},
        {"no project line", "/*   Vyr workspace file 1.0   */\n#OPENEDFILE=x.c\n", kErrorNoProjectFile},
        {"project file missing", "/*   Vyr workspace file 1.0   */\n#PROJECT=NONE.PRJ\n", kErrorOpenFile},
    };
    for (const Case& c : cases) {
        // The previous case's file is removed first so the no-file case really has none; removing
        // a missing file returns false and does not throw.
        std::filesystem::remove(dir / "GAME.WSP");
        if (c.workspace) dir.write("GAME.WSP", os::to_crlf(c.workspace));
        EXPECT_FALSE(manager.OpenWorkspace(PathOf("GAME.WSP"))) << c.what;
        EXPECT_EQ(manager.GetLastErrorCode(), c.code) << c.what;
        EXPECT_FALSE(manager.IsOpen()) << c.what;
    }
}

// The reader takes what it can of a damaged file; it is written in full
// once the workspace changes.
TEST_F(IdeProjectFiles, ReadingIsLenientWhereNoDataIsLost) {
    // Lower-case header and "true", an unknown code mode, an empty library list, a junk line, a
    // bank with no parameter line, a repeated source and an unknown key, two banks sharing a name
    // whose parameter lines differ by one space, and a display name containing '='.
    WriteProject(
        "/*   VYR PROJECT FILE 1.0   */\n"
        "#BEGINGENERALSETTING\n#AUTOLINK = true\n#CODEMODE = what\n#OUTPUTTO = OUT.BIN\n#ADDITIONALLIB = \n"
        "#ENDGENERALSETTING\n"
        "junk line\n"
        "\n#BEGINBANK\n#BANKNAME = BARE\n#SOURCE = a.asm\n#ENDBANK\n"
        "\n#BEGINBANK\n#BANKNAME = DUP\n#BANKPARAM = -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x1\n"
        "#SOURCE = b.c\n#SOURCE = b.c\n#UNKNOWN = 1\n#ENDBANK\n"
        "\n#BEGINBANK\n#BANKNAME = DUP\n#BANKPARAM =  -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x1\n#ENDBANK\n"
        "#DISPLAYNAME = Name with = sign");
    ASSERT_EQ(OpenProjectCode(), 0u) << manager.GetLastErrorText();
    EXPECT_TRUE(manager.GetAutoLink());
    // An unknown code-mode text reads as -1.
    EXPECT_EQ(manager.GetCodeMode(), -1);
    EXPECT_EQ(manager.GetOutputName(), "OUT.BIN");
    EXPECT_EQ(manager.GetDisplayName(), "Name with = sign");
    ASSERT_EQ(manager.GetBankRecords().size(), 3u);
    // The bank with no #BANKPARAM line gets an empty parameter.
    EXPECT_EQ(manager.GetBankRecords()[0].param, "");
    // The two DUP parameter lines differ only by one space after '=' and read as equal.
    EXPECT_EQ(manager.GetBankRecords()[1].param, manager.GetBankRecords()[2].param);
    // The library group is made even when #ADDITIONALLIB is empty.
    EXPECT_NE(manager.LibraryGroup(), 0u);

    // A changed setting makes the save below rewrite the file in full.
    manager.SetOutputName("CHANGED.BIN");
    ASSERT_TRUE(manager.SaveWorkspace());
    const std::string saved = Read("GAME.PRJ");
    // The header and TRUE come out upper-case and -1 is written as LIB. The junk line and #UNKNOWN
    // are dropped, while both b.c lines and both DUP banks stay. Both DUP parameters are written
    // with two spaces, and nothing follows the display name.
    EXPECT_EQ(
        saved,
        os::to_crlf(
            "/*   Vyr project file 1.0   */\n"
            "#BEGINGENERALSETTING\n#AUTOLINK = TRUE\n#CODEMODE = LIB\n#OUTPUTTO = CHANGED.BIN\n#ADDITIONALLIB = \n"
            "#ENDGENERALSETTING\n"
            "\n#BEGINBANK\n#BANKNAME = BARE\n#BANKPARAM = \n#SOURCE = a.asm\n#ENDBANK\n"
            "\n#BEGINBANK\n#BANKNAME = DUP\n#BANKPARAM =  -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x1\n"
            "#SOURCE = b.c\n#SOURCE = b.c\n#ENDBANK\n"
            "\n#BEGINBANK\n#BANKNAME = DUP\n#BANKPARAM =  -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x1\n"
            "#ENDBANK\n"
            "#DISPLAYNAME = Name with = sign"));
    // Reading the rewritten file and saving again gives the same bytes, so the rewrite is stable.
    ASSERT_TRUE(manager.CloseWorkspace());
    ASSERT_EQ(OpenProjectCode(), 0u);
    ASSERT_TRUE(manager.SaveWorkspace());
    EXPECT_EQ(Read("GAME.PRJ"), saved);
}

TEST_F(IdeProjectFiles, TheLibraryGroupIsFirstAndTheOnlyBankStaysHoweverTheFileNamesLibraries) {
    const std::string header = "/*   Vyr project file 1.0   */\n";
    const std::string general = "#BEGINGENERALSETTING\n#CODEMODE = BIN\n#ENDGENERALSETTING\n";
    const std::string libraries = "#BEGINGENERALSETTING\n#ADDITIONALLIB = a.lib\n#ENDGENERALSETTING\n";
    // The only bank; deleting it must be refused.
    const std::string bank = "\n#BEGINBANK\n#BANKNAME = MAIN\n#BANKPARAM = -CB 0x5400 -BN 0x1\n#ENDBANK\n";
    const struct {
        const char* what;
        std::string project;
    } cases[] = {
        {"no library line", header + general + bank},
        {"a library line", header + libraries + bank},
        {"the library line after the banks", header + bank + libraries},
    };
    // In all three layouts, including one with the library settings after the bank, the library
    // group becomes the project item's first child.
    for (const auto& c : cases) {
        WriteProject(c.project + "#DISPLAYNAME = G");
        ASSERT_EQ(OpenProjectCode(), 0u) << c.what << ": " << manager.GetLastErrorText();
        ASSERT_NE(manager.LibraryGroup(), 0u) << c.what;
        EXPECT_EQ(tree.GetChildItem(manager.ProjectItem()), manager.LibraryGroup()) << c.what;
        host.messages.clear();
        tree.SelectItem(manager.BankItems()[0]);
        // The delete call still returns true; the refusal shows only in the message and the
        // unchanged counts.
        EXPECT_TRUE(manager.DeleteSelectedItem());
        EXPECT_EQ(host.messages, std::vector<std::string>{"Project must have one bank at least!"}) << c.what;
        // Both the tree and the records keep the bank.
        EXPECT_EQ(manager.BankItems().size(), 1u) << c.what;
        EXPECT_EQ(manager.GetBankRecords().size(), 1u) << c.what;
        ASSERT_TRUE(manager.CloseWorkspace());
    }
}

TEST_F(IdeProjectFiles, TheLastParameterLineOfABankStands) {
    // The bank has two parameter lines with a source between them; the second is kMainBankParam.
    WriteProject(
        "/*   Vyr project file 1.0   */\n#BEGINGENERALSETTING\n#ADDITIONALLIB = \n#ENDGENERALSETTING\n"
        "\n#BEGINBANK\n#BANKNAME = MAIN\n#BANKPARAM = -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x2\n"
        "#SOURCE = a.c\n#BANKPARAM = " +
        std::string(kMainBankParam) + "\n#ENDBANK\n#DISPLAYNAME = G");
    ASSERT_EQ(OpenProjectCode(), 0u) << manager.GetLastErrorText();
    ASSERT_EQ(manager.GetBankRecords().size(), 1u);
    // The later line replaces the earlier one, and the key is taken from it.
    EXPECT_EQ(manager.GetBankRecords()[0].param, kMainBankParam);
    EXPECT_EQ(manager.GetBankRecords()[0].key, 0x00015400u);
    // The tree item carries the key with 0x02 in its top byte: 0x00015400 becomes 0x02015400.
    EXPECT_EQ(tree.GetItemData(manager.BankItems()[0]), 0x02015400u);

    manager.SetOutputName("CHANGED");
    ASSERT_TRUE(manager.SaveWorkspace());
    const std::string saved = Read("GAME.PRJ");
    // The general block gains the settings the input lacked (AUTOLINK FALSE, CODEMODE BIN), and
    // the bank is written with its one remaining parameter line before its source.
    EXPECT_EQ(saved, os::to_crlf("/*   Vyr project file 1.0   */\n#BEGINGENERALSETTING\n#AUTOLINK = FALSE\n"
                                 "#CODEMODE = BIN\n#OUTPUTTO = CHANGED\n#ADDITIONALLIB = \n"
                                 "#ENDGENERALSETTING\n\n#BEGINBANK\n#BANKNAME = MAIN\n#BANKPARAM = " +
                                 std::string(kMainBankParam) + "\n#SOURCE = a.c\n#ENDBANK\n#DISPLAYNAME = G"));
    ASSERT_TRUE(manager.CloseWorkspace());
    ASSERT_EQ(OpenProjectCode(), 0u);
    ASSERT_TRUE(manager.SaveWorkspace());
    EXPECT_EQ(Read("GAME.PRJ"), saved);
}

TEST_F(IdeProjectFiles, FailedSavesNameTheFilesTheSaveUsedAndKeepTheOldFiles) {
    NewGame();
    const std::string workspace = Read("GAME.WSP");

    const std::string project = Read("GAME.PRJ");
    // The prefix shared by all three failures; each one appends the system's reason text.
    const std::string not_created = "Create temporal file(" + PathOf("GAME.PRJ") + ") failure!\n";

    // A full disk: the project file is named with the reason.
    manager.SetOutputName("OTHER");
    {
        // While full_disk is in scope the save fails; its scope ends at the brace, before the
        // checks.
        const testing_kit::FileSizeLimit full_disk;
        EXPECT_FALSE(manager.SaveWorkspace());
    }
    EXPECT_EQ(manager.GetLastErrorCode(), kErrorTemporaryFile);
    EXPECT_EQ(manager.GetLastErrorText(), not_created + "File too large");
    // The failed save leaves the old project file's bytes in place.
    EXPECT_EQ(Read("GAME.PRJ"), project);

    // A read-only project file is not replaced.
    std::filesystem::permissions(dir / "GAME.PRJ", std::filesystem::perms::owner_read);
    // With the file made readable only to its owner, the save fails with the permission reason.
    EXPECT_FALSE(manager.SaveWorkspace());
    EXPECT_EQ(manager.GetLastErrorCode(), kErrorTemporaryFile);
    EXPECT_EQ(manager.GetLastErrorText(), not_created + "Permission denied");
    EXPECT_EQ(Read("GAME.PRJ"), project);

    // A folder in the project file's place is refused before anything is written.
    std::filesystem::remove(dir / "GAME.PRJ");
    // A folder now stands where GAME.PRJ was.
    std::filesystem::create_directory(dir / "GAME.PRJ");
    EXPECT_FALSE(manager.SaveWorkspace());
    EXPECT_EQ(manager.GetLastErrorCode(), kErrorTemporaryFile);
    EXPECT_EQ(manager.GetLastErrorText(), not_created + "Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "GAME.PRJ"));
    // No file whose name starts with "GAME.PRJ." is left behind by the refused save.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("GAME.PRJ."), std::string::npos) << "left behind: " << entry;
    }
    // None of these failed saves rewrote the workspace file, which still holds what NewGame wrote.
    EXPECT_EQ(Read("GAME.WSP"), workspace);
}

TEST_F(IdeProjectFiles, CodeModeTextsAndLibraryKinds) {
    // Lower-case "bin" and three library forms: a bare name, a drive path with backslashes and an
    // absolute POSIX path; bank number 0 is accepted.
    WriteProject(
        "/*   Vyr project file 1.0   */\n#BEGINGENERALSETTING\n#CODEMODE = bin\n"
        "#ADDITIONALLIB = a.lib;C:\\L\\b.lib;/opt/c.lib\n#ENDGENERALSETTING\n"
        "#BEGINBANK\n#BANKNAME = M\n#BANKPARAM = -CB 0x4040 -BN 0x0\n#ENDBANK\n#DISPLAYNAME = D\n");
    ASSERT_EQ(OpenProjectCode(), 0u) << manager.GetLastErrorText();
    // The lower-case "bin" is read as mode 0.
    EXPECT_EQ(manager.GetCodeMode(), 0);
    EXPECT_EQ(manager.GetDisplayName(), "D");
    const auto& libraries = manager.GetLibraryRecords();
    ASSERT_EQ(libraries.size(), 3u);
    // The bare name and the drive path carry different item data.
    EXPECT_EQ(tree.GetItemData(libraries[0].item), 0x05000001u);
    EXPECT_EQ(tree.GetItemData(libraries[1].item), 0x05000002u);
    // For the drive path, the tree shows only the file name.
    EXPECT_EQ(tree.GetItemText(libraries[1].item), "b.lib");
    // The POSIX path is stored unchanged.
    EXPECT_EQ(libraries[2].path, "/opt/c.lib");
}

TEST_F(IdeProjectFiles, OpeningQuestions) {
    BuildGame();
    host.questions.clear();
    // A differently cased name of the open workspace is treated as that workspace: the call
    // succeeds and asks nothing.
    EXPECT_TRUE(manager.OpenWorkspace(PathOf("game.wsp")));  // already open
    EXPECT_TRUE(host.questions.empty());

    host.answer = false;  // Cancel: the open workspace stays
    // Opening another workspace asks before closing the current one, and a Cancel answer still
    // returns true.
    EXPECT_TRUE(manager.OpenWorkspace(PathOf("OTHER.WSP")));
    EXPECT_EQ(host.questions, std::vector<std::string>{"Previous workspace will close!"});
    EXPECT_EQ(manager.GetWorkspaceName(), "GAME");

    host.answer = true;
    ASSERT_TRUE(manager.CloseWorkspace());
    // A workspace file beside GAME.PRJ that lists a document which does not exist.
    dir.write(
        "GAME.WSP",
        os::to_crlf("/*   Vyr workspace file 1.0   */\n#PROJECT=GAME.PRJ\n#OPENEDFILE=" + PathOf("gone.c") + "\n"));
    host.questions.clear();
    host.answer = false;  // No: the project file alone, without the workspace's documents
    // Opening the project file finds that workspace file and asks whether to load it.
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.PRJ"))) << manager.GetLastErrorText();
    EXPECT_EQ(host.questions,
              std::vector<std::string>{"Find an exist workspace file!\n Would you like to load it?(Yes/No)"});
    ASSERT_TRUE(manager.CloseWorkspace());

    // Written again so this open sees the same file as before, whatever the close above wrote.
    dir.write(
        "GAME.WSP",
        os::to_crlf("/*   Vyr workspace file 1.0   */\n#PROJECT=GAME.PRJ\n#OPENEDFILE=" + PathOf("gone.c") + "\n"));
    host.answer = true;  // Yes: a document that is gone leaves the workspace open with 20481
    // The call returns false while IsOpen stays true, so false here does not mean nothing is open.
    EXPECT_FALSE(manager.OpenWorkspace(PathOf("GAME.PRJ")));
    EXPECT_EQ(manager.GetLastErrorCode(), kErrorDocuments);
    EXPECT_TRUE(manager.IsOpen());
}

TEST_F(IdeProjectFiles, BreakpointsLiveInTheWorkspacesBreakpointFile) {
    BuildGame();
    // Breakpoints are set by line on two sources.
    manager.GetBreakPoints().Add(3, PathOf("main.c"));
    manager.GetBreakPoints().Add(9, PathOf("start.asm"));
    host.documents = {PathOf("main.c")};
    ASSERT_TRUE(manager.CloseWorkspace());
    // Closing clears the manager's breakpoints.
    EXPECT_EQ(manager.GetBreakPoints().GetCount(), 0);
    std::filesystem::remove(dir / "start.asm");
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.WSP"))) << manager.GetLastErrorText();
    ASSERT_EQ(manager.GetBreakPoints().GetCount(), 1);
    EXPECT_EQ(manager.GetBreakPoints().GetBreakPoint(0)->line, 3);
}

// The workspace file and the breakpoint file record full paths. A workspace
// copied to another folder opens its own sources there, not the first
// folder's, and its breakpoints are on them; moved (the first folder gone),
// its breakpoints are kept. A file outside the project stays as recorded,
// also one whose name only ends like a project file's (domain.c, main.c),
// and so does a project file the copy does not hold (level1.c).
TEST_F(IdeProjectFiles, ACopiedOrMovedWorkspaceOpensItsOwnSourcesWithTheirBreakpoints) {
    BuildGame();
    // notes.txt is outside the project, domain.c only ends like main.c, and level1.c is in the
    // project but is not copied.
    dir.write("notes.txt", "x");
    dir.write("domain.c", "x");
    const std::vector<std::string> kept = {PathOf("notes.txt"), PathOf("domain.c"), PathOf("level1.c")};
    manager.GetBreakPoints().Add(3, PathOf("main.c"));
    host.documents = {PathOf("main.c")};
    for (const std::string& path : kept) {
        manager.GetBreakPoints().Add(9, path);
        host.documents.push_back(path);
    }
    // Only main.c should map into the copy's folder; it comes first because it was recorded first.
    std::vector<std::string> expected = {PathOf("copy/main.c")};
    expected.insert(expected.end(), kept.begin(), kept.end());
    ASSERT_TRUE(manager.CloseWorkspace());
    namespace fs = std::filesystem;
    fs::create_directories(dir / "copy");
    // start.asm is copied but is neither open nor holding a breakpoint, so it is not in expected.
    for (const char* name : {"GAME.WSP", "GAME.PRJ", "GAME.EXW", "main.c", "start.asm"})
        fs::copy_file(dir / name, dir / "copy" / name, fs::copy_options::overwrite_existing);

    // Source paths of the current breakpoints, in their order.
    const auto breakpoint_files = [&] {
        std::vector<std::string> files;
        for (int i = 0; i < manager.GetBreakPoints().GetCount(); ++i)
            files.emplace_back(manager.GetBreakPoints().GetBreakPoint(i)->source_path);
        return files;
    };
    host.opened.clear();
    manager.OpenWorkspace(PathOf("copy/GAME.WSP"));
    EXPECT_EQ(host.opened, expected);
    // Breakpoints follow the same mapping as the opened documents.
    EXPECT_EQ(breakpoint_files(), expected);
    ASSERT_TRUE(manager.CloseWorkspace());

    // With the first folder's main.c gone, the copy still maps to its own main.c and keeps that
    // breakpoint.
    fs::remove(dir / "main.c");
    host.opened.clear();
    manager.OpenWorkspace(PathOf("copy/GAME.WSP"));
    EXPECT_EQ(host.opened, expected);
    EXPECT_EQ(breakpoint_files(), expected);
}

TEST_F(IdeProjectFiles, VersionFile) {
    // 0x1FF is wider than a byte, and only its low byte 0xFF is kept.
    profile.WriteProfileInt("Settings", "Default Language", 0x1FF);
    profile.WriteProfileInt("Settings", "Default Version", 7);
    // A newly built manager takes these profile values as its version defaults without opening
    // anything.
    const CVyrWorkspaceManager fresh(tree, host, profile);
    EXPECT_EQ(fresh.GetVersionBlock().language, 0xFF);
    EXPECT_EQ(fresh.GetVersionBlock().version, 7);

    NewGame();
    ASSERT_TRUE(manager.CloseWorkspace());  // takes the profile's defaults again
    // The version file is removed so the open below runs without one.
    std::filesystem::remove(dir / "GAME.VER");
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.WSP")));
    ASSERT_TRUE(manager.SaveWorkspace());  // written even when nothing changed
    // The expected file is 34 bytes, built with an explicit length because it contains NUL bytes.
    const std::string expected("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0L\0\0\xA5\xAA\x55\xFF\x07\0\0\0\0\0\0\0\0\0\0", 34);
    EXPECT_EQ(Read("GAME.VER"), expected);

    manager.GetVersionBlock().stack_address = 0x5400;
    ASSERT_TRUE(manager.WriteVersionFile());
    // The last two bytes hold the stack address low byte first: 0x5400 is stored as 0x00, then
    // 0x54.
    EXPECT_EQ(Read("GAME.VER").substr(32), std::string("\x00\x54", 2));
    manager.GetVersionBlock().stack_address = 0;
    // Reading the file back restores the value cleared just above.
    ASSERT_TRUE(manager.ReadVersionFile());
    EXPECT_EQ(manager.GetVersionBlock().stack_address, 0x5400);

    // A file too short for the block fails to read and leaves the block as it was.
    dir.write("GAME.VER", "short");
    EXPECT_FALSE(manager.ReadVersionFile());
    EXPECT_EQ(manager.GetVersionBlock().stack_address, 0x5400);
}

}  // namespace
}  // namespace ide::testing
