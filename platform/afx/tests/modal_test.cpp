// Modal dialogs, property sheets and message boxes opened from one another:
// a box belongs to the window the person works in and gives the keyboard back
// to the control that had it, and closing the main window while any of them
// runs ends them as a Cancel before the window closes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/tests/afx_fixture.h"
#include "platform/res/compiler/resource_parser.h"
#include "platform/user/modal_loop.h"

namespace {

using Log = std::vector<std::string>;

constexpr UINT kOuter = 300, kInner = 301, kPage = 302;
constexpr int kBoxButton = 40, kNestButton = 41;

constexpr const char* kTemplates = R"(
dialog 300 "Outer" 0 0 160 60
  font 8 "Kit Test Cells"
  edittext 42 "" 4 4 100 12
  pushbutton 40 "&Box" 4 40 40 14
  pushbutton 41 "&Nested" 50 40 40 14
  defpushbutton 1 "OK" 96 40 28 14
  pushbutton 2 "Cancel" 128 40 28 14
end
dialog 301 "Inner" 0 0 160 60
  font 8 "Kit Test Cells"
  edittext 42 "" 4 4 100 12
  pushbutton 40 "&Box" 4 40 40 14
  defpushbutton 1 "OK" 96 40 28 14
  pushbutton 2 "Cancel" 128 40 28 14
end
dialog 302 "Page" 0 0 160 60
  style child
  font 8 "Kit Test Cells"
  edittext 42 "" 4 4 100 12
  pushbutton 40 "&Box" 4 40 40 14
end
)";

Log& log() {
    static Log lines;
    return lines;
}

std::string caption_of(HWND hwnd) {
    char text[64] = {};
    if (hwnd) GetWindowText(hwnd, text, sizeof text);
    return text;
}

// Alt+B shows a message box, Alt+N opens the inner dialog (no parent given: it belongs to the
// dialog it was opened from).
template <class Base>
class Opener : public Base {
public:
    using Base::Base;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kBoxButton) {
            log().push_back("box " + std::to_string(AfxMessageBox("Null string specified.", MB_OKCANCEL)));
            return TRUE;
        }
        if (LOWORD(wParam) == kNestButton) {
            Opener<CDialog> inner(kInner);
            log().push_back("inner " + std::to_string(inner.DoModal()));
            return TRUE;
        }
        return Base::OnCommand(wParam, lParam);
    }
};

class MainFrame : public CFrameWnd {
public:
    // When set, the frame hands the keyboard on to it, as an MDI frame hands it to its active document.
    HWND view = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) log().push_back("frame closes");
        if (message == WM_SETFOCUS && view && ::IsWindowVisible(view)) {
            ::SetFocus(view);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {}
};

class ModalTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        auto parsed = kit::res::parse_resources(kTemplates, "modal_test");
        ASSERT_TRUE(parsed.ok());
        module_ = std::move(parsed.module);
        kit::res::register_module(&module_);
        log().clear();
        open_frame();
    }
    void open_frame() {
        ASSERT_TRUE(frame.Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        app.m_pMainWnd = &frame;
        ::SetActiveWindow(frame.m_hWnd);
    }
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        if (frame.m_hWnd) frame.DestroyWindow();
        kit::res::unregister_module(&module_);
        AfxTest::TearDown();
    }

    // Runs `open` (which opens the first modal window) with `steps` taken one at a time
    // whenever the loop in charge is idle.
    void run(const std::function<void()>& open, const std::vector<std::function<void()>>& steps) {
        for (const auto& step : steps) display.then(step);
        open();
        EXPECT_EQ(display.steps_left(), 0u);
        // Then what the application's own loop would do with what was left for it.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // What the person sees: the active window and whether the keyboard is in it.
    static std::string where_the_keyboard_is() {
        HWND active = GetActiveWindow();
        HWND focus = GetFocus();
        bool inside = focus && (focus == active || IsChild(active, focus));
        return caption_of(active) + (IsWindowEnabled(active) ? "" : " (disabled)") + (inside ? "" : " (no focus)");
    }
    std::function<void()> press(int vk) {
        return [this, vk] { display.press(vk); };
    }
    std::function<void()> alt(int vk) {
        return [this, vk] { display.chord(VK_MENU, vk); };
    }
    std::function<void()> expect_keyboard_in(std::string caption) {
        return [caption] { EXPECT_EQ(where_the_keyboard_is(), caption); };
    }
    std::function<void()> close_frame() {
        return [this] { frame.PostMessage(WM_CLOSE); };
    }

    CWinApp app{"modal_test"};
    MainFrame frame;
    kit::res::Module module_;
};

