// The workspace manager given workspace and project files that are no plain
// file of their format, and saving over files it must not replace: each
// fails at once with its code and message, within a deadline and a memory
// bound, and leaves the project folder as it was.
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "formats/breakpoint_record.h"
#include "formats/file_sizes.h"
#include "ide/workspace/tests/workspace_fixture.h"
#include "platform/os/file.h"
#include "testing/file_size_limit.h"
#include "testing/hostile_files.h"

namespace ide::testing {
namespace {

namespace fs = std::filesystem;

class WorkspaceFiles : public WorkspaceFixture {
protected:
    // The lines of folder_state for the entry `name` of the project folder.
    std::string EntryState(std::string_view name) const {
        std::istringstream lines(testing_kit::folder_state(dir.path()));
        std::string line, found;
        while (std::getline(lines, line))
            if (line.starts_with(std::string(name) + " ")) found += line + "\n";
        return found;
    }

    // Replaces the project folder's entry `name` by `file` (moved into place).
    void PutInPlace(const fs::path& file, std::string_view name) {
        fs::remove_all(dir / name);
        fs::rename(file, dir / name);
    }

    // The `index`th of the hostile files `make` makes, in a folder of its own
    // below `others`; empty when there are no more.
    template <class Make>
    std::optional<testing_kit::HostileFile> Hostile(Make make, std::size_t index) {
        const fs::path batch = others / std::to_string(batches_++);
        fs::create_directory(batch);
        auto files = make(batch);
        if (index >= files.size()) return std::nullopt;
        return files[index];
    }

