#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ipc/leftovers.h"
#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/shared_mapping.h"
#include "platform/ipc/window_messages.h"
#include "platform/ipc/tests/peer_process.h"
#include "platform/os/result.h"
#include "testing/temp_dir.h"

namespace {

// Each test meets its peers in a runtime folder of its own; the memory of
// peers killed on the way is removed as the test ends, however it ends.
class IpcTest : public ::testing::Test {
protected:
    IpcTest() { setenv(ipc::kRuntimeDirVariable, scratch_.path().c_str(), 1); }
    ~IpcTest() override {
        ipc::remove_leftovers();
        unsetenv(ipc::kRuntimeDirVariable);
    }

    // The names in the runtime folder.
    std::set<std::string> runtime_files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The shared memory a mapping's record names (its last line).
    std::string memory_of(const std::string& record) const {
        const std::string text = testing_kit::read_file(scratch_ / record);
        return text.substr(text.rfind('\n') + 1);
    }

    testing_kit::TempDir scratch_;
};

bool memory_exists(const std::string& name) {
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0 || errno != ENOENT;
}

// Shared memory a test makes itself, under a name no one else has, removed
// however the test ends.
class MemoryObject {
public:
    explicit MemoryObject(std::string name) : name_(std::move(name)) {
        const int fd = shm_open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        made_ = fd >= 0;
        if (made_) close(fd);
    }
    ~MemoryObject() {
        if (made_) shm_unlink(name_.c_str());
    }
    MemoryObject(const MemoryObject&) = delete;
    MemoryObject& operator=(const MemoryObject&) = delete;
    bool made() const { return made_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    bool made_ = false;
};

TEST_F(IpcTest, TenThousandMessagesCrossBothWaysInOrder) {
    ipc::WindowHandle own = ipc::allocate_window_handle().value();
    ipc::WindowHandle peer_window = ipc::allocate_window_handle().value();
    auto port = ipc::MessagePort::open(own);
    ASSERT_TRUE(port);
    constexpr int kCount = 10000;
    PeerProcess peer({"echo", std::to_string(peer_window), std::to_string(own), std::to_string(kCount)});
    ASSERT_EQ(peer.read_line(), "ready");

    std::thread sender([&] {
        for (int i = 0; i < kCount; ++i)
            ASSERT_TRUE(ipc::post_message(peer_window, 0x8100, 0x10120000u + i, ~uint64_t(i)));
    });
    int in_order = 0;
    for (int i = 0; i < kCount; ++i) {
        auto message = port->receive(10000);
        if (!message) break;
        if (message->message == 0x8100 && message->wparam == 0x10120000u + i && message->lparam == ~uint64_t(i))
            ++in_order;
    }
    sender.join();
    EXPECT_EQ(in_order, kCount);
    EXPECT_EQ(peer.wait(), 0);
}

TEST_F(IpcTest, WindowOfAKilledPeerIsDeadAndItsPortCanBeTakenOver) {
    ipc::WindowHandle window = ipc::allocate_window_handle().value();
    PeerProcess peer({"serve", std::to_string(window)});
    ASSERT_EQ(peer.read_line(), "ready");
    EXPECT_TRUE(ipc::is_window(window));
    EXPECT_TRUE(ipc::post_message(window, 0x8100, 1, 2));
    EXPECT_FALSE(ipc::MessagePort::open(window)) << "a live port must not be stolen";

    peer.kill_now();
    EXPECT_FALSE(ipc::is_window(window));
    EXPECT_FALSE(ipc::post_message(window, 0x8100, 1, 2));
    EXPECT_TRUE(ipc::MessagePort::open(window));
}

// A counter started afresh (the runtime folder emptied) or wrapped passes over
// the handles whose windows other processes still serve, however many in a row.
TEST_F(IpcTest, HandlesWindowsOfOtherProcessesStillServeAreNotGivenAgain) {
    std::deque<PeerProcess> peers;
    std::vector<ipc::WindowHandle> served;
    for (int i = 0; i < 3; ++i) {
        served.push_back(ipc::allocate_window_handle().value());
        peers.emplace_back(std::vector<std::string>{"serve", std::to_string(served.back())});
        ASSERT_EQ(peers.back().read_line(), "ready");
    }
    ASSERT_EQ(served.front(), ipc::kFirstSharedHandle);
    const std::filesystem::path counter = scratch_ / "window-handles";
    const ipc::WindowHandle at_the_limit = ipc::kSharedHandleLimit - 1;
    const std::vector<std::pair<const char*, std::function<void()>>> restarts = {
        {"the counter removed", [&] { std::filesystem::remove(counter); }},
        {"the counter at its limit",
         [&] {
             std::ofstream(counter, std::ios::binary)
                 .write(reinterpret_cast<const char*>(&at_the_limit), sizeof at_the_limit);
         }},
    };
    for (const auto& [how, restart] : restarts) {
        SCOPED_TRACE(how);
        restart();
        EXPECT_EQ(ipc::allocate_window_handle().value(), served.back() + 1);
    }
    for (const ipc::WindowHandle window : served)
        EXPECT_TRUE(ipc::post_message(window, 0x8100, 1, 2)) << "the peer's window " << window << " still works";
}

// A handle another process was given stays its own while it holds it, even
// before its window serves a port: emptying the runtime folder, or removing
// only its counter, makes no handle of a live process free again.
TEST_F(IpcTest, AHandleAnotherProcessHoldsIsNotGivenAgainWhenTheFolderIsEmptied) {
    const std::vector<std::pair<const char*, std::function<void()>>> restarts = {
        {"the runtime folder emptied",
         [&] {
             for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
                 std::filesystem::remove_all(entry.path());
         }},
        {"only the counter removed", [&] { std::filesystem::remove(scratch_ / "window-handles"); }},
    };
    for (const auto& [how, restart] : restarts) {
        SCOPED_TRACE(how);
        std::filesystem::remove(scratch_ / "window-handles");
        PeerProcess peer({"keep-handle"});
        const std::string held = peer.read_line();
        ASSERT_EQ(held, std::to_string(ipc::kFirstSharedHandle));
        restart();
        std::string why;
        const ipc::HeldWindowHandle ours = ipc::allocate_window_handle(&why);
        ASSERT_TRUE(ours) << why;
        EXPECT_NE(std::to_string(ours.value()), held);
        restart();
        const ipc::HeldWindowHandle again = ipc::allocate_window_handle();
        EXPECT_NE(std::to_string(again.value()), held);
        EXPECT_NE(again.value(), ours.value()) << "a handle this process holds was given again";
    }
}

// A port whose socket file went with the runtime folder's contents can no
// longer be reached; opened again beside it, the new one is, and the old one
// closing leaves the new one's socket in place.
TEST_F(IpcTest, APortWhoseSocketFileWentIsOpenedAgainAndTheOldOneLeavesTheNewOne) {
    const ipc::HeldWindowHandle window = ipc::allocate_window_handle();
    auto old_port = ipc::MessagePort::open(window.value());
    ASSERT_TRUE(old_port);
    EXPECT_TRUE(old_port->reachable());
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
        std::filesystem::remove_all(entry.path());
    EXPECT_FALSE(old_port->reachable());
    EXPECT_FALSE(ipc::post_message(window.value(), 0x8100, 1, 2));

    std::string why;
    auto new_port = ipc::MessagePort::open(window.value(), &why);
    ASSERT_TRUE(new_port) << why;
    old_port.reset();
    EXPECT_TRUE(new_port->reachable()) << "the old port removed the new one's socket";
    EXPECT_TRUE(ipc::post_message(window.value(), 0x8100, 3, 4));
    const auto message = new_port->receive(5000);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->wparam, 3u);
}

TEST_F(IpcTest, UnknownAndZeroWindowsAreNotWindows) {
    EXPECT_FALSE(ipc::is_window(0));
    EXPECT_FALSE(ipc::is_window(ipc::allocate_window_handle().value()));
    EXPECT_FALSE(ipc::post_message(0, 0x8100, 0, 0));
}

TEST_F(IpcTest, WindowHandlesAreUniqueAcrossProcessesAndBelowTwoToThe31) {
    PeerProcess peer({"handles", "2000"});
    std::vector<ipc::WindowHandle> ours;
    for (int i = 0; i < 2000; ++i) ours.push_back(ipc::allocate_window_handle().value());
    std::set<ipc::WindowHandle> seen(ours.begin(), ours.end());
    for (std::string line = peer.read_line(); !line.empty(); line = peer.read_line())
        seen.insert(static_cast<ipc::WindowHandle>(std::stoul(line)));
    EXPECT_EQ(seen.size(), 4000u);
    EXPECT_GE(*seen.begin(), ipc::kFirstSharedHandle);
    EXPECT_LT(*seen.rbegin(), ipc::kSharedHandleLimit);
}

TEST_F(IpcTest, FileMappingIsSharedLiveAndStaysInTheFileAfterTheWriterEnds) {
    auto file = scratch_ / "ram.mem";
    PeerProcess peer({"file", "7", "ERam", file.string(), "16384"});
    ASSERT_EQ(peer.read_line(), "ready");
    std::string why;
    auto view = ipc::SharedMapping::open("7", "eram", ipc::MappingAccess::ReadWrite, &why);
    ASSERT_TRUE(view) << why;
    ASSERT_EQ(view->size(), 16384u);

    view->data()[1001] = 0x5A;  // the peer reports what it sees beside its store
    peer.write_line("set 1000 165");
    EXPECT_EQ(peer.read_line(), "ok 90");
    EXPECT_EQ(view->data()[1000], 165);
    peer.write_line("quit");
    EXPECT_EQ(peer.wait(), 0);

    std::string bytes = testing_kit::read_file(file);
    ASSERT_EQ(bytes.size(), 16384u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1000]), 165);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1001]), 0x5A);
    EXPECT_FALSE(ipc::SharedMapping::open("7", "ERam", ipc::MappingAccess::ReadOnly, &why))
        << "the name goes with its owner";
}

