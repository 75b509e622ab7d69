/*
 * Runs a build's job list on a thread of its own and writes its progress into the output sink.
 * Jobs are added before Start; Run then goes through them in order. A message-tool job only writes
 * its text, while any other job starts its tool in the project folder with all standard streams
 * discarded. After that tool exits, the messages it left in output.msg are copied to the sink, the
 * file is removed and the exit status is checked. A stop request is checked between jobs and while
 * a tool runs. running_ is true from Start until the end banner is written, and the destructor
 * stops and joins the thread.
 */
#include "ide/build/build_thread.h"

#include "formats/file_sizes.h"
#include "ide/workspace/text_utils.h"
#include "ide/workspace/workspace_manager.h"
#include "platform/os/file.h"
#include "platform/os/path.h"

namespace ide {

namespace {
// How long each wait for a running tool lasts before the stop flag is checked again, so a stop is
// noticed within about this time.
constexpr auto kStopPollInterval = std::chrono::milliseconds(20);
}

CVyrBuildMainThread::CVyrBuildMainThread(BuildOutputSink& sink, BuildSettings settings)
    : sink_(sink), settings_(std::move(settings)) {}

// The thread's lambda captures `this`, so it is stopped and joined before the object goes away.
CVyrBuildMainThread::~CVyrBuildMainThread() {
    if (thread_.joinable()) {
        RequestStop();
        thread_.join();
    }
}

// A quoted name loses its opening quote and is cut at the next one, so `"as.exe"` becomes
// `as.exe`; with no closing quote the rest is kept. Only real tools must exist as a file and not a
// folder, and a job with no text gets a single space.
bool CVyrBuildMainThread::AddJob(std::string_view tool, std::optional<std::string_view> text, int flag) {
    std::string name = Trim(tool);
    if (!name.empty() && name.front() == '"') {
        name.erase(0, 1);
        name = name.substr(0, name.find('"'));
    }
    if (name != kMessageTool) {
        const os::FileInfo info = os::file_info(name);
        if (!info.exists || info.is_directory) return false;
    }
    jobs_.push_back({std::move(name), text ? std::string(*text) : std::string(" "), flag});
    return true;
}

bool CVyrBuildMainThread::Start() {
    // Set before the thread exists so IsBuilding is already true when Start returns; it is reset
    // if std::thread throws.
    running_ = true;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void CVyrBuildMainThread::WaitForEnd() {
    if (thread_.joinable()) thread_.join();
}

// For project "demo" in compile mode, Banner("Start") gives "--------------------Start : demo -
// 6502 Compile--------------------".
std::string CVyrBuildMainThread::Banner(std::string_view when) const {
    const char* kind = settings_.mode == BuildMode::compile_one ? "6502 Compile" : "6502 Build";
    return FormatText("--------------------%s : %s - %s--------------------", std::string(when).c_str(),
                      settings_.project_name.c_str(), kind);
}

// The folder is joined with no separator added, so it must end with one.
std::string CVyrBuildMainThread::OutputFilePath() const { return settings_.project_folder + "output.msg"; }

// True for a link-step job, and for a message job right before one, so that its heading is skipped
// along with the step. With jobs [message, link], both index 0 and index 1 give true.
bool CVyrBuildMainThread::StartsLinkStep(std::size_t i) const {
    if (jobs_[i].flag == kLinkStepFlag) return true;
    return jobs_[i].tool == kMessageTool && i + 1 < jobs_.size() && jobs_[i + 1].flag == kLinkStepFlag;
}

void CVyrBuildMainThread::Run() {
    sink_.AppendLine(Banner("Start"));
    bool failed = false;
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        // Once a source failed, nothing of the link or packing step starts.
        if (stop_.is_set() || (failed && StartsLinkStep(i))) break;
        // A tool that could not be started, or an old message file that could not be removed, ends
        // the whole run.
        if (!RunJob(i)) break;
        // A message job has no process to wait for or messages to read.
        if (jobs_[i].tool == kMessageTool) continue;
        // A stop while the tool ran has already killed and reaped it, so the run goes straight to
        // the end banner.
        if (!WaitForToolOrStop()) break;
        const bool said_something = ShowOutputMessages();
        // A message file left would pass for the next tool's.
        const bool messages_taken = RemoveOutputFile();
        // The tool has already exited here, so this only collects its status and drops the
        // process.
        if (const os::ExitStatus status = FinishTool(); !status.succeeded()) {
            // A tool that cannot write its messages (a full disk) must not pass for one that finished.
            if (!said_something) sink_.AppendLine(SilentFailure(jobs_[i], status));
            failed = true;
            while (i + 1 < jobs_.size() && jobs_[i + 1].flag == kFollowingStepFlag) ++i;
        }
        if (!messages_taken) break;
    }
    // The end banner is written on every path out of the loop, after this pause; running_ is
    // cleared only after it.
    if (settings_.end_pause.count() > 0) std::this_thread::sleep_for(settings_.end_pause);
    sink_.AppendLine(Banner("End"));
    running_ = false;
}

bool CVyrBuildMainThread::RunJob(std::size_t i) {
    const BuildJob& job = jobs_[i];
    if (job.tool == kMessageTool) {
        sink_.AppendLine(job.text);
        return true;
    }
    // A message file left from an earlier run must not pass for this tool's.
    if (!RemoveOutputFile()) return false;
    os::SpawnOptions options;
    options.argv.push_back(job.tool);
    // The tool gets the job's text split as a command line, after its own name in argv[0].
    for (std::string& argument : os::split_command_line(job.text)) options.argv.push_back(std::move(argument));
    // The stdin, stdout and stderr streams are discarded, so a tool's messages reach the sink only
    // through output.msg.
    options.working_directory = os::resolve_existing(settings_.project_folder);
    options.in = os::Stream::discarded();
    options.out = os::Stream::discarded();
    options.err = os::Stream::discarded();
    auto process = os::Process::spawn(options);
    if (!process) {
        // The spawn error is shown in place of the tool's messages, and the false result ends the
        // run.
        sink_.AppendLine(process.error().text);
        return false;
    }
    tool_ = std::move(*process);
    return true;
}

bool CVyrBuildMainThread::WaitForToolOrStop() {
    // wait_for returns false while the tool is still running; on a stop it is killed, then reaped
    // by FinishTool, and a failed kill is reported to the sink.
    while (!tool_->wait_for(kStopPollInterval)) {
        if (stop_.is_set()) {
            if (const os::Status ended = tool_->kill(); !ended) sink_.AppendLine(ended.error().text);
            FinishTool();
            return false;
        }
    }
    return true;
}

os::ExitStatus CVyrBuildMainThread::FinishTool() {
    // Without a running tool the status says it exited, with no code set.
    if (!tool_) return {.exited = true};
    const os::ExitStatus status = tool_->wait();
    tool_.reset();
    return status;
}

bool CVyrBuildMainThread::ShowOutputMessages() {
    bool said_something = false;
    // When read_text_file gives no text, nothing is shown and the result is false; only a
    // non-blank line makes it true.
    if (const auto text = os::read_text_file(OutputFilePath(), formats::kLargestToolText)) {
        for (const std::string& line : TextLines(*text)) {
            sink_.AppendLine(line);
            said_something = said_something || !Trim(line).empty();
        }
    }
    return said_something;
}

// For a tool that ended with code 2 this gives "error: <its file name> ended with exit code 2 and
// wrote no message".
std::string CVyrBuildMainThread::SilentFailure(const BuildJob& job, const os::ExitStatus& status) const {
    const std::string tool = FileNameOf(job.tool);
    const std::string how = status.exited ? "ended with exit code " + std::to_string(status.code)
                                          : "was ended by signal " + std::to_string(status.signal);
    return "error: " + tool + " " + how + " and wrote no message";
}

bool CVyrBuildMainThread::RemoveOutputFile() {
    // A failure is written to the sink, and the false result makes Run stop.
    const os::Status removed = os::remove_output(OutputFilePath());
    if (!removed) sink_.AppendLine(removed.error().text);
    return removed.ok();
}

}  // namespace ide