    testing_kit::TempDir others;

private:
    int batches_ = 0;
};

TEST_F(WorkspaceFiles, SpecialAndOversizedWorkspaceAndProjectFilesAreRefusedAtOnce) {
    const std::string workspace = os::to_crlf("/*   Vyr workspace file 1.0   */\n#PROJECT=GAME.PRJ\n");
    struct Case {
        const char* what;
        const char* hostile;         // the name the hostile file takes in the project folder
        const char* workspace_file;  // written as GAME.WSP beside it, when not null
        const char* opened;
    };
    const Case cases[] = {
        {"workspace file", "GAME.WSP", nullptr, "GAME.WSP"},
        {"project file opened alone", "GAME.PRJ", nullptr, "GAME.PRJ"},
        {"project file named by the workspace file", "GAME.PRJ", "", "GAME.WSP"},
    };
    for (const Case& c : cases) {
        const auto inputs = [](const fs::path& folder) {
            return testing_kit::hostile_inputs(folder, "in", formats::kLargestToolText + 1);
        };
        for (std::size_t i = 0; const auto made = Hostile(inputs, i); ++i) {
            const testing_kit::HostileFile& input = *made;
            SCOPED_TRACE(std::string(c.what) + ": " + input.label);
            fs::remove_all(dir / "GAME.WSP");
            fs::remove_all(dir / "GAME.PRJ");
            fs::create_symlink(input.path, dir / c.hostile);
            if (c.workspace_file) dir.write("GAME.WSP", workspace);
            const std::string before = testing_kit::folder_state(dir.path());
            const std::string inputs_before = testing_kit::folder_state(others.path());
            bool opened = true;
            const auto grown = testing_kit::call_bounded([&] { opened = manager.OpenWorkspace(PathOf(c.opened)); });
            EXPECT_FALSE(opened);
            EXPECT_EQ(manager.GetLastErrorCode(), kErrorOpenFile);
            EXPECT_EQ(manager.GetLastErrorText(), "Can't open file (" + PathOf(c.hostile) + ")!");
            EXPECT_FALSE(manager.IsOpen());
            EXPECT_LT(grown, testing_kit::kPeakKibBound);
            EXPECT_EQ(testing_kit::folder_state(dir.path()), before);
            EXPECT_EQ(testing_kit::folder_state(others.path()), inputs_before);
        }
    }
}

// A save that cannot replace one of its files writes none of them, and the
// workspace it was to close stays open until the user closes it unsaved.
TEST_F(WorkspaceFiles, SavingOverSpecialOrReadOnlyFilesChangesNothing) {
    for (const char* name : {"GAME.PRJ", "GAME.EXW", "GAME.WSP"}) {
        for (const bool linked : {false, true}) {
            const auto outputs = [](const fs::path& folder) { return testing_kit::hostile_outputs(folder, "out"); };
            for (std::size_t i = 0; const auto made = Hostile(outputs, i); ++i) {
                const testing_kit::HostileFile& output = *made;
                SCOPED_TRACE(std::string(name) + (linked ? " linked to " : " as ") + output.label);
                NewGame();
                if (linked) {
                    fs::remove(dir / name);
                    fs::create_symlink(output.path, dir / name);
                } else {
                    PutInPlace(output.path, name);
                }
                const std::string before = testing_kit::folder_state(dir.path());
                const std::string others_before = testing_kit::folder_state(others.path());
                bool saved = true;
                const auto grown = testing_kit::call_bounded([&] { saved = manager.SaveWorkspace(); });
                EXPECT_FALSE(saved);
                EXPECT_EQ(manager.GetLastErrorCode(), kErrorTemporaryFile);
                EXPECT_EQ(manager.GetLastErrorText(),
                          "Create temporal file(" + PathOf(name) + ") failure!\n" + output.reason);
                EXPECT_LT(grown, testing_kit::kPeakKibBound);
                EXPECT_EQ(testing_kit::folder_state(dir.path()), before);
                EXPECT_EQ(testing_kit::folder_state(others.path()), others_before);

                EXPECT_FALSE(manager.CloseWorkspace());
                EXPECT_TRUE(manager.IsOpen());
                EXPECT_EQ(host.close_all_count, 0);
                EXPECT_EQ(testing_kit::folder_state(dir.path()), before);

                // A new project over the same file is refused in the same way.
                manager.CloseWithoutSaving();
                EXPECT_FALSE(manager.IsOpen());
                EXPECT_EQ(host.close_all_count, 1);
                host.close_all_count = 0;
                const std::string hostile_state = EntryState(name);
                EXPECT_FALSE(manager.NewProject(PathOf("GAME.WSP"), "MAIN", kMainBankParam));
                EXPECT_EQ(manager.GetLastErrorCode(), kErrorTemporaryFile);
                EXPECT_FALSE(manager.IsOpen());
                EXPECT_EQ(EntryState(name), hostile_state);

                fs::remove_all(dir / name);
            }
        }
    }
}

// A project whose files are shared with other projects through links: a save
// writes the files the links lead to and keeps the links, symbolic or hard; a
// link that leads to no file fails the save, saying so, before any file is
// written.
TEST_F(WorkspaceFiles, ASaveWritesWhereLinksLeadAndKeepsThem) {
    NewGame();
    const struct {
        const char* name;
        bool hard;
    } links[] = {{"GAME.PRJ", false}, {"GAME.WSP", false}, {"GAME.EXW", true}};
    for (const auto& link : links) {
        fs::rename(dir / link.name, others / link.name);
        if (link.hard)
            fs::create_hard_link(others / link.name, dir / link.name);
        else
            fs::create_symlink(others / link.name, dir / link.name);
    }
    manager.SetOutputName("OTHER");
    manager.GetBreakPoints().Add(3, PathOf("main.asm"));
    ASSERT_TRUE(manager.SaveWorkspace()) << manager.GetLastErrorText();
    EXPECT_NE(testing_kit::read_file(others / "GAME.PRJ").find("#OUTPUTTO = OTHER"), std::string::npos);
    EXPECT_EQ(testing_kit::read_file(others / "GAME.EXW").size(), sizeof(formats::BreakPointRecord));
    EXPECT_NE(testing_kit::read_file(others / "GAME.WSP").find("GAME.PRJ"), std::string::npos);
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        if (link.hard)
            EXPECT_EQ(fs::hard_link_count(dir / link.name), 2u);
        else
            EXPECT_TRUE(fs::is_symlink(dir / link.name));
        EXPECT_EQ(Read(link.name), testing_kit::read_file(others / link.name));
    }

