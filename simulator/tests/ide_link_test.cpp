/*
 * Tests the simulator's side of its link to the IDE: which incoming codes become commands, what
 * the notices send through a message port, and how the link decides the IDE is gone. Each test
 * points the runtime-folder variable at a temporary folder, so window handles and sockets land
 * there, and unsets it at the end. The IDE's side is a MessagePort opened on an allocated window
 * handle.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ipc/leftovers.h"
#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/window_messages.h"
#include "platform/os/process.h"
#include "simulator/link/ide_link.h"
#include "testing/temp_dir.h"
#include "testing/waiting_child.h"

namespace {

TEST(IdeLink, IncomingCodesCountOnlyInDebugModeExceptTheCloseRequest) {
    struct Case {
        uint64_t wparam, lparam;
        bool debug;
        std::optional<sim::IdeCommand> command;
    };
    // Each row gives a code pair, the debug flag and the expected command. The same Resume code
    // yields a command with debug on and nothing with it off. Close is recognised either way, but
    // only with lparam 0xFFFF.
    const Case cases[] = {
        {0x1011FFFF, 0, true, sim::IdeCommand::Run},
        {0x1012FFFF, 0, true, sim::IdeCommand::Resume},
        {0x1012FFFF, 0, false, std::nullopt},
        {0x1013FFFF, 0, true, sim::IdeCommand::Exit},
        {0x1014FFFF, 0, true, sim::IdeCommand::AckEnd},
        {0x00001002, 0xFFFF, false, sim::IdeCommand::Close},
        {0x00001002, 0xFFFF, true, sim::IdeCommand::Close},
        {0x00001002, 0, true, std::nullopt},
        {0x1002FFFF, 0, true, std::nullopt},
    };
    // std::hex makes a failing row show its wparam in hex.
    for (const Case& c : cases)
        EXPECT_EQ(sim::ide_command(c.wparam, c.lparam, c.debug), c.command) << std::hex << c.wparam;
}

TEST(IdeLink, NoticesReachALiveIdeAndAreNoOpsOtherwise) {
    testing_kit::TempDir runtime;
    setenv(ipc::kRuntimeDirVariable, runtime.path().c_str(), 1);
    ipc::WindowHandle ide = ipc::allocate_window_handle().value();
    auto port = ipc::MessagePort::open(ide);
    ASSERT_TRUE(port);
    sim::IdeLink link(ide);

    // The words expected below are the exact values the port receives for these arguments.
    ASSERT_TRUE(link.notify_stopped(sim::breakpoint_stop_lparam(5, true, 0x4123)));
    ASSERT_TRUE(link.notify_downloaded(3, 1, 70001));
    ASSERT_TRUE(link.notify_exited());
    // The test expects the three notices in the order they were sent; each receive is given 1000
    // as its wait.
    auto stopped = port->receive(1000), downloaded = port->receive(1000), exited = port->receive(1000);
    ASSERT_TRUE(stopped && downloaded && exited);
    EXPECT_EQ(stopped->message, 0x8100u);
    EXPECT_EQ(stopped->wparam, 0x1002FFFFu);
    EXPECT_EQ(stopped->lparam, 0x41238005u);
    EXPECT_EQ(downloaded->wparam, 0xFFFC0301u);
    EXPECT_EQ(downloaded->lparam, 70001u);
    EXPECT_EQ(exited->message, 0x0111u);
    EXPECT_EQ(exited->wparam, 0x1003FFFFu);

    // With the port closed, a notice has no receiver and reports false; a link made with handle 0
    // has no IDE and also reports false.
    port.reset();
    EXPECT_FALSE(link.notify_ended()) << "the IDE's window is gone";
    EXPECT_FALSE(sim::IdeLink(0).notify_ended());
    unsetenv(ipc::kRuntimeDirVariable);
}

// A debug run ends once its IDE is known gone: its socket refused (the IDE was
// killed) or no longer there at all (a start-up sweep took the dead IDE's
// socket), never while the IDE serves it or when the link cannot look.
TEST(IdeLink, TheIdeIsGoneOnceItsSocketIsRefusedOrMissing) {
    testing_kit::TempDir runtime;
    setenv(ipc::kRuntimeDirVariable, runtime.path().c_str(), 1);
    const ipc::WindowHandle ide = ipc::allocate_window_handle().value();
    // The test builds the socket file name itself, as runtime/window-<handle>, so it must match
    // where MessagePort puts the socket.
    const std::filesystem::path socket_file = runtime.path() / ("window-" + std::to_string(ide));
    const sim::IdeLink link(ide);

    auto port = ipc::MessagePort::open(ide);
    ASSERT_TRUE(port);
    EXPECT_FALSE(link.ide_gone()) << "served";

    // Killed: the socket file stays, bound by nobody.
    port.reset();
    // A datagram socket is bound at the same path and then closed, leaving the file with no socket
    // bound to it; that is the state a killed IDE leaves.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte copies the terminating NUL of the path.
    std::memcpy(address.sun_path, socket_file.c_str(), socket_file.string().size() + 1);
    const int left = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_EQ(bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(left);
    EXPECT_TRUE(link.ide_gone()) << "refused";

    // The sweep removes the unbound socket file, the second way the IDE disappears.
    ipc::remove_leftovers();
    ASSERT_FALSE(std::filesystem::exists(socket_file)) << "the sweep left the dead IDE's socket";
    EXPECT_TRUE(link.ide_gone()) << "missing";

    EXPECT_FALSE(sim::IdeLink(0).ide_gone()) << "no IDE";
    // A runtime folder open to others is not looked into: nothing is known of the IDE.
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::all);
    EXPECT_FALSE(link.ide_gone()) << "unknown";
    // The folder is restored to owner-only access, so later steps and the folder's removal see it
    // as before.
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    unsetenv(ipc::kRuntimeDirVariable);
}

// While the runtime folder cannot tell (removed with the folder it lay in, or
// open to others, which the kit does not look into), the IDE is gone once the process that started the
// simulator has ended, reaped or not; not while it lives.
TEST(IdeLink, WhereTheRuntimeFolderCannotTellTheIdeIsGoneWithTheProcessThatStartedTheRun) {
    auto base = std::make_unique<testing_kit::TempDir>();
    const std::filesystem::path runtime = base->path() / "run";
    setenv(ipc::kRuntimeDirVariable, runtime.c_str(), 1);
    // The held handle lives for the whole test.
    const ipc::HeldWindowHandle held = ipc::allocate_window_handle();
    const ipc::WindowHandle ide = held.value();
    auto port = ipc::MessagePort::open(ide);
    ASSERT_TRUE(port);
    // The child's pid is given to the link as the process that started the run; the test kills
    // that child later.
    const pid_t starter = testing_kit::fork_waiting_child();
    ASSERT_GT(starter, 0);
    const sim::IdeLink link(ide, starter);
    struct Case {
        const char* runtime_folder;
        std::function<void()> make, undo;
    };
    // Each undo must restore the folder before the next case runs, since both cases act on the
    // same folders.
    const Case cases[] = {
        {"open to others", [&] { std::filesystem::permissions(runtime, std::filesystem::perms::all); },
         [&] { std::filesystem::permissions(runtime, std::filesystem::perms::owner_all); }},
        {"removed with its parent", [&] { std::filesystem::rename(base->path(), base->path().string() + "-away"); },
         [&] { std::filesystem::rename(base->path().string() + "-away", base->path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime_folder);
        c.make();
        EXPECT_FALSE(link.ide_gone()) << "the process that started the run lives";
        c.undo();
    }
    // The port is closed and the starter killed. waitid with WNOWAIT waits for the exit but leaves
    // the child unreaped, so the first pass sees a zombie and the second pass reaps it with
    // waitpid first.
    port.reset();
    ASSERT_EQ(kill(starter, SIGKILL), 0);
    siginfo_t ended{};
    ASSERT_EQ(waitid(P_PID, id_t(starter), &ended, WEXITED | WNOWAIT), 0) << "left a zombie, not reaped";
    for (const bool reaped : {false, true}) {
        if (reaped) {
            ASSERT_EQ(waitpid(starter, nullptr, 0), starter);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.runtime_folder) + (reaped ? ", reaped" : ", a zombie"));
            c.make();
            EXPECT_TRUE(link.ide_gone());
            c.undo();
        }
    }
    unsetenv(ipc::kRuntimeDirVariable);
}

}  // namespace
