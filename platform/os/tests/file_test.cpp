#include "platform/os/file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "platform/os/process.h"
#include "testing/file_size_limit.h"
#include "testing/hostile_files.h"
#include "testing/temp_dir.h"

namespace {

using testing_kit::read_file;
using testing_kit::ScopedCwd;
using testing_kit::TempDir;

TEST(ReadFile, OpensMixedCaseSpellingOfAnExistingFile) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("debug/main.obj", "object bytes");
    auto text = os::read_text_file("DEBUG\\MAIN.OBJ", 100);
    ASSERT_TRUE(text) << text.error().text;
    EXPECT_EQ(*text, "object bytes");

    // A file whose size the system does not know in advance is read whole too.
    auto status = os::read_text_file("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("\nPid:"), std::string::npos);
    EXPECT_FALSE(os::read_text_file("/proc/self/status", 10));  // grows past the bound while read

    auto missing = os::read_file("DEBUG\\NONE.OBJ", 100);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_EQ(missing.error().text, "open 'DEBUG/NONE.OBJ': No such file or directory");
}

TEST(WriteFile, CreatesTheGivenCaseInsideExistingFolders) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    std::filesystem::create_directory("DEBUG");
    ASSERT_TRUE(os::write_file("DEBUG\\GAME.LKE", "image"));
    EXPECT_EQ(read_file(dir / "DEBUG/GAME.LKE"), "image");

    std::filesystem::create_directory("obj");
    ASSERT_TRUE(os::write_file("OBJ\\MAIN.OBJ", "o"));
    EXPECT_EQ(read_file(dir / "obj/MAIN.OBJ"), "o");
}

// A regenerable output skips only the flush to disk: it is still written
// beside the target and renamed over it whole.
TEST(AtomicFile, TargetUnchangedUntilCommitAndTemporaryRemovedWithoutIt) {
    for (os::Durability durability : {os::Durability::flushed, os::Durability::regenerable}) {
        SCOPED_TRACE(durability == os::Durability::flushed ? "flushed" : "regenerable");
        TempDir dir;
        ScopedCwd cwd(dir.path());
        dir.write("out.bin", "old");
        {
            auto file = os::AtomicFile::create("OUT.BIN", durability);
            ASSERT_TRUE(file);
            ASSERT_TRUE(file->write("half of the new"));
            EXPECT_EQ(read_file(dir / "out.bin"), "old");
            EXPECT_TRUE(std::filesystem::exists(file->temporary()));
        }  // abandoned, as when the writer fails part way
        EXPECT_EQ(read_file(dir / "out.bin"), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

        auto created = os::AtomicFile::create("OUT.BIN", durability);
        ASSERT_TRUE(created);
        os::AtomicFile file = std::move(*created);  // a moved writer keeps its target and temporary
        ASSERT_TRUE(file.write("new"));
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(read_file(dir / "out.bin"), "new");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

        ASSERT_TRUE(os::write_file("OUT.BIN", "newer", durability));
        EXPECT_EQ(read_file(dir / "out.bin"), "newer");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        EXPECT_FALSE(os::write_file("NODIR\\X.BIN", "x", durability));
    }
}

TEST(WriteFile, FailsCleanlyOnAMissingFolderOrAReadOnlyTarget) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    auto status = os::write_file("NODIR\\X.BIN", "x");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ENOENT);

    const auto locked = dir.write("locked.bin", "keep");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    EXPECT_TRUE(os::file_info("locked.bin").read_only);
    status = os::write_file("LOCKED.BIN", "new");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, EACCES);
    EXPECT_EQ(read_file(locked), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WriteFile, ReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    TempDir dir;
    const auto script = dir.write("run.sh", "old");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ASSERT_TRUE(os::write_file(script.string(), "new"));
    EXPECT_EQ(std::filesystem::status(script).permissions(), std::filesystem::perms::owner_all);

    const mode_t saved = ::umask(027);
    const auto fresh = dir.path() / "fresh.txt";
    const bool written = static_cast<bool>(os::write_file(fresh.string(), "new"));
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(fresh).permissions()), 0640u);
}