    for (const auto& link : links) {
        if (link.hard) continue;
        SCOPED_TRACE(std::string(link.name) + " leading to no file");
        fs::rename(others / link.name, others / "kept");
        manager.SetOutputName(std::string("AGAIN") + link.name);
        const std::string before = testing_kit::folder_state(dir.path());
        const std::string others_before = testing_kit::folder_state(others.path());
        EXPECT_FALSE(manager.SaveWorkspace());
        EXPECT_EQ(manager.GetLastErrorCode(), kErrorTemporaryFile);
        EXPECT_EQ(manager.GetLastErrorText(),
                  "Create temporal file(" + PathOf(link.name) + ") failure!\nThe link leads to no file");
        EXPECT_EQ(testing_kit::folder_state(dir.path()), before);
        EXPECT_EQ(testing_kit::folder_state(others.path()), others_before);
        fs::rename(others / "kept", others / link.name);
    }
}

// Breakpoints that do not fit on the disk: the save fails naming the
// breakpoint file and the reason, before the workspace file is written, and
// the breakpoints stay for a later save. A breakpoint file that cannot be
// replaced at all (a folder in its place) is found before anything is written.
TEST_F(WorkspaceFiles, ABreakpointFileThatCannotBeWrittenFailsTheSave) {
    NewGame();
    const std::string workspace = Read("GAME.WSP");
    const std::string breakpoints = Read("GAME.EXW");
    constexpr int kCount = 20;  // 5360 bytes; the project file takes a few hundred
    for (int line = 1; line <= kCount; ++line) manager.GetBreakPoints().Add(line, PathOf("main.asm"));
    manager.SetOutputName("OTHER");

    fs::rename(dir / "GAME.EXW", dir / "kept.EXW");
    fs::create_directory(dir / "GAME.EXW");
    const std::string before = testing_kit::folder_state(dir.path());
    EXPECT_FALSE(manager.SaveWorkspace());
    EXPECT_EQ(manager.GetLastErrorText(), "Create temporal file(" + PathOf("GAME.EXW") + ") failure!\nIs a directory");
    EXPECT_EQ(testing_kit::folder_state(dir.path()), before) << "the project file was written";
    fs::remove(dir / "GAME.EXW");
    fs::rename(dir / "kept.EXW", dir / "GAME.EXW");
    {
        const testing_kit::FileSizeLimit full_disk(2048);
        EXPECT_FALSE(manager.SaveWorkspace());
        EXPECT_EQ(manager.GetLastErrorCode(), kErrorTemporaryFile);
        EXPECT_EQ(manager.GetLastErrorText(),
                  "Create temporal file(" + PathOf("GAME.EXW") + ") failure!\nFile too large");
        EXPECT_FALSE(manager.CloseWorkspace());
    }
    EXPECT_EQ(Read("GAME.EXW"), breakpoints);
    EXPECT_EQ(Read("GAME.WSP"), workspace);
    EXPECT_TRUE(manager.IsOpen());
    EXPECT_EQ(manager.GetBreakPoints().GetCount(), kCount);

    ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
    EXPECT_EQ(Read("GAME.EXW").size(), kCount * sizeof(formats::BreakPointRecord));
    EXPECT_NE(Read("GAME.PRJ").find("#OUTPUTTO = OTHER"), std::string::npos);
}

// Opening another workspace and a new project close the open one first: when
// it cannot be saved they stop with its error, and it stays open as it was.
TEST_F(WorkspaceFiles, AWorkspaceThatCannotBeSavedIsNotClosedForAnother) {
    NewGame();
    dir.write("OTHER.PRJ", Read("GAME.PRJ"));
    manager.GetBreakPoints().Add(3, PathOf("main.asm"));
    fs::remove(dir / "GAME.WSP");
    fs::create_directory(dir / "GAME.WSP");
    const std::string refused = "Create temporal file(" + PathOf("GAME.WSP") + ") failure!\nIs a directory";
    const std::function<bool()> closes[] = {
        [&] { return manager.CloseWorkspace(); },
        [&] { return manager.OpenWorkspace(PathOf("OTHER.PRJ")); },
        [&] { return manager.NewProject(PathOf("NEW.WSP"), "MAIN", kMainBankParam); },
    };
    for (const auto& close : closes) {
        const std::string before = testing_kit::folder_state(dir.path());
        EXPECT_FALSE(close());
        EXPECT_EQ(manager.GetLastErrorText(), refused);
        EXPECT_TRUE(manager.IsOpen());
        EXPECT_EQ(manager.GetWorkspaceName(), "GAME");
        EXPECT_EQ(manager.BankItems().size(), 1u);
        EXPECT_EQ(manager.GetBreakPoints().GetCount(), 1);
        EXPECT_EQ(host.close_all_count, 0);
        EXPECT_EQ(testing_kit::folder_state(dir.path()), before);
    }
    EXPECT_EQ(host.questions, std::vector<std::string>{"Previous workspace will close!"});

    // Room made: the same close saves and goes on.
    fs::remove(dir / "GAME.WSP");
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("OTHER.PRJ"))) << manager.GetLastErrorText();
    EXPECT_EQ(manager.GetWorkspaceName(), "OTHER");
    EXPECT_TRUE(fs::is_regular_file(dir / "GAME.WSP"));
    EXPECT_EQ(Read("GAME.EXW").size(), sizeof(formats::BreakPointRecord));
}

