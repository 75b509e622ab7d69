/*
 * Builds and compiles the open project by turning the workspace's data into a job list and handing
 * it to a build thread. Build and Compile share one order of steps: no running build and a
 * workspace given, enter the project folder, make the list through the free functions fed by
 * Context(), make the output folders, then start a new CVyrBuildMainThread. A failing step stores
 * its error in error_, and Refused shows that text through the workspace's host. Each object keeps
 * at most one build thread. SetWorkspace must come before the rest, since Context,
 * EnterProjectFolder and Refused dereference workspace_.
 */
#include "ide/build/build_manager.h"

#include "ide/build/command_lines.h"
#include "ide/build/up_to_date.h"
#include "ide/workspace/workspace_manager.h"

namespace ide {

CVyrBuildManager::CVyrBuildManager(profile::Store& profile, BuildOutputSink& sink, std::string application_folder)
    : profile_(profile), sink_(sink), application_folder_(std::move(application_folder)) {}

CVyrBuildManager::~CVyrBuildManager() = default;

// A null pointer leaves any earlier workspace in place; each non-null call collects the sources
// again, so they follow the project just given.
void CVyrBuildManager::SetWorkspace(CVyrWorkspaceManager* workspace) {
    if (workspace == nullptr) return;
    workspace_ = workspace;
    CollectSourceFiles();
}

void CVyrBuildManager::CollectSourceFiles() {
    if (workspace_ != nullptr) sources_ = ide::CollectSourceFiles(*workspace_);
}

// Dereferences workspace_ unchecked, so every caller first passes HasWorkspace or, as
// ProgramImageIsCurrent does, sets the workspace from a reference.
JobContext CVyrBuildManager::Context() const { return {*workspace_, profile_, application_folder_, sources_}; }

bool CVyrBuildManager::HasWorkspace() {
    if (workspace_ != nullptr) return true;
    // The stored error is what Refused would show; Build and Compile return false at this point
    // without showing it.
    error_ = {kErrorNoBankData, "Internal error! Can't get data from workspace!"};
    return false;
}

// Moves the list into `jobs` only on success; on failure `jobs` is left as it was and the
// refusal's error is kept.
bool CVyrBuildManager::Take(os::Result<std::vector<BuildJob>> made, std::vector<BuildJob>& jobs) {
    if (!made) {
        error_ = made.error();
        return false;
    }
    jobs = std::move(*made);
    return true;
}

bool CVyrBuildManager::MakeBuildJobs(std::vector<BuildJob>& jobs, bool rebuild) {
    return HasWorkspace() && Take(ide::MakeBuildJobs(Context(), rebuild), jobs);
}

bool CVyrBuildManager::MakeCompileJobs(std::string_view path, std::vector<BuildJob>& jobs) {
    return HasWorkspace() && Take(ide::MakeCompileJobs(Context(), path), jobs);
}

bool CVyrBuildManager::EnterProjectFolder() {
    if (workspace_->EnterProjectFolder()) return true;
    error_ = workspace_->GetLastError();
    return false;
}

// Needs a workspace given, as Context does; it is only called after HasWorkspace passed.
bool CVyrBuildManager::MakeOutputFolders() {
    const os::Status made = ide::MakeOutputFolders(Context());
    if (!made) error_ = made.error();
    return made.ok();
}

bool CVyrBuildManager::NeedsLink(std::size_t job_rows) { return HasWorkspace() && ide::NeedsLink(Context(), job_rows); }

bool CVyrBuildManager::ProgramImageIsCurrent(CVyrWorkspaceManager& workspace) {
    SetWorkspace(&workspace);
    return ide::ProgramImageIsCurrent(Context());
}

// Returns false so that callers can end with `return Refused();`, showing the last stored error in
// one step.
bool CVyrBuildManager::Refused() {
    workspace_->GetHost().ShowMessage(error_.text);
    return false;
}

bool CVyrBuildManager::Build(bool rebuild) {
    // A call during a running build, or before any workspace, returns false and shows nothing.
    if (IsBuilding() || !HasWorkspace()) return false;
    if (!EnterProjectFolder()) return Refused();
    workspace_->WriteVersionFile();
    std::vector<BuildJob> jobs;
    // A rebuild the workspace still owes turns a plain Build into a full one; the flag is cleared
    // only after the jobs and folders were made, so a refused list keeps it for the next Build.
    if (!MakeBuildJobs(jobs, rebuild || workspace_->IsRebuildNeeded()) || !MakeOutputFolders()) return Refused();
    workspace_->SetRebuildNeeded(false);
    return StartBuildThread(jobs, BuildMode::build_project);
}

bool CVyrBuildManager::Compile(std::string_view path) {
    if (IsBuilding() || !HasWorkspace()) return false;
    std::vector<BuildJob> jobs;
    // The short-circuit runs each step only if the one before succeeded, so the folders are never
    // made for a refused list.
    if (!EnterProjectFolder() || !MakeCompileJobs(path, jobs) || !MakeOutputFolders()) return Refused();
    return StartBuildThread(jobs, BuildMode::compile_one);
}

bool CVyrBuildManager::StartBuildThread(const std::vector<BuildJob>& jobs, BuildMode mode) {
    // Destroying the previous thread object asks its thread to stop and joins it, so two builds
    // never write into sink_ together.
    thread_.reset();  // waits for the previous build's thread
    BuildSettings settings{mode, workspace_->GetWorkspaceName(), workspace_->GetProjectFolder(), end_pause_};
    thread_ = std::make_unique<CVyrBuildMainThread>(sink_, std::move(settings));
    // A job that AddJob refuses, such as one whose tool file does not exist, is not added to the
    // thread's list.
    for (const BuildJob& job : jobs) thread_->AddJob(job.tool, job.text, job.flag);
    if (!thread_->Start()) {
        error_ = {kErrorThreadFailure, "Internal error! Create thread failure!"};
        return false;
    }
    return true;
}

// False before the first build and again once the thread's Run has cleared its running flag.
bool CVyrBuildManager::IsBuilding() const { return thread_ && thread_->IsRunning(); }

// Returns true whenever a thread object is held, even if its build has already ended.
bool CVyrBuildManager::StopBuild() {
    if (!thread_) return false;
    thread_->RequestStop();
    return true;
}

void CVyrBuildManager::WaitForBuild() {
    if (thread_) thread_->WaitForEnd();
}

// Zero while no workspace has been given.
std::size_t CVyrBuildManager::GetBankCount() const { return workspace_ ? workspace_->BankItems().size() : 0; }

}  // namespace ide