TEST(MappedFile, MapsContentAndRejectsEmptyFilesAndFolders) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("src/a.asm", "lda #1");
    dir.write("src/empty.asm", "");

    auto mapped = os::MappedFile::open_read("SRC\\A.ASM", 6);
    ASSERT_TRUE(mapped) << mapped.error().text;
    EXPECT_EQ(mapped->text(), "lda #1");
    EXPECT_EQ(mapped->mutable_data(), nullptr);

    auto empty = os::MappedFile::open_read("src\\empty.asm", 6);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().text, "map 'src/empty.asm': the file is empty");
    EXPECT_FALSE(os::MappedFile::open_read("src", 6));
    EXPECT_FALSE(os::MappedFile::open_read("src\\none.asm", 6));
}

// A read-only view holds the file as it was when opened: another program
// cutting the file short in place afterwards changes nothing in it, and
// reading it never ends the reader with SIGBUS. The reading is done in a
// child, whose end tells how it went.
TEST(MappedFile, AReadOnlyViewOutlivesTheFileBeingCutInPlace) {
    TempDir dir;
    const auto path = dir.write("main.csy", std::string(3 * 4096, 'a'));
    auto mapped = os::MappedFile::open_read(path.string(), 3 * 4096);
    ASSERT_TRUE(mapped) << mapped.error().text;
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(mapped->text() == std::string(3 * 4096, 'a') ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the view changed with the file";
}

TEST(MappedFile, ReadWriteMappingReachesTheFile) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("ram.mem", "0000");
    {
        auto mapped = os::MappedFile::open_read_write("RAM.MEM");
        ASSERT_TRUE(mapped);
        mapped->mutable_data()[2] = '7';
        ASSERT_TRUE(mapped->flush());
    }
    EXPECT_EQ(read_file(dir / "ram.mem"), "0070");
}

TEST(File, ReadsWritesAndSeeks) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    auto file = os::File::open("data.csy", os::File::Mode::create_always);
    ASSERT_TRUE(file);
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    ASSERT_TRUE(file->write(bytes));
    ASSERT_TRUE(file->seek(1));
    std::uint8_t back[8] = {};
    auto got = file->read(back);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, 3u);
    EXPECT_EQ(back[0], 2);
    EXPECT_EQ(*file->size(), 4u);
    EXPECT_FALSE(os::File::open("absent.csy", os::File::Mode::read_write));
}

TEST(FileOperations, AttributesCopyMoveDeleteAndFolders) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("a.txt", "abc");
    const os::FileInfo info = os::file_info("A.TXT");
    EXPECT_TRUE(info.exists);
    EXPECT_FALSE(info.is_directory);
    EXPECT_EQ(info.size, 3u);

    ASSERT_TRUE(os::copy_file("A.TXT", "b.txt", 3));
    EXPECT_EQ(read_file(dir / "b.txt"), "abc");
    ASSERT_TRUE(os::move_file("B.TXT", "c.txt"));
    EXPECT_FALSE(os::file_exists("b.txt"));
    ASSERT_TRUE(os::delete_file("C.TXT"));
    EXPECT_FALSE(os::delete_file("c.txt"));

    ASSERT_TRUE(os::create_directory("Debug"));
    EXPECT_TRUE(os::create_directory("DEBUG"));  // already there, in another case
    EXPECT_TRUE(os::file_info("debug").is_directory);
    EXPECT_FALSE(os::create_directory("a.txt"));  // a file stands there
}

// Every reader refuses at once what is not a regular file of the allowed
// size: a FIFO with no writer would block an open for ever, /dev/zero would
// fill memory.
TEST(ReadFile, RefusesSpecialFilesAndOversizedOnesWithoutReading) {
    TempDir dir;
    for (const auto& input : testing_kit::hostile_inputs(dir.path(), "in", 101)) {
        SCOPED_TRACE(input.label);
        const auto read = os::read_file(input.path.string(), 100);
        ASSERT_FALSE(read);
        EXPECT_EQ(os::error_text(read.error().code), input.reason);
        const bool large = read.error().code == EFBIG;
        EXPECT_FALSE(os::read_text_file(input.path.string(), 100));
        EXPECT_FALSE(os::MappedFile::open_read(input.path.string(), 100));
        if (!large) {
            EXPECT_FALSE(os::File::open(input.path.string(), os::File::Mode::read));
        }
    }
    EXPECT_EQ(os::error_text(os::kNotRegularFile), "Not a regular file");
    EXPECT_TRUE(os::read_file((dir / "in-large").string(), 101));  // exactly the bound is fine
}

