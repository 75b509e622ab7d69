// MDI children and the keyboard and the MDI area's size: Ctrl+F6 and
// Ctrl+Shift+F6 move through the children, Ctrl+F4 closes the active one, and
// restored children stay inside an MDI area that narrows or a frame that
// shrinks, moved first and cut only when the area is smaller than they are.
// The window menu lists the active child and reaches the others through a dialog.
// A child activated in a cascade is drawn in front, the only one with an active caption.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/tests/afx_fixture.h"
#include "platform/afx/window_list_dialog.h"
#include "platform/user/input_api.h"
#include "testing/painted_picture.h"

namespace {

class MdiChildTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        ASSERT_NE(frame->m_hWndMDIClient, nullptr);
        app.m_pMainWnd = frame;
    }
    void TearDown() override {
        if (frame->m_hWnd) frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.RunQueued();
        kit::user::reset_input_state();
        AfxDeleteTempMaps();
        AfxTest::TearDown();
    }
    CMDIChildWnd* add(const char* title, const CRect& place) {
        auto* child = new CMDIChildWnd;  // deletes itself with its window
        EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, place, frame));
        child->MDIActivate();
        return child;
    }
    CRect area() const {
        CRect client;
        ::GetClientRect(frame->m_hWndMDIClient, &client);
        return client;
    }
    // A child's place in the MDI area's client coordinates.
    CRect place(CWnd* child) const {
        CRect r;
        child->GetWindowRect(&r);
        ::MapWindowPoints(nullptr, frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static std::string text(const CRect& r) {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
    }
    std::string active_title() const {
        CMDIChildWnd* active = frame->MDIGetActive();
        return active ? std::string(active->GetWindowText()) : "none";
    }
    // A key pressed with modifiers held, then what the message loop does with it.
    void keys(std::initializer_list<int> held, int key) {
        for (int modifier : held) kit::user::inject_key(modifier, true);
        display.press(key);
        for (int modifier : held) kit::user::inject_key(modifier, false);
        app.RunQueued();
    }

    CWinApp app{"mdi child test"};
    CMDIFrameWnd* frame = nullptr;  // deletes itself with its window
};

// The children's own keys come before anything else the program does with keys; without Control,
// or with Alt as well, F4, F6 and Tab are left to the program.
TEST_F(MdiChildTest, ControlF6OrTabAndWithShiftMoveThroughTheChildrenAndControlF4ClosesTheActiveOne) {
    for (const char* title : {"A", "B", "C"}) add(title, CRect(10, 10, 300, 200));
    ASSERT_EQ(active_title(), "C");
    frame->MDIGetActive()->SetFocus();
    const struct {
        const char* keys;
        std::initializer_list<int> held;
        int key;
        const char* active;
    } kSteps[] = {
        {"Ctrl+F6", {VK_CONTROL}, VK_F6, "B"},
        {"Ctrl+F6 again", {VK_CONTROL}, VK_F6, "A"},
        {"Ctrl+F6 from the last", {VK_CONTROL}, VK_F6, "C"},
        {"Ctrl+Shift+F6", {VK_CONTROL, VK_SHIFT}, VK_F6, "A"},
        {"Ctrl+Shift+F6 again", {VK_CONTROL, VK_SHIFT}, VK_F6, "B"},
        {"F6", {}, VK_F6, "B"},
        {"Shift+F6", {VK_SHIFT}, VK_F6, "B"},
        {"Ctrl+Alt+F6", {VK_CONTROL, VK_MENU}, VK_F6, "B"},
        {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, "A"},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, VK_TAB, "B"},
        {"Tab", {}, VK_TAB, "B"},
        {"F4", {}, VK_F4, "B"},
        {"Shift+F4", {VK_SHIFT}, VK_F4, "B"},
    };
    for (const auto& step : kSteps) {
        keys(step.held, step.key);
        EXPECT_EQ(active_title(), step.active) << step.keys;
        const HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == frame->MDIGetActive()->m_hWnd || ::IsChild(frame->MDIGetActive()->m_hWnd, focus))
            << step.keys << ": the keyboard goes with the activation";
    }
    // Ctrl+F4 closes the active child; the next one takes its place and the keyboard.
    const HWND b = frame->MDIGetActive()->m_hWnd;
    keys({VK_CONTROL}, VK_F4);
    EXPECT_FALSE(::IsWindow(b));
    ASSERT_NE(frame->MDIGetActive(), nullptr);
    EXPECT_NE(active_title(), "B");
    EXPECT_EQ(::GetFocus(), frame->MDIGetActive()->m_hWnd);
    keys({VK_CONTROL, VK_MENU}, VK_F4);
    EXPECT_NE(frame->MDIGetActive(), nullptr) << "Ctrl+Alt+F4 closes no child";
    keys({VK_CONTROL}, VK_F4);
    keys({VK_CONTROL}, VK_F4);
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_TRUE(frame->IsWindowVisible()) << "the frame stays";
    keys({VK_CONTROL}, VK_F6);  // nothing left to move to
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

