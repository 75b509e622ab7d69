/*
 * Tests TempDir's cleanup and the golden-file checks. In compare mode a mismatch fails with a byte
 * and line position and writes a .actual file beside the untouched golden. In update mode only
 * changed content is written. Updating is switched on only by a value that names the source tree
 * itself. Also checks the folders that the test environment names.
 */
#include "testing/golden.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testing_kit::compare_with_golden;
using testing_kit::GoldenMode;
using testing_kit::read_file;

TEST(TempDir, WritesFilesAndRemovesItself) {
    std::filesystem::path kept;
    {
        testing_kit::TempDir dir;
        // The path is copied out because dir's storage is gone after the scope ends.
        kept = dir.path();
        auto file = dir.write("sub/a.txt", "abc");
        EXPECT_EQ(testing_kit::read_file(file), "abc");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

std::string message_of(const ::testing::AssertionResult& result) { return result.message(); }

TEST(Golden, EqualBytesPass) {
    testing_kit::TempDir dir;
    const auto golden = dir.write("g.txt", "one\ntwo\n");
    EXPECT_TRUE(compare_with_golden(golden, "one\ntwo\n", GoldenMode::compare));
    EXPECT_FALSE(std::filesystem::exists(dir / "g.txt.actual"));
}

TEST(Golden, DifferingGoldenFailsAndSaysWhere) {
    testing_kit::TempDir dir;
    const auto golden = dir.write("g.txt", "one\ntwo\nthree\n");
    const struct {
        const char* actual;
        const char* where;
    } cases[] = {
        {"one\ntwo\nthreE\n", "at byte 12 (line 3;"},
        {"one\ntwo\n", "at byte 8 (line 3; expected size 14, actual 8)"},  // shorter
        {"one\ntwo\nthree\nfour\n", "at byte 14 (line 4;"},                // longer
        {"", "at byte 0 (line 1;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actual);
        const auto result = compare_with_golden(golden, c.actual, GoldenMode::compare);
        EXPECT_FALSE(result);
        EXPECT_NE(message_of(result).find(c.where), std::string::npos) << message_of(result);
        EXPECT_NE(message_of(result).find("scripts/update-goldens"), std::string::npos) << message_of(result);
        // Each case overwrites g.txt.actual, so it always holds the latest mismatch.
        EXPECT_EQ(read_file(dir / "g.txt.actual"), c.actual);
        EXPECT_EQ(read_file(golden), "one\ntwo\nthree\n");  // the golden stays as reviewed
    }
}

TEST(Golden, MissingGoldenFailsWithAHint) {
    testing_kit::TempDir dir;
    const auto golden = dir / "no-such-golden.txt";
    const auto result = compare_with_golden(golden, "x", GoldenMode::compare);
    EXPECT_FALSE(result);
    EXPECT_NE(message_of(result).find("missing golden"), std::string::npos) << message_of(result);
    // The hint carries a filter pattern built from this test's suite name.
    EXPECT_NE(message_of(result).find(R"(scripts/update-goldens '^Golden\.')"), std::string::npos)
        << message_of(result);
    EXPECT_FALSE(std::filesystem::exists(golden));
}

TEST(Golden, UpdateModeWritesOnlyWhatChanged) {
    testing_kit::TempDir dir;
    const auto golden = dir / "new" / "g.txt";
    EXPECT_TRUE(compare_with_golden(golden, "first", GoldenMode::update));
    EXPECT_EQ(read_file(golden), "first");
    const auto written = std::filesystem::last_write_time(golden);
    // The modification time is set back one hour, so an equal update that rewrote the file would
    // show as a changed time.
    std::filesystem::last_write_time(golden, written - std::chrono::hours(1));
    EXPECT_TRUE(compare_with_golden(golden, "first", GoldenMode::update));
    EXPECT_EQ(std::filesystem::last_write_time(golden), written - std::chrono::hours(1));  // untouched
    EXPECT_TRUE(compare_with_golden(golden, "second", GoldenMode::update));
    EXPECT_EQ(read_file(golden), "second");
}

TEST(Golden, OnlyTheSourceTreeItselfTurnsOnUpdating) {
    testing_kit::TempDir dir;
    std::filesystem::create_directories(dir / "tree");
    const auto tree = dir / "tree";
    EXPECT_EQ(testing_kit::golden_setting(nullptr, tree).mode, GoldenMode::compare);
    EXPECT_TRUE(testing_kit::golden_setting(nullptr, tree).refusal.empty());
    // The "/./" spelling still names the tree, so updating is accepted by path and not by string
    // match.
    const auto named = testing_kit::golden_setting((dir.path().string() + "/./tree").c_str(), tree);
    EXPECT_EQ(named.mode, GoldenMode::update);
    EXPECT_TRUE(named.refusal.empty());
    // Any value that does not name the tree, even an empty one, keeps compare mode and explains
    // the refusal.
    for (const char* stray : {"1", "", "yes", "/"}) {
        SCOPED_TRACE(stray);
        const auto refused = testing_kit::golden_setting(stray, tree);
        EXPECT_EQ(refused.mode, GoldenMode::compare);
        EXPECT_NE(refused.refusal.find("scripts/update-goldens"), std::string::npos) << refused.refusal;
    }
}

TEST(Golden, AStrayUpdateVariableFailsEveryComparison) {
    const char* kept = std::getenv("KIT_UPDATE_GOLDENS");
    const std::string saved = kept ? kept : "";
    setenv("KIT_UPDATE_GOLDENS", "1", 1);
    const auto result = testing_kit::matches_golden("testing/tests/no-such-golden.txt", "x");
    // The variable is restored before any check, so later tests see the caller's setting even when
    // this one fails.
    if (kept)
        setenv("KIT_UPDATE_GOLDENS", saved.c_str(), 1);
    else
        unsetenv("KIT_UPDATE_GOLDENS");
    EXPECT_FALSE(result);
    EXPECT_NE(message_of(result).find("KIT_UPDATE_GOLDENS is set to '1'"), std::string::npos) << message_of(result);
    // A refused comparison must not create the golden in the source tree.
    EXPECT_FALSE(std::filesystem::exists(testing_kit::source_path("testing/tests/no-such-golden.txt")));
}

TEST(Environment, NamesTheBuildAndSourceFolders) {
    const char* bin = std::getenv("KIT_BIN_DIR");
    const char* src = std::getenv("KIT_SOURCE_DIR");
    ASSERT_TRUE(bin && src);
    // The bin folder must be the same folder that program_path resolves programs in.
    EXPECT_EQ(std::filesystem::path(bin), testing_kit::program_path("Dravlin").parent_path());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(src) / "CMakeLists.txt"));
}

}  // namespace
