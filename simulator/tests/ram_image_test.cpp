/*
 * Tests the RAM image of a run: how open_ram_image builds it for cold and warm boots from the RAM
 * file and the product ID file, how write_back_memory_files writes it out at the end, and how a
 * run holds its RAM file against a second simulator. The fixture points the runtime folder at a
 * temporary one, writes a 0x8000-byte plain ROM and sets the internal and external RAM sizes. Each
 * test opens an image with open() and ends it with end(), which loads the ROM again because
 * write-back takes both blocks.
 */
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "platform/ipc/runtime_dir.h"
#include "simulator/memory/ram_image.h"
#include "simulator/tests/sim_fixtures.h"

namespace {

// The image is 0x2000 bytes followed by internal and external RAM: 0x2000 + 0x4000 + 0x100 =
// 0x6100 bytes. The external part starts at 0x6000, so the image's last byte is the external
// part's last byte.
constexpr uint32_t kInternal = 0x4000, kExternal = 0x100;
constexpr uint32_t kImageSize = 0x2000 + kInternal + kExternal;
constexpr uint32_t kExternalStart = 0x2000 + kInternal;

class RamImageTest : public ::testing::Test {
protected:
    RamImageTest() {
        setenv(ipc::kRuntimeDirVariable, runtime_.path().c_str(), 1);
        options_.ram_path = (dir_ / "ram.mem").string();
        // 0x8000 bytes is the 32 KB the ROM must reach; plain_rom lets it load without decoding.
        options_.rom_path = dir_.write("rom.bin", sim_fixtures::as_text(sim_fixtures::patterned_rom(0x8000))).string();
        options_.plain_rom = true;
        options_.internal_ram_size = kInternal;
        options_.external_ram_size = kExternal;
    }
    ~RamImageTest() override { unsetenv(ipc::kRuntimeDirVariable); }

    std::variant<sim::RamImage, sim::SimFailure> open() {
        warnings_.clear();
        // "9" is the link space. The warnings are cleared so that each call's own warnings can be
        // checked.
        return sim::open_ram_image(options_, dir_.path(), "9", warnings_);
    }

    // The end of a run with `ram`: what the write-back reported.
    std::optional<sim::SimFailure> end(sim::RamImage ram) {
        // std::get throws if the ROM failed to load, which ends the test with an exception.
        auto rom = sim::load_rom_image(options_, sim::kKitRomKeyTable, "9");
        // Success gives an empty optional, so callers assert that the result is false.
        return sim::write_back_memory_files(options_, dir_.path(), std::move(std::get<sim::RomBlock>(rom)),
                                            std::move(ram));
    }

    void expect_no_temporary() {
        // Any name containing ".tmp" anywhere under the folder counts as left behind.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "a temporary left behind";
    }