// A restored child near the right edge of an MDI area that narrows moves left to stay inside,
// keeping its size while it fits; an area narrower than the child cuts it.
TEST_F(MdiChildTest, ARestoredChildNearTheRightEdgeStaysInsideAnMdiAreaThatNarrows) {
    const CRect full = area();
    CMDIChildWnd* near_right = add("near the right", CRect(full.right - 210, 40, full.right - 10, 200));
    CMDIChildWnd* at_left = add("at the left", CRect(10, 10, 150, 120));
    const struct {
        int width;
        CRect near_right, at_left;
    } kAreas[] = {
        {full.Width() - 100, CRect(full.Width() - 300, 40, full.Width() - 100, 200), CRect(10, 10, 150, 120)},
        {180, CRect(0, 40, 180, 200), CRect(10, 10, 150, 120)},
        {120, CRect(0, 40, 120, 200), CRect(0, 10, 120, 120)},
    };
    // The frame keeps its size; only the MDI area narrows (as beside a docking window that widens).
    CRect window;
    ::GetWindowRect(frame->m_hWndMDIClient, &window);
    const CSize edges = window.Size() - full.Size();
    const auto narrow_to = [&](int width) {
        ::SetWindowPos(frame->m_hWndMDIClient, nullptr, 0, 0, width + edges.cx, full.Height() + edges.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (const auto& step : kAreas) {
        narrow_to(step.width);
        ASSERT_EQ(area().Width(), step.width);
        EXPECT_EQ(text(place(near_right)), text(step.near_right)) << step.width;
        EXPECT_EQ(text(place(at_left)), text(step.at_left)) << step.width;
    }
    // Wider again: the children keep the places they were moved to.
    narrow_to(full.Width());
    EXPECT_EQ(text(place(near_right)), text(kAreas[2].near_right));
}

// As the frame shrinks, every restored child stays inside the MDI area; a minimised one stays a
// strip at its bottom and a maximised one fills it, coming back inside when restored.
TEST_F(MdiChildTest, RestoredChildrenStayInsideAsTheFrameShrinks) {
    const CRect full = area();
    CMDIChildWnd* corner = add("corner", CRect(full.right - 200, full.bottom - 150, full.right, full.bottom));
    CMDIChildWnd* middle = add("middle", CRect(150, 100, 450, 300));
    CMDIChildWnd* iconic = add("iconic", CRect(200, 150, 500, 350));
    iconic->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    CMDIChildWnd* maximized = add("maximized", CRect(300, 200, 600, 400));
    frame->MDIMaximize(maximized);
    ASSERT_TRUE(iconic->IsIconic());
    const int strip = ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
    for (const CSize frame_size : {CSize(560, 420), CSize(400, 300), CSize(260, 200)}) {
        frame->SetWindowPos(nullptr, 0, 0, frame_size.cx, frame_size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect now = area();
        ASSERT_LT(now.Width(), full.Width());
        for (CWnd* child : {static_cast<CWnd*>(corner), static_cast<CWnd*>(middle)}) {
            CRect inside;
            inside.IntersectRect(place(child), now);
            EXPECT_EQ(text(inside), text(place(child))) << child->GetWindowText() << " in " << text(now);
        }
        EXPECT_EQ(place(iconic).bottom, now.bottom);
        EXPECT_EQ(place(iconic).Height(), strip);
        EXPECT_EQ(text(place(maximized)), text(now));
    }
    // The children were moved first and cut only where the area is smaller than they are.
    const CRect last = area();
    EXPECT_EQ(place(corner).Width(), std::min(200, last.Width()));
    EXPECT_EQ(place(middle).Height(), std::min(200, last.Height()));
    frame->MDIRestore(maximized);
    CRect inside;
    inside.IntersectRect(place(maximized), last);
    EXPECT_EQ(text(inside), text(place(maximized))) << "the maximised child restored";
    frame->MDIRestore(iconic);
    inside.IntersectRect(place(iconic), last);
    EXPECT_EQ(text(inside), text(place(iconic))) << "the minimised child restored";
}

// With more document windows than the window menu lists, the active one is always among those
// listed (in the last place when it comes later), and "More Windows..." reaches every one: a dialog
// lists them all with the active one selected; keys, a double click or OK choose, Escape none.
TEST_F(MdiChildTest, TheWindowMenuListsTheActiveChildAndMoreWindowsReachesEveryOne) {
    CMenu menu, window;
    ASSERT_TRUE(menu.CreateMenu() && window.CreatePopupMenu());
    window.AppendMenu(MF_STRING, 100, "&Cascade");
    menu.AppendMenu(MF_POPUP, UINT_PTR(window.m_hMenu), "&Window");
    frame->MDISetMenu(menu.m_hMenu, window.m_hMenu);
    std::vector<CMDIChildWnd*> docs;
    for (int i = 1; i <= 12; ++i) docs.push_back(add(("Doc" + std::to_string(i)).c_str(), CRect(10, 10, 300, 200)));
    // The window list as it reads, the checked item marked.
    const auto listed = [&] {
        std::vector<std::string> items;
        for (int i = 0; i < int(window.GetMenuItemCount()); ++i) {
            if (window.GetMenuItemID(i) < AFX_IDM_FIRST_MDICHILD) continue;
            CString text;
            window.GetMenuString(UINT(i), text, MF_BYPOSITION);
            items.push_back(std::string(text) + (window.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED ? " *" : ""));
        }
        return items;
    };
    const auto list_with = [](const std::string& ninth) {
        std::vector<std::string> items;
        for (int i = 1; i <= 8; ++i) items.push_back("&" + std::to_string(i) + " Doc" + std::to_string(i));
        items.push_back(ninth);
        items.push_back("&More Windows...");
        return items;
    };
    EXPECT_EQ(listed(), list_with("&9 Doc12 *"));
    frame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 2);
    EXPECT_EQ(active_title(), "Doc3");
    std::vector<std::string> third_active = list_with("&9 Doc9");
    third_active[2] += " *";
    EXPECT_EQ(listed(), third_active);

    // A list row's middle, in the list's client coordinates.
    const auto row_middle = [](HWND list, int row) {
        const int height = int(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        const int top = int(::SendMessage(list, LB_GETTOPINDEX, 0, 0));
        return POINT{20, (row - top) * height + height / 2};
    };
    const struct {
        const char* how;
        std::function<void(HWND list)> choose;
        const char* chosen;
    } ways[] = {
        {"Home, Down to the tenth row and Enter",
         [&](HWND) {
             display.press(VK_HOME);
             for (int i = 0; i < 9; ++i) display.press(VK_DOWN);
             display.press(VK_RETURN);
         },
         "Doc10"},
        {"End, then a double click on the row above the last",
         [&](HWND list) {
             display.press(VK_END);
             // The rows are where End scrolled them once the list has had the key.
             display.then([&, list] {
                 display.click(list, row_middle(list, 10));
                 display.click(list, row_middle(list, 10));
             });
         },
         "Doc11"},
        {"a click on the row above the selected one, then on OK",
         [&](HWND list) {
             display.click(list, row_middle(list, 9));
             display.click(::GetDlgItem(::GetParent(list), IDOK), POINT{5, 5});
         },
         "Doc10"},
        {"Up, then Escape",
         [&](HWND) {
             display.press(VK_UP);
             display.press(VK_ESCAPE);
         },
         "Doc10"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const std::string before = active_title();
        display.then([&] {
            // The list has the keyboard, the active window's row selected.
            const HWND list = ::GetFocus();
            ASSERT_EQ(::GetDlgCtrlID(list), int(CWindowListDialog::kWindowList));
            char caption[64] = {};
            ::GetWindowText(::GetParent(list), caption, sizeof caption);
            EXPECT_STREQ(caption, "Select Window");
            EXPECT_EQ(::SendMessage(list, LB_GETCOUNT, 0, 0), 12);
            EXPECT_EQ(int(::SendMessage(list, LB_GETCURSEL, 0, 0)) + 1, std::stoi(before.substr(3)));
            way.choose(list);
        });
        frame->SendMessage(WM_COMMAND, AFX_IDM_MORE_WINDOWS);
        app.RunQueued();
        EXPECT_EQ(active_title(), way.chosen);
        const HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == frame->MDIGetActive()->m_hWnd || ::IsChild(frame->MDIGetActive()->m_hWnd, focus));
        EXPECT_EQ(listed(), list_with(std::string("&9 ") + way.chosen + " *"));
    }
}

// An '&' in a document's title is no mnemonic mark: the window menu shows the title as it is.
TEST_F(MdiChildTest, TheWindowMenuShowsATitleWithAnAmpersandAsItIs) {
    CMenu menu, window;
    ASSERT_TRUE(menu.CreateMenu() && window.CreatePopupMenu());
    menu.AppendMenu(MF_POPUP, UINT_PTR(window.m_hMenu), "&Window");
    frame->MDISetMenu(menu.m_hMenu, window.m_hMenu);
    for (const char* title : {"a&b.asm", "&&x&.asm"}) add(title, CRect(10, 10, 300, 200));
    std::vector<std::string> items;
    for (UINT i = 0; i < window.GetMenuItemCount(); ++i) {
        CString text;
        window.GetMenuString(i, text, MF_BYPOSITION);
        if (!text.IsEmpty()) items.push_back(text.str());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"&1 a&&b.asm", "&2 &&&&x&&.asm"}));
}

// Cascaded documents, each showing a pane of its own colour: the one activated by Ctrl+F6, by a
// click on its caption or from the window menu comes to the front with its pane, and only its
// caption shows active. Each picture is painted from what the activation invalidated alone.
TEST_F(MdiChildTest, ADocumentActivatedInACascadeIsDrawnInFrontWithTheOnlyActiveCaption) {
    frame->SetWindowPos(nullptr, 0, 0, 360, 280, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CMenu menu, window;
    ASSERT_TRUE(menu.CreateMenu() && window.CreatePopupMenu());
    window.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    menu.AppendMenu(MF_POPUP, UINT_PTR(window.m_hMenu), "&Window");
    frame->MDISetMenu(menu.m_hMenu, window.m_hMenu);
    const COLORREF kColours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255)};
    std::vector<CMDIChildWnd*> docs;
    for (int i = 0; i < 5; ++i) {
        docs.push_back(add(("doc" + std::to_string(i + 1)).c_str(), CRect(0, 0, 200, 150)));
        // The view fills the document, as the frame lays out its first pane.
        static HBRUSH brushes[5] = {};
        if (!brushes[i]) brushes[i] = ::CreateSolidBrush(kColours[i]);
        ::CreateWindowEx(0, AfxRegisterWndClass(0, nullptr, brushes[i]), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                         docs.back()->m_hWnd, reinterpret_cast<HMENU>(std::uintptr_t(AFX_IDW_PANE_FIRST)), nullptr,
                         nullptr);
        docs.back()->RecalcLayout();
    }
    frame->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    app.RunQueued();
    ASSERT_EQ(active_title(), "doc5");
    ASSERT_TRUE(testing_kit::matches_painted_golden(frame->m_hWnd, "platform/afx/tests/golden/mdi_cascade.png"));
    // A point on a document's caption, beside its left end.
    const auto caption_of = [](CWnd* doc) {
        CRect r;
        doc->GetWindowRect(&r);
        return POINT{r.left + 12, r.top + ::GetSystemMetrics(SM_CYFRAME) + 4};
    };
    const struct {
        const char* how;
        std::function<void()> activate;
        const char* active;
        const char* golden;
    } kWays[] = {
        {"Ctrl+F6", [&] { keys({VK_CONTROL}, VK_F6); }, "doc4", "mdi_cascade_next"},
        {"a click on the caption of the one at the back",
         [&] {
             display.click(nullptr, caption_of(docs[0]));
             app.RunQueued();
         },
         "doc1", "mdi_cascade_caption_click"},
        {"the window menu's third document",
         [&] {
             frame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 2);
             app.RunQueued();
         },
         "doc3", "mdi_cascade_window_menu"},
    };
    for (const auto& way : kWays) {
        way.activate();
        EXPECT_EQ(active_title(), way.active) << way.how;
        EXPECT_TRUE(testing_kit::matches_painted_golden(
            frame->m_hWnd, std::string("platform/afx/tests/golden/") + way.golden + ".png"))
            << way.how;
    }
}

}  // namespace
