/*
 * Implements the application object. InitInstance makes the main frame, then the workspace manager
 * on the frame's workspace tree, the debug session and the source template; once the frame has
 * loaded it adds the Build pane sink and the build manager, shows the window and opens the
 * command-line files. Menu commands arrive through the message map, and the workspace engine calls
 * back through the WorkspaceHost overrides to ask the user and to save, list, open and close
 * documents. Documents() enumerates the open sources for the settings, mark and reload loops.
 */
#include "ide/shell/frame_app.h"

#include "ide/build/tool_programs.h"
#include "ide/shell/about_box.h"
#include "ide/shell/dialogs/dialog_ids.h"
#include "ide/shell/dialogs/options_sheet.h"
#include "ide/shell/dialogs/settings_save.h"
#include "ide/shell/dialogs/project_dialogs.h"
#include "ide/shell/child_frame.h"
#include "ide/shell/debug/debug_session.h"
#include "ide/shell/editor_settings.h"
#include "ide/shell/find/find_command.h"
#include "ide/shell/find/find_dialog.h"
#include "ide/shell/find/find_job.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/profile_values.h"
#include "ide/shell/resource_ids.h"
#include "ide/shell/source_doc.h"
#include "ide/shell/source_view.h"
#include "ide/shell/splash_wnd.h"
#include "ide/shell/startup_file.h"
#include "ide/shell/window_placement.h"
#include "ide/workspace/text_utils.h"

#include <cerrno>
#include <filesystem>

#include "platform/afx/doc_template.h"
#include "platform/ipc/leftovers.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/profile/store.h"
#include "platform/res/resources.h"
#include "platform/user/on_scope_exit.h"

// The resource module that InitInstance registers first.
const kit::res::Module& corvel_resources();

