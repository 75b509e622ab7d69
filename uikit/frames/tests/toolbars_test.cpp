// Four toolbars in a frame: one row at the top, a click that
// sends a command, a layout with changed buttons saved and restored
// identically, a damaged button list that leaves the defaults, and a new
// toolbar made by dragging a button out.
#include <gtest/gtest.h>

#include "platform/gdi/png_writer.h"
#include "platform/user/input_api.h"
#include "platform/user/resource_api.h"
#include "testing/golden.h"
#include "testing/painted_picture.h"
#include "uikit/frames/tests/docking_fixture.h"
#include "uikit/frames/tests/docking_toolbars.h"

namespace {

using namespace docking_test;

// The fixture gives every test a frame widened to 1280 by 480 with the four test toolbars built on
// it, and helpers that read a bar's buttons and save or reload the layout under kLayout.
class ToolBarsTest : public DockingTest {
protected:
    void SetUp() override {
        DockingTest::SetUp();
        // The frame is widened before the bars are built, so they are laid out in the wide frame;
        // the first test expects all four to stand at the top in one row.
        widen();
        build_toolbars();
    }
    void widen() { frame->SetWindowPos(nullptr, 0, 0, 1280, 480, SWP_NOZORDER | SWP_NOMOVE); }
    // The result of FindToolBar is dereferenced directly, so callers pass only ids of bars that
    // exist.
    SECCustomToolBar& toolbar(UINT id) { return *frame->toolbars->FindToolBar(id); }
    // Ids are collected in button order, index 0 first; a button inserted with id 0 appears as 0,
    // as the user toolbar test expects at index 1.
    std::vector<UINT> buttons_of(UINT id) {
        std::vector<UINT> ids;
        for (int i = 0; i < toolbar(id).GetButtonCount(); ++i) ids.push_back(toolbar(id).GetButtonID(i));
        return ids;
    }
    // The frame's dock layout and the manager's own state both go under kLayout, and
    // new_frame_and_load reads them back in the same order.
    void save() {
        frame->SaveBarState(kLayout);
        frame->toolbars->SaveState(kLayout);
    }
    // The new frame gets the same setup as SetUp, so the saved state is applied to bars with the
    // same ids; only LoadBarState's status is returned, and the manager's LoadState result is not
    // checked.
    os::Status new_frame_and_load() {
        new_frame();
        widen();
        build_toolbars();
        os::Status loaded = frame->LoadBarState(kLayout);
        frame->toolbars->LoadState(kLayout);
        // Pending layout and painting are let run before the caller inspects the bars.
        idle();
        return loaded;
    }
    // The toolbar lines of the layout dump.
    std::string toolbar_lines() {
        std::string all = dump_layout(), out;
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            // Each line is taken with its trailing newline, so the kept lines join back into a
            // dump of the same form.
            const std::string line = all.substr(at, end - at + 1);
            for (const TestToolBar& each : test_toolbars())
                if (line.find(std::string("\"") + each.title + "\"") != std::string::npos) out += line;
            at = end + 1;
        }
        return out;
    }
};

TEST_F(ToolBarsTest, TheFourToolBarsStandInOneRowAndAClickSendsItsCommand) {
    for (const TestToolBar& each : test_toolbars()) {
        SECCustomToolBar& bar = toolbar(each.id);
        EXPECT_EQ(buttons_of(each.id), each.buttons) << each.title;
        EXPECT_EQ(place(bar).top, 0) << each.title;
    }
    // Each bar's left edge equals the previous bar's right edge, in the order 0xE800, 0xE805,
    // 0xE806, 0xE807, so no gap lies between them.
    EXPECT_EQ(place(toolbar(0xE805)).left, place(toolbar(0xE800)).right);
    EXPECT_EQ(place(toolbar(0xE806)).left, place(toolbar(0xE805)).right);
    EXPECT_EQ(place(toolbar(0xE807)).left, place(toolbar(0xE806)).right);
    EXPECT_TRUE(testing_kit::matches_painted_golden(frame->m_hWnd, "uikit/frames/tests/golden/toolbars.png"));
    SECCustomToolBar& compile = toolbar(0xE805);
    // The point is in the toolbar's client coordinates: the centre of button 1's rectangle.
    display.click(compile.m_hWnd, compile.GetButtonRect(1).CenterPoint());
    idle();
    EXPECT_EQ(frame->last_toolbar_command, 32931u);
    // Stop Build is disabled at rest: a click sends nothing.
    frame->last_toolbar_command = 0;
    display.click(compile.m_hWnd, compile.GetButtonRect(3).CenterPoint());
    idle();
    EXPECT_EQ(frame->last_toolbar_command, 0u);
}