// A project folder renamed, moved or deleted while its workspace is open is
// not made again: every save (Save Workspace, a close) is refused naming the
// folder, the reason and the files not saved, and nothing appears at the old
// path. A new project's folder, its parents with it, is made by its first
// save alone. Put back, the folder takes the save.
TEST_F(WorkspaceFiles, AProjectFolderThatHasGoneIsNotMadeAgain) {
    const std::string folder = PathOf("up/p10/");
    const std::string not_saved =
        "\nNothing was saved: the project file P10.PRJ, the version file P10.VER, the breakpoint file P10.EXW and "
        "the workspace file P10.WSP.\nA project folder renamed, moved or deleted while its workspace is open is not "
        "made again.";
    const struct {
        const char* what;
        const char* moved;  // below the test's folder
        bool file_in_place;
        const char* reason;
    } cases[] = {
        {"renamed", "up/p10", false, "No such file or directory"},
        {"replaced by a file", "up/p10", true, "Not a directory"},
        {"gone with the folder above it", "up", false, "No such file or directory"},
    };
    for (const bool reopened : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reopened ? ", opened from its files" : ", a new project"));
            fs::remove_all(dir / "up");
            ASSERT_TRUE(manager.NewProject(folder + "P10.WSP", "MAIN", kMainBankParam)) << manager.GetLastErrorText();
            EXPECT_TRUE(fs::is_directory(dir / "up/p10/DEBUG"));
            if (reopened) {
                manager.CloseWithoutSaving();
                ASSERT_TRUE(manager.OpenWorkspace(folder + "P10.WSP")) << manager.GetLastErrorText();
            }
            manager.GetBreakPoints().Add(3, folder + "main.asm");
            manager.SetOutputName("OTHER");
            fs::rename(dir / c.moved, dir / "moved");
            if (c.file_in_place) dir.write(c.moved, "a file");
            host.close_all_count = 0;
            host.messages.clear();  // the library check's on opening
            const std::string before = testing_kit::folder_state(dir.path());
            const std::function<bool()> saves[] = {
                [&] { return manager.SaveWorkspace(); },
                [&] { return manager.CloseWorkspace(); },
                [&] { return manager.NewProject(PathOf("NEW.WSP"), "MAIN", kMainBankParam); },
            };
            for (const auto& save : saves) {
                EXPECT_FALSE(save());
                EXPECT_EQ(manager.GetLastErrorText(),
                          "Can't enter the project folder (" + folder + "): " + c.reason + not_saved);
                EXPECT_TRUE(manager.IsOpen());
                EXPECT_EQ(manager.GetBreakPoints().GetCount(), 1);
                EXPECT_EQ(testing_kit::folder_state(dir.path()), before);
            }
            EXPECT_EQ(host.close_all_count, 0);
            EXPECT_TRUE(host.messages.empty());

            if (c.file_in_place) fs::remove(dir / c.moved);
            fs::rename(dir / "moved", dir / c.moved);
            ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
            EXPECT_NE(Read("up/p10/P10.PRJ").find("#OUTPUTTO = OTHER"), std::string::npos);
            EXPECT_EQ(Read("up/p10/P10.EXW").size(), sizeof(formats::BreakPointRecord));
        }
    }
}

