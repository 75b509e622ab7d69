// The customize sheet over four toolbars: the Toolbars page makes a
// toolbar with the name typed and deletes it again; the menu bar's place,
// switches that follow at once and go back on Cancel; the command page's
// categories as toolbars whose buttons drag off as copies; however the sheet
// ends, the frame takes the mouse again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/png_writer.h"
#include "platform/user/check_list_box.h"
#include "testing/golden.h"
#include "testing/painted_picture.h"
#include "uikit/frames/tests/docking_fixture.h"
#include "uikit/frames/tests/docking_toolbars.h"
#include "uikit/frames/bmp_mgr.h"
#include "uikit/frames/customize.h"
#include "uikit/frames/dock_state.h"
#include "uikit/frames/menu_button.h"

namespace {

using namespace docking_test;

// The sheet as a program builds it: the Toolbars page, and the command page with a
// category for each toolbar and one for the menus.
void add_customize_pages(SECToolBarSheet& sheet, SECToolBarsPage& toolbars_page, SECToolBarCmdPage& commands,
                         SECToolBarManager* manager) {
    toolbars_page.SetManager(manager);
    commands.SetManager(manager);
    for (const TestToolBar& each : test_toolbars()) {
        std::vector<UINT> ids;
        for (UINT id : each.buttons)
            if (id) ids.push_back(id);
        commands.DefineBtnGroup(each.title, int(ids.size()), ids.data());
    }
    // The menu group comes after every toolbar group; the tests below expect five groups with the
    // menu group at index 4.
    commands.DefineMenuGroup("Menu");
    sheet.AddPage(&toolbars_page);
    sheet.AddPage(&commands);
}

class CustomizeTest : public DockingTest {
protected:
    void SetUp() override {
        DockingTest::SetUp();
        // Only the size changes; SWP_NOMOVE keeps the frame's position.
        frame->SetWindowPos(nullptr, 0, 0, 1280, 480, SWP_NOZORDER | SWP_NOMOVE);
        build_toolbars();
        // The pages get the frame's manager here, so each test only has to call DoModal.
        add_customize_pages(sheet, toolbars_page, commands, frame->toolbars.get());
    }
    HWND page_list() { return ::GetDlgItem(toolbars_page.m_hWnd, SEC_IDC_LIST); }
    int list_count() { return int(::SendMessage(page_list(), LB_GETCOUNT, 0, 0)); }
    CString list_text(int item) {
        // LB_GETTEXT writes the item's text into this buffer; items are expected to fit in 256
        // bytes.
        char text[256] = {};
        ::SendMessage(page_list(), LB_GETTEXT, WPARAM(item), LPARAM(text));
        return text;
    }
    // Sends the BN_CLICKED a page would get from the control; it does not change a check box's
    // state, so callers set the check first.
    void click_button(HWND page, UINT id) {
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(page, int(id))));
    }
    ::testing::AssertionResult sheet_matches(const char* name) {
        return testing_kit::matches_painted_golden(sheet.m_hWnd,
                                                   std::string("uikit/frames/tests/golden/") + name + ".png");
    }

    // The sheet and pages are members so they outlive the DoModal calls in each test.
    SECToolBarSheet sheet;
    SECToolBarsPage toolbars_page;
    SECToolBarCmdPage commands;
};