// A full disk: the write fails naming the file the caller wrote, not the
// temporary one beside it, and the old file stays as it was.
TEST(WriteFile, AFullDiskNamesTheTargetAndLeavesTheOldFile) {
    TempDir dir;
    const auto path = dir.write("out.txt", "old");
    os::Status written;
    {
        const testing_kit::FileSizeLimit full_disk;
        written = os::write_file(path.string(), "new and longer");
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, EFBIG);
    EXPECT_EQ(written.error().text, "write '" + path.string() + "': File too large");
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

constexpr int kNoMount = 255;

// The exit code of a child that runs `check` in a mount namespace of its own
// with a tmpfs of `size` mounted on `folder`, which ends with it; kNoMount
// where this user may not mount (root only).
int on_own_tmpfs(const std::filesystem::path& folder, const std::string& size, const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child < 0) return kNoMount;
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            ::_exit(kNoMount);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// What the output checks say of a writable file on a file system mounted
// read-only: the system's reason, not a refused permission. The child's exit
// code carries what each check got.
TEST(AtomicFile, AReadOnlyFileSystemIsToldAsSuch) {
    TempDir dir;
    const std::string folder = dir.path().string();
    const int got = on_own_tmpfs(dir.path(), "64k", [&] {
        const std::string path = folder + "/kept.obj";
        if (!os::write_file(path, "old") ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return kNoMount;
        constexpr int kPassed = 254;
        const auto code = [](const os::Status& status) { return status ? kPassed : status.error().code & 0xFF; };
        for (int got : {code(os::check_output(path)), code(os::write_file(path, "new")), code(os::remove_output(path))})
            if (got != EROFS) return got;
        return 0;
    });
    if (got == kNoMount) GTEST_SKIP() << "mounting a file system here needs root";
    EXPECT_EQ(got, 0) << "an output check got " << os::error_text(got) << ", not " << os::error_text(EROFS);
}

// Neither the writer nor stale-output removal replaces or deletes anything
// but a writable regular file.
TEST(AtomicFile, RefusesTargetsThatAreNotWritableRegularFiles) {
    TempDir dir;
    const auto outputs = testing_kit::hostile_outputs(dir.path(), "out");
    const std::string before = testing_kit::folder_state(dir.path());
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.label);
        const std::string path = output.path.string();
        EXPECT_FALSE(os::check_output(path));
        EXPECT_FALSE(os::AtomicFile::create(path));
        EXPECT_FALSE(os::write_file(path, "x"));
        EXPECT_FALSE(os::remove_output(path));
        EXPECT_FALSE(os::File::open(path, os::File::Mode::create_always));
    }
    EXPECT_EQ(testing_kit::folder_state(dir.path()), before);

    // A link to a FIFO is as much a FIFO; a missing path and a plain file pass.
    std::filesystem::create_symlink(dir / "out-fifo", dir / "link");
    EXPECT_EQ(os::write_file((dir / "link").string(), "x").error().code, os::kNotRegularFile);
    EXPECT_TRUE(os::check_output((dir / "new").string()));
    EXPECT_TRUE(os::remove_output((dir / "new").string()));
    dir.write("old.obj", "old");
    EXPECT_TRUE(os::remove_output((dir / "OLD.OBJ").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "old.obj"));
}