void open_box() { log().push_back("box " + std::to_string(AfxMessageBox("Build it first?", MB_YESNOCANCEL))); }

void open_outer() { log().push_back("outer " + std::to_string(Opener<CDialog>(kOuter).DoModal())); }

void open_sheet() {
    Opener<CPropertyPage> page(kPage);
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&page);
    log().push_back("sheet " + std::to_string(sheet.DoModal()));
}

// A page that tells when it is reset, and whether the main window was still held for the sheet.
class ResetPage : public CPropertyPage {
public:
    ResetPage() : CPropertyPage(kPage) {}
    void OnReset() override {
        log().push_back(std::string("reset") + (::IsWindowEnabled(AfxGetMainWnd()->m_hWnd) ? "" : " under the sheet"));
    }
};

// Each path opens a box, answers it, and then the keyboard must be back where the box came from
// and Escape must reach that window.
TEST_F(ModalTest, AMessageBoxGivesTheKeyboardBackToTheWindowItWasShownFrom) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<std::function<void()>> steps;
        Log expected;
    };
    const Case cases[] = {
        {"from a dialog",
         open_outer,
         {alt('B'), press(VK_RETURN), expect_keyboard_in("Outer"), press(VK_ESCAPE)},
         {"box 1", "outer 2"}},
        {"from a property page",
         open_sheet,
         {alt('B'), press(VK_RETURN), expect_keyboard_in("Sheet"), press(VK_ESCAPE)},
         {"box 1", "sheet 2"}},
        {"from a dialog opened by a dialog",
         open_outer,
         {alt('N'), alt('B'), press(VK_RETURN), expect_keyboard_in("Inner"), press(VK_ESCAPE),
          expect_keyboard_in("Outer"), press(VK_ESCAPE)},
         {"box 1", "inner 2", "outer 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        run(c.open, c.steps);
        EXPECT_EQ(log(), c.expected);
        EXPECT_EQ(where_the_keyboard_is(), "Main");
    }
}

// A box, dialog or sheet opened while the keyboard is in a bar beside the frame's view gives it
// back to the bar's control, where the next key goes, not to where the frame would send it. A
// control hidden or disabled while the box ran cannot take it back: then the frame's view has it.
TEST_F(ModalTest, EachModalWindowGivesTheKeyboardBackToTheControlThatHadIt) {
    const auto make_edit = [this](int id, int top) {
        return CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, top, 200, 20, frame.m_hWnd,
                              reinterpret_cast<HMENU>(std::uintptr_t(id)), nullptr, nullptr);
    };
    HWND view = make_edit(1, 0), bar = make_edit(2, 100);
    frame.view = view;
    const auto text_of = [](HWND edit) {
        char text[16] = {};
        GetWindowText(edit, text, sizeof text);
        return std::string(text);
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<std::function<void()>> steps;
        HWND expected;
    };
    const Case cases[] = {
        {"a message box", open_box, {press(VK_ESCAPE)}, bar},
        {"a dialog", open_outer, {press(VK_ESCAPE)}, bar},
        {"a dialog with a box of its own", open_outer, {alt('B'), press(VK_ESCAPE), press(VK_ESCAPE)}, bar},
        {"a property sheet", open_sheet, {press(VK_ESCAPE)}, bar},
        {"a box whose control was hidden", open_box, {[bar] { ShowWindow(bar, SW_HIDE); }, press(VK_ESCAPE)}, view},
        {"a box whose control was disabled", open_box, {[bar] { EnableWindow(bar, FALSE); }, press(VK_ESCAPE)}, view},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(bar, SW_SHOW);
        EnableWindow(bar, TRUE);
        SetWindowText(view, "");
        SetWindowText(bar, "");
        SetFocus(bar);
        ASSERT_EQ(GetFocus(), bar);
        run(c.open, c.steps);
        EXPECT_EQ(GetFocus(), c.expected);
        display.type("zz");
        run([] {}, {});
        EXPECT_EQ(text_of(c.expected), "zz");
        EXPECT_EQ(text_of(c.expected == bar ? view : bar), "");
    }
}

