// Bars shown into a row that already holds others: a bar docked for the whole
// row takes an even share, however many are shown before the next layout, and
// a bar the user sized comes back at its width, also when shown at once, and bars
// hidden and shown again keep theirs in any order; a bar that needs a least width for
// its content gets it; bars hidden when the layout is saved come back at their widths in a new frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "uikit/frames/dock_layout.h"
#include "uikit/frames/dock_state.h"
#include "uikit/frames/tests/docking_fixture.h"

namespace {

using namespace docking_test;

// The workbook's indexes of the four bars of the bottom row.
constexpr int kOutput = 1, kMemory = 2, kRegister = 3, kWatch = 4;

class DockRowShowTest : public DockingTest {
protected:
    void SetUp() override {
        DockingTest::SetUp();
        build_workbook();
    }
    int width(int index) { return place(bar(index)).Width(); }
    // The bottom dock bar's length less the splitters between `shown` bars.
    int length_for(int shown) {
        CRect row;
        dock_bar(AFX_IDW_DOCKBAR_BOTTOM).GetClientRect(&row);
        return row.Width() - kSecSplitterSize * (shown - 1);
    }
};

TEST_F(DockRowShowTest, BarsShownIntoTheRowShareItEvenly) {
    struct Case {
        const char* how;
        bool idle_between;
    };
    for (const Case c : {Case{"a layout after each", true}, Case{"one layout for all", false}}) {
        SCOPED_TRACE(c.how);
        new_frame();
        build_workbook();
        for (int index : {kWatch, kRegister, kMemory}) {
            frame->ShowControlBar(&bar(index), TRUE, TRUE);
            if (c.idle_between) idle();
        }
        idle();
        // The last bar of the row also takes the pixels the others' shares truncate.
        const int quarter = length_for(4) / 4;
        for (int index : {kOutput, kMemory, kRegister, kWatch})
            EXPECT_LE(std::abs(width(index) - quarter), 3) << kBars[std::size_t(index)].title;
    }
}

TEST_F(DockRowShowTest, ABarTheUserSizedComesBackAtItsWidth) {
    frame->ShowControlBar(&bar(kWatch), TRUE, TRUE);
    idle();
    // The watch bar sized to a quarter of the row, then hidden and shown again.
    bar(kWatch).m_fPctWidth = 0.25f;
    bar(kOutput).m_fPctWidth = 0.75f;
    frame->RecalcLayout();
    idle();
    const int sized = width(kWatch);
    EXPECT_LE(std::abs(sized - length_for(2) / 4), 1);
    frame->ShowControlBar(&bar(kWatch), FALSE, TRUE);
    idle();
    EXPECT_EQ(width(kOutput), length_for(1));
    frame->ShowControlBar(&bar(kWatch), TRUE, TRUE);
    idle();
    EXPECT_EQ(width(kWatch), sized);
}

TEST_F(DockRowShowTest, AHiddenBarShownAgainAtOnceTakesItsShareOfTheRowBack) {
    // Shown without delay, as a bar's menu item or a floating frame's close does it: the row is laid
    // out there and then, with no idle time in between.
    for (const float share : {0.5f, 0.25f}) {
        SCOPED_TRACE(share);
        new_frame();
        build_workbook();
        frame->ShowControlBar(&bar(kWatch), TRUE, TRUE);
        idle();
        bar(kWatch).m_fPctWidth = share;
        bar(kOutput).m_fPctWidth = 1.0f - share;
        frame->RecalcLayout();
        const int shared = width(kWatch);
        EXPECT_LE(std::abs(shared - int(float(length_for(2)) * share)), 1);
        frame->ShowControlBar(&bar(kWatch), FALSE, FALSE);
        EXPECT_EQ(width(kOutput), length_for(1));
        frame->ShowControlBar(&bar(kWatch), TRUE, FALSE);
        EXPECT_TRUE(bar(kWatch).IsWindowVisible());
        EXPECT_EQ(width(kWatch), shared);
        EXPECT_EQ(width(kWatch) + width(kOutput), length_for(2));
    }
}

// Bars hidden and shown again, as a debug run's windows are at its end and at the next run's
// stop, come back at the uneven widths the user gave them, run after run: whichever of them go,
// in every order of going and of coming back, one at a time or together.
TEST_F(DockRowShowTest, BarsHiddenAndShownAgainKeepTheWidthsTheUserGaveThemRunAfterRun) {
    const std::vector<int> all = {kOutput, kMemory, kRegister, kWatch};
    const auto widths = [&] {
        std::vector<int> shown;
        for (int index : all) shown.push_back(width(index));
        return shown;
    };
    for (const bool idle_between : {true, false}) {
        SCOPED_TRACE(idle_between ? "a layout after each" : "one layout for all");
        new_frame();
        build_workbook();
        const auto show = [&](const std::vector<int>& order, BOOL shown) {
            for (int index : order) {
                frame->ShowControlBar(&bar(index), shown, TRUE);
                if (idle_between) idle();
            }
            idle();
        };
        // Every non-empty subset of the bars beside the Output pane.
        for (unsigned subset = 1; subset < 8; ++subset) {
            std::vector<int> going;
            for (unsigned i = 0; i < 3; ++i)
                if (subset & (1u << i)) going.push_back(all[i + 1]);
            std::vector<int> hide_order = going;
            do {
                std::vector<int> show_order = going;
                do {
                    // The user's widths: 10, 20, 30 and 40 % of the row.
                    show({kWatch, kRegister, kMemory}, TRUE);
                    for (std::size_t i = 0; i < all.size(); ++i) bar(all[i]).m_fPctWidth = 0.1f * float(i + 1);
                    frame->RecalcLayout();
                    idle();
                    const std::vector<int> sized = widths();
                    ASSERT_LT(sized[0], sized[1]);
                    for (int run = 2; run <= 4; ++run) {
                        show(hide_order, FALSE);
                        show(show_order, TRUE);
                        EXPECT_EQ(widths(), sized) << "run " << run << ", hidden " << testing::PrintToString(hide_order)
                                                   << ", shown " << testing::PrintToString(show_order);
                    }
                } while (std::next_permutation(show_order.begin(), show_order.end()));
            } while (std::next_permutation(hide_order.begin(), hide_order.end()));
        }
    }
}

// Bars the user sized and hid are saved with the layout, as the debug windows are when the IDE
// closes between runs, and come back at their widths when shown in the new frame the layout is
// loaded into. A layout of older kits, whose hidden bars hold the whole row, shows them evenly.
TEST_F(DockRowShowTest, BarsHiddenWhenTheLayoutIsSavedComeBackAtTheirWidthsInANewFrame) {
    const std::vector<int> all = {kOutput, kMemory, kRegister, kWatch}, debug = {kMemory, kRegister, kWatch};
    const auto widths = [&] {
        std::vector<int> shown;
        for (int index : all) shown.push_back(width(index));
        return shown;
    };
    for (const bool older_kit : {false, true}) {
        SCOPED_TRACE(older_kit ? "saved by an older kit" : "saved by this kit");
        new_frame();
        build_workbook();
        for (int index : debug) frame->ShowControlBar(&bar(index), TRUE, TRUE);
        idle();
        for (std::size_t i = 0; i < all.size(); ++i) bar(all[i]).m_fPctWidth = 0.1f * float(i + 1);
        frame->RecalcLayout();
        idle();
        const std::vector<int> sized = widths();
        for (int index : debug) frame->ShowControlBar(&bar(index), FALSE, TRUE);
        idle();
        SECDockState saved;
        saved.GetFrameState(frame);
        for (int i = 0; i < saved.GetInfoCount(); ++i)
            for (int index : debug)
                if (older_kit && saved.GetInfo(i)->m_nBarID == UINT(bar(index).GetDlgCtrlID()))
                    saved.GetInfo(i)->m_fPctWidth = 1.0f;
        saved.SaveState(kLayout);

        new_frame();
        build_workbook();
        const os::Status loaded = frame->LoadBarState(kLayout);
        ASSERT_TRUE(loaded) << loaded.error().text;
        idle();
        EXPECT_EQ(width(kOutput), length_for(1));
        for (int index : debug) frame->ShowControlBar(&bar(index), TRUE, TRUE);
        idle();
        if (!older_kit) {
            EXPECT_EQ(widths(), sized);
            continue;
        }
        const int quarter = length_for(4) / 4;
        for (int index : all) EXPECT_LE(std::abs(width(index) - quarter), 3) << kBars[std::size_t(index)].title;
    }
}

TEST_F(DockRowShowTest, ABarThatAsksForALeastWidthGetsItAndTheLastBarGivesItUp) {
    bar(kRegister).min_width = 300;
    for (int index : {kWatch, kRegister, kMemory}) frame->ShowControlBar(&bar(index), TRUE, TRUE);
    idle();
    EXPECT_EQ(width(kRegister), 300);
    EXPECT_LE(std::abs(width(kWatch) - length_for(4) / 4), 1);
    EXPECT_LE(std::abs(width(kMemory) - length_for(4) / 4), 1);
    EXPECT_EQ(width(kWatch) + width(kRegister) + width(kMemory) + width(kOutput), length_for(4));
}

}  // namespace
