/*
 * Tests of sim::parse_sim_command_line and sim::complete_path. Each parse returns either
 * SimOptions or a sim::SimFailure carrying an id, a text and a caption. Relative paths are
 * completed against kProgramDir. The cases cover accepted spellings, flags, numbers and their
 * defaults, refused arguments with their ids and texts, the usage shown when the ROM or RAM path
 * is missing, and a round trip through formats::simulator_arguments.
 */
#include <gtest/gtest.h>

#include "formats/sim_messages.h"
#include "simulator/options/sim_options.h"

namespace {

using sim::SimOptions;

// Every relative path in these tests is completed against this folder, so the expected paths begin
// with it.
const std::filesystem::path kProgramDir = "/opt/kit/bin";

std::variant<SimOptions, sim::SimFailure> parse(std::vector<std::string> arguments) {
    return sim::parse_sim_command_line(arguments, kProgramDir);
}

// Prepends the two required options so that a test can look at a single argument. A failed parse
// is recorded as a test failure and yields a default SimOptions, so the caller's later
// expectations still run.
SimOptions parsed(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-o:rom.bin", "-a:ram.mem"});
    auto result = parse(arguments);
    if (auto* failure = std::get_if<sim::SimFailure>(&result)) ADD_FAILURE() << failure->text;
    return std::get_if<SimOptions>(&result) ? std::get<SimOptions>(result) : SimOptions{};
}

TEST(SimOptions, CommandLineOfTheIdeInDebugMode) {
    // The empty argument between "-if" and "-f" is accepted and leaves no trace in the result.
    auto result = parse({"-o:QV4700.BIN", "-a:ram.mem", "-eas:524288", "-h:65539", "-if:qv4700.cfs", "",
                         "-f:/home/u/proj/DEBUG/demo.BIN", "-n:Demo", "-d", "-up"});
    ASSERT_TRUE(std::holds_alternative<SimOptions>(result));
    const SimOptions& o = std::get<SimOptions>(result);
    EXPECT_EQ(o.rom_path, "/opt/kit/bin/QV4700.BIN");
    EXPECT_EQ(o.ram_path, "/opt/kit/bin/ram.mem");
    EXPECT_EQ(o.skin_path, "/opt/kit/bin/qv4700.cfs");
    EXPECT_EQ(o.download_path, "/home/u/proj/DEBUG/demo.BIN");
    EXPECT_EQ(o.display_name, "Demo");
    EXPECT_EQ(o.external_ram_size, 524288u);
    // No "-ias" was given, so the default of 16384 applies.
    EXPECT_EQ(o.internal_ram_size, 16384u);
    EXPECT_EQ(o.ide_window, 65539u);
    // "-up" is what sets plain_rom.
    EXPECT_TRUE(o.debug && o.plain_rom);
    EXPECT_FALSE(o.warm_boot || o.delete_ram);
}

TEST(SimOptions, SpellingsOfTheSameOption) {
    // A "/" prefix, an upper-case letter, spaces or a tab after the colon, and no colon at all
    // each give the same ROM path.
    for (const char* rom : {"-o:rom.bin", "/o:rom.bin", "-O:rom.bin", "-o:  rom.bin", "-o:\trom.bin", "-orom.bin"}) {
        auto result = parse({rom, "-a:ram.mem"});
        ASSERT_TRUE(std::holds_alternative<SimOptions>(result)) << rom;
        EXPECT_EQ(std::get<SimOptions>(result).rom_path, "/opt/kit/bin/rom.bin") << rom;
    }
}

TEST(SimOptions, FlagsAndIgnoredWords) {
    struct Case {
        const char* argument;
        bool debug, delete_ram, warm, plain;
    };
    // Flags match whole words case-insensitively, so "-Delete" and "-Warmer" set nothing. "-d x"
    // still sets debug. "-ia:5" and a word without a dash are ignored rather than refused.
    const Case cases[] = {
        {"-d", true, false, false, false},          {"-d x", true, false, false, false},
        {"-DelRam", false, true, false, false},     {"-delram", false, true, false, false},
        {"-Delete", false, false, false, false},    {"-Warm", false, false, true, false},
        {"-WARM", false, false, true, false},       {"-Warmer", false, false, false, false},
        {"-up", false, false, false, true},         {"-ia:5", false, false, false, false},
        {"plain-word", false, false, false, false},
    };
    for (const Case& c : cases) {
        SimOptions o = parsed({c.argument});
        EXPECT_EQ(o.debug, c.debug) << c.argument;
        EXPECT_EQ(o.delete_ram, c.delete_ram) << c.argument;
        EXPECT_EQ(o.warm_boot, c.warm) << c.argument;
        EXPECT_EQ(o.plain_rom, c.plain) << c.argument;
    }
}

TEST(SimOptions, NumbersAndTheirDefaults) {
    // Zero for "-ias" falls back to the default of 16384, while zero for "-h" stays zero. "-eas"
    // takes values above the signed 32-bit range.
    EXPECT_EQ(parsed({"-ias:0"}).internal_ram_size, 16384u);
    EXPECT_EQ(parsed({"-ias:32768"}).internal_ram_size, 32768u);
    EXPECT_EQ(parsed({"-eas:4000000000"}).external_ram_size, 4000000000u);
    EXPECT_EQ(parsed({"-h:0"}).ide_window, 0u);
    EXPECT_EQ(parsed({}).ide_window, 0u);
}

TEST(SimOptions, PathCompletion) {
    // "NUL", absolute paths and drive-letter paths are kept as given. Backslashes become slashes.
    // "C:ram.mem" has no root, so it is treated as relative.
    const std::pair<const char*, const char*> cases[] = {
        {"NUL", "NUL"},
        {"/abs/ram.mem", "/abs/ram.mem"},
        {"C:\\kit\\ram.mem", "C:\\kit\\ram.mem"},
        {"ram", "/opt/kit/bin/ram"},
        {"ram.old.mem", "/opt/kit/bin/ram.old.mem"},
        {"sub\\ram.mem", "/opt/kit/bin/sub/ram.mem"},
        {"C:ram.mem", "/opt/kit/bin/C:ram.mem"},
        {"\\sub\\r.bin", "/opt/kit/bin/sub/r.bin"},  // rooted without a drive: the program's drive and folder
        {"\\r.bin", "/opt/kit/bin/r.bin"},
    };
    for (auto [given, completed] : cases) EXPECT_EQ(sim::complete_path(given, kProgramDir), completed) << given;
}

TEST(SimOptions, RefusedArguments) {
    // The value is one character longer than the limit allows.
    const std::string too_long = "-f:" + std::string(sim::kMaxOptionValue + 1, 'x');
    struct Case {
        std::string argument;
        int id;
        std::string text;
    };
    // A text is compared only when one is given. The texts keep their trailing spaces, so "-"
    // gives "-  ". A value of only spaces and tabs counts as empty. 2^32 is refused for "-ias",
    // and 2147483648 for "-h".
    const Case cases[] = {
        {"-x", sim::kInvalidOption, "Invalid Option -x "},
        {"-", sim::kInvalidOption, "Invalid Option -  "},
        {"-ix:a", sim::kInvalidOptionPair, "invalid Option -ix"},
        {"-i", sim::kInvalidOptionPair, "invalid Option -i "},
        {"-ex:1", sim::kInvalidOptionPair, "invalid Option -ex"},
        {"-us", sim::kInvalidOptionPair, "invalid Option -us"},
        {"-f:", sim::kEmptyOptionValue, "File Name string can not be an empty string"},
        {"-n: \t", sim::kEmptyOptionValue, "File Name string can not be an empty string"},
        {"-ias:4294967296", sim::kInvalidNumber, "Invalid number in option -ias: 4294967296"},
        {"-eas:99999999999999999999999", sim::kInvalidNumber, ""},
        {"-eas:-1", sim::kInvalidNumber, ""},
        {"-eas:12k", sim::kInvalidNumber, ""},
        {"-h:2147483648", sim::kInvalidNumber, ""},
        {too_long, sim::kOptionTooLong, ""},
    };
    for (const Case& c : cases) {
        // The refused argument stands between two valid required options, so the refusal wins even
        // though the required options are present.
        auto result = parse({"-o:rom.bin", c.argument, "-a:ram.mem"});
        auto* failure = std::get_if<sim::SimFailure>(&result);
        ASSERT_TRUE(failure) << c.argument;
        EXPECT_EQ(failure->id, c.id) << c.argument;
        if (!c.text.empty()) {
            EXPECT_EQ(failure->text, c.text) << c.argument;
        }
    }
}

TEST(SimOptions, MissingRomOrRamPathShowsTheUsage) {
    // Leaving out either required option, or both, gives kUsage. The usage text stands alone, with
    // no caption.
    for (auto arguments :
         {std::vector<std::string>{"-o:rom.bin"}, std::vector<std::string>{"-a:ram.mem"}, std::vector<std::string>{}}) {
        auto result = parse(arguments);
        auto* failure = std::get_if<sim::SimFailure>(&result);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->id, sim::kUsage);
        EXPECT_EQ(failure->text.rfind("Please Specify Parameter:", 0), 0u);
        EXPECT_EQ(failure->caption, "") << "the usage text stands alone";
        EXPECT_NE(failure->text.find("Example: -o:QV4700.BIN -up -a:ram.mem -eas:65536 -if:qv4700.cfs"),
                  std::string::npos);
    }
}

