// Corvel's file, workspace and project commands, and the gate every command of
// the command table passes: enabled in the menus by its rule, refused with a
// reason in the status bar when it cannot run now.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ide/shell/find/find_job.h"
#include "ide/shell/frame_app.h"

#include "ide/shell/debug/debug_session.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/resource_ids.h"
#include "ide/shell/source_doc.h"
#include "ide/build/up_to_date.h"
#include "ide/shell/dialogs/new_item_rules.h"
#include "ide/shell/dialogs/project_dialogs.h"
#include "ide/workspace/text_utils.h"
#include "platform/afx/doc_template.h"
#include "platform/afx/file_dialog.h"
#include "platform/afx/mdi.h"
#include "platform/os/file.h"
#include "platform/os/text.h"
#include "platform/user/accelerator_api.h"

namespace shell {

namespace {

// Filter of the plain Open command, in the `CFileDialog` form: description and pattern pairs
// joined by '|', several patterns joined by ';', ended by "||".
constexpr const char* kOpenFilter =
    "Vyr files(*.c;*.h;*.asm;*.inc)|*.c;*.h;*.asm;*.inc|C files(*.c)|*.c|Include files(*.h;*.inc)|*.h;*.inc|"
    "Asm files(*.asm)|*.asm|All files(*.*)|*.*||";
// Filter of Open Workspace; its first pair, workspace files, is the one the dialog shows first.
constexpr const char* kWorkspaceFilter =
    "Workspace Files (*.wsp)|*.wsp|Project Files (*.prj)|*.prj|Vyr Files (*.wsp;*.prj)|*.wsp; *.prj||";
// Filter of Insert File: the Open list plus library files, which `InsertFileIntoProject` adds in
// place rather than copying.
constexpr const char* kInsertFilter =
    "Vyr files(*.c;*.h;*.asm;*.inc;*.lib)|*.c;*.h;*.asm;*.inc;*.lib|C files(*.c)|*.c|Include files(*.h;*.inc)|"
    "*.h;*.inc|Asm files(*.asm)|*.asm|Library files(*.lib)|*.lib|All files(*.*)|*.*||";

// Loads a string resource by id into a `std::string` for messages and questions.
std::string LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text.str();
}

// 64 << 20 is 67,108,864; it is the bound handed to `os::copy_file` when a file is copied into the
// project folder.
constexpr std::uint64_t kLargestSource = 64u << 20;

// Returns the `AfxMessageBox` button id, e.g. IDYES, so callers compare it against the button they
// need.
int Ask(const std::string& text, UINT type) { return AfxMessageBox(text.c_str(), type); }

// What the "New" sheet writes into the workspace before the new project exists.
struct ProjectChoices {
    std::uint16_t stack_address;
    bool auto_link;
    std::string display_name;
};

// `TakeChoices` and `PutChoices` snapshot and restore the three workspace values that the New
// sheet overwrites; `OnNew` uses the pair to give the old and the new project each their own.
ProjectChoices TakeChoices(ide::CVyrWorkspaceManager& workspace) {
    return {workspace.GetVersionBlock().stack_address, workspace.GetAutoLink(), workspace.GetDisplayName()};
}

void PutChoices(ide::CVyrWorkspaceManager& workspace, const ProjectChoices& choices) {
    workspace.GetVersionBlock().stack_address = choices.stack_address;
    workspace.SetAutoLink(choices.auto_link);
    workspace.SetDisplayName(choices.display_name);
}

// Compares the extension case-insensitively with ".LIB", so "a.lib" and "A.Lib" both count as
// libraries.
bool IsLibraryPath(const std::string& path) { return os::equals_ignore_case(ide::ExtensionOf(path), ".LIB"); }

// The `error_code` overload reports failure instead of throwing; a path that does not exist yet,
// such as a target not yet copied, yields false here.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

// ---- the gate ----------------------------------------------------------------------

CommandState CVyrFrameApp::CurrentCommandState() const {
    // A set override replaces the live state altogether in every check of the gate.
    if (state_override_) return *state_override_;
    CommandState state;
    // A missing workspace or build manager counts as closed or idle.
    state.workspace_open = workspace_ && workspace_->IsOpen();
    state.building = build_manager_ && build_manager_->IsBuilding();
    // A simulator still starting counts as connected: Stop Debug gives it up, Go waits.
    const DebugState debug = debug_session_ ? debug_session_->state() : DebugState::Idle;
    state.connected = debug != DebugState::Idle;
    state.stopped = debug == DebugState::Stopped;
    return state;
}

// Returns an empty string when the command may run, otherwise the first reason found. The checks
// run in this order: the table's rule, then the checks of single commands, then whether any
// handler exists. Ids outside the table are never refused here.
std::string CVyrFrameApp::CommandRefusal(UINT id) const {
    const CommandEntry* entry = FindCommand(id);
    if (!entry) return {};
    // While a Find in Files runs, Stop Build is allowed even with no build, since the same command
    // also stops the search.
    if (id == ID_BUILD_STOP && find_job_ && find_job_->Running()) return {};  // it stops a search too
    std::string why(RefusalReason(entry->rule, CurrentCommandState()));
    if (!why.empty()) return why;
    if (id == ID_BUILD_COMPILE && !ActiveDocumentCompiles())
        return "The active document is not a C or assembly source of the project.";
    if (id == ID_PROJECT_LIBRARY_PROPERTY && !LibrarySelected()) return "No library is selected in the workspace.";
    if (id == ID_DEBUG_TEMP_BREAKPOINT && !(main_frame() && main_frame()->disassembly_bar().IsVisible()))
        return "The disassembly window is not shown.";
    AFX_CMDHANDLERINFO handler{};
    // With a handler-info pointer, `CWinApp::OnCmdMsg` only reports whether a handler exists and
    // does not run it; the `const_cast` is needed because the base call is not const.
    if (!const_cast<CVyrFrameApp*>(this)->CWinApp::OnCmdMsg(id, CN_COMMAND, nullptr, &handler))
        return "This command is not available yet.";
    return {};
}

// Handler queries, ids outside the table and other notification codes go to the base routing
// unchanged. Table commands pass the gate: an update message gets its enabled state from
// `CommandRefusal`, and a refused command shows its reason instead of running.
BOOL CVyrFrameApp::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    if (handler_info || !FindCommand(id) || (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI))
        return CWinApp::OnCmdMsg(id, code, extra, handler_info);
    const std::string why = CommandRefusal(id);
    if (code == CN_UPDATE_COMMAND_UI) {
        // The command's own update handler may still set its text.
        CWinApp::OnCmdMsg(id, code, extra, nullptr);
        // Set after the handler's own update, so that the gate's answer overrides any `Enable` the
        // handler made.
        static_cast<CCmdUI*>(extra)->Enable(why.empty());
        return TRUE;
    }
    if (!why.empty()) {
        // Returning TRUE marks the command handled, so no other target in the routing runs it.
        ShowStatusText(why);
        return TRUE;
    }
    return CWinApp::OnCmdMsg(id, code, extra, nullptr);
}