// A box owned by the frame, opened while the keyboard is in a modeless window the frame owns
// (a find window beside the source), gives the keyboard back to that window's control once it
// ends, not to the frame's view, where the frame's activation would send it.
TEST_F(ModalTest, ABoxOwnedByTheFrameGivesTheKeyboardBackToTheModelessWindowThatHadIt) {
    HWND view = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, frame.m_hWnd,
                               reinterpret_cast<HMENU>(std::uintptr_t(1)), nullptr, nullptr);
    frame.view = view;
    CDialog modeless(kInner);
    ASSERT_TRUE(modeless.Create(kInner, &frame));
    modeless.ShowWindow(SW_SHOW);
    HWND edit = modeless.GetDlgItem(42)->m_hWnd;
    ::SetFocus(edit);
    ASSERT_EQ(GetActiveWindow(), modeless.m_hWnd);
    ASSERT_EQ(GetFocus(), edit);
    run(
        [this] {
            log().push_back("box " +
                            std::to_string(::MessageBox(frame.m_hWnd, "Not a valid Address!", "Corvel", MB_OK)));
        },
        {expect_keyboard_in("Corvel"), press(VK_RETURN)});
    EXPECT_EQ(log(), (Log{"box 1"}));
    EXPECT_EQ(where_the_keyboard_is(), "Inner");
    EXPECT_EQ(GetFocus(), edit);
    display.type("zz");
    run([] {}, {});
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "zz");
    GetWindowText(view, text, sizeof text);
    EXPECT_STREQ(text, "");
    modeless.DestroyWindow();
}

// A sheet ended any way but OK resets its pages while its owner is still held, so that what a
// page undoes is undone before the owner is given back; OK resets nothing.
TEST_F(ModalTest, ASheetEndedAnyWayButOKResetsItsPagesFirst) {
    const auto open = [] {
        ResetPage page;
        CPropertySheet sheet("Sheet");
        sheet.AddPage(&page);
        log().push_back("sheet " + std::to_string(sheet.DoModal()));
    };
    const Log reset = {"reset under the sheet", "sheet 2"};
    struct Case {
        const char* what;
        std::function<void()> end;
        Log expected;
    };
    const Case cases[] = {
        {"OK", press(VK_RETURN), {"sheet 1"}},
        {"Enter with the keyboard on Cancel",
         [this] {
             for (int i = 0; i < 3; ++i) display.press(VK_TAB);
             display.press(VK_RETURN);
         },
         reset},
        {"Escape", press(VK_ESCAPE), reset},
        {"the close box", [] { PostMessage(GetActiveWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }, reset},
        {"WM_QUIT", [] { PostQuitMessage(4); }, reset},
        {"a close request for the main window", close_frame(), {"reset under the sheet", "sheet 2", "frame closes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!frame.m_hWnd) open_frame();
        log().clear();
        run(open, {c.end});
        EXPECT_EQ(log(), c.expected);
    }
}

// Tab and Shift+Tab go round the page's controls, the sheet's buttons that can take the keyboard
// (Apply is grey until a page changes) and the tab strip. The sheet's button with the keyboard
// shows the default's bold frame, and OK does while the keyboard is elsewhere.
TEST_F(ModalTest, TabGoesRoundThePageTheSheetsButtonsAndTheTabStrip) {
    Log seen, framed;
    // Where the keyboard is: the sheet's tab strip, one of its buttons, or a control of the page.
    const auto where = [] {
        HWND focus = GetFocus();
        if (caption_of(GetParent(focus)) != "Sheet") return "page " + std::to_string(GetDlgCtrlID(focus));
        return GetDlgCtrlID(focus) == 0x3020 ? std::string("tabs") : caption_of(focus);
    };
    const auto framed_button = [] {
        std::string shown;
        HWND sheet = GetActiveWindow();
        for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) shown += caption_of(child);
        }
        return shown;
    };
    const auto note_then = [&seen, &framed, where, framed_button](std::function<void()> key) {
        return [&seen, &framed, where, framed_button, key] {
            seen.push_back(where());
            framed.push_back(framed_button());
            key();
        };
    };
    const auto back_tab = [this] { display.chord(VK_SHIFT, VK_TAB); };
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 5; ++i) steps.push_back(note_then(press(VK_TAB)));
    for (int i = 0; i < 3; ++i) steps.push_back(note_then(back_tab));
    steps.push_back(note_then(press(VK_ESCAPE)));
    run(open_sheet, steps);
    EXPECT_EQ(seen, (Log{"page 42", "page 40", "OK", "Cancel", "tabs", "page 42", "tabs", "Cancel", "OK"}));
    EXPECT_EQ(framed, (Log{"OK", "OK", "OK", "Cancel", "OK", "OK", "OK", "Cancel", "OK"}));
}

