// The link with the IDE in debug mode, driven by a stand-in IDE window of
// this process: the download notice, a breakpoint stop, resume, the exit
// notice, the end hand-shake with and without the acknowledgement, and the end
// of a run whose IDE is gone.
#include <algorithm>
#include <set>

#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/cpu_block.h"
#include "formats/sim_messages.h"
#include "platform/ipc/runtime_dir.h"
#include "platform/os/process.h"
#include "simulator/cpu/download_traps.h"
#include "simulator/window/tests/talvask_fixture.h"
#include "testing/waiting_child.h"

namespace simwin_test {
namespace {

struct LinkMessage {
    UINT message;
    std::uint64_t wparam, lparam;
};

// The link's tests meet in a runtime folder of their own, in a folder of its own
// (which a test may remove, as the next test program's start removes a killed one's).
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() { setenv(ipc::kRuntimeDirVariable, path().c_str(), 1); }
    ~PrivateRuntimeFolder() { unsetenv(ipc::kRuntimeDirVariable); }
    std::filesystem::path path() const { return dir.path() / "run"; }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    testing_kit::TempDir dir;
};

// A top-level window that takes the simulator's posts, as the IDE's frame does.
class StandInIde {
public:
    StandInIde() {
        WNDCLASS wc{};
        wc.lpfnWndProc = procedure;
        wc.lpszClassName = "StandInIde";
        RegisterClass(&wc);
        hwnd_ = CreateWindowEx(0, "StandInIde", "IDE", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, this);
        std::string why;
        bridge_ = kit::user::IpcBridge::open(hwnd_, &why);
        EXPECT_TRUE(bridge_) << why;
    }
    ~StandInIde() {
        bridge_.reset();
        DestroyWindow(hwnd_);
        UnregisterClass("StandInIde", nullptr);
    }

