#include "ide/shell/source_doc.h"

#include <cstring>
#include <unistd.h>

#include <cerrno>

#include "editor/edit_line.h"
#include "editor/result_codes.h"
#include "ide/shell/editor_settings.h"
#include "ide/shell/frame_app.h"
#include "platform/afx/app.h"
#include "platform/afx/view.h"
#include "platform/os/file.h"

namespace shell {

IMPLEMENT_DYNCREATE(CVyrFrameDoc, CDocument)

CVyrFrameDoc::CVyrFrameDoc() : profile_(AfxGetApp()->GetProfileStore()), buffer_(profile_) {}

void CVyrFrameDoc::ApplyEditorSettings(const std::string& path) {
    buffer_.SetSettingsSection(SettingsSectionFor(path));
    buffer_.LoadSettings();
}

BOOL CVyrFrameDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    ApplyEditorSettings(GetPathName().str());
    return TRUE;
}

BOOL CVyrFrameDoc::OnOpenDocument(const char* path) {
    if (!CDocument::OnOpenDocument(path)) return FALSE;
    ApplyEditorSettings(path);
    // What the editor will not read (a folder, a FIFO, a device, nulls) is
    // told once, naming the file, as every other failed open is.
    if (const int code = buffer_.ReadFile(path); code != 0) {
        ReportFileFailure(path, editor::FailureReason(code).c_str(), FALSE);
        return FALSE;
    }
    RecordFileTime(path);
    SetModifiedFlag(FALSE);
    if (ide::CVyrWorkspaceManager* workspace = CorvelApp()->workspace())
        MarkBreakpointLines(workspace->GetBreakPoints(), path);
    return TRUE;
}

namespace {

// Why a save failed. For a file the editor would not write over, the system's
// reason where the system refuses the write (a read-only file system among
// others); else the file has no write permission.
std::string SaveFailureReason(int code, const std::string& path) {
    if (code != editor::kReadOnly) return editor::FailureReason(code);
    return os::error_text(::access(path.c_str(), W_OK) != 0 ? errno : EACCES);
}

}  // namespace

BOOL CVyrFrameDoc::OnSaveDocument(const char* path) {
    // Every save path comes here, so each failed save is told once, by the
    // whole path: the file dialog gives a name as it was typed.
    if (const int code = buffer_.WriteFile(path); code != 0) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        const std::string whole = error ? std::string(path) : absolute.lexically_normal().string();
        ReportFileFailure(whole.c_str(), SaveFailureReason(code, whole).c_str(), TRUE);
        return FALSE;
    }
    RecordFileTime(path);
    return TRUE;
}

void CVyrFrameDoc::ReportFileFailure(const char* path, const char* reason, BOOL saving) {
    if (!saving && CorvelApp()->KeepOpenFailure(reason)) return;
    CDocument::ReportFileFailure(path, reason, saving);
}

void CVyrFrameDoc::OnCloseDocument() {
    file_time_.reset();
    CDocument::OnCloseDocument();
}

BOOL CVyrFrameDoc::SaveModified() {
    SetModifiedFlag(buffer_.GetModified() != 0);
    return CDocument::SaveModified();
}

void CVyrFrameDoc::RecordFileTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        file_time_.reset();
    else
        file_time_ = time;
}

bool CVyrFrameDoc::FileChangedOnDisk() const {
    if (!file_time_) return false;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(GetPathName().str(), error);
    return !error && *file_time_ < time;
}

os::Status CVyrFrameDoc::Reload() {
    const std::string path = GetPathName().str();
    RecordFileTime(path);
    // A buffer of its own reads the file first, by the same rules, without
    // waiting on a FIFO; only a file that reads replaces the text.
    editor::SECEdit trial(profile_);
    trial.SetSettingsSection(SettingsSectionFor(path));
    trial.LoadSettings();
    if (const int code = trial.ReadFile(path); code != 0) return os::Error{code, editor::FailureReason(code)};
    buffer_.FreeAll();
    buffer_.Init();
    ApplyEditorSettings(path);
    const int code = buffer_.ReadFile(path);
    UpdateAllViews(nullptr);
    if (code != 0) return os::Error{code, editor::FailureReason(code)};
    return {};
}

void CVyrFrameDoc::MarkOnlyLine(int line, std::uint32_t flags) {
    int number = 1;
    for (editor::EditLine* each = buffer_.GetFirstLine(); each; each = each->next, ++number)
        each->flags = number == line ? each->flags | flags : each->flags & ~flags;
    if (flags & editor::kLineBreakpoint) CountBreakpointLines();
    UpdateAllViews(nullptr);
}

// Remove All BreakPoints is enabled by the buffer's count, which marks set here must keep.
void CVyrFrameDoc::CountBreakpointLines() {
    int count = 0;
    for (editor::EditLine* each = buffer_.GetFirstLine(); each; each = each->next)
        if (each->flags & editor::kLineBreakpoint) ++count;
    buffer_.breakpoint_count = count;
}

void CVyrFrameDoc::MarkBreakpointLines(const ide::CVyrBreakPointMgr& breakpoints, const std::string& path) {
    std::vector<bool> marked;
    for (int i = 0; i < breakpoints.GetCount(); ++i) {
        const formats::BreakPointRecord* record = breakpoints.GetBreakPoint(i);
        if (!record ||
            !os::same_file(
                std::string_view(record->source_path, strnlen(record->source_path, sizeof record->source_path)), path))
            continue;
        if (marked.size() <= record->line) marked.resize(std::size_t(record->line) + 1);
        marked[record->line] = true;
    }
    std::size_t number = 1;
    for (editor::EditLine* each = buffer_.GetFirstLine(); each; each = each->next, ++number) {
        const bool breakpoint = number < marked.size() && marked[number];
        each->flags = breakpoint ? each->flags | editor::kLineBreakpoint : each->flags & ~editor::kLineBreakpoint;
    }
    CountBreakpointLines();
    UpdateAllViews(nullptr);
}

}  // namespace shell
