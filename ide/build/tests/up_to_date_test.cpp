#include "ide/build/up_to_date.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ide/build/tests/build_fixture.h"

namespace ide::testing {
namespace {

using namespace std::chrono_literals;

class IdeUpToDate : public BuildFixture {
protected:
    // Writes a file whose last-write time is `age` before a fixed moment.
    void WriteAged(std::string_view name, std::string_view bytes, std::chrono::seconds age) {
        const auto path = dir.write(name, bytes);
        std::filesystem::last_write_time(path, base_ - age);
    }
    void Touch(std::string_view name, std::chrono::seconds age) {
        std::filesystem::last_write_time(dir / name, base_ - age);
    }
    // The state of an object the build assembles from main.asm, whose listed
    // files the assembler found in the project folder or through `search`.
    std::uint32_t State(std::string_view object, SourceSearch search = {}) {
        search.project_folder = Folder();
        return ObjectUpToDate(PathOf(object), search, PathOf("main.asm")).state;
    }

    const std::filesystem::file_time_type base_ = std::filesystem::file_time_type::clock::now();
};

TEST_F(IdeUpToDate, ObjectAgainstTheSourcesItLists) {
    WriteAged("main.asm", "x", 100s);
    WriteAged("defs.inc", "x", 100s);
    const std::string listing = ObjectListing({"main.asm", PathOf("defs.inc")});
    WriteAged("DEBUG/main.OBJ", listing, 50s);
    WriteAged("DEBUG/gone.OBJ", ObjectListing({"main.asm", "gone.inc"}), 50s);
    std::string corrupt = listing;
    corrupt[48] = '\x7F';  // table offset outside the file
    WriteAged("DEBUG/corrupt.OBJ", corrupt, 50s);
    std::string unterminated = listing.substr(0, listing.size() - 1);
    WriteAged("DEBUG/cut.OBJ", unterminated, 50s);
    WriteAged("DEBUG/empty.OBJ", "", 50s);
    std::filesystem::create_directories(dir / "DEBUG" / "locked.OBJ");

    EXPECT_EQ(State("DEBUG\\main.OBJ"), kObjectUpToDate);
    EXPECT_EQ(State("DEBUG/none.OBJ"), kObjectOutOfDate);
    EXPECT_EQ(State("DEBUG/empty.OBJ"), kObjectOutOfDate);
    EXPECT_EQ(State("DEBUG/corrupt.OBJ"), kObjectOutOfDate);
    EXPECT_EQ(State("DEBUG/cut.OBJ"), kObjectOutOfDate);
    EXPECT_EQ(State("DEBUG/gone.OBJ"), kObjectOutOfDate);  // assembled again, the assembler tells what is missing
    const ObjectCheck locked = ObjectUpToDate(PathOf("DEBUG/locked.OBJ"), {Folder()}, PathOf("main.asm"));
    EXPECT_EQ(locked.state, kObjectUnreadable);
    EXPECT_NE(locked.system_error, 0);

    Touch("DEBUG/main.OBJ", 100s);  // as old as its sources
    EXPECT_EQ(State("DEBUG/main.OBJ"), kObjectUpToDate);
    Touch("defs.inc", 10s);  // an included file touched after the object
    EXPECT_EQ(State("DEBUG/main.OBJ"), kObjectOutOfDate);
}

// A copied workspace's objects list the first folder's sources, whose times
// say nothing of the copy's: only an object that lists the file the build
// assembles it from can be current.
TEST_F(IdeUpToDate, AnObjectMustListTheFileItIsAssembledFrom) {
    WriteAged("main.asm", "x", 100s);
    WriteAged("first/main.asm", "x", 100s);
    const std::pair<std::vector<std::string>, std::uint32_t> cases[] = {
        {{PathOf("first/main.asm")}, kObjectOutOfDate},
        {{}, kObjectOutOfDate},
        {{PathOf("first/main.asm"), PathOf("main.ASM")}, kObjectUpToDate},
        {{"main.asm"}, kObjectUpToDate},
    };
    for (const auto& [sources, state] : cases) {
        WriteAged("DEBUG/main.OBJ", ObjectListing(sources), 50s);
        EXPECT_EQ(State("DEBUG/main.OBJ"), state) << (sources.empty() ? "no source" : sources.front());
    }
}

// An object lists full paths as the build spelled them from the project
// folder then. The project reached now under another name (a link, "..") or
// moved since names the same files: they are what the times are compared
// with, and nothing is assembled again for the name alone.
TEST_F(IdeUpToDate, TheProjectUnderAnotherNameOrMovedKeepsItsObjects) {
    WriteAged("real/main.asm", "x", 100s);
    WriteAged("real/defs.inc", "x", 100s);
    WriteAged("common/x.asm", "x", 100s);
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    const std::string real = Folder() + "real/";
    const std::string link = Folder() + "link/";
    const std::string gone = Folder() + "gone/";  // where the project was built before it was moved to real/
    struct Case {
        const char* what;
        std::vector<std::string> listed;
        std::string project_folder, assembled_from;
        const char* touched;  // a listed file touched after the object: out of date
    };
    const Case cases[] = {
        {"built in the real folder, opened through a link",
         {real + "main.asm", real + "defs.inc"},
         link,
         link + "main.asm",
         "real/defs.inc"},
        {"built through the link, opened in the real folder",
         {link + "main.asm", link + "defs.inc"},
         real,
         real + "main.asm",
         "real/defs.inc"},
        {"a source beside the project folder",
         {real + "..\\common\\x.asm"},
         link,
         link + "..\\common\\x.asm",
         "common/x.asm"},
        {"a project moved", {gone + "main.asm", gone + "defs.inc"}, real, real + "main.asm", "real/defs.inc"},
        {"a project moved, its source beside it",
         {gone + "..\\common\\x.asm"},
         real,
         real + "..\\common\\x.asm",
         "common/x.asm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAged("real/DEBUG/main.OBJ", ObjectListing(c.listed), 50s);
        const std::string object = c.project_folder + "DEBUG/main.OBJ";
        EXPECT_EQ(ObjectUpToDate(object, {c.project_folder}, c.assembled_from).state, kObjectUpToDate);
        Touch(c.touched, 10s);
        EXPECT_EQ(ObjectUpToDate(object, {c.project_folder}, c.assembled_from).state, kObjectOutOfDate);
        Touch(c.touched, 100s);
    }
}

// The assembler lists an included file by the name the source gives; it found
// it as named (from the project folder), else under each include folder in
// turn, else under the "include" variable. The check looks in the same places.
TEST_F(IdeUpToDate, AnIncludedFileIsLookedUpWhereTheAssemblerFoundIt) {
    WriteAged("main.asm", "x", 100s);
    WriteAged("inc/defs.inc", "x", 100s);
    WriteAged("DEBUG/main.OBJ", ObjectListing({"main.asm", "defs.inc"}), 50s);
    struct Case {
        const char* what;
        SourceSearch search;
        const char* shadow;  // a defs.inc the assembler finds first, or null
        std::uint32_t current, touched;
    };
    const Case cases[] = {
        {"a relative include folder", {{}, {"none\\", "inc\\"}}, nullptr, kObjectUpToDate, kObjectOutOfDate},
        {"a full include folder", {{}, {Folder() + "inc/"}}, nullptr, kObjectUpToDate, kObjectOutOfDate},
        {"the include variable", {{}, {"none\\"}, Folder() + "inc/"}, nullptr, kObjectUpToDate, kObjectOutOfDate},
        {"found nowhere", {{}, {"none\\"}}, nullptr, kObjectOutOfDate, kObjectOutOfDate},
        {"the project folder's first", {{}, {"inc\\"}}, "defs.inc", kObjectUpToDate, kObjectUpToDate},
        {"an earlier include folder's first", {{}, {"old\\", "inc\\"}}, "old/defs.inc", kObjectUpToDate,
         kObjectUpToDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shadow) WriteAged(c.shadow, "x", 100s);
        EXPECT_EQ(State("DEBUG/main.OBJ", c.search), c.current);
        Touch("inc/defs.inc", 10s);
        EXPECT_EQ(State("DEBUG/main.OBJ", c.search), c.touched);
        Touch("inc/defs.inc", 100s);
        if (c.shadow) std::filesystem::remove(dir / c.shadow);
    }
}

class IdeNeedsLink : public IdeUpToDate {
protected:
    void SetUp() override {
        IdeUpToDate::SetUp();
        dir.write("libs/std.lib", "lib");
        profile.WriteProfileString(kDirectoriesSection, "Library files", Folder() + "libs");
        profile.WriteProfileString("Environment", "Default Libraries", "std.lib");
        NewGame();
        ASSERT_TRUE(manager.AddFile(PathOf("main.asm"), "MAIN"));
        ASSERT_TRUE(manager.AddFile(PathOf("reset.asm"), "MAIN"));
        WriteAged("main.asm", "x", 100s);
        WriteAged("reset.asm", "x", 100s);
        WriteAged("DEBUG/main.OBJ", ObjectListing({"main.asm"}), 50s);
        WriteAged("DEBUG/reset.OBJ", ObjectListing({"reset.asm"}), 50s);
        Touch("libs/std.lib", 50s);
        WriteAged("DEBUG/GAME.LKE", "image", 40s);
        WriteAged("DEBUG/GAME.BIN", "program", 30s);
    }
    bool Needs(std::size_t rows = 0) { return NeedsLink(Context(), rows); }
};

TEST_F(IdeNeedsLink, OutputAgainstObjectsLibrariesAndStartupObject) {
    EXPECT_FALSE(Needs());
    EXPECT_TRUE(Needs(2));
    EXPECT_TRUE(ProgramImageIsCurrent(Context()));

    const std::pair<const char*, std::chrono::seconds> newer[] = {
        {"DEBUG/main.OBJ", 10s}, {"libs/std.lib", 10s}, {"DEBUG/reset.OBJ", 10s}};
    for (const auto& [file, age] : newer) {
        Touch(file, age);
        EXPECT_TRUE(Needs()) << file;
        Touch(file, 50s);
    }
    std::filesystem::remove(dir / "DEBUG" / "reset.OBJ");
    EXPECT_TRUE(Needs());
    WriteAged("DEBUG/reset.OBJ", ObjectListing({"reset.asm"}), 50s);
    std::filesystem::remove(dir / "DEBUG" / "GAME.LKE");
    EXPECT_TRUE(Needs());
}

TEST_F(IdeNeedsLink, AStartupObjectFromTheLibraryFoldersCounts) {
    tree.SelectItem(tree.GetChildItem(manager.CategoryItems(manager.BankItems()[0])[2]));
    tree.SelectItem(tree.GetNextSiblingItem(tree.GetSelectedItem()));  // reset.asm
    manager.DeleteSelectedItem();
    WriteAged("libs/reset.obj", "obj", 60s);
    EXPECT_FALSE(Needs());
    Touch("libs/reset.obj", 10s);
    EXPECT_TRUE(Needs());
}

TEST_F(IdeNeedsLink, TheProgramImageBeforeADebugRun) {
    Touch("main.asm", 20s);  // a source newer than the image
    EXPECT_FALSE(ProgramImageIsCurrent(Context()));
    Touch("main.asm", 100s);
    std::filesystem::remove(dir / "DEBUG" / "GAME.BIN");
    EXPECT_FALSE(ProgramImageIsCurrent(Context()));

    manager.SetOutputName("OUT.BIN");
    EXPECT_EQ(ProgramBinPath(manager), PathOf("OUT.BIN"));
    WriteAged("OUT.BIN", "program", 30s);
    EXPECT_TRUE(ProgramImageIsCurrent(Context()));
    manager.SetOutputName("/elsewhere/X.BIN");
    EXPECT_EQ(ProgramBinPath(manager), "/elsewhere/X.BIN");
}

TEST_F(IdeNeedsLink, AnIncludedFileTouchedAfterItsObjectMakesTheImageStale) {
    WriteAged("defs.inc", "x", 100s);
    WriteAged("DEBUG/main.OBJ", ObjectListing({"main.asm", "defs.inc"}), 50s);
    EXPECT_TRUE(ProgramImageIsCurrent(Context()));
    Touch("defs.inc", 40s);  // after the object was written, though before the image
    EXPECT_FALSE(ProgramImageIsCurrent(Context()));
    Touch("DEBUG/main.OBJ", 35s);  // assembled again since
    EXPECT_TRUE(ProgramImageIsCurrent(Context()));
}

TEST_F(IdeNeedsLink, ALibraryProjectComparesItsLibrary) {
    manager.SetCodeMode(1);
    EXPECT_TRUE(Needs());
    WriteAged("DEBUG/GAME.LIB", "lib", 40s);
    EXPECT_FALSE(Needs());
}

}  // namespace
}  // namespace ide::testing