TEST_F(IpcTest, LiveNameIsRefusedAndDeadOwnersNameIsReused) {
    PeerProcess peer({"hold", "42", "IRom"});
    ASSERT_EQ(peer.read_line(), "ready");
    std::string why;
    EXPECT_FALSE(ipc::SharedMapping::create_in_memory("42", "IRom", 4096, &why));
    EXPECT_NE(why.find("in use"), std::string::npos) << why;
    EXPECT_TRUE(ipc::SharedMapping::open("42", "IRom", ipc::MappingAccess::ReadOnly, &why)) << why;

    peer.kill_now();
    EXPECT_FALSE(ipc::SharedMapping::open("42", "IRom", ipc::MappingAccess::ReadOnly, &why))
        << "a dead owner's mapping is not offered";
    auto taken = ipc::SharedMapping::create_in_memory("42", "IRom", 8192, &why);
    ASSERT_TRUE(taken) << why;
    auto view = ipc::SharedMapping::open("42", "IRom", ipc::MappingAccess::ReadOnly, &why);
    ASSERT_TRUE(view) << why;
    EXPECT_EQ(view->size(), 8192u);
}

TEST_F(IpcTest, MemoryLeftByAKilledProcessWithThisPidIsPassedOver) {
    // What a process killed before it could clean up leaves behind, found again
    // when its pid comes round to this process.
    std::deque<MemoryObject> left;
    for (int i = 0; i < 16; ++i) {
        left.emplace_back(ipc::memory_name_prefix(getuid()) + std::to_string(getpid()) + "-" + std::to_string(i));
        ASSERT_TRUE(left.back().made()) << left.back().name();
    }
    std::string why;
    auto mapping = ipc::SharedMapping::create_in_memory("left", "IRom", 4096, &why);
    EXPECT_TRUE(mapping) << why;
}

