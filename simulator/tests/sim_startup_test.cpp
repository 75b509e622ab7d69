/*
 * Runs sim::run_console_session on a temporary program folder holding a skin, a scrambled 32 KB
 * ROM and a product identification file. Each test checks the exit code, which is 0 on success and
 * 1 on failure, and searches the log for the expected line. For each test the fixture points
 * ipc::kRuntimeDirVariable at a second temporary folder and removes the variable afterwards. The
 * last test reads the remembered skin name from a profile store redirected through
 * KIT_PROFILE_DIR.
 */
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/ipc/runtime_dir.h"
#include "platform/profile/store.h"
#include "simulator/memory/ram_image.h"
#include "simulator/sim_startup.h"
#include "simulator/tests/sim_fixtures.h"

namespace {

// A program folder with a skin, a scrambled ROM and a product identification file.
class SimStartupTest : public ::testing::Test {
protected:
    // The runtime folder variable is set before any session runs, so sessions use the temporary
    // folder rather than the user's.
    SimStartupTest() {
        setenv(ipc::kRuntimeDirVariable, runtime_.path().c_str(), 1);
        dir_.write("qv4700.cfs", sim_fixtures::as_text(sim::write_skin(sim_fixtures::small_skin())));
        // The ROM is written in the scrambled form produced by sim::scramble_rom_image with
        // argument 5, which is the form read when "-up" is absent.
        dir_.write("QV4700.BIN",
                   sim_fixtures::as_text(sim::scramble_rom_image(sim_fixtures::patterned_rom(0x8000), 5)));
        dir_.write(sim::kProductIdFileName, "ID");
    }
    // Removing the variable keeps later tests from seeing a folder that is deleted together with
    // the fixture.
    ~SimStartupTest() override { unsetenv(ipc::kRuntimeDirVariable); }

    int run(std::vector<std::string> arguments) {
        // Clearing the log means each search sees only the output of the latest run.
        log_.str("");
        return sim::run_console_session(arguments, dir_.path(), std::nullopt, log_);
    }