// A save leaves alone every file that holds what it would write: one the
// user made read-only is neither written nor asked about while the workspace
// does not change it (opened and closed at every start and exit), and is
// refused as before, naming it, once a change is to go into it.
TEST_F(WorkspaceFiles, AReadOnlyFileASaveWouldNotChangeIsLeftAlone) {
    dir.write("main.asm", "");  // breakpoints are kept on a source that is there
    NewGame();
    const auto set_read_only = [this](const char* name, bool read_only) {
        fs::permissions(dir / name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        read_only ? fs::perm_options::remove : fs::perm_options::add);
    };
    const struct {
        const char* file;
        std::function<void()> change;
    } cases[] = {
        {"GAME.PRJ", [&] { manager.SetOutputName("OTHER"); }},
        {"GAME.EXW", [&] { manager.GetBreakPoints().Add(3, PathOf("main.asm")); }},
        {"GAME.WSP", [&] { host.documents = {PathOf("main.asm")}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const char* name : {"GAME.PRJ", "GAME.EXW", "GAME.WSP", "GAME.VER"}) set_read_only(name, true);
        const std::string before = testing_kit::folder_state(dir.path());
        EXPECT_TRUE(manager.SaveWorkspace()) << manager.GetLastErrorText();
        ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
        ASSERT_TRUE(manager.OpenWorkspace(PathOf("GAME.WSP"))) << manager.GetLastErrorText();
        EXPECT_TRUE(manager.SaveWorkspace()) << manager.GetLastErrorText();
        EXPECT_EQ(testing_kit::folder_state(dir.path()), before) << "a file was written";

        c.change();
        EXPECT_FALSE(manager.SaveWorkspace());
        EXPECT_EQ(manager.GetLastErrorText(),
                  "Create temporal file(" + PathOf(c.file) + ") failure!\nPermission denied");
        EXPECT_FALSE(manager.CloseWorkspace());
        EXPECT_EQ(testing_kit::folder_state(dir.path()), before);

        set_read_only(c.file, false);
        EXPECT_TRUE(manager.SaveWorkspace()) << manager.GetLastErrorText();
        EXPECT_NE(testing_kit::folder_state(dir.path()), before);
    }
    EXPECT_NE(Read("GAME.PRJ").find("#OUTPUTTO = OTHER"), std::string::npos);
    EXPECT_EQ(Read("GAME.EXW").size(), sizeof(formats::BreakPointRecord));
    EXPECT_NE(Read("GAME.WSP").find("#OPENEDFILE=" + PathOf("main.asm")), std::string::npos);
}

}  // namespace
}  // namespace ide::testing
