// In-process drag and drop: the loop carries a source's data to the registered target
// under the mouse, the target's answer decides the effect, and the drag ends cleanly on
// a release, Escape, a lost capture or WM_QUIT.
#include <cstring>
#include <string>

#include "platform/afx/afx.h"
#include "platform/afx/ole_drop.h"
#include "platform/afx/tests/afx_fixture.h"

namespace {

// Writes down what it is told; answers copy with Ctrl, move otherwise, and scrolls
// while the mouse is within its top 5 pixels.
class RecordingTarget : public COleDropTarget {
public:
    // Logs the point exactly as the target receives it. The first test moves the mouse to (20,30)
    // in the target and expects "enter 20,30", so the point is in the registered window's client
    // coordinates.
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override {
        log += "enter " + Where(point) + ";";
        // The answer is chosen by Effect. The drag loop then limits it to what the source allows.
        return Effect(data, keys);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override {
        log += "over " + Where(point) + ";";
        return Effect(data, keys);
    }
    // Logs only "leave;". The tests expect it on Escape, a right press, a lost capture, WM_QUIT,
    // on moving off the target, and when the effect the target chose was not allowed.
    void OnDragLeave(CWnd*) override { log += "leave;"; }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
        // Without CF_TEXT this is null and dropped becomes "". Otherwise the text is copied into
        // dropped while the handle is locked, then unlocked and freed here, so the copy must come
        // first.
        HGLOBAL text = data->GetGlobalData(CF_TEXT);
        dropped = text ? static_cast<const char*>(::GlobalLock(text)) : "";
        if (text) {
            ::GlobalUnlock(text);
            ::GlobalFree(text);
        }
        // The effect is logged as its number, so a move at the child's (5,5) reads "drop 2
        // 55,55;".
        log += "drop " + std::to_string(effect) + " " + Where(point) + ";";
        return TRUE;
    }
    // Only the top 5 rows of the target scroll: y 0 to 4 counts a scroll, and y 5 or more answers
    // none.
    DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint point) override {
        if (point.y >= 5) return DROPEFFECT_NONE;
        ++scrolls;
        return DROPEFFECT_SCROLL | DROPEFFECT_MOVE;
    }

    // Public so the tests can read and clear it between cases.
    std::string log;
    std::string dropped;
    int scrolls = 0;

private:
    static std::string Where(CPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }
    // Data without CF_TEXT is refused. Otherwise Ctrl picks copy and no Ctrl picks move, whatever
    // the source allows.
    static DROPEFFECT Effect(COleDataObject* data, DWORD keys) {
        if (!data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
        return keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
};

// The target window lies 200 pixels right of the source. Its child has no registration of its own,
// so a drop on the child reaches the target's handler, with points in the target's coordinates.
class OleDropTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(source.CreateEx(0, nullptr, "source", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
        ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, nullptr));
        ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, target.m_hWnd, nullptr));
        // Registration must succeed before any drag, since every test expects this handler to hear
        // events over the target and its child.
        ASSERT_TRUE(drop.Register(&target));
        // GHND gives zeroed movable memory. Six bytes hold "hello" and its terminator.
        HGLOBAL text = ::GlobalAlloc(GHND, 6);
        std::memcpy(::GlobalLock(text), "hello", 6);
        ::GlobalUnlock(text);
        // The data source holds the cached text for every drag in the test.
        data.CacheGlobalData(CF_TEXT, text);
    }
    void TearDown() override {
        // Revoked while the target window still exists, and the child is destroyed before its
        // parent.
        drop.Revoke();
        child.DestroyWindow();
        target.DestroyWindow();
        source.DestroyWindow();
        AfxTest::TearDown();
    }
    // The button goes down on the source, as the press that starts a drag.
    void PressOnSource() {
        // Pumping the queue lets the press be handled before DoDragDrop starts. Capturing on the
        // source then stands in for the press that begins a drag.
        display.button(source.m_hWnd, POINT{10, 10}, true);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        source.SetCapture();
    }

    CWnd source, target, child;
    RecordingTarget drop;
    COleDataSource data;
};

