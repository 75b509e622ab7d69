/*
 * Keeps one open workspace: its folder and name, the project files, the recorded documents, the
 * tree, banks and version block, and drives the host for questions and documents. Opening makes
 * the path full, closes any other workspace, resets the per-workspace lists, reads the workspace
 * file or takes the project file, loads the projects, enters the folder, then reloads breakpoints
 * and reopens documents. Saving makes and enters the folders, lets the host save and list
 * documents, then writes the project, breakpoint and workspace files in that order. Failures are
 * stored through Fail as code and text and reported as false; an open or new that fails forgets
 * the workspace.
 */
#include "ide/workspace/workspace_manager.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "ide/workspace/text_utils.h"
#include "platform/os/file.h"
#include "platform/os/text.h"
#include "platform/profile/store.h"

namespace ide {

// The length is measured on a copy of the argument list, since that call consumes it; the second
// call writes size + 1 bytes, the terminator landing on the string's own final slot. A format
// error gives an empty string.
std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

// A letter first, then letters, digits or '_': "A1_b+" gives 4, while "_x" and "1a" give 0.
std::size_t IdentifierLength(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    std::size_t n = 0;
    while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '_')) ++n;
    return n;
}

CVyrWorkspaceManager::CVyrWorkspaceManager(ProjectTree& tree, WorkspaceHost& host, profile::Store& profile)
    : tree_(tree), host_(host), profile_(profile) {
    // Kind and signature are set only here; CloseWithoutSaving reloads just language and version,
    // and a read version file replaces the whole block.
    version_.kind = 'L';
    version_.signature[0] = 0xA5;
    version_.signature[1] = 0xAA;
    version_.signature[2] = 0x55;
    LoadVersionDefaults();
}

// Always false, so callers can write `return Fail(...)`.
bool CVyrWorkspaceManager::Fail(std::uint32_t code, std::string text) {
    error_ = {int(code), std::move(text)};
    return false;
}

bool CVyrWorkspaceManager::EnterProjectFolder() {
    const os::Status entered = os::set_current_directory(project_folder_);
    if (!entered) {
        // The OS code is kept with a readable reason; error_ is left alone on success.
        error_ = {entered.error().code, FormatText("Can't enter the project folder (%s): %s", project_folder_.c_str(),
                                                   os::reason_text(entered.error()).c_str())};
    }
    return entered.ok();
}

// Resets only the per-workspace lists and loaded-file records; the tree, banks and libraries are
// cleared by ClearProject.
void CVyrWorkspaceManager::SetWorkspacePath(std::string_view folder, std::string_view name) {
    project_folder_ = folder;
    workspace_name_ = name;
    project_files_.clear();
    opened_documents_.clear();
    opened_files_.clear();
    unopened_documents_.clear();
    workspace_file_ = {};
    project_file_ = {};
    folder_to_make_ = false;
    host_.ShowWorkspaceTab(true);
}

void CVyrWorkspaceManager::ClearProject() {
    tree_.DeleteAllItems();
    banks_.clear();
    libraries_.clear();
    code_mode_ = 0;
    flags_ = 0;
    output_name_ = kDefaultOutputName;
    display_name_.clear();
}

void CVyrWorkspaceManager::ForgetWorkspace() {
    ClearProject();
    project_folder_.clear();
    workspace_name_.clear();
    host_.ShowWorkspaceTab(false);
}

namespace {

// Relative paths are taken from the current folder, so the project folder is
// always a full path.
std::string FullPath(std::string_view path) {
    if (IsAbsolutePath(path)) return std::string(path);
    // Joined with '/' whatever separators the path uses: "GAME.WSP" in "/tmp/t" gives
    // "/tmp/t/GAME.WSP".
    return os::current_directory().string() + "/" + std::string(path);
}

}  // namespace