TEST_F(ToolBarsTest, ChangedToolBarsAreSavedAndRestoredIdentically) {
    toolbar(0xE806).RemoveButton(1);
    toolbar(0xE807).InsertButton(0, 57600);
    idle();
    const std::string before = toolbar_lines();
    // The expected lists are read after the changes, so the comparison is against the changed bars
    // and not the defaults.
    const std::vector<UINT> edit = buttons_of(0xE806), debug = buttons_of(0xE807);
    save();
    ASSERT_TRUE(new_frame_and_load());
    EXPECT_EQ(buttons_of(0xE806), edit);
    EXPECT_EQ(buttons_of(0xE807), debug);
    // The dump lines also compare where the bars stand, not just their buttons.
    EXPECT_EQ(toolbar_lines(), before);
}

TEST_F(ToolBarsTest, ADamagedButtonListLeavesTheDefaultToolBars) {
    toolbar(0xE806).RemoveButton(1);
    save();
    // Find the Edit bar's section and cut its buttons short.
    bool damaged = false;
    // Saved bars are in sections named kLayout followed by "-Bar" and an index, for example
    // "-Bar0"; up to 64 are scanned for the one whose BarID is 0xE806.
    for (int index = 0; index < 64 && !damaged; ++index) {
        CString section;
        section.Format("%s-Bar%d", kLayout, index);
        if (AfxGetApp()->GetProfileInt(section, "BarID", 0) != 0xE806) continue;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(AfxGetApp()->GetProfileBinary(section, "Buttons", bytes));
        // Two bytes are cut from the end of the Buttons blob so it no longer holds a whole list;
        // this needs at least two bytes.
        bytes.resize(bytes.size() - 2);
        AfxGetApp()->WriteProfileBinary(section, "Buttons", bytes.data(), UINT(bytes.size()));
        damaged = true;
    }
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(new_frame_and_load());
    // The bar keeps the button list it was built with, including the button removed before saving.
    EXPECT_EQ(buttons_of(0xE806), test_toolbars()[2].buttons);
}

TEST_F(ToolBarsTest, ACopyDraggedOffEveryToolBarMakesToolBar1) {
    // In customise mode a button dragged off a bar with Ctrl held is copied rather than moved.
    frame->toolbars->SetCustomizeMode(TRUE);
    SECCustomToolBar& file = toolbar(0xE800);
    const CPoint from = file.GetButtonRect(2).CenterPoint();
    // Through the middle of the frame, far from every bar.
    kit::user::inject_key(VK_CONTROL, true);
    display.button(file.m_hWnd, from, true);
    display.move(frame->m_hWnd, CPoint(300, 200));
    display.move(frame->m_hWnd, CPoint(400, 300));
    // While the copy is dragged the cursor says so.
    display.then([&] {
        EXPECT_EQ(kit::user::cursor_id(::GetCursor()), 20691u);
        display.button(frame->m_hWnd, CPoint(400, 300), false);
    });
    idle();
    // Ctrl is released only after the drop has been handled with it still down.
    kit::user::inject_key(VK_CONTROL, false);
    idle();
    // The source bar keeps all 8 buttons, and the copy goes to a new floating bar with id 0xE820.
    EXPECT_EQ(file.GetButtonCount(), 8);
    SECCustomToolBar* made = frame->toolbars->FindToolBar(0xE820);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetWindowText(), CString("ToolBar1"));
    EXPECT_TRUE(made->IsFloating());
    ASSERT_EQ(made->GetButtonCount(), 1);
    EXPECT_EQ(made->GetButtonID(0), 57601u);
    // Moved back out without Ctrl, its only button goes and the toolbar with it.
    const HWND made_window = made->m_hWnd;
    display.button(made->m_hWnd, made->GetButtonRect(0).CenterPoint(), true);
    display.move(frame->m_hWnd, CPoint(200, 330));
    display.button(frame->m_hWnd, CPoint(200, 330), false);
    idle();
    EXPECT_FALSE(::IsWindow(made_window));
}

}  // namespace

namespace {

TEST_F(ToolBarsTest, TheSwitchesAreKeptInTheProfileAndInATree) {
    SECToolBarManager& manager = *frame->toolbars;
    manager.EnableToolTips(FALSE);
    manager.EnableLargeBtns(TRUE);
    manager.SaveState(kLayout);
    const CString section = CString(kLayout) + "-ToolBarManager";
    // A default of 7 is passed, so a missing value would read as 7, not as 0 or 1.
    EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "ToolTips", 7), 0u);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "CoolLook", 7), 1u);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(section, "LargeButtons", 7), 1u);
    // Values that are missing leave the switches as they are.
    manager.LoadState("Nothing\\Saved");
    EXPECT_FALSE(manager.ToolTipsEnabled());
    EXPECT_TRUE(manager.LargeBtnsEnabled());
    manager.EnableToolTips(TRUE);
    manager.EnableLargeBtns(FALSE);
    manager.LoadState(kLayout);
    EXPECT_FALSE(manager.ToolTipsEnabled());
    EXPECT_TRUE(manager.LargeBtnsEnabled());
    // Turning tooltips off also clears CBRS_TOOLTIPS from the bars' style.
    EXPECT_FALSE(toolbar(0xE800).GetBarStyle() & CBRS_TOOLTIPS);

    SECPersistentTreeNode root;
    ASSERT_EQ(root.Create("Root"), UINT(PTN_OK));
    // The same switches round-trip through a persistent tree node instead of the profile.
    ASSERT_TRUE(manager.SaveState(&root, TRUE));
    manager.EnableToolTips(TRUE);
    manager.EnableLargeBtns(FALSE);
    EXPECT_TRUE(manager.LoadState(&root));
    EXPECT_FALSE(manager.ToolTipsEnabled());
    EXPECT_TRUE(manager.LargeBtnsEnabled());
    // Without the manager's node: tooltips and the cool look on, large buttons off.
    SECPersistentTreeNode empty;
    ASSERT_EQ(empty.Create("Empty"), UINT(PTN_OK));
    // Unlike the empty profile key, a tree without the manager's node resets the switches to these
    // values.
    manager.LoadState(&empty);
    EXPECT_TRUE(manager.ToolTipsEnabled());
    EXPECT_TRUE(manager.CoolLookEnabled());
    EXPECT_FALSE(manager.LargeBtnsEnabled());
}