TEST_F(OleDropTest, ADropOnATargetGivesItTheDataAndTheEffectItChose) {
    struct Case {
        const char* name;
        bool ctrl;
        DROPEFFECT allowed;
        DROPEFFECT expected;
    };
    const Case cases[] = {
        {"move", false, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"copy with Ctrl", true, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"a move the source does not allow", false, DROPEFFECT_COPY, DROPEFFECT_NONE},
    };
    // Only the log is cleared per case. The third case drops nothing, so dropped still holds
    // "hello" from the second case when it is checked at the end.
    for (const Case& c : cases) {
        drop.log.clear();
        PressOnSource();
        // DoDragDrop blocks until the drag ends, so these steps are queued to play out inside its
        // loop.
        display.then([&] {
            // (30,10) is 20 pixels from the press at (10,10), enough to start the drag, and the
            // source has no target.
            display.move(source.m_hWnd, POINT{30, 10});  // out of the start rectangle, over no target
            display.move(target.m_hWnd, POINT{20, 30});
            // The child sits at (50,50) in the target, so (5,5) here reaches the target as 55,55.
            display.move(child.m_hWnd, POINT{5, 5});  // a child without a target of its own
            if (c.ctrl) kit::user::inject_key(VK_CONTROL, true);
            display.button(child.m_hWnd, POINT{5, 5}, false);
        });
        // In the third case the target answers move but the source allows only copy, so the result
        // is none and the target gets a leave instead of a drop.
        EXPECT_EQ(data.DoDragDrop(c.allowed), c.expected) << c.name;
        // Ctrl is let go after the drag so it does not carry into the next case.
        if (c.ctrl) kit::user::inject_key(VK_CONTROL, false);
        const std::string end =
            c.expected == DROPEFFECT_NONE ? "leave;" : "drop " + std::to_string(c.expected) + " 55,55;";
        // Ctrl going down is a move of its own.
        const std::string hover = c.ctrl ? "over 55,55;over 55,55;over 55,55;" : "over 55,55;over 55,55;";
        EXPECT_EQ(drop.log, "enter 20,30;" + hover + end) << c.name;
        // However the drag ended, the loop must have released the capture taken in PressOnSource.
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    }
    EXPECT_EQ(drop.dropped, "hello");
}

TEST_F(OleDropTest, AReleaseBeforeTheMouseLeftTheStartIsNoDragAndOneAfterIs) {
    PressOnSource();
    display.then([&] {
        display.move(source.m_hWnd, POINT{11, 11});
        display.button(source.m_hWnd, POINT{11, 11}, false);
    });
    // (11,11) is still within the start rectangle around (10,10), so no drag begins and the target
    // hears nothing.
    EXPECT_EQ(data.DoDragDrop(), DROPEFFECT_NONE);
    EXPECT_FALSE(data.DragStarted());
    EXPECT_EQ(drop.log, "");
    EXPECT_EQ(::GetCapture(), nullptr);

    // Out of the start and back to where it was pressed: a drag that dropped nothing.
    PressOnSource();
    display.then([&] {
        // Leaving the start rectangle starts the drag. Coming back over the source, which has no
        // target, ends it with none.
        display.move(source.m_hWnd, POINT{40, 40});
        display.move(source.m_hWnd, POINT{10, 10});
        display.button(source.m_hWnd, POINT{10, 10}, false);
    });
    EXPECT_EQ(data.DoDragDrop(), DROPEFFECT_NONE);
    EXPECT_TRUE(data.DragStarted());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(OleDropTest, EscapeALostCaptureOrQuitEndTheDragAndTheTargetIsLeft) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"Escape", [&] { display.press(VK_ESCAPE); }},
        {"right button",
         [&] {
             // A right press during a left-button drag ends it.
             display.button(target.m_hWnd, POINT{20, 30}, true, kit::user::MouseButton::right);
         }},
        {"lost capture", [&] { target.SetCapture(); }},
        {"quit", [&] { ::PostQuitMessage(7); }},
    };
    for (const Case& c : cases) {
        drop.log.clear();
        PressOnSource();
        display.then([&] { display.move(target.m_hWnd, POINT{20, 30}); });
        display.then(c.end);
        EXPECT_EQ(data.DoDragDrop(), DROPEFFECT_NONE) << c.name;
        EXPECT_EQ(drop.log, "enter 20,30;leave;") << c.name;
        ::ReleaseCapture();
        MSG msg;
        bool quit = false;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_QUIT;
        EXPECT_EQ(quit, std::string(c.name) == "quit") << c.name;  // posted again for the outer loop
    }
}