bool CVyrWorkspaceManager::OpenWorkspace(std::string_view given_path) {
    const std::string path = FullPath(given_path);
    if (IsOpen()) {
        const std::string open_base = project_folder_ + workspace_name_;
        // Opening the open workspace again by its .WSP or its .PRJ succeeds with nothing done;
        // same_file compares the files, not the spellings.
        if (os::same_file(path, open_base + ".WSP") || os::same_file(path, open_base + ".PRJ")) {
            return true;
        }
        // Cancel leaves the current workspace open and still returns true.
        if (!host_.AskOkCancel("Previous workspace will close!")) return true;
        if (!CloseWorkspace()) return false;
    }
    // "C:\P\GAME.PRJ" gives the folder "C:\P\" and the name "GAME", so the workspace file looked
    // for is "C:\P\GAME.WSP".
    SetWorkspacePath(FolderOf(path), FileTitleOf(path));

    bool read = true;
    const std::string workspace_file = WorkspaceFilePath();
    // For a .PRJ an existing .WSP is read only on Yes; otherwise the given .PRJ becomes the only
    // project file.
    if (os::equals_ignore_case(ExtensionOf(path), ".PRJ")) {
        if (os::file_exists(workspace_file) &&
            host_.AskYesNo("Find an exist workspace file!\n Would you like to load it?(Yes/No)")) {
            read = ReadWorkspaceFile(workspace_file);
        } else {
            project_files_.push_back(path);
        }
    } else {
        read = ReadWorkspaceFile(path);
    }
    // A workspace file read without error that names no project still fails.
    if (read && project_files_.empty()) {
        read = Fail(kErrorNoProjectFile, "No project file to open in Workspace file!\n Workspace file may be damaged!");
    }
    // Projects are loaded before the folder is entered; any failed step forgets the workspace,
    // while error_ keeps that step's reason.
    if (!read || !LoadProjects() || !EnterProjectFolder()) {
        ForgetWorkspace();
        return false;
    }
    const auto local_path = [this](std::string_view recorded) { return FileOfRecord(recorded); };
    breakpoints_.LoadBreakPoints(BreakPointFilePath(), local_path);

    ReportDamagedFiles();
    // The documents that could not be opened (not on disk, their drive may be
    // away; a folder; unreadable) are told in one message, each with its reason.
    std::vector<std::string> unopened;
    for (std::size_t i = 0; i < opened_documents_.size(); ++i) {
        // opened_files_ gains one entry per recorded document, index-aligned with
        // opened_documents_, and unopened_documents_ keeps the indexes of those that failed.
        const std::string& file = opened_files_.emplace_back(FileOfRecord(opened_documents_[i]));
        const os::Status opened =
            os::file_exists(file) ? host_.OpenDocument(file) : os::Status(os::Error{ENOENT, os::error_text(ENOENT)});
        if (opened) continue;
        unopened_documents_.push_back(i);
        unopened.push_back(file + ": " + os::reason_text(opened.error()));
    }
    CheckLibraries();
    // The workspace stays open here even though false is returned, so false alone does not mean it
    // was closed.
    if (!unopened.empty()) return Fail(kErrorDocuments, "Not all document can be opened!" + ListedLines(unopened));
    return true;
}

void CVyrWorkspaceManager::ReportDamagedFiles() {
    std::string files;
    // Both records are checked so one message covers the workspace file and the project file.
    for (const LoadedFile* file : {&workspace_file_, &project_file_})
        if (file->Damaged()) files += file->ProblemText() + "\n";
    if (files.empty()) return;
    host_.ShowMessage("Not all of the workspace could be read:\n" + files +
                      "Such a file is left as it is until the workspace is changed; its first save then keeps it "
                      "beside as \".orig\".");
}

bool CVyrWorkspaceManager::NewProject(std::string_view given_path, std::string_view bank_name,
                                      std::string_view bank_param) {
    // Refused before the current workspace is closed, so a locked bank table leaves it untouched.
    if (bank_table_locked_) return Fail(kErrorBanksLocked, "Bank data has been locked, Operation failed!");
    if (!CloseWorkspace()) return false;
    const std::string path = FullPath(given_path);
    std::string name = FileNameOf(path);
    // The first dot cuts the name: "GAME.V2.WSP" gives "GAME", where FileTitleOf would give
    // "GAME.V2".
    name = name.substr(0, name.find('.'));
    SetWorkspacePath(FolderOf(path), name);
    // The folder is made at the first save, not here.
    folder_to_make_ = true;
    project_files_.push_back(project_folder_ + name + ".PRJ");

    const TreeItem project = tree_.InsertItem(name, 0, 0, kTreeRoot, kTreeLast);
    bool built = project != 0;
    if (built) tree_.SetItemData(project, MakeItemData(ItemKind::project, 0));
    built = built && AddDefaultLibraries();
    const TreeItem bank = built ? InsertBank(bank_name) : 0;
    // InsertItem gives 0 on failure; each step runs only after the previous succeeded, and any
    // failure reports the same tree error.
    if (bank == 0) {
        ForgetWorkspace();
        return Fail(kErrorTreeView, "Error accurred during creating treeview!");
    }
    SetBankParam(bank, bank_param);
    // The new project is saved at once; if that fails the workspace is forgotten and the save's
    // error stays.
    if (!SaveWorkspace()) {
        ForgetWorkspace();
        return false;
    }
    tree_.ExpandAll(project);
    return true;
}