// Key messages (`WM_KEYDOWN` through `WM_KEYLAST`) aimed at the frame or any window inside it are
// matched against the frame's accelerator table here, before the frame translates them. Returns
// true when the key was consumed.
bool CVyrFrameApp::RouteCommandKey(const MSG* msg) {
    CMainFrame* frame = main_frame();
    const bool frame_key = frame && frame->m_hWnd && msg->message >= WM_KEYDOWN && msg->message <= WM_KEYLAST &&
                           (msg->hwnd == frame->m_hWnd || ::IsChild(frame->m_hWnd, msg->hwnd));
    if (frame_key) {
        // Zero means the key is not an accelerator; any other command id not in the table is left
        // to the frame as usual.
        const WORD command = AcceleratorCommand(frame->m_hAccelTable, *msg);
        if (command != 0 && FindCommand(command)) {
            // The frame drops a disabled command silently: its key says why instead.
            if (const std::string why = CommandRefusal(command); !why.empty())
                ShowStatusText(why);
            else
                frame->SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
            // True even for a refused command, so the frame does not translate the same key again.
            return true;
        }
    }
    return false;
}

// Without a main frame the text is dropped.
void CVyrFrameApp::ShowStatusText(const std::string& text) const {
    if (CMainFrame* frame = main_frame()) frame->SetMessageText(text.c_str());
}

