// The recent-file list in the application's profile: the entries it writes
// are the ones it reads back, so the list survives a restart whole; one file
// under another of its names is listed once; in the menu each name shows as
// it is.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afx/afx.h"
#include "testing/temp_dir.h"

namespace {

// The same section name is used by the list and by the direct profile reads and writes.
constexpr const char* kSection = "Recent File List";

class RecentFileListTest : public ::testing::Test {
protected:
    // Points the profile at this test's temporary directory, overwriting any inherited value.
    void SetUp() override { setenv("KIT_PROFILE_DIR", profile_dir.path().c_str(), 1); }
    void TearDown() override { unsetenv("KIT_PROFILE_DIR"); }
    // Entries go under "File%d" in kSection, at most 4 of them. The tests show the numbering runs
    // from File1 to File4.
    CRecentFileList make_list() const { return CRecentFileList(ID_FILE_MRU_FILE1, kSection, "File%d", 4); }
    // Reads the raw profile value; the tests expect "" for an entry never written.
    std::string entry(const char* name) { return app.GetProfileString(kSection, name).str(); }

    testing_kit::TempDir profile_dir;
    CWinApp app{"recent files test"};
};

TEST_F(RecentFileListTest, WritesFileOneToFileNNewestFirstAndReadsThemBack) {
    CRecentFileList written = make_list();
    // Added oldest to newest, so c is index 0 and is written as File1.
    for (const char* path : {"/p/a.asm", "/p/b.asm", "/p/c.asm"}) written.Add(path);
    written.WriteList();
    // Numbering starts at 1, and with three entries File4 stays empty.
    EXPECT_EQ(entry("File0"), "");
    EXPECT_EQ(entry("File1"), "/p/c.asm");
    EXPECT_EQ(entry("File2"), "/p/b.asm");
    EXPECT_EQ(entry("File3"), "/p/a.asm");
    EXPECT_EQ(entry("File4"), "");

    CRecentFileList read = make_list();
    read.ReadList();
    ASSERT_EQ(read.GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(read[i], written[i]) << i;
}

TEST_F(RecentFileListTest, ReadsEntriesAnEarlierSessionLeftAndDropsTheOnesItNoLongerHolds) {
    app.WriteProfileString(kSection, "File1", "/p/newest.asm");
    app.WriteProfileString(kSection, "File2", "/p/older.asm");
    // File3 is left out. ReadList skips the gap and keeps oldest.asm as the third entry, list[2].
    app.WriteProfileString(kSection, "File4", "/p/oldest.asm");
    CRecentFileList list = make_list();
    list.ReadList();
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list[0], "/p/newest.asm");
    EXPECT_STREQ(list[2], "/p/oldest.asm");

    list.Remove(1);
    // Rewriting packs the two remaining entries into File1 and File2 and clears File3 and File4,
    // so the value left in File4 by the earlier session is gone.
    list.WriteList();
    EXPECT_EQ(entry("File1"), "/p/newest.asm");
    EXPECT_EQ(entry("File2"), "/p/oldest.asm");
    EXPECT_EQ(entry("File3"), "");
    EXPECT_EQ(entry("File4"), "");
}

// An '&' in a file's name is no mnemonic mark: the menu shows the name as it is.
TEST_F(RecentFileListTest, TheMenuShowsANameWithAnAmpersandAsItIs) {
    CRecentFileList list = make_list();
    for (const char* path : {"/p/plain.asm", "/p/a&b.asm", "/p/&&x&.asm"}) list.Add(path);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // A placeholder with the first recent-file ID, which UpdateMenu replaces with the entries.
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    CCmdUI cmd_ui;
    cmd_ui.m_nID = ID_FILE_MRU_FILE1;
    cmd_ui.m_pMenu = &menu;
    cmd_ui.m_nIndexMax = 1;
    list.UpdateMenu(&cmd_ui);
    std::vector<std::string> items;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        items.push_back(text.str());
    }
    // Newest comes first. Each name's '&' is doubled, so "/p/&&x&.asm" shows as "/p/&&&&x&&.asm",
    // while the "&n " prefix keeps its single mnemonic mark.
    EXPECT_EQ(items, (std::vector<std::string>{"&1 /p/&&&&x&&.asm", "&2 /p/a&&b.asm", "&3 /p/plain.asm"}));
}

TEST_F(RecentFileListTest, OneFileUnderAnotherNameIsListedOnceByItsNewestName) {
    testing_kit::TempDir dir;
    dir.write("src/main.asm", "main:\n");
    std::filesystem::create_directory_symlink(dir / "src", dir / "linked");
    const std::string folder = dir.path().string();
    const std::string plain = folder + "/src/main.asm";
    const std::string through_link = folder + "/linked/main.asm";
    const std::string with_dots = folder + "/linked/../src/./main.asm";
    std::string other_case = plain;
    // Replaces the last 12 characters, "src/main.asm", with a differently cased spelling of the
    // same path.
    other_case.replace(other_case.size() - 12, 12, "SRC/Main.ASM");
    struct Case {
        std::string listed, opened;
    };
    const Case cases[] = {
        {plain, through_link},   {through_link, plain},      {plain, with_dots},
        {with_dots, other_case}, {other_case, through_link},
    };
    for (const Case& c : cases) {
        CRecentFileList list = make_list();
        list.Add(c.listed.c_str());
        list.Add("/p/other.asm");
        list.Add(c.opened.c_str());
        // The listed and opened names name one file, so three Adds leave two entries, and the
        // newest name comes first.
        ASSERT_EQ(list.GetCount(), 2) << c.listed << " then " << c.opened;
        EXPECT_EQ(list[0].str(), c.opened);
        EXPECT_STREQ(list[1], "/p/other.asm");
    }
}

}  // namespace