    testing_kit::TempDir dir_, runtime_;
    sim::SimOptions options_;
    std::vector<sim::SimFailure> warnings_;
};

TEST_F(RamImageTest, ColdAndWarmBoots) {
    struct Case {
        const char* what;
        bool warm;
        std::optional<std::string> ram_file, pid_file;
        int failure;  // string number, 0 for none
        bool booted_warm;
        int warning;          // string number, 0 for none
        uint8_t external[4];  // the first external RAM bytes after the boot
        uint8_t last;         // the last byte of the image
    };
    // A zeroed image with 0x42 at the external start tells a loaded file apart from a fresh cold
    // image.
    std::string warm_image(kImageSize, '\0');
    warm_image[kExternalStart] = 0x42;
    // Cold rows expect the product ID at the external start with 0xFF after it, and the long ID is
    // cut to the 0x100 external bytes, so the last byte is 'P'. Warm rows expect the file's bytes.
    // A longer file loads, a file one byte short fails with string 77, and a warm boot without a
    // file boots cold with string 44.
    const Case cases[] = {
        {"cold", false, std::nullopt, "ID", 0, false, 0, {'I', 'D', 0xFF, 0xFF}, 0xFF},
        {"cold over an old RAM file", false, warm_image, "ID", 0, false, 0, {'I', 'D', 0xFF, 0xFF}, 0xFF},
        {"cold with a long PID",
         false,
         std::nullopt,
         std::string(kExternal + 50, 'P'),
         0,
         false,
         0,
         {'P', 'P', 'P', 'P'},
         'P'},
        {"cold without PID", false, std::nullopt, std::nullopt, sim::kOpenProductIdError, false, 0, {}, 0},
        {"warm", true, warm_image, std::nullopt, 0, true, 0, {0x42, 0, 0, 0}, 0},
        {"warm, longer file", true, warm_image + "tail", std::nullopt, 0, true, 0, {0x42, 0, 0, 0}, 0},
        {"warm, short file", true, warm_image.substr(1), std::nullopt, sim::kRamFileLength, false, 0, {}, 0},
        {"warm without a file turns cold",
         true,
         std::nullopt,
         "ID",
         0,
         false,
         sim::kWarmBootWithoutRamFile,
         {'I', 'D', 0xFF, 0xFF},
         0xFF},
    };
    for (const Case& c : cases) {
        // Both files are removed first, so no row sees what the row before it wrote.
        std::filesystem::remove(options_.ram_path);
        std::filesystem::remove(dir_ / sim::kProductIdFileName);
        if (c.ram_file) dir_.write("ram.mem", *c.ram_file);
        if (c.pid_file) dir_.write(sim::kProductIdFileName, *c.pid_file);
        options_.warm_boot = c.warm;
        auto result = open();
        if (c.failure) {
            ASSERT_TRUE(std::holds_alternative<sim::SimFailure>(result)) << c.what;
            EXPECT_EQ(std::get<sim::SimFailure>(result).id, c.failure) << c.what;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<sim::RamImage>(result)) << c.what;
        const sim::RamImage& ram = std::get<sim::RamImage>(result);
        EXPECT_EQ(ram.block.size(), kImageSize) << c.what;
        EXPECT_EQ(ram.warm, c.booted_warm) << c.what;
        // Only the first warning is compared; 0 means no warning is expected.
        EXPECT_EQ(warnings_.empty() ? 0 : warnings_[0].id, c.warning) << c.what;
        if (c.warning) {
            EXPECT_EQ(warnings_[0].caption, "Warning") << c.what;
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ram.block.data()[kExternalStart + i], c.external[i]) << c.what << i;
        EXPECT_EQ(ram.block.data()[kImageSize - 1], c.last) << c.what;
    }
}

TEST_F(RamImageTest, WriteBackReplacesTheRamFileAndGivesThePidItsBytes) {
    // The ID file is 8 bytes longer than the external RAM.
    dir_.write(sim::kProductIdFileName, std::string(kExternal + 8, 'P'));
    auto opened = open();
    ASSERT_TRUE(std::holds_alternative<sim::RamImage>(opened));
    sim::RamImage ram = std::move(std::get<sim::RamImage>(opened));
    ram.block.data()[0x2000] = 0x11;
    ram.block.data()[kExternalStart] = 'Q';
    ram.block.data()[kImageSize - 1] = 'Z';
    ASSERT_FALSE(end(std::move(ram)));

    std::string file = testing_kit::read_file(options_.ram_path);
    ASSERT_EQ(file.size(), kImageSize);
    EXPECT_EQ(file[0x2000], 0x11);
    // Write-back puts the external RAM into the ID file's first 0x100 bytes: 'Q' first, and the
    // image's last byte 'Z' at 0xFF. The 8 bytes past them keep their 'P'.
    std::string pid = testing_kit::read_file(dir_ / sim::kProductIdFileName);
    ASSERT_EQ(pid.size(), kExternal + 8) << "the PID keeps its length";
    EXPECT_EQ(pid[0], 'Q');
    EXPECT_EQ(pid[kExternal - 1], 'Z');
    EXPECT_EQ(pid.substr(kExternal), std::string(8, 'P')) << "bytes past the external RAM stay";
    expect_no_temporary();
}

TEST_F(RamImageTest, WriteBackKeepsWhatALongerRamFileHoldsPastTheImage) {
    std::string tail(5000, '\0');
    // Each tail byte is i*13+1 cut to a char, so the tail is not one repeated value and a shifted
    // or shortened copy would not compare equal.
    for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<char>(i * 13 + 1);
    dir_.write(sim::kProductIdFileName, "ID");
    options_.warm_boot = true;
    for (bool debug : {false, true}) {
        options_.debug = debug;
        // The file is rewritten on each pass, because the previous pass changed its bytes.
        dir_.write("ram.mem", std::string(kImageSize, 'w') + tail);
        auto opened = open();
        ASSERT_TRUE(std::holds_alternative<sim::RamImage>(opened));
        sim::RamImage ram = std::move(std::get<sim::RamImage>(opened));
        ram.block.data()[0] = 'A';
        ram.block.data()[kImageSize - 1] = 'Z';
        ASSERT_FALSE(end(std::move(ram)));

        std::string file = testing_kit::read_file(options_.ram_path);
        ASSERT_EQ(file.size(), kImageSize + tail.size()) << debug;
        EXPECT_EQ(file[0], 'A');
        // A byte the run did not touch keeps the file's 'w', which shows that the warm boot loaded
        // the file.
        EXPECT_EQ(file[1], 'w');
        EXPECT_EQ(file[kImageSize - 1], 'Z');
        EXPECT_EQ(file.substr(kImageSize), tail) << debug;
        expect_no_temporary();
    }
}

TEST_F(RamImageTest, AColdBootMakesItsRamFileAtStart) {
    dir_.write(sim::kProductIdFileName, "ID");
    dir_.write("ram.mem", "an old session");
    {
        auto opened = open();  // the run, which holds the RAM file while it lasts
        ASSERT_TRUE(std::holds_alternative<sim::RamImage>(opened));
        std::string file = testing_kit::read_file(options_.ram_path);
        // The cold boot writes the fresh image at once, over "an old session", before end() is
        // ever called.
        ASSERT_EQ(file.size(), kImageSize) << "the fresh image, before the device has run";
        EXPECT_EQ(file.substr(kExternalStart, 3), "ID\xFF");
        expect_no_temporary();
    }

    // A folder that does not exist makes the start fail as a system failure of string 12: the
    // string as caption, and the system's text with the path as text.
    options_.ram_path = (dir_ / "no-such-folder" / "ram.mem").string();
    auto refused = open();
    ASSERT_TRUE(std::holds_alternative<sim::SimFailure>(refused)) << "the start stops here";
    const sim::SimFailure& failure = std::get<sim::SimFailure>(refused);
    EXPECT_EQ(failure.id, sim::kCreateFileError);
    EXPECT_EQ(failure.caption, "Create File Error");
    EXPECT_EQ(failure.text, "No such file or directory\r\n <" + options_.ram_path + ">");

    options_.ram_path = (dir_ / "ram.mem").string();
    // Without the ID file the start fails, and the file written by the first run keeps its image
    // size.
    std::filesystem::remove(dir_ / sim::kProductIdFileName);
    auto without_pid = open();
    ASSERT_TRUE(std::holds_alternative<sim::SimFailure>(without_pid));
    EXPECT_EQ(std::get<sim::SimFailure>(without_pid).id, sim::kOpenProductIdError);
    EXPECT_EQ(testing_kit::read_file(options_.ram_path).size(), kImageSize) << "a refused start replaces nothing";
}

// A RAM file kept elsewhere and reached by a symbolic or a hard link: a run
// writes the file the link leads to, holds it against a second run while it
// lasts, and leaves the link as it was.
TEST_F(RamImageTest, ARamFileBehindALinkIsWrittenThereAndHeld) {
    dir_.write(sim::kProductIdFileName, "ID");
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
        // The real file sits under "shared/" and the RAM path becomes a link to it; the path is
        // removed first to clear the previous pass's link.
        const auto shared = dir_.write(hard ? "shared/hard.mem" : "shared/linked.mem", "an old session");
        std::filesystem::remove(options_.ram_path);
        if (hard)
            std::filesystem::create_hard_link(shared, options_.ram_path);
        else
            std::filesystem::create_symlink(shared, options_.ram_path);
        const auto link_kept = [&] {
            if (hard)
                EXPECT_EQ(std::filesystem::hard_link_count(shared), 2u);
            else
                EXPECT_TRUE(std::filesystem::is_symlink(options_.ram_path));
        };
        auto first = open();
        ASSERT_TRUE(std::holds_alternative<sim::RamImage>(first));
        // The target has grown to the image size, so the cold image was written through the link.
        EXPECT_EQ(testing_kit::read_file(shared).size(), kImageSize);
        link_kept();
        std::vector<sim::SimFailure> warnings;
        // The second run uses a different link space with the same RAM path, so its refusal comes
        // from the held file.
        auto second = sim::open_ram_image(options_, dir_.path(), "another-ide", warnings);
        ASSERT_TRUE(std::holds_alternative<sim::SimFailure>(second)) << "the RAM file was left free";
        EXPECT_EQ(std::get<sim::SimFailure>(second).id, sim::kRamFileInUse);

        std::get<sim::RamImage>(first).block.data()[0x2000] = 0x11;
        ASSERT_FALSE(end(std::move(std::get<sim::RamImage>(first))));
        // The byte written during the run reached the target file.
        EXPECT_EQ(testing_kit::read_file(shared)[0x2000], '\x11');
        link_kept();
        expect_no_temporary();
    }
}