void CVyrFrameApp::ShowWorkspaceFailure() { ShowMessage(workspace_->GetLastErrorText()); }

// Path of the active MDI child's document, or an empty string when there is no frame, no active
// child or no document.
std::string CVyrFrameApp::ActiveDocumentPath() const {
    CMDIChildWnd* child = main_frame() ? main_frame()->MDIGetActive() : nullptr;
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    return doc ? doc->GetPathName().str() : std::string();
}

bool CVyrFrameApp::ActiveDocumentCompiles() const {
    const std::string path = ActiveDocumentPath();
    // Only a path that the open workspace lists as a project source counts as compilable.
    return !path.empty() && workspace_->IsOpen() && workspace_->IsSourceInProject(path);
}

// ---- documents -----------------------------------------------------------------------

bool CVyrFrameApp::SaveAll() {
    // Each document is tried, and each failure told, on its own.
    bool saved = true;
    for (CVyrFrameDoc* doc : Documents())
        if (doc->IsModified() && !doc->DoFileSave()) saved = false;
    return saved;
}

void CVyrFrameApp::OnSaveAll() { SaveAll(); }

void CVyrFrameApp::OnCloseAllWindows() {
    // As every other close: each modified document asks first, and Cancel keeps them all.
    if (SaveAllModified()) CWinApp::CloseAllDocuments(FALSE);
}

void CVyrFrameApp::OnNewText() {
    // Passing no path makes the template open a new, untitled source document.
    if (source_template_) source_template_->OpenDocumentFile(nullptr);
}

void CVyrFrameApp::OnOpen() {
    // Several files can be picked at once; `OpenStartupFiles` decides how each of them opens.
    CFileDialog dialog(
        TRUE, "*.wsp", nullptr,
        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
        kOpenFilter, main_frame());
    if (dialog.DoModal() != IDOK) return;
    std::vector<std::string> paths;
    // `GetNextPathName` advances `at` and leaves it null after the last path, which ends the loop.
    for (POSITION at = dialog.GetStartPosition(); at;) paths.push_back(dialog.GetNextPathName(at).str());
    OpenStartupFiles(paths);
}

// ---- workspaces ------------------------------------------------------------------------

void CVyrFrameApp::OnOpenWorkspace() {
    CFileDialog dialog(TRUE, "*.wsp", nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, kWorkspaceFilter,
                       main_frame());
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName().str();
    // A failed open leaves the recent list untouched.
    if (!workspace_->OpenWorkspace(path)) {
        ShowWorkspaceFailure();
        return;
    }
    // Only a workspace that really opened goes on the recent list.
    AddToRecentProjectList(path.c_str());
}

void CVyrFrameApp::OnSaveWorkspace() {
    if (!workspace_->SaveWorkspace()) ShowWorkspaceFailure();
}

void CVyrFrameApp::OnCloseWorkspace() { CloseWorkspace(); }

// Closes in a fixed order: end a debug run, stop a running build and wait for it, save the
// documents, record the workspace in the recent list, close it, then save the profile. Returns
// true when no workspace was open, false when a save or the close failed, and callers such as
// `OnNew` stop there.
bool CVyrFrameApp::CloseWorkspace() {
    if (!workspace_->IsOpen()) return true;
    if (debug_session_) debug_session_->EndRun();
    if (build_manager_ && build_manager_->IsBuilding()) {
        build_manager_->StopBuild();
        // Waiting keeps the interface answering until the build manager reports the build has
        // ended, before the workspace goes.
        WaitForBuildEnd();
    }
    // Closing would drop the text of a document that could not be saved.
    if (!SaveAll()) return false;
    // Recorded before the close, while the workspace is still open.
    AddOpenWorkspaceToRecentList();
    if (!CloseSavedWorkspace()) return false;
    // The profile is saved only after a close that succeeded.
    SaveProfile();
    return true;
}