namespace shell {

namespace {

// Upper bound for both recent-list sizes read from the profile.
constexpr int kLargestRecentList = 16;

// The folder of the running program, ending in a separator: the kit's tools lie beside it.
std::string ProgramFolder() {
    std::error_code error;
    // The program's path is read through the /proc/self/exe link; if that cannot be read, the
    // current folder "./" stands in.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : self.parent_path().string() + "/";
}

}  // namespace

// Debug commands use ON_COMMAND_EX, so a FALSE from OnDebugCommand lets the command route on to
// other handlers.
BEGIN_MESSAGE_MAP(CVyrFrameApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_TOOLS_OPTIONS, OnOptions)
ON_COMMAND(ID_RELOAD_EDITOR_SETTINGS, ApplyEditorSettingsToAllDocuments)
ON_COMMAND(ID_FILE_NEW, OnNew)
ON_COMMAND(ID_FILE_NEW_TEXT, OnNewText)
ON_COMMAND(ID_FILE_OPEN, OnOpen)
ON_COMMAND(ID_FILE_OPEN_WORKSPACE, OnOpenWorkspace)
ON_COMMAND(ID_FILE_SAVE_WORKSPACE, OnSaveWorkspace)
ON_COMMAND(ID_FILE_CLOSE_WORKSPACE, OnCloseWorkspace)
ON_COMMAND(ID_FILE_SAVE_ALL, OnSaveAll)
ON_COMMAND(ID_FILE_CLOSE_ALL_WINDOWS, OnCloseAllWindows)
ON_COMMAND(ID_PROJECT_NEW_BANK, OnNewBank)
ON_COMMAND(ID_PROJECT_NEW_FILE, OnNewFile)
ON_COMMAND(ID_PROJECT_INSERT_FILE, OnInsertFile)
ON_COMMAND(ID_PROJECT_SETTINGS, OnProjectSettings)
ON_COMMAND(ID_PROJECT_SETTINGS_KEY, OnProjectSettings)
ON_COMMAND(ID_PROJECT_LIBRARY_PROPERTY, OnLibraryProperty)
ON_COMMAND(ID_PROJECT_INSERT_STANDARD_LIBRARIES, OnInsertStandardLibraries)
ON_COMMAND(ID_BUILD_BUILD, OnBuild)
ON_COMMAND(ID_BUILD_REBUILD_ALL, OnRebuildAll)
ON_COMMAND(ID_BUILD_COMPILE, OnCompile)
ON_UPDATE_COMMAND_UI(ID_BUILD_COMPILE, OnUpdateCompile)
ON_COMMAND(ID_BUILD_STOP, OnStopBuild)
ON_COMMAND(ID_EDIT_FIND_IN_FILES, OnFindInFiles)
ON_COMMAND_EX(ID_DEBUG_GO, OnDebugCommand)
ON_COMMAND_EX(ID_DEBUG_EXECUTE, OnDebugCommand)
ON_COMMAND_EX(ID_DEBUG_STOP, OnDebugCommand)
ON_COMMAND_EX(ID_DEBUG_STEP_INTO, OnDebugCommand)
ON_COMMAND_EX(ID_DEBUG_STEP_OVER, OnDebugCommand)
ON_COMMAND_EX(ID_DEBUG_VIEW_ASSEMBLY, OnDebugCommand)
ON_COMMAND_EX(ID_DEBUG_DISASSEMBLY, OnDebugCommand)
ON_COMMAND_RANGE(ID_VIEW_MEMORY, ID_VIEW_REGISTERS, OnToggleDebugWindow)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MEMORY, ID_VIEW_REGISTERS, OnUpdateDebugWindow)
ON_UPDATE_COMMAND_UI(ID_DEBUG_DISASSEMBLY, OnUpdateDebugWindow)
ON_COMMAND(ID_HELP_TOPICS, OnHelpTopics)
ON_COMMAND(ID_HELP, OnHelpTopics)
ON_COMMAND(ID_CONTEXT_HELP, OnHelpTopics)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
ON_COMMAND_EX(ID_DEBUG_TEMP_BREAKPOINT, OnDebugCommand)
ON_COMMAND_RANGE(ID_RECENT_PROJECT_FIRST, ID_RECENT_PROJECT_LAST, OnOpenRecentProject)
ON_UPDATE_COMMAND_UI(ID_RECENT_PROJECT_FIRST, OnUpdateRecentProjectMenu)
END_MESSAGE_MAP()

CVyrFrameApp* CorvelApp() { return static_cast<CVyrFrameApp*>(AfxGetApp()); }

CVyrFrameApp::CVyrFrameApp(std::vector<std::string> files) : CWinApp("Corvel"), startup_files_(std::move(files)) {}

CVyrFrameApp::~CVyrFrameApp() = default;

// Null until InitInstance sets m_pMainWnd after a successful frame load.
CMainFrame* CVyrFrameApp::main_frame() const { return static_cast<CMainFrame*>(m_pMainWnd); }

