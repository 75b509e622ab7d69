/*
 * Tests the os path helpers that turn DOS-style spellings (backslashes, drive prefixes, any letter
 * case) into host paths. map_path only rewrites text, while resolve_existing, resolve_for_create
 * and full_path consult the disk and match names without regard to case. Each disk test makes its
 * own TempDir and makes it the current folder through ScopedCwd, so relative spellings resolve
 * inside it and vanish with it.
 */
#include "platform/os/path.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

using testing_kit::ScopedCwd;
using testing_kit::TempDir;

// Only a letter before the colon counts as a drive: "C:\proj" loses the drive and stays rooted as
// "/proj", "c:rel" becomes relative, and "1:" is kept as plain text with only its backslashes
// mapped.
TEST(MapPath, SeparatorsAndDrivePrefixes) {
    const struct {
        const char* spelled;
        const char* mapped;
    } cases[] = {
        {"DEBUG\\MAIN.OBJ", "DEBUG/MAIN.OBJ"},  {"C:\\proj\\a.asm", "/proj/a.asm"},      {"c:rel\\x", "rel/x"},
        {"plain/unix/path", "plain/unix/path"}, {"1:\\not\\a\\drive", "1:/not/a/drive"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(os::map_path(c.spelled).string(), c.mapped) << c.spelled;
}

TEST(ResolveExisting, FindsAnyCaseAndPrefersTheExactName) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("debug/main.obj", "x");
    EXPECT_EQ(os::resolve_existing("DEBUG\\MAIN.OBJ"), "debug/main.obj");
    EXPECT_EQ(os::resolve_existing("Debug\\Main.Obj"), "debug/main.obj");

    // Once a second file differs from the first only in case, a spelling that matches one of them
    // exactly wins over the case-folded match.
    dir.write("debug/Main.obj", "y");
    EXPECT_EQ(os::resolve_existing("debug\\Main.obj"), "debug/Main.obj");
    // Two candidates in other cases: the first in byte order, every time.
    EXPECT_EQ(os::resolve_existing("DEBUG\\MAIN.OBJ"), "debug/Main.obj");

    // Nothing matches: the mapped spelling, so the open reports the usual error.
    EXPECT_EQ(os::resolve_existing("DEBUG\\NONE.OBJ"), "DEBUG/NONE.OBJ");
    // A missing folder falls back the same way as a missing file, rather than returning an empty
    // or partial path.
    EXPECT_EQ(os::resolve_existing("NODIR\\MAIN.OBJ"), "NODIR/MAIN.OBJ");
}

TEST(ResolveForCreate, KeepsExistingFoldersAndTheGivenNameCase) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    std::filesystem::create_directory("debug");
    // Existing folders take their case from the disk, but a file that does not exist yet keeps the
    // case it was given.
    EXPECT_EQ(os::resolve_for_create("DEBUG\\GAME.LKE"), "debug/GAME.LKE");
    dir.write("debug/game.lke", "old");
    // Once a file of that name exists in another case, it is reused rather than creating a second
    // file beside it.
    EXPECT_EQ(os::resolve_for_create("DEBUG\\GAME.LKE"), "debug/game.lke");
    EXPECT_EQ(os::resolve_for_create("NEW\\SUB\\X.BIN"), "NEW/SUB/X.BIN");
    const auto absolute = dir.path() / "debug" / "GAME2.LKE";
    // Absolute spellings are matched folder by folder too, and the result stays absolute.
    EXPECT_EQ(os::resolve_for_create((dir.path() / "DEBUG" / "GAME2.LKE").string()), absolute);
}

// Every spelling of one file gives one name; a path to nothing is only made
// absolute, so its open fails with the usual error.
TEST(FullPath, EverySpellingOfAFileGivesOneName) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("src/main.asm", "x");
    const std::string file = (dir.path() / "src" / "main.asm").string();
    // Prefixed with "C:", this spelling needs the drive dropped, "SRC" matched to "src" and ".."
    // collapsed before it equals the real file.
    const std::string up_and_back = (dir.path() / "SRC" / "..").string();
    for (const std::string& spelled :
         {std::string("src/main.asm"), std::string("SRC\\MAIN.ASM"), std::string("./src/../src/Main.Asm"), file,
          "C:" + up_and_back + "/src/MAIN.asm"})
        EXPECT_EQ(os::full_path(spelled).string(), file) << spelled;
    EXPECT_EQ(os::full_path("src/NONE.ASM").string(), (dir.path() / "src" / "NONE.ASM").string());
}

}  // namespace