TEST_F(OleDropTest, LeavingATargetTellsItAndADropOutsideAnyTargetDoesNothing) {
    PressOnSource();
    display.then([&] {
        display.move(target.m_hWnd, POINT{20, 30});
        // Moving from the target back over the source is what produces the leave.
        display.move(source.m_hWnd, POINT{40, 40});
        display.button(source.m_hWnd, POINT{40, 40}, false);
    });
    EXPECT_EQ(data.DoDragDrop(), DROPEFFECT_NONE);
    EXPECT_EQ(drop.log, "enter 20,30;leave;");
}

TEST_F(OleDropTest, ATargetScrollsOnTheClockWhileTheMouseStandsAtItsEdge) {
    PressOnSource();
    // y of 2 is inside the 5-pixel edge, so the move itself gives the first scroll.
    display.then([&] { display.move(target.m_hWnd, POINT{20, 2}); });
    display.then([&] {
        EXPECT_EQ(drop.scrolls, 1);
        // Three intervals late still yields a single tick, as the next check shows.
        display.advance(COleDropTarget::kScrollInterval * 3);
    });
    display.then([&] {
        EXPECT_EQ(drop.scrolls, 2);  // one due tick, however late
        display.advance(COleDropTarget::kScrollInterval);
    });
    display.then([&] {
        EXPECT_EQ(drop.scrolls, 3);
        // Released while scrolling: nothing is dropped.
        display.button(target.m_hWnd, POINT{20, 2}, false);
    });
    EXPECT_EQ(data.DoDragDrop(), DROPEFFECT_NONE);
    // The release at the edge adds one more scroll call. The log holds no enter or over, because
    // the scroll answer stood in for them, and no drop.
    EXPECT_EQ(drop.scrolls, 4);
    EXPECT_EQ(drop.log, "leave;");
}

TEST_F(OleDropTest, AWindowTakesOneTargetAndLosesItWithTheTarget) {
    RecordingTarget second;
    // A window keeps the target first registered on it, so a second Register fails.
    EXPECT_FALSE(second.Register(&target));
    // The child has no target, so the lookup finds its parent's.
    EXPECT_EQ(COleDropTarget::FromWindow(child.m_hWnd), &drop);
    EXPECT_EQ(COleDropTarget::FromWindow(source.m_hWnd), nullptr);
    {
        RecordingTarget on_child;
        EXPECT_TRUE(on_child.Register(&child));
        // A target on the child comes before its parent's. When on_child is destroyed at the end
        // of the block, the lookup falls back to drop.
        EXPECT_EQ(COleDropTarget::FromWindow(child.m_hWnd), &on_child);
    }
    EXPECT_EQ(COleDropTarget::FromWindow(child.m_hWnd), &drop);
    drop.Revoke();
    EXPECT_EQ(COleDropTarget::FromWindow(target.m_hWnd), nullptr);
    // Once drop is revoked, the window is free for another target.
    EXPECT_TRUE(second.Register(&target));
    second.Revoke();
}

}  // namespace