BOOL CVyrFrameApp::InitInstance() {
    // The function-local static registers the three resource modules once, even if InitInstance
    // runs again; the comma expression yields true only to initialise it.
    static const bool registered =
        (kit::res::register_module(&corvel_resources()), kit::res::register_module(&ide_dialog_resources()),
         kit::res::register_module(&find_dialog_resources()), true);
    (void)registered;
    // Set before the profile store is read below.
    SetRegistryKey("Marlowquin");
    // Sockets and mappings left by a Corvel or simulator that was killed go
    // before this Corvel's own debug runs add theirs.
    ipc::remove_leftovers();
    application_folder_ = ProgramFolder();
    profile::Store& store = GetProfileStore();
    LoadEditorSettings(store, {::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT)});
    // Both recent lists default to 4 entries unless the profile gives another size within 0..16.
    LoadRecentLists(4);

    // The frame is made before the workspace manager: the manager builds its project in
    // the workspace bar's tree, which takes items before its window exists.
    auto* frame = new CMainFrame;
    workspace_ = std::make_unique<ide::CVyrWorkspaceManager>(frame->workspace_bar().Tree(), *this, store);
    // The session takes the workspace's breakpoints, so it must be made after workspace_.
    debug_session_ = std::make_unique<CDebugSession>(workspace_->GetBreakPoints());
    frame->workspace_bar().SetWorkspaceManager(workspace_.get());
    source_template_ = new CMultiDocTemplate(IDR_VYRTYPE, RUNTIME_CLASS(CVyrFrameDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CVyrFrameView));
    AddDocTemplate(source_template_);

    // On a failed load the workspace manager, built on the frame's tree, is released before the
    // frame is deleted.
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        workspace_.reset();
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    debug_session_->AttachFrame(*frame);
    // The sink and the build manager need the frame's output bar, so they are made only after the
    // frame has loaded.
    build_sink_ = std::make_unique<PaneSink>(frame->output_bar().Pane(OutputPane::build));
    build_manager_ = std::make_unique<ide::CVyrBuildManager>(store, *build_sink_, application_folder_);
    // The tools' keys are written at every start, so a user finds them to change.
    ide::InitToolNames(store);
    // A start size (width above 0) overrides the stored show state: the window is restored and
    // resized, and because SWP_NOMOVE is not given it is also moved to 0,0.
    if (start_size_.cx > 0) {
        frame->ShowWindow(SW_RESTORE);
        frame->SetWindowPos(nullptr, 0, 0, start_size_.cx, start_size_.cy, SWP_NOZORDER);
    } else {
        // Otherwise the show command stored in the profile is used, maximized by default.
        frame->ShowWindow(StoredShowCommand(store, SW_SHOWMAXIMIZED));
    }
    frame->UpdateWindow();
    OpenStartupFiles(startup_files_);
    // Start-up is done: a damaged profile is told about once, and what start-up wrote is saved.
    if (!store.load_error().empty()) ShowStatusText(ide::SettingsReadInPartText(store));
    // Flush runs after the start-up files are opened, so whatever they wrote is saved too.
    if (const os::Status saved = store.Flush(); !saved) ShowStatusText(ide::SettingsNotSavedText(saved.error()));
    return TRUE;
}

int CVyrFrameApp::ExitInstance() {
    WriteRecentProjectList();
    return CWinApp::ExitInstance();
}

void CVyrFrameApp::LoadRecentLists(int count) {
    profile::Store& store = GetProfileStore();
    // The recent files list is loaded even when count is 0.
    LoadStdProfileSettings(ProfileIntInRange(store, "Settings", "nMaxFile", count, 0, kLargestRecentList));
    recent_projects_.reset();
    // recent_projects_ stays null when count or the profile's nMaxProject is 0, so every use
    // checks it.
    if (count == 0) return;
    const int size = ProfileIntInRange(store, "Settings", "nMaxProject", count, 0, kLargestRecentList);
    if (size == 0) return;
    recent_projects_ =
        std::make_unique<CRecentFileList>(ID_RECENT_PROJECT_FIRST, "Recent Project List", "Project%d", size);
    recent_projects_->ReadList();
}

void CVyrFrameApp::AddToRecentProjectList(const char* path) {
    if (recent_projects_) recent_projects_->Add(path);
}

void CVyrFrameApp::WriteRecentProjectList() {
    if (recent_projects_) recent_projects_->WriteList();
}

void CVyrFrameApp::OnOpenRecentProject(UINT id) {
    // The id's offset from ID_RECENT_PROJECT_FIRST is the list index; an index past the current
    // count does nothing.
    const int index = static_cast<int>(id - ID_RECENT_PROJECT_FIRST);
    if (!recent_projects_ || index >= recent_projects_->GetCount()) return;
    // The path is copied first, because a successful open adds to the list and shifts its entries.
    const std::string path = (*recent_projects_)[index].str();
    // A workspace that could not be closed for it leaves the entry as it is.
    if (!OpenStartupFile(path) && !workspace_->IsOpen()) recent_projects_->Remove(index);
}