// True once the workspace is closed, whether it was saved first or the user chose to drop its
// changes.
bool CVyrFrameApp::CloseSavedWorkspace() {
    if (workspace_->CloseWorkspace()) return true;
    // The failure is told with a way out: a folder that will never take the
    // files must not keep Corvel from ending. No, the default, keeps it open.
    const std::string text = workspace_->GetLastErrorText() +
                             "\n\nThe workspace stays open so that it can be saved again.\n"
                             "Close it without saving? Its changes since it was last saved will be lost.";
    if (Ask(text, MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES) return false;
    workspace_->CloseWithoutSaving();
    return true;
}

// ---- new items -------------------------------------------------------------------------

void CVyrFrameApp::OnNew() {
    // Example: with workspace A open, `before` holds A's stack address, auto-link flag and display
    // name; the sheet overwrites them with the new project's, `chosen` captures those, and A is
    // given its own back before it is closed.
    const ProjectChoices before = TakeChoices(*workspace_);
    const std::string folder = workspace_->IsOpen() ? workspace_->GetProjectFolder() : application_folder_;
    // The bits pick the sheet's pages; here both the bank and the project page are shown.
    const auto choice = ide::RunNewSheet(main_frame(), *workspace_, ide::kBankPageBit | ide::kProjectPageBit, folder);
    if (!choice) return;
    // The sheet has written the new project's choices into the workspace; the
    // open workspace is closed with its own.
    const ProjectChoices chosen = TakeChoices(*workspace_);
    if (workspace_->IsOpen()) {
        PutChoices(*workspace_, before);
        ShowMessage(LoadText(IDS_PREVIOUS_WORKSPACE_CLOSES));
        // If A cannot be closed, the new project is not made and A keeps its own choices.
        if (!CloseWorkspace()) return;
    }
    // The project's file path, first bank name and bank parameter come from the sheet.
    if (!workspace_->NewProject(choice->project_path, choice->bank_name, choice->bank_param)) {
        ShowWorkspaceFailure();
        return;
    }
    // The chosen values are written after `NewProject` has made the project, then saved with it.
    PutChoices(*workspace_, chosen);
    if (!workspace_->SaveWorkspace()) ShowWorkspaceFailure();
}

void CVyrFrameApp::OnNewFile() {
    // Only the file page is shown, starting in the project folder.
    const auto choice = ide::RunNewSheet(main_frame(), *workspace_, ide::kFilePageBit, workspace_->GetProjectFolder());
    if (!choice) return;
    CreateNewFile(choice->file_path, choice->file_bank);
}

// An empty bank means the file is opened but not added to the project. An existing file is opened
// as it stands once the user agrees. A new one becomes a document named with its path, and is
// saved at once when it belongs to the project.
void CVyrFrameApp::CreateNewFile(const std::string& path, const std::string& bank) {
    if (ide::FileNameOf(path).empty()) {
        ShowMessage(LoadText(IDS_INVALID_FILE_NAME));
        return;
    }
    std::error_code error;
    // Checked through `error_code` so that a failing check reads as "does not exist" instead of
    // throwing.
    const bool exists = std::filesystem::exists(path, error);
    if (exists && Ask(path + "\nThis file already exists. Do you want to open it?", MB_YESNO) != IDYES) return;
    const bool add = !bank.empty();
    // The project takes the file before any document is opened; if that fails, nothing is opened.
    if (add && !workspace_->AddFile(path, bank)) {
        ShowWorkspaceFailure();
        return;
    }
    if (exists) {
        OpenDocumentFile(path.c_str());
        return;
    }
    // The template returns a `CDocument`; only this shell's document type can be named and set up
    // below.
    auto* doc = dynamic_cast<CVyrFrameDoc*>(source_template_->OpenDocumentFile(nullptr));
    if (!doc) return;
    // Named and coloured as the file it will be, not as an untitled text.
    doc->SetPathName(path.c_str(), FALSE);
    ApplyEditorSettings(*doc);
    // The save command reaches the active document, which is the one just opened, so the new
    // project file exists on disk at once.
    if (add) main_frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
}

void CVyrFrameApp::OnNewBank() {
    const auto choice = ide::RunNewSheet(main_frame(), *workspace_, ide::kBankPageBit, workspace_->GetProjectFolder());
    // A cancelled sheet returns no choice and nothing happens.
    if (choice && !workspace_->AddBank(choice->bank_name, choice->bank_param)) ShowWorkspaceFailure();
}

void CVyrFrameApp::OnInsertFile() {
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, kInsertFilter,
                       main_frame());
    if (dialog.DoModal() != IDOK) return;
    std::vector<std::string> sources;
    // Every path is gathered first, so the one message below can be decided on the whole list.
    for (POSITION at = dialog.GetStartPosition(); at;) sources.push_back(dialog.GetNextPathName(at).str());
    // Said once, when anything is to be copied.
    if (std::any_of(sources.begin(), sources.end(), [](const std::string& path) { return !IsLibraryPath(path); }))
        ShowMessage(LoadText(IDS_FILES_COPIED_TO_PROJECT));
    // Each file is handled on its own; a failure reported for one does not stop the rest.
    for (const std::string& source : sources) InsertFileIntoProject(source);
}