TEST_F(CustomizeTest, TheToolbarsPageMakesAToolBarAndDeletesIt) {
    SECToolBarManager& manager = *frame->toolbars;
    bool done = false;
    // Steps queued with display.then run in order while DoModal's loop is running; `done` shows
    // the last step was reached before the sheet closed.
    display.then([&] {
        EXPECT_TRUE(manager.InCustomizeMode());
        EXPECT_EQ(list_count(), 4);
        EXPECT_EQ(list_text(0), CString("File"));
        // The name box is disabled while a default toolbar is selected.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(toolbars_page.m_hWnd, SEC_IDC_NAME))) << "a default toolbar";
        EXPECT_TRUE(sheet_matches("customize_toolbars"));
        click_button(toolbars_page.m_hWnd, SEC_IDC_NEW);
    });
    display.then([&] {
        // The New Toolbar dialog: OK waits for a name.
        HWND dialog = ::GetActiveWindow();
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDOK)));
        display.type("Mine");
        display.press(VK_RETURN);
    });
    display.then([&] {
        // The test expects the new toolbar to be found under this id.
        SECCustomToolBar* made = manager.FindToolBar(0xE820);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetWindowText(), CString("Mine"));
        EXPECT_TRUE(made->IsFloating());
        EXPECT_TRUE(made->InCustomizeMode());
        ASSERT_EQ(list_count(), 5);
        // The new toolbar is appended to the list and selected.
        EXPECT_EQ(toolbars_page.GetSelectedItem(), 4);
        EXPECT_EQ(list_text(4), CString("Mine"));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(toolbars_page.m_hWnd, SEC_IDC_NAME)));
        char label[32] = {};
        ::GetDlgItemText(toolbars_page.m_hWnd, SEC_IDC_RESET_DELETE, label, sizeof label);
        // For a user toolbar the reset button becomes Delete.
        EXPECT_STREQ(label, "&Delete");
        EXPECT_TRUE(sheet_matches("customize_new_toolbar"));
        click_button(toolbars_page.m_hWnd, SEC_IDC_RESET_DELETE);
    });
    display.then([&] {
        EXPECT_EQ(manager.FindToolBar(0xE820), nullptr);
        EXPECT_EQ(list_count(), 4);
        // After the delete, the selection moves to the item before the removed one.
        EXPECT_EQ(toolbars_page.GetSelectedItem(), 3);
        done = true;
        display.press(VK_ESCAPE);
    });
    sheet.DoModal();
    EXPECT_TRUE(done);
    // Closing the sheet leaves customize mode and unlocks the frame.
    EXPECT_FALSE(manager.InCustomizeMode());
    EXPECT_FALSE(manager.IsFrameLocked());
}

TEST_F(CustomizeTest, SwitchesActAtOnceAndCancelPutsThemBack) {
    SECToolBarManager& manager = *frame->toolbars;
    ASSERT_TRUE(manager.CoolLookEnabled());
    display.then([&] {
        ::CheckDlgButton(toolbars_page.m_hWnd, SEC_IDC_LARGE_BUTTONS, BST_CHECKED);
        click_button(toolbars_page.m_hWnd, SEC_IDC_LARGE_BUTTONS);
        ::CheckDlgButton(toolbars_page.m_hWnd, SEC_IDC_COOL_LOOK, BST_UNCHECKED);
        click_button(toolbars_page.m_hWnd, SEC_IDC_COOL_LOOK);
        // Both switches act while the sheet is still open, and toolbars take the large image size.
        EXPECT_TRUE(manager.LargeBtnsEnabled());
        EXPECT_FALSE(manager.CoolLookEnabled());
        EXPECT_EQ(frame->toolbars->FindToolBar(0xE800)->GetImageSize(), frame->toolbars->GetBmpMgr()->m_szLarge);
        // Renaming a default toolbar is not offered; the menu bar's item would stay checked.
        display.press(VK_ESCAPE);
    });
    // Escape cancels, and Cancel puts both switches back as they were before the sheet opened.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(manager.LargeBtnsEnabled());
    EXPECT_TRUE(manager.CoolLookEnabled());
}

