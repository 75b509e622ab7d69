// Build lines from a worker thread reach the Build pane in order, and the
// worker never waits for the user-interface thread; a listing longer than the
// pane holds is cut, its last line telling how it ended.
#include <string>
#include <thread>
#include <vector>

#include "ide/shell/bars/info_wnd.h"
#include "ide/shell/bars/pane_sink.h"
#include "ide/shell/bars/tests/bars_fixture.h"

namespace {

class PaneSinkTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        ASSERT_TRUE(pane.Create(0, 0, CRect(0, 0, 400, 200), frame, 1094));
    }
    void TearDown() override {
        if (pane.m_hWnd) pane.DestroyWindow();
        BarsTest::TearDown();
    }
    void expect_in_order(int count) {
        ASSERT_EQ(pane.GetLineCount(), count);
        for (int i = 0; i < count; ++i) ASSERT_EQ(pane.GetLine(i), "line " + std::to_string(i)) << i;
    }
    CInfoWnd pane;
};

TEST_F(PaneSinkTest, TheWorkerFinishesWhileTheInterfaceThreadIsBusy) {
    constexpr int kLines = 5000;
    {
        PaneSink sink(pane);
        // The user-interface thread handles no message until the worker is done.
        std::thread worker([&] {
            for (int i = 0; i < kLines; ++i) sink.AppendLine("line " + std::to_string(i));
        });
        worker.join();
        EXPECT_EQ(pane.GetLineCount(), 0);
        pump();
        expect_in_order(kLines);
    }
}

TEST_F(PaneSinkTest, LinesArriveInOrderWhileTheInterfaceKeepsAnswering) {
    constexpr int kLines = 20000;
    PaneSink sink(pane);
    std::thread worker([&] {
        for (int i = 0; i < kLines; ++i) sink.AppendLine("line " + std::to_string(i));
    });
    int painted = 0;
    while (pane.GetLineCount() < kLines) {
        pump();
        pane.Invalidate();
        pane.UpdateWindow();  // painting in between never sees a half-added line
        ++painted;
    }
    worker.join();
    pump();
    expect_in_order(kLines);
    EXPECT_GT(painted, 0);
}

TEST_F(PaneSinkTest, ASinkGoingAwayDeliversWhatIsQueuedOnceOnly) {
    {
        PaneSink sink(pane);
        sink.AppendLine("line 0");
    }
    expect_in_order(1);
    pump();  // the notice the sink posted finds no sink
    expect_in_order(1);
    PaneSink again(pane);
    again.AppendLine("line 1");
    again.Deliver();
    pump();
    expect_in_order(2);
}

TEST_F(PaneSinkTest, AListingPastThePanesLimitEndsWithItsLastLineAfterEachBatch) {
    CInfoWnd small({.max_lines = 4});
    ASSERT_TRUE(small.Create(0, 0, CRect(0, 0, 400, 200), frame, 1095));
    const auto lines = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < small.GetLineCount(); ++i) out.emplace_back(small.GetLine(i));
        return out;
    };
    PaneSink sink(small);
    for (int i = 0; i < 6; ++i) sink.AppendLine("line " + std::to_string(i));
    sink.Deliver();
    EXPECT_EQ(lines(), (std::vector<std::string>{"line 0", "line 1", "line 2", "Listing cut: line 5"}));
    // Later batches: the last line with text takes the place.
    for (const char* line : {"line 6", "line 7"}) sink.AppendLine(line);
    sink.Deliver();
    EXPECT_EQ(lines(), (std::vector<std::string>{"line 0", "line 1", "line 2", "Listing cut: line 7"}));
    for (const char* line : {"line 8", "8 found.", ""}) sink.AppendLine(line);
    sink.Deliver();
    EXPECT_EQ(lines(), (std::vector<std::string>{"line 0", "line 1", "line 2", "Listing cut: 8 found."}));
    small.Clear();  // as a new build or search does
    sink.AppendLine("again");
    sink.Deliver();
    EXPECT_EQ(lines(), (std::vector<std::string>{"again"}));
    pump();
    small.DestroyWindow();
}

}  // namespace
