// The pane's line store: splitting text into lines, the limits of its text
// area and line table, what a refused text leaves behind, and a listing cut
// at those limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/shell/bars/output_lines.h"

namespace {

std::vector<std::string> Lines(const ide::OutputLines& store) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < store.Count(); ++i) out.emplace_back(store.Line(i));
    return out;
}

TEST(OutputLinesTest, SplitsAtRunsOfControlBytesButKeepsTabs) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"\nb", {"", "b"}},
        {"x\ty", {"x\ty"}},
        {std::string("p\0q", 3), {"p", "q"}},
        {"a\x7f"
         "b\x1f"
         "c",
         {"a", "b", "c"}},
        {"\xb1\xe0\xd2\xeb", {"\xb1\xe0\xd2\xeb"}},  // bytes 128-255 are text
    };
    for (const Case& c : cases) {
        ide::OutputLines store;
        ASSERT_TRUE(store.HasStorage());
        EXPECT_TRUE(store.Append(c.text));
        EXPECT_EQ(Lines(store), c.lines) << c.text;
    }
}

TEST(OutputLinesTest, AppendsAfterWhatIsThereAndClearsToNothing) {
    ide::OutputLines store;
    store.Append("one\r\ntwo");
    store.Append("three");
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(store.UsedBytes(), 14u);
    EXPECT_EQ(store.Line(3), "");
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.UsedBytes(), 0u);
    store.Append("again");
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"again"}));
}

TEST(OutputLinesTest, CommitsTextInPageStepsUpToTheAreaAndRefusesPastIt) {
    ide::OutputLines store({.max_lines = 64, .text_bytes = 0x10000});
    EXPECT_EQ(store.CommittedTextBytes(), 0x8000u);
    const std::string block(0x8000, 'x');
    ASSERT_TRUE(store.Append(block));  // the zero byte goes past the first commitment
    EXPECT_EQ(store.CommittedTextBytes(), 0x9000u);
    // Exactly filling the area, zero byte included, fits; one byte more does not.
    const std::size_t room = 0x10000 - store.UsedBytes();
    EXPECT_FALSE(store.Append(std::string(room, 'y')));
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_TRUE(store.Append(std::string(room - 1, 'y')));
    EXPECT_EQ(store.UsedBytes(), 0x10000u);
    EXPECT_EQ(store.CommittedTextBytes(), 0x10000u);
    EXPECT_FALSE(store.Append("z"));
    EXPECT_EQ(store.Line(1).size(), room - 1);
}

TEST(OutputLinesTest, AFullTableRefusesTheRestButKeepsTheLinesThatFit) {
    ide::OutputLines store({.max_lines = 3, .text_bytes = 0x1000});
    EXPECT_TRUE(store.Append("a\nb"));
    EXPECT_FALSE(store.Append("c\nd\ne"));
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(store.Append("f"));
    EXPECT_EQ(store.Count(), 3u);
}

// A listing of hits "hit N" and its count line "N found.", into a store of
// four lines or of 40 text bytes (six "hit N" with their zero bytes take 36).
TEST(OutputLinesTest, AListingPastTheLimitsIsCutAndItsLastLineSaysHowItEnded) {
    struct Case {
        ide::OutputLimits limits;
        int hits;
        std::vector<std::string> kept;
    };
    const ide::OutputLimits four_lines{.max_lines = 4, .text_bytes = 0x1000};
    const ide::OutputLimits forty_bytes{.max_lines = 64, .text_bytes = 40};
    const Case cases[] = {
        {four_lines, 2, {"hit 1", "hit 2", "2 found."}},
        {four_lines, 3, {"hit 1", "hit 2", "hit 3", "3 found."}},
        {four_lines, 4, {"hit 1", "hit 2", "hit 3", "Listing cut: 4 found."}},
        {four_lines, 8, {"hit 1", "hit 2", "hit 3", "Listing cut: 8 found."}},
        {forty_bytes, 5, {"hit 1", "hit 2", "hit 3", "hit 4", "hit 5", "5 found."}},
        // The cut line takes the bytes of the lines before it that it needs.
        {forty_bytes, 6, {"hit 1", "hit 2", "hit 3", "Listing cut: 6 found."}},
        {forty_bytes, 29, {"hit 1", "hit 2", "Listing cut: 29 found."}},
    };
    for (const Case& c : cases) {
        ide::OutputLines store(c.limits);
        for (int hit = 1; hit <= c.hits; ++hit) store.AppendToListing("hit " + std::to_string(hit));
        const std::size_t before = store.Count();
        const std::size_t changed = store.AppendToListing(std::to_string(c.hits) + " found.");
        EXPECT_EQ(Lines(store), c.kept) << c.hits;
        const bool cut = c.kept.back().starts_with("Listing cut");
        EXPECT_EQ(store.ListingCut(), cut) << c.hits;
        EXPECT_EQ(changed, cut ? store.Count() - 1 : before) << c.hits;  // the first line that changed
    }
}

TEST(OutputLinesTest, ACutListingKeepsItsLastLineForTheLastTextUntilCleared) {
    ide::OutputLines store({.max_lines = 2, .text_bytes = 0x1000});
    store.AppendToListing("one");
    store.AppendToListing("two\nthree");  // "three" has no room
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"one", "Listing cut: three"}));
    for (const char* nothing : {"", "\r\n"}) store.AppendToListing(nothing);
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"one", "Listing cut: three"}));
    store.AppendToListing("four\nfive\r\n");
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"one", "Listing cut: five"}));
    EXPECT_FALSE(store.Append("six"));  // a plain append is refused as before
    store.Clear();
    EXPECT_FALSE(store.ListingCut());
    store.AppendToListing("again");
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"again"}));
}

TEST(OutputLinesTest, WithoutStorageEveryTextIsRefused) {
    ide::OutputLines store({.max_lines = 16, .text_bytes = std::size_t(1) << 62});
    EXPECT_FALSE(store.HasStorage());
    EXPECT_FALSE(store.Append("a"));
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.Line(0), "");
    EXPECT_EQ(store.AppendToListing("a"), 0u);
    EXPECT_EQ(store.Count(), 0u);
    store.Clear();
}

}  // namespace