void CVyrFrameApp::OnUpdateRecentProjectMenu(CCmdUI* cmd_ui) {
    // The File menu asks for its "Recent Workspaces" popup as a whole: the list
    // fills the popup itself when that opens, never the File menu.
    if (cmd_ui->m_pSubMenu) {
        cmd_ui->Enable(TRUE);
        return;
    }
    if (recent_projects_) recent_projects_->UpdateMenu(cmd_ui);
}

void CVyrFrameApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CVyrFrameApp::OnOptions() { ide::RunOptionsSheet(m_pMainWnd, GetProfileStore()); }

void CVyrFrameApp::ApplyEditorSettingsToAllDocuments() {
    for (CVyrFrameDoc* doc : Documents()) ApplyEditorSettings(*doc);
}

void CVyrFrameApp::ApplyEditorSettings(CVyrFrameDoc& doc) {
    // Settings are chosen by the document's path, then each source view reloads its font and
    // repaints.
    doc.ApplyEditorSettings(doc.GetPathName().str());
    for (POSITION position = doc.GetFirstViewPosition(); position;)
        if (auto* view = dynamic_cast<CVyrFrameView*>(doc.GetNextView(position))) {
            view->ApplyFont();
            view->Invalidate();
        }
}

void CVyrFrameApp::OpenStartupFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> unopened;
    for (const std::string& path : paths) {
        // A lone path, or any path that is not a source, goes through OpenStartupFile, which
        // reports its own failure; sources among several go through OpenDocument, so two missing
        // sources give one message with two lines.
        if (paths.size() == 1 || ClassifyStartupFile(path) != StartupKind::Source) {
            OpenStartupFile(path);
        } else if (const os::Status opened = OpenDocument(path); !opened) {
            unopened.push_back(os::full_path(path).string() + ": " + os::reason_text(opened.error()));
        }
    }
    if (!unopened.empty()) ShowMessage("Not all document can be opened!" + ide::ListedLines(unopened));
}

bool CVyrFrameApp::OpenStartupFile(const std::string& path) {
    // A source reports whether a document opened; anything else is opened as a workspace and, on
    // success, goes to the top of the recent projects.
    if (ClassifyStartupFile(path) == StartupKind::Source) return OpenDocumentFile(path.c_str()) != nullptr;
    if (!workspace_->OpenWorkspace(path)) {
        const std::string& why = workspace_->GetLastErrorText();
        // The workspace manager's own error text is preferred; the generic line is used only when
        // that text is empty.
        ShowMessage(why.empty() ? path + "\nThe workspace cannot be opened." : why);
        return false;
    }
    AddToRecentProjectList(path.c_str());
    return true;
}

void CVyrFrameApp::StopAndWaitForBuild() {
    if (build_manager_ && build_manager_->IsBuilding()) {
        build_manager_->StopBuild();
        // Waiting follows stopping, so no build is still running when this returns.
        build_manager_->WaitForBuild();
    }
}

void CVyrFrameApp::EndBuilds() {
    // The build is stopped and awaited before the manager goes, and the manager goes before the
    // sink it writes to.
    StopAndWaitForBuild();
    build_manager_.reset();
    build_sink_.reset();
    find_job_.reset();
}

void CVyrFrameApp::OnFindInFiles() {
    CMainFrame* frame = main_frame();
    if (!frame) return;
    // The job is made on first use and kept for later searches; the project folder is passed only
    // while a workspace is open.
    if (!find_job_) find_job_ = std::make_unique<ide::FindInFilesJob>();
    const std::string project_folder = workspace_->IsOpen() ? workspace_->GetProjectFolder() : std::string();
    ide::RunFindInFiles(frame, GetProfileStore(), project_folder, &frame->output_bar(), *find_job_);
}