// Libraries are added where they lie. Other files are copied into the project folder under their
// own name and then added; e.g. "D:\src\x.c" with project folder "C:\p" gives target "C:\p\x.c".
// `FindFileInProject` steers the rest: 2 goes straight to `AddFile`, whose failure is shown; 0
// asks for a bank first; any other value copies without a bank.
void CVyrFrameApp::InsertFileIntoProject(const std::string& source) {
    if (IsLibraryPath(source)) {
        if (!workspace_->AddFile(source)) ShowWorkspaceFailure();
        return;
    }
    const std::filesystem::path target =
        std::filesystem::path(workspace_->GetProjectFolder()) / ide::FileNameOf(source);
    const int found = workspace_->FindFileInProject(target.string());
    if (found == 2) {  // refused for its object file before anything is copied
        if (!workspace_->AddFile(target.string())) ShowWorkspaceFailure();
        return;
    }
    // The bank is chosen before the copy: Cancel leaves nothing in the project folder.
    std::optional<std::string> bank;
    // The assignment inside the test stores the chosen bank; no bank means the user cancelled, and
    // nothing is copied or added.
    if (found == 0 && !(bank = workspace_->BankForNewFile())) return;
    // A file that is already the project's copy is added as it is: copying it
    // onto itself would empty it.
    if (!SameFile(source, target)) {
        std::error_code error;
        const bool replace =
            !std::filesystem::exists(target, error) || Ask(LoadText(IDS_FILE_EXISTS_REPLACE), MB_YESNO) == IDYES;
        if (replace) {
            // A failed copy shows the target and the error text, and the file is not added.
            if (const os::Status copied = os::copy_file(source, target.string(), kLargestSource); !copied) {
                ShowMessage(target.string() + "\n" + copied.error().text);
                return;
            }
        }
    }
    // An empty bank name is passed when no bank was asked for.
    if (!workspace_->AddFile(target.string(), bank.value_or(""))) ShowWorkspaceFailure();
}

// ---- libraries ------------------------------------------------------------------------

bool CVyrFrameApp::LibrarySelected() const {
    // The record is filled but only the return value is tested: nonzero means a library is
    // selected; no workspace means none is.
    ide::LibraryRecord record;
    return workspace_ && workspace_->GetSelectedLibrary(record) != 0;
}

void CVyrFrameApp::OnLibraryProperty() { ide::RunLibraryPropertyDialog(main_frame(), *workspace_); }

void CVyrFrameApp::OnInsertStandardLibraries() { ide::RunStandardLibraryDialog(main_frame(), *workspace_); }

// ---- project settings ------------------------------------------------------------------

void CVyrFrameApp::OnProjectSettings() {
    // Library projects and program projects have different output paths; the sheet receives the
    // path it shows and the mode as 1 or 0.
    const bool library = workspace_->IsLibraryProject();
    const std::string shown = ide::OutputPathForMode(ide::ProgramBinPath(*workspace_), library);
    const auto output = ide::RunProjectSettingSheet(main_frame(), *workspace_, shown, library ? 1 : 0);
    // No value means the sheet was cancelled and the output name stays as it was.
    if (!output) return;
    // The default path is kept as the default, so that it follows a renamed project.
    workspace_->SetOutputName(ide::kDefaultOutputName);
    const std::string default_path = ide::OutputPathForMode(ide::ProgramBinPath(*workspace_), library);
    // Example: if the user's path is the same file as the default path just computed, the default
    // name itself is stored, so the output path follows a later rename of the project; any other
    // path is stored as given.
    workspace_->SetOutputName(os::same_file(*output, default_path) ? std::string(ide::kDefaultOutputName) : *output);
}

}  // namespace shell