// Each debug run makes and ends its mappings: nothing of them is left behind.
TEST_F(IpcTest, AMappingTakesItsRecordLockAndMemoryWithItWhenItEnds) {
    testing_kit::TempDir elsewhere;
    std::string why;
    std::string memory;
    {
        auto in_memory = ipc::SharedMapping::create_in_memory("5", "IRom", 4096, &why);
        ASSERT_TRUE(in_memory) << why;
        auto over_file =
            ipc::SharedMapping::create_over_file("5", "ERam", elsewhere / "ram.mem", 4096, ipc::FileStart::Fresh, &why);
        ASSERT_TRUE(over_file) << why;
        memory = memory_of("mapping-5-irom");
        EXPECT_TRUE(memory_exists(memory)) << memory;
    }
    EXPECT_EQ(runtime_files(), std::set<std::string>{});
    EXPECT_FALSE(memory_exists(memory)) << memory;
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "ram.mem")) << "the user's RAM file is kept";
}

// A mapping on a full file system (the RAM file's disk, or the shared memory
// of a debug run) is refused with the system's reason when it is made, not
// met later as SIGBUS at the first write into it. Each file system is a small
// tmpfs in a child of its own mount namespace (root only), filled up first;
// the child's exit code says what each creation gave.
TEST_F(IpcTest, AMappingOnAFullFileSystemIsRefusedWhenMade) {
    const std::string folder = scratch_.path().string() + "/disk";
    std::filesystem::create_directory(folder);
    constexpr int kNoMount = 255, kMade = 254, kOtherReason = 253;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto full_tmpfs = [](const std::string& where) {
            if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
            std::ofstream filler(where + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) filler.flush();
            return true;
        };
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            !full_tmpfs(folder) || !full_tmpfs("/dev/shm"))
            ::_exit(kNoMount);
        std::string why;
        const auto outcome = [&](std::unique_ptr<ipc::SharedMapping> mapping) {
            if (mapping) {
                std::fill_n(mapping->data(), mapping->size(), 0xA5);  // SIGBUS where the disk cannot back it
                return kMade;
            }
            return why.find(os::error_text(ENOSPC)) != std::string::npos ? 0 : kOtherReason;
        };
        for (int got : {outcome(ipc::SharedMapping::create_over_file("6", "ERam", folder + "/ram.mem", 32768,
                                                                     ipc::FileStart::Fresh, &why)),
                        outcome(ipc::SharedMapping::create_in_memory("6", "IRom", 32768, &why))})
            if (got != 0) ::_exit(got);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kNoMount) GTEST_SKIP() << "mounting a file system here needs root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == kMade ? "a mapping was made on a full disk"
                                                                         : "refused for another reason");
}

