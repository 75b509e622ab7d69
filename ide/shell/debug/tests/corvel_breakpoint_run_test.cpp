// Breakpoints in Corvel's debug runs with the real simulator on the headless
// display, where they come from somewhere the program was not built from: a
// workspace copied to another folder after it was built, and a source that is
// in no module of the project. And the status bar's hint to start the program
// on the device, which goes when the run ends. Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/edit_line.h"
#include "ide/shell/debug/debug_session.h"
#include "ide/shell/debug/tests/debug_run_fixture.h"
#include "ide/shell/frame_app.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/source_doc.h"
#include "ide/shell/source_view.h"
#include "platform/afx/mdi.h"
#include "platform/display/headless.h"
#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/window_messages.h"
#include "platform/user/dialog_api.h"
#include "simulator/window/popup_menu.h"
#include "testing/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using debug_testing::kPatience;
using debug_testing::LineFlags;
using debug_testing::PressKey;
using debug_testing::PumpUntil;
using shell::DebugState;

namespace fs = std::filesystem;

// "LDA #<LCD", the program's first instruction.
constexpr int kBreakLine = 16;
constexpr std::uint32_t kCommandMessage = 0x0111;

class CorvelBreakpointRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string failure = debug_testing::PrepareHeadlessDebugRun(work.path(), folders);
        if (!failure.empty()) GTEST_SKIP() << failure;
        // Message boxes are kept and answered Yes (the rebuild question) or OK.
        kit::user::set_dialog_script([this](const kit::user::DialogQuestion& q) -> std::optional<LONG_PTR> {
            if (!q.message_box) return std::nullopt;
            told.push_back(q.text);
            return (q.type & MB_YESNO) ? IDYES : IDOK;
        });
    }
    void TearDown() override { kit::user::set_dialog_script(nullptr); }

    // Corvel on `folder`'s workspace with its source open.
    std::unique_ptr<shell::CVyrFrameApp> Start(const fs::path& folder, std::vector<std::string> more_files = {}) {
        std::vector<std::string> files{(folder / "HELLO.WSP").string(), (folder / "hello.asm").string()};
        files.insert(files.end(), more_files.begin(), more_files.end());
        auto app = std::make_unique<shell::CVyrFrameApp>(std::move(files));
        EXPECT_TRUE(app->InitInstance());
        app->build_manager()->SetEndPause(0ms);
        debug_testing::Drain(*app);
        return app;
    }
    static void Close(shell::CVyrFrameApp& app) {
        app.m_pMainWnd->SendMessage(WM_CLOSE);
        debug_testing::Drain(app);
        app.ExitInstance();
    }
    static bool Built(shell::CVyrFrameApp& app) {
        return PumpUntil(
            app, [&] { return !app.build_manager()->IsBuilding(); }, kPatience);
    }

    shell::CVyrFrameView* ActiveView(shell::CVyrFrameApp& app) const {
        CMDIChildWnd* child = app.main_frame()->MDIGetActive();
        return child ? dynamic_cast<shell::CVyrFrameView*>(child->GetActiveView()) : nullptr;
    }
    // F9 on `line` of the active source; its document.
    shell::CVyrFrameDoc* ToggleBreakpoint(shell::CVyrFrameApp& app, int line) {
        shell::CVyrFrameView* view = ActiveView(app);
        if (!view) return nullptr;
        view->GoToLine(line);
        PressKey(VK_F9);
        debug_testing::Drain(app);
        return view->document();
    }
    // F5 up to the program's download: the run waits for the start key on the device.
    static bool Downloaded(shell::CVyrFrameApp& app) {
        PressKey(VK_F5);
        return PumpUntil(
            app, [&] { return app.debug_session()->state() == DebugState::Running; }, kPatience);
    }
    // The start key on the device: the run stops at the breakpoint on kBreakLine with nothing
    // told, then Shift+F5 ends it and Corvel closes.
    void StopsAtTheBreakLineAndEnds(shell::CVyrFrameApp& app, shell::CVyrFrameDoc& source, const char* no_stop) {
        shell::CDebugSession& debug = *app.debug_session();
        debug_testing::PostStartKey(debug.simulator_window(), true);
        ASSERT_TRUE(PumpUntil(
            app, [&] { return debug.state() == DebugState::Stopped; }, kPatience))
            << no_stop;
        debug_testing::PostStartKey(debug.simulator_window(), false);
        EXPECT_NE(LineFlags(source, kBreakLine) & editor::kLineExecutionPoint, 0u);
        EXPECT_TRUE(told.empty()) << told.front();

        PressKey(VK_F5, /*shift=*/true);
        EXPECT_TRUE(PumpUntil(
            app, [&] { return debug.state() == DebugState::Idle; }, kPatience));
        Close(app);
    }
    static std::string StatusText(shell::CVyrFrameApp& app) {
        CString said;
        app.main_frame()->GetMessageBar()->GetWindowText(said);
        return said.str();
    }

    testing_kit::TempDir work;
    debug_testing::DebugRunFolders folders;
    kit::display::Headless display;
    std::vector<std::string> told;
};