// The close is carried out only once the handler that opened the loops has returned, so nothing
// the handler still uses is freed under it.
TEST_F(ModalTest, ClosingTheMainWindowEndsEachKindOfModalLoopAsCancelFirst) {
    auto capture_loop = [this] {
        auto end =
            kit::user::run_capture_loop(frame.m_hWnd, [](const MSG&) { return kit::user::LoopStep::keep_going; });
        log().push_back(end == kit::user::LoopStep::cancelled ? "drag cancelled" : "drag ended");
    };
    auto popup_menu = [this] {
        HMENU menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 7, "&Seven");
        log().push_back("menu " +
                        std::to_string(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, frame.m_hWnd, nullptr)));
        DestroyMenu(menu);
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<std::function<void()>> steps;
        Log expected;
    };
    const Case cases[] = {
        {"a message box from a command", open_box, {close_frame()}, {"box 2", "frame closes"}},
        {"a dialog", open_outer, {close_frame()}, {"outer 2", "frame closes"}},
        {"a property sheet", open_sheet, {close_frame()}, {"sheet 2", "frame closes"}},
        {"a message box from a dialog", open_outer, {alt('B'), close_frame()}, {"box 2", "outer 2", "frame closes"}},
        {"a dialog opened by a dialog", open_outer, {alt('N'), close_frame()}, {"inner 2", "outer 2", "frame closes"}},
        {"a capture loop", capture_loop, {close_frame()}, {"drag cancelled", "frame closes"}},
        {"a popup menu", popup_menu, {close_frame()}, {"menu 0", "frame closes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!frame.m_hWnd) open_frame();
        log().clear();
        run(c.open, c.steps);
        EXPECT_EQ(log(), c.expected);
        EXPECT_EQ(frame.m_hWnd, nullptr);
    }
}

// A close for the dialog itself is its own Cancel, and one for a window the loops do not run
// over is not held back.
TEST_F(ModalTest, ACloseForTheDialogItselfOrAnotherWindowIsNotHeldBack) {
    MainFrame other;
    ASSERT_TRUE(other.Create(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100)));
    HWND other_hwnd = other.m_hWnd;
    run(open_outer, {[other_hwnd] { PostMessage(other_hwnd, WM_CLOSE, 0, 0); }, expect_keyboard_in("Outer"),
                     [] { PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0); }});
    EXPECT_EQ(log(), (Log{"frame closes", "outer 2"}));
    EXPECT_FALSE(IsWindow(other_hwnd));
    EXPECT_TRUE(frame.m_hWnd != nullptr);
}

}  // namespace