TEST(SimOptions, RamSizesAreAddedIn64Bits) {
    // 4294967295 + 4294967295 wraps in 32 bits, so only a 64-bit sum can exceed the limit and be
    // refused with kRamTooLarge.
    auto result = parse({"-o:r", "-a:m", "-ias:4294967295", "-eas:4294967295"});
    auto* failure = std::get_if<sim::SimFailure>(&result);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->id, sim::kRamTooLarge);
}

}  // namespace

namespace {

TEST(SimOptions, WhatTheIdePassesInBothModes) {
    for (bool debug : {true, false}) {
        // The download path contains a space, and it must arrive as one value in both debug and
        // non-debug modes.
        auto arguments = formats::simulator_arguments(formats::kDefaultRomFile, 65600, "/home/u/my proj/DEBUG/demo.BIN",
                                                      "Demo", debug);
        auto result = sim::parse_sim_command_line(arguments, kProgramDir);
        ASSERT_TRUE(std::holds_alternative<SimOptions>(result)) << std::get<sim::SimFailure>(result).text;
        const SimOptions& o = std::get<SimOptions>(result);
        EXPECT_EQ(o.debug, debug);
        EXPECT_TRUE(o.plain_rom);
        EXPECT_EQ(o.rom_path, "/opt/kit/bin/QV4700.BIN");
        EXPECT_EQ(o.ram_path, "/opt/kit/bin/ram.mem");
        EXPECT_EQ(o.skin_path, "/opt/kit/bin/qv4700.cfs");
        EXPECT_EQ(o.external_ram_size, 524288u);
        EXPECT_EQ(o.ide_window, 65600u);
        EXPECT_EQ(o.download_path, "/home/u/my proj/DEBUG/demo.BIN");
        EXPECT_EQ(o.display_name, "Demo");
    }
}

}  // namespace