// A special file put in place of the target while it is being written is
// not replaced by the rename.
TEST(AtomicFile, CommitRefusesATargetReplacedMeanwhile) {
    TempDir dir;
    auto file = os::AtomicFile::create((dir / "out.bin").string());
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->write("new"));
    ASSERT_EQ(::mkfifo((dir / "out.bin").c_str(), 0666), 0);
    EXPECT_FALSE(file->commit());
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "out.bin"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The temporaries of a killed writer are removed by the next writer of the
// same program; those of live writers, of other programs and special files
// under such a name are not.
TEST(AtomicFile, RemovesOnlyItsOwnProgramsDeadTemporaries) {
    TempDir dir;
    os::SpawnOptions options;
    options.argv = {"true"};
    auto ended = os::Process::spawn(options);
    ASSERT_TRUE(ended);
    const std::string dead = std::to_string(ended->pid());
    ASSERT_TRUE(ended->wait().succeeded());
    ASSERT_NE(::kill(ended->pid(), 0), 0);
    const std::string own = program_invocation_short_name;
    const std::string live = std::to_string(::getppid());
    const std::vector<std::string> removed = {"out.bin.tmp-" + own + "-" + dead + "-Ab3xYz",
                                              "other.obj.tmp-" + own + "-" + dead + "-000000"};
    const std::vector<std::string> kept = {
        "out.bin.tmp-" + own + "-" + live + "-Ab3xYz",  "out.bin.tmp-Other-" + dead + "-Ab3xYz",
        "out.bin.tmp-" + own + "-" + dead + "-short",   "out.bin.tmp-" + own + "-" + dead + "-Ab3xYz.bak",
        "out.bin.tmp-X" + own + "-" + dead + "-Ab3xYz", "out.bin.tmp-" + own + "-" + dead + "-FIFO00"};
    for (const auto& name : removed) dir.write(name, "left by a killed run");
    for (const auto& name : kept) dir.write(name, "not ours to remove");
    std::filesystem::remove(dir / kept.back());
    ASSERT_EQ(::mkfifo((dir / kept.back()).c_str(), 0666), 0);

    auto file = os::AtomicFile::create((dir / "out.bin").string());
    ASSERT_TRUE(file);
    const std::string temporary = file->temporary().filename().string();
    EXPECT_EQ(temporary.rfind("out.bin.tmp-" + own + "-" + std::to_string(::getpid()) + "-", 0), 0u) << temporary;
    for (const auto& name : removed) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / name))) << name;
    }
    ASSERT_TRUE(file->commit());
}

// Every name below `folder`, with "/" after a folder's and "@" after a link's.
std::set<std::string> names_below(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const char* mark = entry.is_symlink() ? "@" : entry.is_directory() ? "/" : "";
        names.insert(entry.path().lexically_relative(folder).string() + mark);
    }
    return names;
}