TEST_F(ToolBarsTest, AButtonWhoseCommandClosesTheFrameLeavesNothingOfItTouched) {
    // Exit put on a toolbar: the frame, its toolbars and their manager go while the command is sent.
    toolbar(0xE800).InsertButton(0, ID_APP_EXIT);
    idle();
    SECCustomToolBar& file = toolbar(0xE800);
    // The handle is taken before the click, since the frame's window is destroyed while the
    // command is sent.
    const HWND window = frame->m_hWnd;
    display.click(file.m_hWnd, file.GetButtonRect(0).CenterPoint());
    idle();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(quit_seen);
    // The fixture's frame pointer is cleared once the window is gone.
    frame = nullptr;
}

TEST_F(ToolBarsTest, CustomiseModeKeepsTheSystemMenuShut) {
    frame->toolbars->SetCustomizeMode(TRUE);
    // SC_KEYMENU returns 0 in customise mode and leaves no window holding the mouse capture.
    EXPECT_EQ(frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    frame->toolbars->SetCustomizeMode(FALSE);
}

}  // namespace

namespace {

TEST_F(ToolBarsTest, AltMovesAButtonBetweenToolBarsOutsideCustomiseMode) {
    SECCustomToolBar& file = toolbar(0xE800);
    SECCustomToolBar& edit = toolbar(0xE806);
    // The target is converted from the Edit bar's client coordinates through the screen to the
    // frame's, the coordinates the drag moves use.
    CPoint to = edit.GetButtonRect(0).CenterPoint();
    edit.ClientToScreen(&to);
    frame->ScreenToClient(&to);
    kit::user::inject_key(VK_MENU, true);
    display.button(file.m_hWnd, file.GetButtonRect(0).CenterPoint(), true);
    display.move(frame->m_hWnd, to);
    display.button(frame->m_hWnd, to, false);
    idle();
    // Another key while Alt is down, so that letting Alt go does not open the frame's menu.
    kit::user::inject_key(VK_SHIFT, true);
    kit::user::inject_key(VK_SHIFT, false);
    kit::user::inject_key(VK_MENU, false);
    idle();  // the release reaches the key state before the next test
    EXPECT_EQ(buttons_of(0xE800).front(), 32776u) << "New went away from File";
    EXPECT_EQ(buttons_of(0xE806)[1], 57600u) << "and came after Cut";
    // An Alt drag outside customise mode leaves no button selected on the bar it drops on.
    EXPECT_EQ(edit.GetSelected(), -1) << "an Alt drag selects nothing";
    EXPECT_EQ(frame->last_toolbar_command, 0u) << "and sends no command";
}

}  // namespace

namespace {

TEST_F(ToolBarsTest, AUserToolBarComesBackWithItsButtons) {
    // The user toolbar gets id 0xE820, the same id the dragged copy gets in the earlier test.
    SECCustomToolBar* mine = frame->toolbars->CreateUserToolBar("Mine");
    ASSERT_NE(mine, nullptr);
    mine->InsertButton(0, 32930, FALSE, TRUE);
    mine->InsertButton(1, 0, TRUE, TRUE);
    mine->InsertButton(2, 32934, FALSE, TRUE);
    frame->DockControlBar(mine, AFX_IDW_DOCKBAR_BOTTOM);
    idle();
    save();
    // The new frame's manager recreates the user bar from the saved state, with its title, its
    // buttons including the 0 entry, the user flag and its manager.
    ASSERT_TRUE(new_frame_and_load());
    SECCustomToolBar* back = frame->toolbars->FindToolBar(0xE820);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWindowText(), CString("Mine"));
    EXPECT_EQ(buttons_of(0xE820), (std::vector<UINT>{32930, 0, 32934}));
    EXPECT_TRUE(back->IsUserToolBar());
    EXPECT_EQ(back->GetManager(), frame->toolbars.get());
}

}  // namespace