bool CVyrFrameApp::CloseWorkspaceForExit() {
    StopAndWaitForBuild();
    // Closing would drop the text of a document that could not be saved.
    if (workspace_->IsOpen() && !SaveAll()) return false;
    // This must come before CloseSavedWorkspace, because AddOpenWorkspaceToRecentList does nothing
    // once the workspace is closed.
    AddOpenWorkspaceToRecentList();
    return CloseSavedWorkspace();
}

void CVyrFrameApp::AddOpenWorkspaceToRecentList() {
    if (!workspace_->IsOpen()) return;
    AddToRecentProjectList(workspace_->WorkspaceFilePath().c_str());
}

void CVyrFrameApp::OpenWorkspaceFile(const std::string& path) { OpenDocumentFile(path.c_str()); }

void CVyrFrameApp::ShowWorkspaceTab(bool shown) {
    if (CMainFrame* frame = main_frame()) frame->workspace_bar().ShowWorkspaceTab(shown);
}

void CVyrFrameApp::GoToOutputLine(const ide::SourceLocation& where) {
    std::filesystem::path path(where.path);
    // A relative path is joined to the project folder only while a workspace is open; for example
    // "src/../main.asm" under "/p" becomes "/p/main.asm" after lexically_normal. Mode 1 is the
    // navigation mark.
    if (path.is_relative() && workspace_->IsOpen()) path = std::filesystem::path(workspace_->GetProjectFolder()) / path;
    GoToSourceLine(path.lexically_normal().string(), where.line, 1);
}

int CVyrFrameApp::GoToSourceLine(const std::string& path, int line, int mode) {
    if (!OpenDocumentFile(path.c_str())) return 0;
    // This relies on the opened document's frame being the active MDI child; it returns 0 when no
    // source view is found there.
    CMDIChildWnd* child = main_frame() ? main_frame()->MDIGetActive() : nullptr;
    auto* view = child ? dynamic_cast<CVyrFrameView*>(child->GetActiveView()) : nullptr;
    if (!view) return 0;
    view->SetFocus();
    view->GoToLineAndMark(line, mode);
    return 1;
}

// FALSE when there is no session or the session did not take the command.
BOOL CVyrFrameApp::OnDebugCommand(UINT id) { return debug_session_ && debug_session_->RunCommand(id); }

void CVyrFrameApp::ClearLineMarksInAllViews(std::uint32_t mask) {
    for (CVyrFrameDoc* doc : Documents()) doc->MarkOnlyLine(0, mask);
}

void CVyrFrameApp::RefreshBreakpointMarks(const std::string& path) {
    // Documents are matched with os::same_file, not by comparing path strings.
    for (CVyrFrameDoc* doc : Documents())
        if (os::same_file(doc->GetPathName().str(), path))
            doc->MarkBreakpointLines(workspace_->GetBreakPoints(), doc->GetPathName().str());
}

std::vector<CVyrFrameDoc*> CVyrFrameApp::Documents() const {
    std::vector<CVyrFrameDoc*> documents;
    // Empty before the template exists; documents of other classes are skipped by the
    // dynamic_cast.
    if (!source_template_) return documents;
    for (POSITION position = source_template_->GetFirstDocPosition(); position;)
        if (auto* doc = dynamic_cast<CVyrFrameDoc*>(source_template_->GetNextDoc(position))) documents.push_back(doc);
    return documents;
}

BOOL CVyrFrameApp::PreTranslateMessage(MSG* msg) {
    // The splash sees each message first, then the command keys, then the standard translation;
    // the first one that returns true consumes the message.
    return CVyrSplashWnd::PreTranslateAppMessage(msg) || RouteCommandKey(msg) || CWinApp::PreTranslateMessage(msg);
}