// The user's copy of a sample built in its first folder: the copy's objects and
// debug map name the first folder's source. Yes to the rebuild question builds
// the copy's own, so its breakpoint is planted and the run stops there.
TEST_F(CorvelBreakpointRunTest, ACopiedWorkspaceStopsAtItsBreakpointAfterYes) {
    {
        auto first = Start(folders.workspace);
        PressKey(VK_F7);
        ASSERT_TRUE(Built(*first));
        Close(*first);
    }
    ASSERT_TRUE(fs::exists(folders.workspace / "DEBUG" / "HELLO.BIN"));
    const fs::path copy = work / "copy";
    fs::copy(folders.workspace, copy, fs::copy_options::recursive);

    auto app = Start(copy);
    shell::CDebugSession& debug = *app->debug_session();
    shell::CVyrFrameDoc* source = ToggleBreakpoint(*app, kBreakLine);
    ASSERT_NE(source, nullptr);
    PressKey(VK_F5);
    debug_testing::Drain(*app);
    ASSERT_EQ(told.size(), 1u) << "no rebuild question for the copy";
    ASSERT_TRUE(Built(*app));
    told.clear();

    ASSERT_TRUE(Downloaded(*app)) << "no download notice";
    ASSERT_EQ(debug.manager().GetBreakPointCount(), 1) << "the copy's breakpoint was dropped";
    EXPECT_NE(debug.manager().GetBreakPoint(0)->target_word, 0u);
    StopsAtTheBreakLineAndEnds(*app, *source, "no stop at the copy's breakpoint");
}

// A breakpoint in a source no module is built from cannot be planted: it is
// dropped with its mark, and the user is told once which file and line it was.
// Shift+F5 then takes the start hint out of the status bar. The next run in
// the same Corvel tells its own drop once, and never the first run's again.
TEST_F(CorvelBreakpointRunTest, ABreakpointInNoModuleIsToldOnceInTheRunThatDropsItAndShiftF5EndsTheHint) {
    const fs::path notes = folders.workspace / "notes.asm";
    std::filesystem::copy_file(folders.workspace / "hello.asm", notes);
    auto app = Start(folders.workspace, {notes.string()});
    shell::CDebugSession& debug = *app->debug_session();
    PressKey(VK_F7);
    ASSERT_TRUE(Built(*app));
    shell::CVyrFrameDoc* outside = ToggleBreakpoint(*app, kBreakLine);
    ASSERT_NE(outside, nullptr);
    ASSERT_EQ(outside->GetPathName().str(), notes.string());
    ASSERT_NE(LineFlags(*outside, kBreakLine) & editor::kLineBreakpoint, 0u);

    ASSERT_TRUE(Downloaded(*app)) << "no download notice";
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return !told.empty(); }, kPatience))
        << "nothing was told of the dropped breakpoint";
    debug_testing::Drain(*app);
    ASSERT_EQ(told.size(), 1u) << told.back();
    EXPECT_EQ(told.front(), "The breakpoint at line 16 of " + notes.string() +
                                " is removed: no module of the project is built from this file.");
    EXPECT_EQ(LineFlags(*outside, kBreakLine) & editor::kLineBreakpoint, 0u);
    EXPECT_EQ(debug.manager().GetBreakPointCount(), 0);
    EXPECT_NE(StatusText(*app).find("F1"), std::string::npos) << StatusText(*app);

    PressKey(VK_F5, /*shift=*/true);
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return debug.state() == DebugState::Idle; }, kPatience));
    debug_testing::Drain(*app);
    EXPECT_EQ(StatusText(*app).find("F1"), std::string::npos) << "the start hint outlived Shift+F5";
    EXPECT_EQ(told.size(), 1u) << told.back();

    ASSERT_EQ(ToggleBreakpoint(*app, kBreakLine + 1), outside);
    told.clear();
    ASSERT_TRUE(Downloaded(*app)) << "no download notice in the second run";
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return !told.empty(); }, kPatience))
        << "nothing was told of the second run's dropped breakpoint";
    debug_testing::Drain(*app);
    EXPECT_EQ(told, std::vector<std::string>{"The breakpoint at line 17 of " + notes.string() +
                                             " is removed: no module of the project is built from this file."});
    PressKey(VK_F5, /*shift=*/true);
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return debug.state() == DebugState::Idle; }, kPatience));
    debug_testing::Drain(*app);
    EXPECT_EQ(told.size(), 1u) << told.back();
    Close(*app);
}