// What killed processes left is cleared at a start; what live ones use stays
// and keeps working.
TEST_F(IpcTest, LeftoversOfKilledProcessesAreClearedAndWhatLiveOnesUseStays) {
    const ipc::WindowHandle dead_window = ipc::allocate_window_handle().value(), live_window = ipc::allocate_window_handle().value();
    PeerProcess dead_mapping({"hold", "7", "IRom"}), dead_port({"serve", std::to_string(dead_window)});
    PeerProcess live_mapping({"hold", "8", "IRom"}), live_port({"serve", std::to_string(live_window)});
    for (PeerProcess* peer : {&dead_mapping, &dead_port, &live_mapping, &live_port})
        ASSERT_EQ(peer->read_line(), "ready");
    const std::string dead_memory = memory_of("mapping-7-irom"), live_memory = memory_of("mapping-8-irom");
    dead_mapping.kill_now();
    dead_port.kill_now();
    // A record being written when its writer was killed.
    scratch_.write("mapping-9-eram.new", "shm\n");

    ipc::remove_leftovers();
    const std::set<std::string> live = {"window-handles", "mapping-8-irom", "mapping-8-irom.lock",
                                        "window-" + std::to_string(live_window)};
    EXPECT_EQ(runtime_files(), live);
    EXPECT_FALSE(memory_exists(dead_memory)) << dead_memory;
    EXPECT_TRUE(memory_exists(live_memory)) << live_memory;
    std::string why;
    EXPECT_TRUE(ipc::SharedMapping::open("8", "IRom", ipc::MappingAccess::ReadOnly, &why)) << why;
    EXPECT_FALSE(ipc::SharedMapping::create_in_memory("8", "IRom", 4096, &why)) << "the live name stays taken";
    EXPECT_TRUE(ipc::post_message(live_window, 0x8100, 1, 2));
    EXPECT_TRUE(ipc::SharedMapping::create_in_memory("7", "IRom", 4096, &why)) << why;
}