// Two simulators on one RAM file (two IDEs on one kit, or one started by hand)
// would write each other's memory: the second is refused at its start, naming
// the file, before anything of it is touched, plain or debug, however the first
// runs; the first runs on and ends as usual, and the file is free after it.
TEST_F(RamImageTest, ASecondRunOnTheSameRamFileIsRefusedAndTheFirstRunsOn) {
    dir_.write(sim::kProductIdFileName, "ID");
    // The loops cover all four pairings of plain and debug for the two runs.
    for (bool first_debug : {false, true}) {
        for (bool second_debug : {false, true}) {
            SCOPED_TRACE(std::string(first_debug ? "debug" : "plain") + " run, then a " +
                         (second_debug ? "debug" : "plain") + " one");
            options_.debug = first_debug;
            auto first = open();
            ASSERT_TRUE(std::holds_alternative<sim::RamImage>(first));
            sim::RamImage& running = std::get<sim::RamImage>(first);
            running.block.data()[0x2000] = 0x11;
            // This snapshot lets the test prove that the refused start writes nothing.
            const std::string file_before = testing_kit::read_file(options_.ram_path);

            options_.debug = second_debug;
            std::vector<sim::SimFailure> warnings;
            auto second = sim::open_ram_image(options_, dir_.path(), "another-ide", warnings);
            ASSERT_TRUE(std::holds_alternative<sim::SimFailure>(second));
            const sim::SimFailure& refused = std::get<sim::SimFailure>(second);
            EXPECT_EQ(refused.id, sim::kRamFileInUse);
            EXPECT_EQ(refused.caption, "Error");
            // The path fills the %s of string 127.
            EXPECT_EQ(refused.text, "The RAM file " + options_.ram_path + " is in use by another simulator.");
            EXPECT_EQ(testing_kit::read_file(options_.ram_path), file_before) << "the second start touched the file";
            EXPECT_EQ(running.block.data()[0x2000], 0x11);

            options_.debug = first_debug;
            running.block.data()[0x2001] = 0x22;
            ASSERT_FALSE(end(std::move(running)));
            EXPECT_EQ(testing_kit::read_file(options_.ram_path).substr(0x2000, 2), "\x11\x22");
            options_.debug = second_debug;
            // The run opened here ends with the pass, so the next pass's first open is not
            // refused.
            auto after = open();
            EXPECT_TRUE(std::holds_alternative<sim::RamImage>(after)) << "the file stayed locked after the run";
        }
    }
    // A start refused before its RAM file was written leaves none where there was none.
    options_.debug = false;
    // With neither file present, the cold start fails for want of the ID.
    std::filesystem::remove(options_.ram_path);
    std::filesystem::remove(dir_ / sim::kProductIdFileName);
    ASSERT_TRUE(std::holds_alternative<sim::SimFailure>(open()));
    EXPECT_FALSE(std::filesystem::exists(options_.ram_path));
}