// A hand-made workspace names its source in capitals (the file on disk in
// small letters) and records it open by a relative path: the source opens as
// the one file it is, and its breakpoint is planted and stops the run.
TEST_F(CorvelBreakpointRunTest, ASourceRecordedInAnotherSpellingStopsAtItsBreakpoint) {
    const fs::path folder = folders.workspace;
    std::string project = testing_kit::read_file(folder / "HELLO.PRJ");
    project.replace(project.find("hello.asm"), 9, "HELLO.ASM");
    std::ofstream(folder / "HELLO.PRJ", std::ios::binary) << project;
    const std::string workspace = testing_kit::read_file(folder / "HELLO.WSP");
    std::ofstream(folder / "HELLO.WSP", std::ios::binary) << workspace << "#OPENEDFILE=hello.asm\r\n";
    auto app = std::make_unique<shell::CVyrFrameApp>(std::vector<std::string>{(folder / "HELLO.WSP").string()});
    ASSERT_TRUE(app->InitInstance());
    app->build_manager()->SetEndPause(0ms);
    debug_testing::Drain(*app);
    shell::CDebugSession& debug = *app->debug_session();
    shell::CVyrFrameDoc* source = ToggleBreakpoint(*app, kBreakLine);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetPathName().str(), (folder / "hello.asm").string());
    PressKey(VK_F7);
    ASSERT_TRUE(Built(*app));

    ASSERT_TRUE(Downloaded(*app)) << "no download notice";
    ASSERT_EQ(debug.manager().GetBreakPointCount(), 1) << (told.empty() ? "" : told.front());
    StopsAtTheBreakLineAndEnds(*app, *source, "no stop at the breakpoint");
}

// The simulator closed on its own (its Exit) ends the run: the start hint goes with it.
TEST_F(CorvelBreakpointRunTest, TheSimulatorsOwnExitEndsTheStartHint) {
    auto app = Start(folders.workspace);
    shell::CDebugSession& debug = *app->debug_session();
    PressKey(VK_F7);
    ASSERT_TRUE(Built(*app));
    ASSERT_TRUE(Downloaded(*app)) << "no download notice";
    ASSERT_NE(StatusText(*app).find("F1"), std::string::npos) << StatusText(*app);

    // Exit from the simulator's menu, whose ids follow one entry per skin in its folder.
    simwin::MenuIds menu;
    for (const fs::directory_entry& entry : fs::directory_iterator(folders.simulator))
        menu.skins += entry.path().extension() == ".cfs" ? 1 : 0;
    ipc::post_message(debug.simulator_window(), kCommandMessage, menu.exit(), 0);
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return debug.state() == DebugState::Idle; }, kPatience))
        << "the simulator's exit did not end the run";
    debug_testing::Drain(*app);
    EXPECT_EQ(StatusText(*app).find("F1"), std::string::npos) << "the start hint outlived the simulator";
    EXPECT_TRUE(told.empty()) << told.front();
    Close(*app);
}

}  // namespace