// A FIFO where a record should be is no record: the sweep at a start passes
// over it instead of waiting for a writer that never comes.
TEST_F(IpcTest, AFifoUnderARecordsNameDoesNotHoldUpTheSweep) {
    ASSERT_EQ(mkfifo((scratch_ / "mapping-5-irom").c_str(), 0600), 0);
    ipc::remove_leftovers();
    std::string why;
    EXPECT_TRUE(ipc::SharedMapping::create_in_memory("5", "IRom", 4096, &why)) << why;
}

// A record only points at memory: the sweep removes the memory of a dead owner
// only when the kit made it for this user, never another program's or another
// user's that a record it did not write names.
TEST_F(IpcTest, TheSweepRemovesOnlyMemoryTheKitMadeForThisUser) {
    // The kit's own names for this user start with the prefix; each name here
    // is this run's alone (the prefix's stem is), so runs side by side never meet.
    const std::string own = ipc::memory_name_prefix(getuid());
    const std::string other_user = ipc::memory_name_prefix(getuid() + 1);
    const std::string stem = own.substr(0, own.find('-'));
    std::deque<MemoryObject> others;
    for (const std::string& name :
         {stem + "-another-program", other_user + "1-2-3", own + "not-the-kits", own.substr(0, own.size() - 1)})
        others.emplace_back(name);
    for (std::size_t i = 0; i < others.size(); ++i) {
        ASSERT_TRUE(others[i].made()) << others[i].name();
        scratch_.write("mapping-" + std::to_string(i) + "-irom", "shm\n4096\n" + others[i].name());
    }
    ipc::remove_leftovers();
    EXPECT_EQ(runtime_files(), std::set<std::string>{}) << "the records themselves are the kit's";
    for (const MemoryObject& memory : others)
        EXPECT_TRUE(memory_exists(memory.name())) << memory.name() << " was removed";
}