// A project's source kept in a folder of shared ones and reached through a
// symbolic link: a write through the link reaches the shared file, in its
// mode, and the link stays one; no temporary is left in either folder.
TEST(AtomicFile, WritesWhereASymbolicLinkLeadsAndKeepsTheLink) {
    const struct {
        const char* label;
        const char* written;  // as the program spells it, from the folder of the test
        std::vector<std::pair<const char*, const char*>> links;  // name, where it leads
    } cases[] = {
        {"a relative link to another folder", "project/lnk.asm", {{"project/lnk.asm", "../common/x.asm"}}},
        {"by another case", "PROJECT\\LNK.ASM", {{"project/lnk.asm", "../common/x.asm"}}},
        {"an absolute link", "project/lnk.asm", {{"project/lnk.asm", ""}}},
        {"a chain of links",
         "project/lnk.asm",
         {{"project/lnk.asm", "mid.asm"},
          {"project/mid.asm", "../shared/far.asm"},
          {"shared/far.asm", "../common/x.asm"}}},
        {"a relative link in a folder reached through a link",
         "alias/lnk.asm",
         {{"alias", "deep/project"}, {"deep/project/lnk.asm", "../../common/x.asm"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        ScopedCwd cwd(dir.path());
        const auto shared = dir.write("common/x.asm", "old bytes of the shared source");
        std::filesystem::permissions(shared, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::group_read);
        for (const auto& [name, leads_to] : c.links) {
            std::filesystem::create_directories((dir / name).parent_path());
            std::filesystem::create_symlink(*leads_to ? std::filesystem::path(leads_to) : shared, dir / name);
        }
        const auto before = names_below(dir.path());
        for (os::Durability durability : {os::Durability::flushed, os::Durability::regenerable}) {
            const std::string bytes = durability == os::Durability::flushed ? "new" : "newer and longer";
            ASSERT_TRUE(os::write_file(c.written, bytes, durability));
            EXPECT_EQ(read_file(shared), bytes);
            EXPECT_EQ(names_below(dir.path()), before);
            EXPECT_EQ(std::filesystem::status(shared).permissions(), std::filesystem::perms::owner_read |
                                                                         std::filesystem::perms::owner_write |
                                                                         std::filesystem::perms::group_read);
        }
    }
}

// A file with two names, one in another folder (a hard link): a write under
// either, or through a symbolic link to one, leaves one file under both names
// that shows the new bytes, longer or shorter, in its mode.
TEST(AtomicFile, WritesAFileWithHardLinksWhereItIs) {
    TempDir dir;
    const auto first = dir.write("project/main.asm", "old bytes of the source");
    std::filesystem::create_directory(dir / "other");
    const auto second = dir / "other/main.asm";
    std::filesystem::create_hard_link(first, second);
    std::filesystem::create_symlink("../other/main.asm", dir / "project/lnk.asm");
    std::filesystem::permissions(first, std::filesystem::perms::owner_all);
    const auto before = names_below(dir.path());
    const struct {
        std::filesystem::path written;
        std::string bytes;
        os::Durability durability;
    } writes[] = {
        {first, "a new and longer text than the old bytes", os::Durability::flushed},
        {second, "short", os::Durability::regenerable},
        {dir / "project/lnk.asm", "through the link", os::Durability::flushed},
        {first, "", os::Durability::flushed},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.written.string() + " <- '" + write.bytes + "'");
        ASSERT_TRUE(os::write_file(write.written.string(), write.bytes, write.durability));
        EXPECT_EQ(read_file(first), write.bytes);
        EXPECT_EQ(read_file(second), write.bytes);
        EXPECT_EQ(std::filesystem::hard_link_count(first), 2u);
        EXPECT_EQ(os::file_identity(first.string()), os::file_identity(second.string()));
        EXPECT_EQ(std::filesystem::status(first).permissions(), std::filesystem::perms::owner_all);
        EXPECT_EQ(names_below(dir.path()), before);
    }
}

// A write that fails part way, through a symbolic link or over a file with
// two names, leaves the old bytes under every name and no temporary: the
// temporary fills up first, and a file written in place gets its old bytes
// back. The failure names the file as the caller named it.
TEST(AtomicFile, AFailurePartWayLeavesALinkedFileAsItWas) {
    for (std::size_t old_size : {10u, 60u}) {
        SCOPED_TRACE("old bytes: " + std::to_string(old_size));
        TempDir dir;
        const std::string old(old_size, 'o');
        const std::string longer(100, 'n');
        const auto shared = dir.write("common/x.asm", old);
        const auto kept = dir.write("common/y.asm", old);
        std::filesystem::create_directory(dir / "project");
        std::filesystem::create_symlink("../common/x.asm", dir / "project/lnk.asm");
        std::filesystem::create_hard_link(kept, dir / "project/hard.asm");
        const auto before = names_below(dir.path());
        const auto left_as_it_was = [&] {
            EXPECT_EQ(read_file(shared), old);
            EXPECT_EQ(read_file(kept), old);
            EXPECT_EQ(read_file(dir / "project/hard.asm"), old);
            EXPECT_EQ(std::filesystem::hard_link_count(kept), 2u);
            EXPECT_EQ(names_below(dir.path()), before);
        };
        for (const char* name : {"project/lnk.asm", "project/hard.asm"}) {
            SCOPED_TRACE(name);
            const std::string path = (dir / name).string();
            os::Status written;
            {
                const testing_kit::FileSizeLimit full_disk(30);
                written = os::write_file(path, longer);
            }
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().text, "write '" + path + "': File too large");
            left_as_it_was();
        }
        // The new bytes whole in the temporary, and the limit met only as they
        // are written over the file.
        auto file = os::AtomicFile::create((dir / "project/hard.asm").string());
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(longer));
        os::Status committed;
        {
            const testing_kit::FileSizeLimit full_disk(30);
            committed = file->commit();
        }
        ASSERT_FALSE(committed);
        EXPECT_EQ(committed.error().code, EFBIG);
        left_as_it_was();
    }
}

// A disk that fills while a file with two names is written over: the old
// bytes come back under both. The child's exit code tells what it found.
TEST(AtomicFile, AFullDiskLeavesAFileWithHardLinksAsItWas) {
    TempDir dir;
    const std::string folder = dir.path().string();
    const int got = on_own_tmpfs(dir.path(), "64k", [&] {
        const std::string old(8 * 1024, 'o');
        const std::string first = folder + "/x.asm";
        const std::string second = folder + "/hard.asm";
        if (!os::write_file(first, old) || ::link(first.c_str(), second.c_str()) != 0) return kNoMount;
        // Room for the whole temporary beside the file, not for the file to grow as large.
        const os::Status written = os::write_file(second, std::string(40 * 1024, 'n'));
        if (written || written.error().code != ENOSPC) return 1;
        if (read_file(first) != old || read_file(second) != old) return 2;
        if (std::filesystem::hard_link_count(first) != 2) return 3;
        if (std::distance(std::filesystem::directory_iterator(folder), {}) != 2) return 4;
        return 0;
    });
    if (got == kNoMount) GTEST_SKIP() << "mounting a file system here needs root";
    EXPECT_EQ(got, 0) << "1: the write did not fail for the full disk, 2: the old bytes are gone, "
                         "3: the names parted, 4: a temporary was left";
}