bool CVyrWorkspaceManager::CloseWorkspace() {
    if (!IsOpen()) return true;
    // A failed save keeps the workspace open, so nothing unsaved is dropped; CloseWithoutSaving
    // skips the save.
    if (!SaveWorkspace()) return false;
    CloseWithoutSaving();
    return true;
}

void CVyrWorkspaceManager::CloseWithoutSaving() {
    if (!IsOpen()) return;
    host_.CloseAllDocuments();
    breakpoints_.RemoveAll();
    project_files_.clear();
    opened_documents_.clear();
    opened_files_.clear();
    unopened_documents_.clear();
    ForgetWorkspace();
    // Reloaded last, so the next new project starts from the profile's language and version.
    LoadVersionDefaults();
}

std::string CVyrWorkspaceManager::BreakPointFilePath() const { return project_folder_ + workspace_name_ + ".EXW"; }

std::string CVyrWorkspaceManager::WorkspaceFilePath() const { return project_folder_ + workspace_name_ + ".WSP"; }

std::string CVyrWorkspaceManager::SavedFilesText() const {
    // The files of the project folder by their names, a project file kept
    // elsewhere by its path.
    const auto name = [this](const std::string& path) {
        // A prefix match on the spelling: with the folder "C:\P\", "C:\P\GAME.PRJ" is shown as
        // "GAME.PRJ".
        return path.starts_with(project_folder_) ? path.substr(project_folder_.size()) : path;
    };
    return FormatText("the project file %s, the version file %s, the breakpoint file %s and the workspace file %s",
                      name(ProjectFilePath()).c_str(), name(VersionFilePath()).c_str(),
                      name(BreakPointFilePath()).c_str(), name(WorkspaceFilePath()).c_str());
}

bool CVyrWorkspaceManager::MakeProjectFolders() {
    if (folder_to_make_) {
        if (!CreateDirectoryTree(project_folder_))
            return Fail(kErrorTreeView, FormatText("Can't create directory:(%s)!", project_folder_.c_str()));
        // Cleared only on success, so a failed save tries to make the folder again next time.
        folder_to_make_ = false;
    }
    // Entering the folder also shows it still exists; on failure the message is extended with the
    // files left unsaved.
    if (!EnterProjectFolder()) {
        error_.text += "\nNothing was saved: " + SavedFilesText() +
                       ".\nA project folder renamed, moved or deleted while its workspace is open is not made again.";
        return false;
    }
    // Made on its own, never with the folder above it, which may go meanwhile.
    const std::string debug = project_folder_ + "DEBUG\\";
    if (!os::create_directory(project_folder_ + "DEBUG"))
        return Fail(kErrorTreeView, FormatText("Can't create directory:(%s)!", debug.c_str()));
    return true;
}

bool CVyrWorkspaceManager::SaveWorkspace() {
    if (!IsOpen()) return Fail(kErrorProjectEmpty, "Project is Empty!\n No operation can go along!");
    if (!MakeProjectFolders()) return false;
    // The documents are listed (and saved) first: the workspace file is only
    // written, and only checked, when it would change.
    const std::string workspace_text = WorkspaceFileText(RecordedDocuments(host_.SaveAndListDocuments()));
    // The outputs are checked and the project and breakpoint files written before the workspace
    // file; the first failure stops the rest.
    if (!CheckProjectOutputs(workspace_text) || !WriteProjectFile() || !WriteBreakPointFile()) return false;
    CheckLibraries();
    return WriteWorkspaceFile(workspace_text);
}

}  // namespace ide
