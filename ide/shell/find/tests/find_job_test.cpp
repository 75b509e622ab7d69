// Find in Files through its worker into a pane: a listing the pane holds ends
// with its count line; one longer than the pane holds is cut, the pane keeps
// its limits and its last line says so with the count.
#include <algorithm>
#include <string>

#include "ide/shell/bars/info_wnd.h"
#include "ide/shell/bars/tests/bars_fixture.h"
#include "ide/shell/find/find_job.h"
#include "testing/temp_dir.h"

namespace ide {
namespace {

using FindJob = BarsTest;

TEST_F(FindJob, AListingLongerThanThePaneIsCutAndItsLastLineGivesTheCount) {
    struct Case {
        OutputLimits limits;
        int hits;
        int lines;  // 0: fewer, as many as the text area holds
    };
    const OutputLimits ten_lines{.max_lines = 10};
    const OutputLimits small_text{.text_bytes = 0x8000};  // about 300 of these hit lines
    const Case cases[] = {
        {ten_lines, 7, 9},       // the searching line, 7 hits and the count: one line under the limit
        {ten_lines, 8, 10},      // at the limit
        {ten_lines, 9, 10},      // one line over
        {ten_lines, 500, 10},    // far over
        {small_text, 100, 102},  // within the text area
        {small_text, 2000, 0},   // past it
        {{}, 65534, 65536},      // the pane as Corvel makes it: at its limit
        {{}, 100000, 65536},     // and past it
    };
    for (const Case& c : cases) {
        // A file lists at most 4,095 hits: files of 1,000, named in their order.
        testing_kit::TempDir tree;
        for (int first = 0; first < c.hits; first += 1000) {
            std::string text;
            for (int hit = first; hit < std::min(c.hits, first + 1000); ++hit) text += "  jsr PlotSprite\n";
            tree.write("f" + std::to_string(1000 + first / 1000) + ".asm", text);
        }
        CInfoWnd pane(c.limits);
        ASSERT_TRUE(pane.Create(0, WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 600, 60), frame, 1095));
        {
            FindInFilesJob job;
            job.Start({{"PlotSprite", true, false}, "*.asm", tree.path().string(), false}, pane);
            job.Wait();
        }
        const std::string count = std::to_string(c.hits) + " occurrence(s) have been found.";
        const int lines = pane.GetLineCount(), last = lines - 1;
        SCOPED_TRACE(std::to_string(c.hits) + " hits, " + std::to_string(lines) + " lines");
        if (c.lines)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_LT(lines, c.hits + 2);
        const bool cut = lines < c.hits + 2;
        EXPECT_EQ(pane.GetLine(0), "Searching for 'PlotSprite' ...");
        EXPECT_EQ(pane.GetLine(last), cut ? "Listing cut: " + count : count);
        // The hits before it are the first ones, in order.
        ASSERT_GE(lines, 3);
        const int hit = last - 2;  // from 0
        EXPECT_EQ(pane.GetLine(last - 1), (tree / ("f" + std::to_string(1000 + hit / 1000) + ".asm")).string() + "(" +
                                              std::to_string(hit % 1000 + 1) + "):   jsr PlotSprite");
        pane.DestroyWindow();
    }
}

}  // namespace
}  // namespace ide