TEST_F(RamImageTest, NulNamesNoRamFile) {
    // The test folder becomes the working directory, so a file made for the relative name "NUL"
    // would appear in it.
    testing_kit::ScopedCwd cwd(dir_.path());
    dir_.write(sim::kProductIdFileName, "ID");
    options_.ram_path = "NUL";
    for (bool debug : {false, true}) {
        for (bool warm : {false, true}) {
            options_.debug = debug;
            options_.warm_boot = warm;
            auto opened = open();
            // Every boot with NUL is cold, with one warning when a warm boot was asked for, and
            // end() succeeds either way.
            ASSERT_TRUE(std::holds_alternative<sim::RamImage>(opened)) << debug << warm;
            EXPECT_FALSE(std::get<sim::RamImage>(opened).warm) << "a warm boot without a file turns cold";
            EXPECT_EQ(warnings_.size(), warm ? 1u : 0u);
            EXPECT_EQ(std::get<sim::RamImage>(opened).block.data()[kExternalStart], 'I');
            EXPECT_FALSE(end(std::move(std::get<sim::RamImage>(opened)))) << debug << warm;
        }
    }
    options_.debug = false;
    // delete_ram is added to the same NUL run.
    options_.delete_ram = true;
    auto opened = open();
    ASSERT_TRUE(std::holds_alternative<sim::RamImage>(opened));
    EXPECT_FALSE(end(std::move(std::get<sim::RamImage>(opened))));
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_NE(entry.path().filename(), "NUL") << "no file is made for NUL";
}