// However the sheet ends, on either page, the frame takes the mouse again as before: it and
// every window the pages locked are enabled, no toolbar is left in customise mode, and a click
// on a toolbar button gives its command. While a page is up the frame's toolbars take the mouse
// beside the sheet (buttons drag between them) and the frame's other windows do not.
TEST_F(CustomizeTest, EveryWayTheSheetEndsGivesTheFrameTheMouseBack) {
    SECToolBarManager& manager = *frame->toolbars;
    // Collects the frame's enabled child windows in z-order, so the before and after sets can be
    // compared exactly.
    const auto enabled_children = [this] {
        std::vector<HWND> enabled;
        for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::IsWindowEnabled(child)) enabled.push_back(child);
        return enabled;
    };
    const std::vector<HWND> enabled_before = enabled_children();
    // The MDI client must exist, because each run checks that it is disabled while the sheet is
    // up.
    ASSERT_NE(frame->m_hWndMDIClient, nullptr);
    // A real mouse click at the centre of a sheet button.
    const auto click_sheet_button = [this](SECToolBarSheet& sheet, int id) {
        HWND button = ::GetDlgItem(sheet.m_hWnd, id);
        CRect rect;
        ::GetClientRect(button, &rect);
        display.click(button, rect.CenterPoint());
    };
    // Pairs each way of ending with the result DoModal must return.
    struct Ending {
        const char* how;
        std::function<void(SECToolBarSheet&)> end;
        LONG_PTR result;
    };
    // Only OK returns IDOK; Escape, the close box, WM_QUIT and a close request for the frame all
    // count as Cancel.
    const Ending endings[] = {
        {"the OK button", [&](SECToolBarSheet& sheet) { click_sheet_button(sheet, IDOK); }, IDOK},
        {"the Cancel button", [&](SECToolBarSheet& sheet) { click_sheet_button(sheet, IDCANCEL); }, IDCANCEL},
        {"Escape", [this](SECToolBarSheet&) { display.press(VK_ESCAPE); }, IDCANCEL},
        {"the close box", [](SECToolBarSheet& sheet) { sheet.PostMessage(WM_SYSCOMMAND, SC_CLOSE); }, IDCANCEL},
        {"WM_QUIT", [](SECToolBarSheet&) { PostQuitMessage(5); }, IDCANCEL},
        {"a close request for the frame", [this](SECToolBarSheet&) { frame->PostMessage(WM_CLOSE); }, IDCANCEL},
    };
    for (const Ending& ending : endings) {
        // Each ending is tried on both pages, giving twelve runs.
        for (int page : {0, 1}) {
            SCOPED_TRACE(std::string(ending.how) + " on page " + std::to_string(page));
            // A fresh sheet and pages for each run, destroyed at the end of the iteration.
            SECToolBarSheet customize;
            SECToolBarsPage toolbars;
            SECToolBarCmdPage command_page;
            add_customize_pages(customize, toolbars, command_page, &manager);
            display.then([&] {
                if (page) customize.SetActivePage(page);
                EXPECT_TRUE(manager.InCustomizeMode());
                EXPECT_TRUE(::IsWindowEnabled(frame->m_hWnd)) << "the frame's toolbars take the mouse beside the sheet";
                // While a page is up the MDI client is locked, but the frame itself stays enabled.
                EXPECT_FALSE(::IsWindowEnabled(frame->m_hWndMDIClient));
                ending.end(customize);
            });
            EXPECT_EQ(customize.DoModal(), ending.result);
            // What the sheet passed on to the program's own loop is not carried out here.
            MSG left;
            // Left in the queue, these messages would reach the next iteration's loop or the
            // frame.
            while (::PeekMessage(&left, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            }
            while (::PeekMessage(&left, frame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
            }
            EXPECT_TRUE(::IsWindowEnabled(frame->m_hWnd));
            // The same child windows are enabled, in the same order, as before the sheet opened.
            EXPECT_EQ(enabled_children(), enabled_before);
            EXPECT_FALSE(manager.InCustomizeMode());
            EXPECT_FALSE(manager.IsFrameLocked());
            EXPECT_EQ(manager.GetCustomizeWnd(), nullptr);
            SECCustomToolBar* file = manager.FindToolBar(0xE800);
            // Reset before clicking, so the check proves this click gave the command.
            frame->last_toolbar_command = 0;
            display.click(file->m_hWnd, file->GetButtonRect(0).CenterPoint());
            // Lets the click's command be processed before it is checked.
            idle();
            EXPECT_EQ(frame->last_toolbar_command, file->GetButtonID(0)) << "a click on the File toolbar";
        }
    }
}

TEST_F(CustomizeTest, TheListFollowsAToolBarTheFrameHidesAndShowsWhileDocked) {
    // The test uses this id for the Edit toolbar, the third item in the page's list.
    SECCustomToolBar& edit = *frame->toolbars->FindToolBar(0xE806);
    ASSERT_FALSE(edit.IsFloating());
    bool done = false;
    display.then([&] {
        ASSERT_EQ(list_text(2), CString("Edit"));
        // Reads item 2's check state from the check list box.
        const auto check = [&] { return ::SendMessage(page_list(), CLB_GETCHECK, 2, 0); };
        EXPECT_EQ(check(), BST_CHECKED);
        // With no delay the bar hides at once, and the list's check follows within the same call.
        frame->ShowControlBar(&edit, FALSE, FALSE);
        EXPECT_EQ(check(), BST_UNCHECKED);
        frame->ShowControlBar(&edit, TRUE, FALSE);
        EXPECT_EQ(check(), BST_CHECKED);
        done = true;
        display.press(VK_ESCAPE);
    });
    sheet.DoModal();
    EXPECT_TRUE(done);
}

TEST_F(CustomizeTest, CategoriesAreToolBarsWhoseButtonsCopyOut) {
    SECToolBarManager& manager = *frame->toolbars;
    display.then([&] {
        sheet.SetActivePage(1);
        ASSERT_EQ(commands.GetGroupCount(), 5);
        // The first category is shown when the page opens.
        EXPECT_EQ(commands.GetShownGroup(), 0);
        // Category 2 must be a button group, not the menu list.
        auto* group = dynamic_cast<SECTBBtnGroup*>(commands.GetGroup(2));
        ASSERT_NE(group, nullptr);
        commands.ShowGroup(2);
        SECCustomizeToolBar* edit = group->GetToolBar();
        EXPECT_TRUE(edit->IsWindowVisible());
        EXPECT_EQ(edit->GetButtonCount(), 13);
        EXPECT_TRUE(sheet_matches("customize_commands"));
        // A category's button dropped onto the File toolbar is copied there.
        SECCustomToolBar* file = manager.FindToolBar(0xE800);
        // The drop point is button 0's centre on the File toolbar, converted from File's client
        // coordinates into the category toolbar's client coordinates.
        CRect target = file->GetButtonRect(0);
        file->ClientToScreen(&target);
        edit->ScreenToClient(&target);
        CPoint from = edit->GetButtonRect(0).CenterPoint();
        // Since `from` is the centre of button 0, this sum is exactly the target's centre in the
        // category toolbar's coordinates.
        CPoint to = from + (target.CenterPoint() - edit->GetButtonRect(0).CenterPoint());
        CPoint to_screen = to;
        edit->ClientToScreen(&to_screen);
        // Press on the category's button, then move and release at screen points with no window
        // given.
        display.button(edit->m_hWnd, from, true);
        display.move(nullptr, to_screen);
        display.button(nullptr, to_screen, false);
    });
    display.then([&] {
        SECCustomToolBar* file = manager.FindToolBar(0xE800);
        // Dropped on button 0's centre, the copy goes in at index 1 and File grows by one.
        EXPECT_EQ(file->GetButtonCount(), 9);
        EXPECT_EQ(file->GetButtonID(1), 57635u);
        auto* group = static_cast<SECTBBtnGroup*>(commands.GetGroup(2));
        // The drag copies, so the category still has all 13 buttons.
        EXPECT_EQ(group->GetToolBar()->GetButtonCount(), 13) << "the category keeps its button";
        char text[128] = {};
        ::GetDlgItemText(commands.m_hWnd, SEC_IDC_DESCRIPTION, text, sizeof text);
        display.press(VK_ESCAPE);
    });
    sheet.DoModal();
}

TEST_F(CustomizeTest, NamesAreCutByCharacters) {
    // Plain single-byte text is cut to the character count.
    EXPECT_EQ(sec_cut_characters("abcdef", 4), CString("abcd"));
    // Two double-byte characters and a letter: cut after two characters, never inside one.
    EXPECT_EQ(sec_cut_characters("\xB0\xA1\xB0\xA2x", 2), CString("\xB0\xA1\xB0\xA2"));
    EXPECT_EQ(sec_cut_characters("\xB0\xA1\xB0\xA2x", 1), CString("\xB0\xA1"));
    // A 300-letter name comes back 128 characters long when cut to kSecMaxToolBarName.
    EXPECT_EQ(sec_cut_characters(std::string(300, 'n').c_str(), kSecMaxToolBarName).GetLength(), 128);
}

}  // namespace

