/*
 * Answers the debug manager's questions and requests for the IDE. Workspace facts come from the
 * application's workspace manager, and the simulator settings are read again from the profile
 * store on every call. Window work goes through the main frame, checked on each call so nothing
 * happens while there is no frame, or through the debug windows given by SetWindows, where a null
 * pointer turns each call into nothing. Reports of dropped breakpoints wait in dropped_ until
 * TakeDroppedBreakPoints hands them out.
 */
#include "ide/shell/debug/corvel_debug_host.h"

#include <algorithm>
#include <filesystem>

#include "editor/edit_line.h"
#include "ide/build/up_to_date.h"
#include "ide/debugger/simulator_settings.h"
#include "ide/shell/frame_app.h"
#include "ide/shell/main_frame.h"
#include "platform/os/module.h"

namespace shell {

namespace {

ide::CVyrWorkspaceManager& Workspace() { return *CorvelApp()->workspace(); }

ide::SimulatorSettings Settings() {
    // Read fresh on each call, so a changed option counts at the next query; the module's folder
    // is passed with a trailing slash.
    return ide::ReadSimulatorSettings(CorvelApp()->GetProfileStore(), os::module_directory().string() + "/");
}

}  // namespace

// The path is taken by value, so the separators are replaced in the copy. lexically_normal then
// folds "." and ".." segments, so "C:\P\DEBUG\..\X.BIN" becomes "C:/P/X.BIN".
std::string NativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::path(path).lexically_normal().string();
}

int CorvelDebugHost::CodeMode() const { return Workspace().GetCodeMode(); }

std::string CorvelDebugHost::ProjectFolder() const { return Workspace().GetProjectFolder(); }

std::string CorvelDebugHost::ProjectName() const { return Workspace().GetWorkspaceName(); }

std::string CorvelDebugHost::SimulatorProgram() const {
    const std::string program = Settings().program;
    // An empty setting stays empty, which the session reads as "no simulator program".
    return program.empty() ? program : NativePath(program);
}

std::string CorvelDebugHost::RomFile() const { return Settings().rom_file; }

// The image the build's packer writes, so the run loads what was just built.
std::string CorvelDebugHost::ProgramImage() const { return NativePath(ide::ProgramBinPath(Workspace())); }

std::string CorvelDebugHost::DisplayNameBig5() const { return Workspace().GetBig5DisplayName(); }

ipc::WindowHandle CorvelDebugHost::MainWindow() const {
    CMainFrame* frame = CorvelApp()->main_frame();
    // The HWND's bits pass through uintptr_t into the handle type; 0 when there is no frame.
    return frame ? static_cast<ipc::WindowHandle>(reinterpret_cast<std::uintptr_t>(frame->m_hWnd)) : 0;
}

// A changed breakpoint refreshes the marks of every open source, so the path
// need not travel with the notice.
void CorvelDebugHost::PostDebugNotify(std::uint16_t code, const std::string&) {
    // The code goes in the high 16 bits, where OnDebugNotify reads it with wparam >> 16; code 2,
    // for example, posts 0x20000.
    if (CMainFrame* frame = CorvelApp()->main_frame())
        frame->PostMessage(ide::WM_DEBUGNOTIFY, WPARAM(std::uint32_t{code} << 16), 0);
}

void CorvelDebugHost::ReportBreakPoint(const std::string& path, std::uint32_t line, const std::string& why) {
    const std::string text = "The breakpoint at line " + std::to_string(line) + " of " +
                             std::filesystem::path(NativePath(path)).filename().string() +
                             " is kept but not set: " + why;
    // Only the file name goes into the status line.
    if (CMainFrame* frame = CorvelApp()->main_frame()) frame->SetMessageText(text.c_str());
}

void CorvelDebugHost::ReportBreakPointDropped(const std::string& path, std::uint32_t line, const std::string& why) {
    // Kept with the full path instead of being shown now, so that the session can tell it after
    // the marks are redrawn.
    dropped_.push_back("The breakpoint at line " + std::to_string(line) + " of " + NativePath(path) +
                       " is removed: " + why + ".");
}

std::string CorvelDebugHost::TakeDroppedBreakPoints() {
    std::string text;
    // Newlines go only between entries: "A" and "B" give "A\nB". The list is cleared, so each drop
    // is told once.
    for (const std::string& told : dropped_) text += (text.empty() ? "" : "\n") + told;
    dropped_.clear();
    return text;
}

void CorvelDebugHost::ReportSimulatorNotEnded(const std::string& why) {
    const std::string text = "The simulator could not be ended and may still be running: " + why;
    if (CMainFrame* frame = CorvelApp()->main_frame()) frame->SetMessageText(text.c_str());
}

void CorvelDebugHost::DropTargetMemory() {
    if (windows_) windows_->DropTargetMemory();
}

void CorvelDebugHost::UpdateDebugWindows() {
    if (windows_) windows_->Update();
}

void CorvelDebugHost::SnapshotDebugWindows() {
    if (windows_) windows_->Snapshot();
}

void CorvelDebugHost::ClearLineMarksInAllViews(std::uint32_t mask) { CorvelApp()->ClearLineMarksInAllViews(mask); }

void CorvelDebugHost::ShowExecutionLine(const std::string& path, std::uint32_t line) {
    // The stop may lie in another source than the last one.
    ClearLineMarksInAllViews(editor::kLineExecutionPoint);
    CorvelApp()->GoToSourceLine(NativePath(path), static_cast<int>(line), 2);
}

bool CorvelDebugHost::DisassemblyVisible() const { return windows_ && windows_->DisassemblyVisible(); }

void CorvelDebugHost::ShowDisassembly() {
    if (windows_) windows_->ShowDisassembly();
}

ide::DisassemblyPane* CorvelDebugHost::DisassemblyOutput() { return windows_ ? &windows_->DisassemblyPane() : nullptr; }

void CorvelDebugHost::FocusDisassembly() {
    if (windows_) windows_->FocusDisassembly();
}

void CorvelDebugHost::BringIdeForward(ipc::WindowHandle) {
    CMainFrame* frame = CorvelApp()->main_frame();
    if (!frame) return;
    ::SetForegroundWindow(frame->m_hWnd);
    frame->SetActiveWindow();
}

void CorvelDebugHost::BringSimulatorForward(ipc::WindowHandle simulator) {
    ::SetForegroundWindow(hwnd_from_value(simulator));
}

}  // namespace shell