TEST_F(RamImageTest, DelRamDeletesTheRamFileAndLeavesThePid) {
    dir_.write(sim::kProductIdFileName, "ID");
    dir_.write("ram.mem", "old");
    options_.delete_ram = true;
    auto opened = open();
    ASSERT_TRUE(std::holds_alternative<sim::RamImage>(opened));
    // The run changes the external start, yet the ID file afterwards still reads "ID".
    std::get<sim::RamImage>(opened).block.data()[kExternalStart] = 'X';
    EXPECT_FALSE(end(std::move(std::get<sim::RamImage>(opened))));
    EXPECT_FALSE(std::filesystem::exists(options_.ram_path));
    EXPECT_EQ(testing_kit::read_file(dir_ / sim::kProductIdFileName), "ID");
}

TEST_F(RamImageTest, DebugModeSharesBothBlocksByName) {
    dir_.write(sim::kProductIdFileName, "ID");
    // The ROM is loaded before the RAM, both in link space "9", so both blocks can be opened by
    // name: "ERam" read-write and "IRom" read-only.
    options_.debug = true;
    auto rom = sim::load_rom_image(options_, sim::kKitRomKeyTable, "9");
    ASSERT_TRUE(std::holds_alternative<sim::RomBlock>(rom));
    auto opened = open();
    ASSERT_TRUE(std::holds_alternative<sim::RamImage>(opened));
    sim::RamImage& ram = std::get<sim::RamImage>(opened);

    std::string why;
    auto eram = ipc::SharedMapping::open("9", "ERam", ipc::MappingAccess::ReadWrite, &why);
    auto irom = ipc::SharedMapping::open("9", "IRom", ipc::MappingAccess::ReadOnly, &why);
    ASSERT_TRUE(eram && irom) << why;
    EXPECT_EQ(eram->size(), kImageSize);
    EXPECT_EQ(irom->data()[5], sim_fixtures::patterned_rom(6)[5]);
    EXPECT_EQ(eram->data()[kExternalStart], 'I');
    // A write through the named mapping shows in the run's block, so both reach the same memory.
    eram->data()[0x100] = 0x77;  // the IDE plants a breakpoint word
    EXPECT_EQ(ram.block.data()[0x100], 0x77);
    ram.block.data()[0x200] = 0x66;
    // The mapping handles are dropped before write-back.
    eram.reset();
    irom.reset();

    EXPECT_FALSE(
        sim::write_back_memory_files(options_, dir_.path(), std::move(std::get<sim::RomBlock>(rom)), std::move(ram)));
    std::string file = testing_kit::read_file(options_.ram_path);
    ASSERT_EQ(file.size(), kImageSize);
    EXPECT_EQ(file[0x100], 0x77);
    EXPECT_EQ(file[0x200], 0x66);
    // After write-back, IRom can no longer be opened by name.
    EXPECT_FALSE(ipc::SharedMapping::open("9", "IRom", ipc::MappingAccess::ReadOnly, &why)) << "released at the end";
}

}  // namespace