BOOL CVyrFrameApp::OnIdle(LONG count) {
    // Only the first idle pass after messages (count 0) checks the disk, once per idle period.
    if (count == 0) CheckChangedDocuments();
    return CWinApp::OnIdle(count);
}

void CVyrFrameApp::CheckChangedDocuments() {
    // The message boxes below run their own message loops, whose idle passes would otherwise call
    // this again.
    if (asking_reload_) return;
    asking_reload_ = true;
    for (CVyrFrameDoc* doc : Documents()) {
        if (!doc->FileChangedOnDisk()) continue;
        const std::string path = doc->GetPathName().str();
        std::string text = path +
                           "\n\nThis file has been modified outside of the source editor.\n"
                           "Do you want to reload it?";
        UINT type = MB_YESNO | MB_ICONQUESTION;
        // Unsaved work is not thrown away by a key pressed in passing.
        if (doc->IsModified()) {
            text += "\nThe changes made in the editor will be lost.";
            // Makes No the default button.
            type |= MB_DEFBUTTON2;
        }
        if (AfxMessageBox(text.c_str(), type) != IDYES) {
            // Declining calls AcceptDiskVersion and leaves the editor text as it was.
            doc->AcceptDiskVersion();
        } else if (const os::Status reloaded = doc->Reload(); !reloaded) {
            const std::string failure = "Failed to reload document " + path + ".\n" + reloaded.error().text +
                                        "\nThe text in the editor is kept as it was.";
            AfxMessageBox(failure.c_str(), MB_ICONEXCLAMATION);
        }
    }
    asking_reload_ = false;
}

// ---- the workspace engine's questions ----------------------------------------------

bool CVyrFrameApp::AskOkCancel(std::string_view text) {
    return AfxMessageBox(std::string(text).c_str(), MB_OKCANCEL) == IDOK;
}

bool CVyrFrameApp::AskYesNo(std::string_view text) {
    return AfxMessageBox(std::string(text).c_str(), MB_YESNO) == IDYES;
}

void CVyrFrameApp::ShowMessage(std::string_view text) { AfxMessageBox(std::string(text).c_str(), MB_OK); }

void CVyrFrameApp::OnProfileNotSaved(const os::Error& error) { ShowMessage(ide::SettingsNotSavedText(error)); }

std::vector<std::string> CVyrFrameApp::SaveAndListDocuments() {
    // SaveAll's result is not checked: the paths are listed whether or not every save succeeded.
    SaveAll();
    std::vector<std::string> paths;
    for (CVyrFrameDoc* doc : Documents()) paths.push_back(doc->GetPathName().str());
    return paths;
}

os::Status CVyrFrameApp::OpenDocument(std::string_view path) {
    // A missing file fails at once with ENOENT, without trying to open it.
    if (!os::file_exists(path)) return os::Error{ENOENT, os::error_text(ENOENT)};
    std::optional<std::string> failure;
    // open_failure_ points at the local only while OpenDocumentFile runs; the scope guard clears
    // it on every return, so KeepOpenFailure returns false outside that window.
    open_failure_ = &failure;
    const kit::user::OnScopeExit done([this] { open_failure_ = nullptr; });
    if (OpenDocumentFile(std::string(path).c_str())) return {};
    // Without a kept reason, the generic text is used.
    return os::plain_error(failure.value_or("The file cannot be opened."));
}

bool CVyrFrameApp::KeepOpenFailure(std::string_view reason) {
    if (!open_failure_) return false;
    *open_failure_ = std::string(reason);
    return true;
}

void CVyrFrameApp::CloseAllDocuments() {
    // A document still modified after the workspace's save could not be saved:
    // it keeps its window and its text.
    for (CVyrFrameDoc* doc : Documents())
        if (!doc->IsModified()) doc->OnCloseDocument();
}

std::optional<std::string> CVyrFrameApp::SelectBank(const std::vector<std::string>& names) {
    return ide::RunSelectBankDialog(m_pMainWnd, names);
}

}  // namespace shell