namespace {

TEST_F(CustomizeTest, TheMenuCategoryListsTheMenuBarAndItsItemsDragLikeButtons) {
    SECToolBarManager& manager = *frame->toolbars;
    // Menu info comes from the frame's menu resource; the menu group lists its items.
    manager.SetMenuInfo({IDR_DOCKING_FRAME});
    auto* menu_bar = new SECCustomToolBar;
    // The bar is heap-allocated and deletes itself when its window is destroyed.
    menu_bar->m_bAutoDelete = TRUE;
    // The manager's menu bar is set before CreateBar, and CreateBar must return that same object.
    manager.m_pMenuBar = menu_bar;
    SECControlBarInfo info(&manager);
    info.m_nTypeID = SEC_TYPE_MENU_BAR;
    info.m_nBarID = SEC_IDW_MENUBAR;
    ASSERT_EQ(manager.CreateBar(&info), menu_bar);
    menu_bar->SetButtons(manager.GetMenuBarButtons().data(), int(manager.GetMenuBarButtons().size()));
    frame->DockControlBar(menu_bar, AFX_IDW_DOCKBAR_TOP);
    // Lets the docking layout settle before the sheet opens.
    idle();
    bool done = false;
    display.then([&] {
        sheet.SetActivePage(1);
        // Group 4 is the menu group added last by add_customize_pages.
        commands.ShowGroup(4);
        auto* list = static_cast<CListBox*>(commands.GetGroup(4)->GetChild());
        // Four top-level menus are listed, with File first.
        ASSERT_EQ(list->GetCount(), 4);
        CString first;
        list->GetText(0, first);
        EXPECT_EQ(first, CString("File"));
        SECCustomToolBar* file = manager.FindToolBar(0xE800);
        CRect target = file->GetButtonRect(0);
        file->ClientToScreen(&target);
        // A point inside the list's first item, in list client coordinates.
        const CPoint from(10, 5);
        CPoint start = from;
        list->ClientToScreen(&start);
        display.button(list->m_hWnd, from, true);
        // start + (target centre - start) is just the target's centre, so the mouse ends over
        // File's first button.
        display.move(nullptr, start + (target.CenterPoint() - start));
        display.button(nullptr, target.CenterPoint(), false);
    });
    display.then([&] {
        SECCustomToolBar* file = manager.FindToolBar(0xE800);
        EXPECT_EQ(file->GetButtonCount(), 9);
        // The dragged menu item lands at index 1 with the first menu-button id.
        EXPECT_EQ(file->GetButtonID(1), SEC_FIRST_MENU_BUTTON_ID);
        // The toolbar holds it as a menu button, not a plain button.
        EXPECT_NE(dynamic_cast<SECTBMenuBtn*>(file->GetButton(1)), nullptr) << "a menu button on a toolbar";
        done = true;
        display.press(VK_ESCAPE);
    });
    sheet.DoModal();
    EXPECT_TRUE(done);
}

}  // namespace