    std::string handle_text() const { return std::to_string(value_of(hwnd_)); }
    // The IDE is killed: its socket stays in the runtime folder, served by nobody.
    void die(const std::filesystem::path& runtime) {
        bridge_.reset();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (runtime / ("window-" + handle_text())).string();
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    std::vector<LinkMessage> received;
    HWND simulator = nullptr;

    std::optional<LinkMessage> find(UINT message, std::uint16_t code) const {
        for (const LinkMessage& m : received)
            if (m.message == message && formats::sim_link_code(m.wparam) == code) return m;
        return std::nullopt;
    }
    void post(std::uint16_t code) { PostMessage(simulator, formats::WM_SIMLINK, formats::sim_link_wparam(code), 0); }

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtr(hwnd, GWL_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<StandInIde*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
        if (self && (message == formats::WM_SIMLINK || message == WM_COMMAND)) {
            self->received.push_back({message, std::uint64_t(wParam), std::uint64_t(lParam)});
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    std::unique_ptr<kit::user::IpcBridge> bridge_;
};

class TalvaskLink : public TalvaskFixture {
protected:
    bool start_debug_run() {
        copy_from_build({"QV4700.BIN"});
        std::filesystem::copy_file(testing_kit::program_path("../simulator/demo/DEMOPROG.BIN"),
                                   folder / "DEMOPROG.BIN");
        std::vector<std::string> arguments = demo_arguments();
        arguments.insert(arguments.end(), {"-h:" + ide.handle_text(), "-f:DEMOPROG.BIN", "-n:DEMOPROG", "-d"});
        if (!start(arguments)) return false;
        ide.simulator = window->hwnd();
        return true;
    }

    // Waits for the download notice; the device pauses after it and the IDE resumes it.
    void download_and_resume() {
        ASSERT_TRUE(
            pump_until([&] { return ide.find(formats::WM_SIMLINK, formats::SimNotifyDownloaded).has_value(); }));
        auto notice = *ide.find(formats::WM_SIMLINK, formats::SimNotifyDownloaded);
        EXPECT_EQ(notice.lparam, value_of(window->hwnd()));
        EXPECT_EQ(formats::sim_link_detail(notice.wparam), 0x0001) << "slot 0, one matching slot";
        ASSERT_TRUE(pump_until([&] { return window->kernel().IsSuspended(); }));
        ide.post(formats::SimCmdResume);
        ASSERT_TRUE(pump_until([&] { return !window->kernel().IsSuspended(); }));
    }

    // The ROM's idle loop: the target of the first JMP in its code page that lands on a JSR (0 when none is).
    std::uint16_t idle_loop() {
        for (std::uint32_t a = 0xE000; a < 0xFFF0; ++a) {
            if (device_byte(std::uint16_t(a)) != 0x4C) continue;
            std::uint16_t target =
                std::uint16_t(device_byte(std::uint16_t(a + 1)) | device_byte(std::uint16_t(a + 2)) << 8);
            if (target >= 0xE000 && device_byte(target) == 0x20) return target;
        }
        return 0;
    }
    // An armed breakpoint at `address`, alone in the first table.
    void plant_breakpoint(std::uint16_t address) {
        std::uint32_t* table = window->kernel().core().block->first_table;
        table[0] = formats::BreakEntry::kValid | formats::BreakEntry::kArmed | formats::BreakEntry::kExecute | address;
        table[1] = 0;
    }

    PrivateRuntimeFolder runtime;  // before the IDE, whose window's socket is made there
    StandInIde ide;
};

TEST_F(TalvaskLink, ABreakpointStopsTheDeviceUntilTheIdeResumesAndExitTellsTheIde) {
    ASSERT_TRUE(start_debug_run());
    display.then([&] {
        download_and_resume();
        ASSERT_TRUE(hold_after(6'000'000));
        const std::uint16_t loop = idle_loop();
        ASSERT_NE(loop, 0);
        plant_breakpoint(loop);
        window->kernel().Resume();
        ASSERT_TRUE(pump_until([&] { return ide.find(formats::WM_SIMLINK, formats::SimNotifyStopped).has_value(); }));
        auto stop = *ide.find(formats::WM_SIMLINK, formats::SimNotifyStopped);
        EXPECT_EQ(stop.wparam, 0x1002FFFFu);
        EXPECT_EQ(stop.lparam, std::uint64_t(loop) << 16);
        ASSERT_TRUE(pump_until([&] { return window->kernel().IsSuspended(); }));
        EXPECT_EQ(window->kernel().core().regs().pc, loop);
        // The IDE disarms the entry and lets the device go on; then it ends the run.
        window->kernel().core().block->first_table[0] = 0;
        ide.post(formats::SimCmdResume);
        ASSERT_TRUE(pump_until([&] { return !window->kernel().IsSuspended(); }));
        ide.post(formats::SimCmdExit);
        ASSERT_TRUE(pump_until([&] { return !IsWindow(window->hwnd()); }));
        ASSERT_TRUE(pump_until([&] { return ide.find(WM_COMMAND, formats::SimNotifyExited).has_value(); }));
        EXPECT_FALSE(ide.find(formats::WM_SIMLINK, formats::SimNotifyEnded).has_value());
    });
    EXPECT_EQ(run(), 0);
}

// A download chosen from the simulator's menu during a debug run is not told
// to the IDE, so the device does not wait for the IDE's resume after it: it
// goes on and stops at the next breakpoint.
TEST_F(TalvaskLink, ADownloadFromTheMenuDuringADebugRunLetsTheDeviceGoOn) {
    answer_dialog = [&](const kit::user::DialogQuestion& q) -> std::optional<LONG_PTR> {
        if (q.template_id != 115) return std::nullopt;
        SetDlgItemText(q.dialog, 1030, "DEMOPROG.BIN");
        SendMessage(q.dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
    };
    ASSERT_TRUE(start_debug_run());
    display.then([&] {
        download_and_resume();
        ASSERT_TRUE(hold_after(6'000'000));
        PostMessage(window->hwnd(), WM_COMMAND, window->menu_ids().download(), 0);
        ASSERT_TRUE(pump_until([&] { return window->kernel().core().downloadState != simcpu::DownloadState::kIdle; }));
        // The loader runs first; the device comes back to its idle loop once the download has ended.
        const std::uint16_t loop = idle_loop();
        ASSERT_NE(loop, 0);
        plant_breakpoint(loop);
        window->kernel().Resume();
        ASSERT_TRUE(pump_until([&] { return ide.find(formats::WM_SIMLINK, formats::SimNotifyStopped).has_value(); }))
            << "the device waits after the menu's download";
        EXPECT_EQ(ide.find(formats::WM_SIMLINK, formats::SimNotifyStopped)->lparam, std::uint64_t(loop) << 16);
        EXPECT_EQ(std::count_if(ide.received.begin(), ide.received.end(),
                                [](const LinkMessage& m) {
                                    return formats::sim_link_code(m.wparam) == formats::SimNotifyDownloaded;
                                }),
                  1)
            << "the menu's download was told to the IDE";
        ide.post(formats::SimCmdExit);
        ASSERT_TRUE(pump_until([&] { return !IsWindow(window->hwnd()); }));
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(TalvaskLink, ACloseRequestAnnouncesTheEndAndWaitsForTheAcknowledgement) {
    for (bool acknowledge : {true, false}) {
        SCOPED_TRACE(acknowledge);
        window.reset();
        ide.received.clear();
        for (const char* name : {"ram.mem", "DEMOPROG.BIN", "QV4700.BIN"}) std::filesystem::remove(folder / name);
        ASSERT_TRUE(start_debug_run());
        DWORD closed_at = 0;
        display.then([&] {
            download_and_resume();
            closed_at = GetTickCount();
            PostMessage(window->hwnd(), formats::WM_SIMLINK, formats::kSimCloseWParam, formats::kSimCloseLParam);
        });
        // The hand-shake's loop waits with nothing queued: it takes the next steps.
        if (acknowledge)
            display.then([&] {
                ASSERT_TRUE(
                    pump_until([&] { return ide.find(formats::WM_SIMLINK, formats::SimNotifyEnded).has_value(); }));
                ide.post(formats::SimCmdAckEnd);
            });
        if (!acknowledge) {
            display.then([&] {
                ASSERT_TRUE(
                    pump_until([&] { return ide.find(formats::WM_SIMLINK, formats::SimNotifyEnded).has_value(); }));
                display.advance(9990);
            });
            display.then([&] {
                EXPECT_TRUE(IsWindow(window->hwnd())) << "ended before the ten seconds";
                display.advance(20);
            });
        }
        EXPECT_EQ(run(), 0);
        EXPECT_TRUE(ide.find(formats::WM_SIMLINK, formats::SimNotifyEnded).has_value());
        EXPECT_FALSE(ide.find(WM_COMMAND, formats::SimNotifyExited).has_value());
        DWORD waited = GetTickCount() - closed_at;
        if (acknowledge)
            EXPECT_LT(waited, 1000u);
        else
            EXPECT_GE(waited, 10000u);
    }
}

// A debug run whose IDE is gone (killed, or ended without ending the run) has
// nobody to resume, step or stop it: it ends as a close ends it within a second
// of the IDE's going, and takes the dead IDE's socket with it, so the next start
// finds nothing to clear.
TEST_F(TalvaskLink, ARunWhoseIdeIsGoneEndsAndLeavesNothingBehind) {
    ASSERT_TRUE(start_debug_run());
    DWORD gone_at = 0;
    display.then([&] {
        download_and_resume();
        gone_at = GetTickCount();
        ide.die(runtime.path());
        display.advance(1000);
        ASSERT_TRUE(pump_until([&] { return !IsWindow(window->hwnd()); })) << "the run went on without its IDE";
    });
    EXPECT_EQ(run(), 0);
    EXPECT_LE(GetTickCount() - gone_at, 1000u);
    EXPECT_FALSE(ide.find(formats::WM_SIMLINK, formats::SimNotifyEnded).has_value());
    EXPECT_EQ(runtime.files(), std::set<std::string>{"window-handles"});
    EXPECT_TRUE(std::filesystem::exists(folder / "ram.mem")) << "the RAM file is the run's to keep";
}

// What the simulator is doing when its IDE ends, and what becomes of the runtime folder.
enum class Doing { Running, PausedAtTheDownloadNotice, AskingInADialog };
enum class RuntimeFolder { Kept, Removed, OpenToOthers };
struct IdeEnd {
    Doing doing;
    RuntimeFolder folder;
};

std::string ide_end_name(const ::testing::TestParamInfo<IdeEnd>& info) {
    static const char* const doing[] = {"Running", "PausedAtTheDownloadNotice", "AskingInADialog"};
    static const char* const folder[] = {"FolderKept", "FolderRemoved", "FolderOpenToOthers"};
    return std::string(doing[int(info.param.doing)]) + "_" + folder[int(info.param.folder)];
}

// The IDE that started the run is a process of its own here: it ends with its window.
class TalvaskIdeEnd : public TalvaskLink, public ::testing::WithParamInterface<IdeEnd> {
protected:
    TalvaskIdeEnd() { starter = testing_kit::fork_waiting_child(); }
    ~TalvaskIdeEnd() override {
        std::error_code ignored;
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all, ignored);
        end_starter();
    }
    void end_starter() {
        if (starter <= 0) return;
        kill(starter, SIGKILL);
        waitpid(starter, nullptr, 0);
        starter = 0;
    }
};

// A debug run ends within a second of its IDE's end whatever it is doing, also
// when the runtime folder can no longer tell (removed, as the next test
// program's start removes a killed one's, or open to others, which the kit
// does not look into), and the RAM file holds the device's memory as after a
// normal end.
TEST_P(TalvaskIdeEnd, TheRunEndsWithItsIdeAndKeepsItsRam) {
    const IdeEnd end = GetParam();
    ASSERT_GT(starter, 0);
    constexpr std::uint32_t kImageSize = 0x2000 + 16384 + 65536;
    constexpr std::uint8_t kMarker = 0xA5;
    std::optional<simcpu::ExceptionAnswer> answer;
    std::thread asker;
    bool asked = false;
    answer_dialog = [&](const kit::user::DialogQuestion&) -> std::optional<LONG_PTR> {
        asked = true;  // left open: the run waits for the person's answer
        return std::nullopt;
    };
    ASSERT_TRUE(start_debug_run());
    DWORD gone_at = 0;
    display.then([&] {
        if (end.doing == Doing::PausedAtTheDownloadNotice) {
            ASSERT_TRUE(
                pump_until([&] { return ide.find(formats::WM_SIMLINK, formats::SimNotifyDownloaded).has_value(); }));
            ASSERT_TRUE(pump_until([&] { return window->kernel().IsSuspended(); }));
        } else {
            download_and_resume();
            ASSERT_TRUE(hold_after(6'000'000));
        }
        window->kernel().core().ramImage[kImageSize - 1] = kMarker;
        if (end.doing == Doing::Running) window->kernel().Resume();
        // The emulation thread asks as it does at an exception: it waits while the dialog is open.
        if (end.doing == Doing::AskingInADialog) {
            asker = std::thread([&] { answer = window->ShowException(0xE000, 1); });
            ASSERT_TRUE(pump_until([&] { return asked; }));
        }
    });
    display.then([&] {
        ide.die(runtime.path());
        if (end.folder == RuntimeFolder::Removed) std::filesystem::remove_all(runtime.dir.path());
        if (end.folder == RuntimeFolder::OpenToOthers)
            std::filesystem::permissions(runtime.path(), std::filesystem::perms::all);
        end_starter();
        gone_at = GetTickCount();
        display.advance(1000);
        // The dialog's own loop, which runs this step, takes the close; a run that goes on stalls there.
        if (end.doing == Doing::AskingInADialog) return;
        ASSERT_TRUE(pump_until([&] { return !IsWindow(window->hwnd()); })) << "the run went on without its IDE";
    });
    EXPECT_EQ(run(), 0);
    EXPECT_LE(GetTickCount() - gone_at, 1000u);
    if (asker.joinable()) asker.join();
    if (end.doing == Doing::AskingInADialog) {
        EXPECT_EQ(answer, simcpu::ExceptionAnswer::Stop);
    }
    const std::string ram = testing_kit::read_file(folder / "ram.mem");
    ASSERT_EQ(ram.size(), kImageSize);
    EXPECT_EQ(std::uint8_t(ram.back()), kMarker) << "the device's memory did not reach the RAM file";
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, TalvaskIdeEnd,
    ::testing::Values(IdeEnd{Doing::Running, RuntimeFolder::Kept}, IdeEnd{Doing::Running, RuntimeFolder::Removed},
                      IdeEnd{Doing::Running, RuntimeFolder::OpenToOthers},
                      IdeEnd{Doing::PausedAtTheDownloadNotice, RuntimeFolder::Kept},
                      IdeEnd{Doing::PausedAtTheDownloadNotice, RuntimeFolder::Removed},
                      IdeEnd{Doing::PausedAtTheDownloadNotice, RuntimeFolder::OpenToOthers},
                      IdeEnd{Doing::AskingInADialog, RuntimeFolder::Kept},
                      IdeEnd{Doing::AskingInADialog, RuntimeFolder::Removed},
                      IdeEnd{Doing::AskingInADialog, RuntimeFolder::OpenToOthers}),
    ide_end_name);

TEST_F(TalvaskLink, WithoutDebugModeNothingGoesToTheIdeAndOnlyTheCloseRequestCounts) {
    std::vector<std::string> arguments = demo_arguments();
    arguments.push_back("-h:" + ide.handle_text());
    ASSERT_TRUE(start(arguments));
    ide.simulator = window->hwnd();
    display.then([&] {
        ASSERT_TRUE(hold_after(1'000'000));
        ide.post(formats::SimCmdExit);  // ignored without "-d"
        // Posts from the IDE arrive within moments; a debug command must not end the run.
        EXPECT_FALSE(pump_until([&] { return !IsWindow(window->hwnd()); }, std::chrono::milliseconds(300)))
            << "ended on a debug command";
        EXPECT_TRUE(window->kernel().IsSuspended());
        window->kernel().Resume();
        PostMessage(window->hwnd(), formats::WM_SIMLINK, formats::kSimCloseWParam, formats::kSimCloseLParam);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ide.received.empty());
}

// The program's own start names the process that started it: a debug run of
// Talvask started from a process that then ends (the IDE killed, the runtime
// folder it served in gone with it) ends too.
TEST_F(TalvaskLink, TheProgramEndsWithTheProcessThatStartedItWhenTheRuntimeFolderIsGone) {
    // Talvask finds the ROM and the skin beside itself, in the build.
    std::filesystem::copy_file(testing_kit::program_path("../simulator/demo/DEMOPROG.BIN"), folder / "DEMOPROG.BIN");
    // The starter starts Talvask in the background, writes its id and stays.
    std::vector<std::string> argv = {"/usr/bin/env",
                                     "KIT_DISPLAY=headless",
                                     "KIT_PROFILE_DIR=" + (folder / "profile").string(),
                                     "/bin/sh",
                                     "-c",
                                     "\"$@\" >talvask.log 2>&1 & echo $!; exec sleep 600 >/dev/null",
                                     "starter",
                                     testing_kit::program_path("Talvask").string()};
    for (const std::string& argument : demo_arguments()) argv.push_back(argument);
    argv.insert(argv.end(), {"-h:" + ide.handle_text(), "-f:" + (folder / "DEMOPROG.BIN").string(), "-n:DEMOPROG", "-d"});
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    os::SpawnOptions options{argv, folder.path(), {}, os::Stream::to_descriptor(said[1]), {}};
    auto starter = os::Process::spawn(options);
    close(said[1]);
    ASSERT_TRUE(starter) << starter.error().text;
    FILE* line = fdopen(said[0], "r");
    pid_t talvask = 0;
    ASSERT_EQ(std::fscanf(line, "%d", &talvask), 1);
    std::fclose(line);
    EXPECT_TRUE(pump_until([&] { return ide.find(formats::WM_SIMLINK, formats::SimNotifyDownloaded).has_value(); }))
        << "the debug run never started: " << testing_kit::read_file(folder / "talvask.log");

    ide.die(runtime.path());
    std::filesystem::remove_all(runtime.dir.path());
    ASSERT_TRUE(starter->kill());
    starter->wait();
    const auto deadline = std::chrono::steady_clock::now() + testing_kit::kPatience;
    while (!os::process_ended(talvask) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(os::process_ended(talvask)) << "the run went on after its starter's end";
    if (!os::process_ended(talvask)) kill(talvask, SIGKILL);
}

}  // namespace
}  // namespace simwin_test