// Takes every descriptor but `left` (under a lowered limit, so that there are
// few to take) and gives them back at the end.
class DescriptorsUsedUp {
public:
    explicit DescriptorsUsedUp(int left) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
        for (int i = 0; i < left && !taken_.empty(); ++i) {
            close(taken_.back());
            taken_.pop_back();
        }
    }
    ~DescriptorsUsedUp() {
        for (int fd : taken_) close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    bool any_taken() const { return !taken_.empty(); }

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

// With the descriptors used up the sweep can list the folder but not probe a
// socket: one it could not find dead is a live window's, and stays.
TEST_F(IpcTest, TheSweepLeavesALiveSocketWhoseProbeCouldNotBeMade) {
    const ipc::WindowHandle window = ipc::allocate_window_handle().value();
    PeerProcess peer({"serve", std::to_string(window)});
    ASSERT_EQ(peer.read_line(), "ready");
    {
        DescriptorsUsedUp used_up(1);  // the listing of the folder takes the one left
        ASSERT_TRUE(used_up.any_taken());
        ipc::remove_leftovers();
    }
    EXPECT_TRUE(runtime_files().count("window-" + std::to_string(window))) << "the live window's socket was removed";
    EXPECT_TRUE(ipc::is_window(window));
    EXPECT_TRUE(ipc::post_message(window, 0x8100, 1, 2));
}

// What can stand at the kit's names in place of what it made there.
struct InTheWay {
    const char* kind;
    std::function<void(const std::filesystem::path&)> make;
};

const std::vector<InTheWay>& things_in_the_way() {
    static const std::vector<InTheWay> things = {
        {"a symbolic link", [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/null", at); }},
        {"a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
    };
    return things;
}

// A window-handle counter that can no longer serve makes every window's handle
// private to its process: the reason names the counter and what it is, the
// sweep at a start replaces it, and only a folder with something in it, which
// the kit never made, stays and is named.
TEST_F(IpcTest, AnUnusableHandleCounterIsNamedAndReplacedAtStart) {
    const std::filesystem::path counter = scratch_ / "window-handles";
    for (const InTheWay& thing : things_in_the_way()) {
        SCOPED_TRACE(thing.kind);
        thing.make(counter);
        std::string why;
        EXPECT_EQ(ipc::allocate_window_handle(&why).value(), 0u);
        EXPECT_EQ(why, "cannot use " + counter.string() + ": it is " + thing.kind);
        EXPECT_FALSE(ipc::window_handles_usable(&why));
        ipc::remove_leftovers();
        EXPECT_NE(ipc::allocate_window_handle(&why).value(), 0u) << why;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(counter)));
        std::filesystem::remove(counter);
    }
    scratch_.write("window-handles/notes", "kept");
    ipc::remove_leftovers();
    std::string why;
    EXPECT_FALSE(ipc::window_handles_usable(&why));
    EXPECT_EQ(why, "cannot use " + counter.string() + ": it is a folder");
    EXPECT_EQ(testing_kit::read_file(counter / "notes"), "kept");
}

// Runs `check` in a child process as a user who is not root, since root may
// write any file: as root the child takes the identity of "nobody", and the
// runtime folder `folder` with all it holds is handed to that user first.
// Gives what the check reported, empty when it passed.
std::string as_unprivileged_user(const std::filesystem::path& folder, const std::function<std::string()>& check) {
    uid_t user = getuid();
    gid_t group = getgid();
    if (user == 0) {
        const passwd* nobody = getpwnam("nobody");
        user = nobody ? nobody->pw_uid : 65534;
        group = nobody ? nobody->pw_gid : 65534;
        if (chown(folder.c_str(), user, group) != 0) return "cannot hand the runtime folder over: " + folder.string();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (lchown(entry.path().c_str(), user, group) != 0) return "cannot hand over " + entry.path().string();
    }
    int report[2];
    if (pipe(report) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::string said;
        if (getuid() != user && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0))
            said = "cannot become user " + std::to_string(user);
        else
            said = check();
        const bool written = write(report[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        _exit(written ? 0 : 1);
    }
    close(report[1]);
    std::string said;
    char chunk[256];
    for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;) said.append(chunk, std::size_t(got));
    close(report[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        said += " (the child did not end cleanly)";
    return said;
}

// A counter this user may not write (made read-only, or left by another user)
// gives no handle and says why; the sweep at a start replaces it.
TEST_F(IpcTest, AHandleCounterThisUserCannotWriteIsReplacedAtStart) {
    const std::filesystem::path counter = scratch_.write("window-handles", std::string(4, '\0'));
    std::filesystem::permissions(counter, std::filesystem::perms::owner_read);
    const std::string failures = as_unprivileged_user(scratch_.path(), [&] {
        std::string why, failures;
        if (ipc::allocate_window_handle(&why).value() != 0)
            failures += "a handle came from a counter this user cannot write; ";
        else if (why != "cannot use " + counter.string() + ": Permission denied")
            failures += "told \"" + why + "\"; ";
        ipc::remove_leftovers();
        if (ipc::allocate_window_handle(&why).value() == 0) failures += "no handle after the sweep: " + why;
        return failures;
    });
    EXPECT_EQ(failures, "");
}

// A window's socket name taken by something the kit never makes there is taken
// back when the window opens its port, and by the sweep at a start; a folder
// with something in it stays, and the reason names it.
TEST_F(IpcTest, AWindowsSocketNameTakenByAnotherKindOfFileIsTakenBack) {
    for (const InTheWay& thing : things_in_the_way()) {
        SCOPED_TRACE(thing.kind);
        const ipc::WindowHandle opened = ipc::allocate_window_handle().value(), swept = ipc::allocate_window_handle().value();
        thing.make(scratch_ / ("window-" + std::to_string(opened)));
        thing.make(scratch_ / ("window-" + std::to_string(swept)));
        std::string why;
        auto port = ipc::MessagePort::open(opened, &why);
        ASSERT_TRUE(port) << why;
        EXPECT_TRUE(ipc::post_message(opened, 0x8100, 1, 2));
        ipc::remove_leftovers();
        EXPECT_FALSE(runtime_files().count("window-" + std::to_string(swept))) << "the sweep left it";
        EXPECT_TRUE(runtime_files().count("window-" + std::to_string(opened))) << "the sweep took a live port";
    }
    const ipc::WindowHandle blocked = ipc::allocate_window_handle().value();
    const std::filesystem::path folder = scratch_.write("window-" + std::to_string(blocked) + "/notes", "kept");
    const std::string unrelated = scratch_.write("window-notes", "kept").filename().string();
    ipc::remove_leftovers();
    std::string why;
    EXPECT_FALSE(ipc::MessagePort::open(blocked, &why));
    EXPECT_EQ(why, "cannot bind the port of window " + std::to_string(blocked) + ": " + folder.parent_path().string() +
                       " is a folder that cannot be removed");
    EXPECT_EQ(testing_kit::read_file(folder), "kept");
    EXPECT_TRUE(runtime_files().count(unrelated)) << "a name that is not a window's was removed";
}

// Letting a name go removes its lock file, so whoever waited on that file must
// not count as its owner: with names let go, taken and cleared at once from
// several threads, a name never has two owners.
TEST_F(IpcTest, ANameHasOneOwnerWhileOthersTakeLetGoAndClearItAtOnce) {
    std::atomic<int> owners{0}, most{0}, taken{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            while (!stop) {
                auto mapping = ipc::SharedMapping::create_in_memory("race", "ERam", 4096, nullptr);
                if (!mapping) continue;
                const int now = ++owners;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::yield();
                --owners;
                ++taken;
            }
        });
    threads.emplace_back([&] {
        while (!stop) ipc::remove_leftovers();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    stop = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_GT(taken.load(), 0);
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(runtime_files(), std::set<std::string>{});
}

TEST_F(IpcTest, TwoPairsKeepTheirNamesApart) {
    std::string why;
    auto first = ipc::SharedMapping::create_in_memory(ipc::link_namespace(65537), "ERam", 4096, &why);
    auto second = ipc::SharedMapping::create_in_memory(ipc::link_namespace(65538), "ERam", 4096, &why);
    ASSERT_TRUE(first && second) << why;
    first->data()[0] = 1;
    second->data()[0] = 2;
    auto seen = ipc::SharedMapping::open("65537", "ERam", ipc::MappingAccess::ReadOnly, &why);
    ASSERT_TRUE(seen) << why;
    EXPECT_EQ(seen->data()[0], 1);

    setenv(ipc::kLinkNamespaceVariable, "pair-b", 1);
    EXPECT_EQ(ipc::link_namespace(65537), "pair-b");
    unsetenv(ipc::kLinkNamespaceVariable);
}

TEST_F(IpcTest, NamesThatCouldLeaveTheRuntimeFolderAreRefused) {
    std::string why;
    for (const char* space : {"../x", "", "a/b", "a b"})
        EXPECT_FALSE(ipc::SharedMapping::create_in_memory(space, "ERam", 4096, &why)) << space;
    EXPECT_FALSE(ipc::SharedMapping::create_in_memory("1", "ERam", 0, &why));
}

// A folder others could write to, or something that is not a folder, is
// refused, and the reason names the path and what to do about it.
TEST(IpcRuntimeDir, AFolderOthersCouldUseIsRefusedWithWhatToDo) {
    testing_kit::TempDir scratch;
    const std::filesystem::path open_folder = scratch / "open", plain_file = scratch.write("file", "x");
    std::filesystem::create_directory(open_folder);
    std::filesystem::permissions(open_folder, std::filesystem::perms::all);
    struct Case {
        std::filesystem::path dir;
        const char* told;
    };
    for (const Case& c : {Case{open_folder, " is open to other users; make it private (chmod 700)"},
                          Case{plain_file, " is not a folder; remove it"}}) {
        setenv(ipc::kRuntimeDirVariable, c.dir.c_str(), 1);
        std::string why;
        EXPECT_FALSE(ipc::runtime_directory(&why));
        EXPECT_EQ(why, c.dir.string() + c.told);
        EXPECT_EQ(ipc::allocate_window_handle().value(), 0u);
    }
    unsetenv(ipc::kRuntimeDirVariable);
}

}  // namespace