    testing_kit::TempDir dir_, runtime_;
    std::ostringstream log_;
};

TEST_F(SimStartupTest, LoadsEverythingAndWritesTheRamBack) {
    EXPECT_EQ(run({"-o:QV4700.BIN", "-a:ram.mem", "-eas:1024", "-if:qv4700.cfs"}), 0) << log_.str();
    EXPECT_NE(log_.str().find("skin \"Test Skin\" 40x30, LCD 12x6, ROM 32768 bytes"), std::string::npos) << log_.str();
    // The RAM file written back is 0x2000 bytes plus the default internal 16384 plus the 1024 from
    // "-eas".
    EXPECT_EQ(std::filesystem::file_size(dir_ / "ram.mem"), 0x2000u + 16384 + 1024);

    // The second run warm-boots from the ram.mem left by the first run.
    EXPECT_EQ(run({"-o:QV4700.BIN", "-a:ram.mem", "-eas:1024", "-Warm", "-d", "-h:70000"}), 0) << log_.str();
    EXPECT_NE(log_.str().find("warm boot, debug link 70000"), std::string::npos) << log_.str();
}

TEST_F(SimStartupTest, FailuresEndWithANonZeroCodeAndTheirString) {
    auto corrupt = sim::scramble_rom_image(sim_fixtures::patterned_rom(0x8000), 5);
    corrupt[4108 * 3 + 10] = 10;  // the key index of the fourth chunk
    dir_.write("corrupt.bin", sim_fixtures::as_text(corrupt));
    // Each failure is logged as "error N: text". In the last case the later "-o" replaces the
    // earlier one, so opening missing.bin fails first with error 4. Using the skin file as a ROM
    // gives error 122.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"-o:QV4700.BIN"}, "error 43: Please Specify Parameter:"},
        {{"-q"}, "error 32: Invalid Option -q "},
        {{"-o:missing.bin", "-a:ram.mem"}, "error 4: Open Bios File Error: No such file or directory"},
        {{"-o:corrupt.bin", "-a:ram.mem"}, "error 64: Rom file preprocess failure!"},
        {{"-o:qv4700.cfs", "-a:ram.mem"}, "error 122: Rom image is smaller"},
        {{"-o:QV4700.BIN", "-a:no-such-folder/ram.mem"}, "error 12: Create File Error: "},
        {{"-o:QV4700.BIN", "-a:ram.mem", "-Warm", "-a:absent.mem", "-o:missing.bin"}, "error 4"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(run(arguments), 1) << message;
        EXPECT_NE(log_.str().find(message), std::string::npos) << log_.str();
    }
}

// The kit's demo ROM is a plain 32 KB image: the usage's example starts on
// one, and without "-up" the refusal says that the image was read as a
// scrambled one and that a plain one needs "-up".
TEST_F(SimStartupTest, TheUsageExampleStartsOnAPlainRomThatWithoutUpIsToldToNeedIt) {
    // The example is taken from the usage string itself, so this test follows any change to that
    // text.
    const std::string usage(sim::sim_string(sim::kUsage));
    const std::size_t example_at = usage.find("Example: ");
    ASSERT_NE(example_at, std::string::npos);
    std::vector<std::string> example;
    std::istringstream words(usage.substr(example_at + 9));
    for (std::string word; words >> word;) example.push_back(word);
    ASSERT_NE(std::find(example.begin(), example.end(), "-up"), example.end());

    // The plain 32 KB image replaces the scrambled one, so the example's "-up" is what lets it
    // start.
    dir_.write("QV4700.BIN", sim_fixtures::as_text(sim_fixtures::patterned_rom(0x8000)));
    EXPECT_EQ(run(example), 0) << log_.str();
    dir_.write("large.bin", sim_fixtures::as_text(sim_fixtures::patterned_rom(0x10000)));
    // Without "-up" a plain 32 KB image is refused as too small and a 64 KB one fails
    // preprocessing. Both refusals log the kReadAsScrambled text.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"-o:QV4700.BIN", "-a:ram.mem"}, "error 122: Rom image is smaller"},
        {{"-o:large.bin", "-a:ram.mem"}, "error 64: Rom file preprocess failure!"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(run(arguments), 1) << message;
        EXPECT_NE(log_.str().find(message), std::string::npos) << log_.str();
        EXPECT_NE(log_.str().find(std::string(sim::sim_string(sim::kReadAsScrambled))), std::string::npos)
            << log_.str();
    }
}

TEST_F(SimStartupTest, WithoutSkinsTheSimulatorDoesNotStart) {
    // Without the skin file the start fails with error 23.
    std::filesystem::remove(dir_ / "qv4700.cfs");
    EXPECT_EQ(run({"-o:QV4700.BIN", "-a:ram.mem"}), 1);
    EXPECT_NE(log_.str().find("error 23: Find CompFace File Error"), std::string::npos) << log_.str();
}

TEST_F(SimStartupTest, TheFileToDownloadIsNoConcernOfTheStart) {
    // The device takes it once it has booted; neither a bad file nor a missing loader stops the start.
    for (const char* file : {"-f:notes.doc", "-f:missing.bin", "-f:QV4700.BIN"})
        EXPECT_EQ(run({"-o:QV4700.BIN", "-a:ram.mem", file}), 0) << file << log_.str();
}

}  // namespace

namespace {

// KIT_PROFILE_DIR redirects the profile store. Nothing is remembered until "CFFileName" is written
// in the unnamed section and flushed.
TEST(SimStartup, RemembersTheSkinThatTheProfileNames) {
    testing_kit::TempDir profile_dir;
    setenv("KIT_PROFILE_DIR", profile_dir.path().c_str(), 1);
    EXPECT_EQ(sim::remembered_skin_name(), std::nullopt);
    auto store = profile::Store::for_program("Harnlow", "Vyrsim");
    store.WriteProfileString("", "CFFileName", "qv4700-small");
    ASSERT_TRUE(store.Flush().ok());
    EXPECT_EQ(sim::remembered_skin_name(), "qv4700-small");
    unsetenv("KIT_PROFILE_DIR");
}

}  // namespace