// An output named by a link to nothing, to a folder or to itself is refused
// by every writer, saying why, and nothing is made or changed.
TEST(AtomicFile, RefusesALinkToNothingToAFolderOrALoop) {
    TempDir dir;
    std::filesystem::create_directories(dir / "common/sub");
    const struct {
        const char* name;
        const char* leads_to;
        int code;
    } cases[] = {
        {"project/gone.asm", "../common/gone.asm", os::kLinkToNothing},
        {"project/no_folder.asm", "../none/x.asm", os::kLinkToNothing},
        {"project/chain.asm", "gone.asm", os::kLinkToNothing},
        {"project/folder.asm", "../common/sub", EISDIR},
        {"project/loop.asm", "loop.asm", ELOOP},
    };
    std::filesystem::create_directory(dir / "project");
    for (const auto& c : cases) std::filesystem::create_symlink(c.leads_to, dir / c.name);
    const std::string before = testing_kit::folder_state(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        const os::Status written = os::write_file(path, "x");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code, c.code);
        EXPECT_EQ(written.error().text, "create '" + path + "': " + os::error_text(c.code));
        EXPECT_EQ(os::check_output(path).error().code, c.code);
        EXPECT_FALSE(os::File::open(path, os::File::Mode::create_always));
    }
    EXPECT_EQ(testing_kit::folder_state(dir.path()), before);
    EXPECT_EQ(os::error_text(os::kLinkToNothing), "The link leads to no file");
}

TEST(FileIdentity, SameFileByAnySpellingOrHardLink) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("debug/app.obj", "o");
    dir.write("debug/other.obj", "o");
    std::filesystem::create_hard_link(dir / "debug/app.obj", dir / "linked.obj");
    const auto identity = os::file_identity("debug/app.obj");
    ASSERT_TRUE(identity);
    EXPECT_EQ(os::file_identity("DEBUG\\APP.OBJ"), identity);
    EXPECT_EQ(os::file_identity("./debug/../debug/app.obj"), identity);
    EXPECT_EQ(os::file_identity("linked.obj"), identity);
    EXPECT_NE(os::file_identity("debug/other.obj"), identity);
    EXPECT_FALSE(os::file_identity("debug/none.obj"));
}

// Two names of one file are one file: any spelling, "..", a link to the file
// or to a folder on the way, a hard link; a file that does not exist yet has
// one name too, through the folders that do.
TEST(SameFile, OneFileUnderEveryName) {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    dir.write("project/main.asm", "m");
    dir.write("project/sub/two.asm", "t");
    dir.write("common/x.asm", "x");
    std::filesystem::create_directory_symlink(dir / "project", dir / "through");
    std::filesystem::create_symlink(dir / "common/x.asm", dir / "project/x_link.asm");
    std::filesystem::create_hard_link(dir / "project/main.asm", dir / "main_hard.asm");
    const std::string whole = (dir / "project/main.asm").string();
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"project/main.asm", "PROJECT\\MAIN.ASM", true},
        {"project/main.asm", whole.c_str(), true},
        {"project/../common/x.asm", "common/x.asm", true},
        {"project\\sub\\..\\..\\COMMON\\X.ASM", "common/x.asm", true},
        {"through/main.asm", "project/main.asm", true},
        {"through/../common/x.asm", "common/x.asm", true},
        {"through/SUB/TWO.ASM", "project/sub/two.asm", true},
        {"project/x_link.asm", "common/x.asm", true},
        {"main_hard.asm", "project/main.asm", true},
        {"through/sub/none.asm", "project/SUB/NONE.ASM", true},
        {"project/none.asm", "project/sub/../NONE.ASM", true},
        {"project/main.asm", "project/sub/two.asm", false},
        {"project/none.asm", "project/main.asm", false},
        {"project/none.asm", "project/other.asm", false},
        {"through/none.asm", "common/none.asm", false},
    };
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(os::same_file(a, b), same) << a << " / " << b;
        EXPECT_EQ(os::same_file(b, a), same) << b << " / " << a;
    }
}

TEST(TextMode, LineEnds) {
    EXPECT_EQ(os::to_crlf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(os::strip_cr("a\r\nb\rc\r\n"), "a\nb\rc\n");
}

}  // namespace
