/*
 * Tests the debugger's access to a target built from a fixture's ERAM and ROM images, from raw
 * memory up to source-level stops and breakpoints. TargetMemory turns a 16-bit address into a run
 * of view bytes, using page offsets stored in the control block, and gives how many bytes remain
 * and whether they may be written. BreakTable edits the zero-terminated word tables kept in that
 * memory. CDebugTarget joins both to the object files and debug map that DebugProject writes. Each
 * test starts from a fresh fixture or project, patches bytes with memcpy or poke, and then checks
 * the raw table words as well as the returned values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "formats/cpu_block.h"
#include "ide/debugger/break_tables.h"
#include "ide/debugger/tests/debug_project.h"
#include "platform/os/file.h"

namespace ide {
namespace {

using testing::DebugProject;
using testing::kDeviceBank;
using testing::TargetFixture;
namespace be = formats::BreakEntry;

// The address fills the low 16 bits and the bank sits from bit 16 up. For example,
// source_word(0x4000, 3) is kSource with 0x34000 OR'd in. Bank 0 leaves only the form bits above
// the address.
std::uint32_t source_word(std::uint16_t address, std::uint32_t bank) {
    return BreakForm::kSource | bank << 16 | address;
}

TEST(TargetMemoryTest, TranslatesEachRegionWithItsRights) {
    TargetFixture fixture;
    const TargetMemory memory({fixture.eram, fixture.rom});
    struct Case {
        std::uint16_t address;
        const std::uint8_t* expected;
        std::uint32_t left;
        bool writable;
    };
    // Each 8K page n of the fixture sits at ERAM 0x2000 + n * 0x2000, and left counts bytes to the
    // end of the run. For example, 0x3FFF is the last byte of page 1, so it maps to 0x4000 +
    // 0x1FFF with 1 byte left. The first 0x80 addresses split into two 0x40-byte blocks elsewhere
    // in ERAM.
    const Case cases[] = {
        {0x0000, fixture.eram.data() + formats::kWriteLatchOffset, 0x40, true},
        {0x003F, fixture.eram.data() + formats::kWriteLatchOffset + 0x3F, 1, true},
        {0x0040, fixture.eram.data() + testing::kFixtureLowAreaOffset, 0x40, true},
        {0x0080, fixture.eram.data() + 0x2000 + 0x80, 0x2000 - 0x80, true},
        {0x3FFF, fixture.eram.data() + 0x4000 + 0x1FFF, 1, true},
        {0x4000, fixture.eram.data() + 0x6000, 0x2000, false},  // flash: not writable
        {0xC000, fixture.rom.data(), 0x2000, false},
        {0xFFFF, fixture.rom.data() + 0x3FFF, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto run = memory.translate(c.address);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->bytes, c.expected);
        EXPECT_EQ(run->left, c.left);
        // writable is a pointer that is null where writes are refused: the page at 0x4000 and the
        // ROM.
        EXPECT_EQ(run->writable != nullptr, c.writable);
    }
}

TEST(TargetMemoryTest, OffsetsOutsideTheViewsAreUnbacked) {
    TargetFixture fixture;
    std::uint32_t beyond = 0x7FFFFFFF;
    // The page offsets are 4-byte words at kPageOffsets, one per 8K page. 0x7FFFFFFF lies past
    // both views, so 0x4000 (page 2) and 0xE000 (page 7) fail while page 1 still translates.
    std::memcpy(fixture.eram.data() + ControlBlock::kPageOffsets + 4 * 2, &beyond, 4);  // page 2
    std::memcpy(fixture.eram.data() + ControlBlock::kPageOffsets + 4 * 7, &beyond, 4);  // page 7, ROM
    const TargetMemory memory({fixture.eram, fixture.rom});
    EXPECT_TRUE(memory.translate(0x3FFF));
    EXPECT_FALSE(memory.translate(0x4000));
    EXPECT_FALSE(memory.translate(0xE000));
    std::uint8_t out[4] = {1, 2, 3, 4};
    // Two bytes come from page 1 and two would come from page 2; because part of the run is
    // unbacked, the whole read fails.
    EXPECT_FALSE(memory.read(0x3FFE, out));  // page 1 then unbacked page 2
    const std::uint8_t value = 0x55;
    // write returns the number of bytes it wrote, here none.
    EXPECT_EQ(memory.write(0x4000, {&value, 1}), 0u);
}

TEST(TargetMemoryTest, ReadsAcrossPagesAndWrapsAtTheTop) {
    TargetFixture fixture;
    // Page 1 shows the memory of page 3, so a split read must translate twice.
    std::uint32_t page3 = 0x2000 + 3 * 0x2000;
    // Page 1 now reads ERAM 0x8000, which is also where page 3 lives.
    std::memcpy(fixture.eram.data() + ControlBlock::kPageOffsets + 4 * 1, &page3, 4);
    const std::uint8_t low[] = {0x11, 0x22};
    const std::uint8_t high[] = {0x33, 0x44};
    fixture.poke(0x1FFE, low);
    fixture.poke(0x6000, high);  // page 3, which page 1 now shows
    fixture.poke(0xFFFE, high);  // ROM
    fixture.poke(0x0000, low);   // I/O block
    const TargetMemory memory({fixture.eram, fixture.rom});
    // Little-endian across the split: 0x11, 0x22 from the end of page 0, then 0x33, 0x44 from page
    // 3 through page 1. At 0xFFFE the two ROM bytes come first and the read wraps to 0x0000,
    // giving 0x22114433.
    EXPECT_EQ(memory.read_dword(0x1FFE), 0x44332211u);
    EXPECT_EQ(memory.read_dword(0xFFFE), 0x22114433u);

    const std::uint8_t bytes[] = {1, 2, 3};
    // One byte lands at the end of page 0 and two land in page 1, that is, at ERAM 0x8000 and
    // 0x8001. The third byte, 3, is the one checked.
    EXPECT_EQ(memory.write(0x1FFF, bytes), 3u);
    EXPECT_EQ(fixture.eram[0x2000 + 3 * 0x2000 + 1], 3);
    // A write that starts on an unwritable page returns 0, and the ROM byte poked earlier stays
    // 0x44.
    EXPECT_EQ(memory.write(0xBFFF, bytes), 0u);  // flash is not writable
    EXPECT_EQ(memory.write(0xFFFF, bytes), 0u);  // ROM
    EXPECT_EQ(fixture.rom[0x3FFF], 0x44);
}

TEST(BreakTableTest, AppendsRemovesDisablesAndCompacts) {
    TargetFixture fixture;
    const TargetMemory memory({fixture.eram, fixture.rom});
    auto table = BreakTable::open(memory, BreakTableId::Breakpoints);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->capacity(), formats::kFirstBreakTableEntries);
    // Entries fill from the front, and the slot after the last one stays 0 as the table's
    // terminator.
    for (std::uint16_t a : {0x4000, 0x4010, 0x4020, 0x4030}) ASSERT_TRUE(table->append(source_word(a, 3)));
    EXPECT_EQ(table->count(), 4u);
    EXPECT_EQ(fixture.break_word(4), 0u);

    // The simulator's resolved mark neither hides an entry nor survives a move.
    std::uint32_t marked = source_word(0x4030, 3) | be::kPlaced;
    // Table words are 4 bytes wide from kFirstTableOffset, so +12 is index 3, the 0x4030 entry.
    std::memcpy(fixture.eram.data() + formats::kFirstTableOffset + 12, &marked, 4);
    EXPECT_TRUE(table->remove(source_word(0x4010, 3)));
    // Removal shifts the later entries down one slot and zeroes the freed slot. The moved 0x4030
    // word arrives without the kPlaced bit the test set on it.
    EXPECT_EQ(fixture.break_word(0), source_word(0x4000, 3));
    EXPECT_EQ(fixture.break_word(1), source_word(0x4020, 3));
    EXPECT_EQ(fixture.break_word(2), source_word(0x4030, 3));
    EXPECT_EQ(fixture.break_word(3), 0u);
    EXPECT_FALSE(table->remove(source_word(0x4010, 3)));

    EXPECT_TRUE(table->disable(source_word(0x4020, 3)));
    // Disabling clears only kArmed in place and keeps the slot. compact then drops the disarmed
    // entries and closes the gap.
    EXPECT_EQ(fixture.break_word(1), source_word(0x4020, 3) & ~be::kArmed);
    EXPECT_EQ(table->count(), 3u);  // still in the table until the next stop
    table->compact();
    EXPECT_EQ(table->count(), 2u);
    EXPECT_EQ(fixture.break_word(1), source_word(0x4030, 3));
    EXPECT_EQ(fixture.break_word(2), 0u);
}

TEST(BreakTableTest, AFullTableRefusesAndKeepsItsTerminator) {
    TargetFixture fixture;
    const TargetMemory memory({fixture.eram, fixture.rom});
    auto table = BreakTable::open(memory, BreakTableId::Temporary);
    ASSERT_TRUE(table);
    // Only capacity - 1 entries fit, because the last slot is kept for the zero terminator.
    for (std::uint32_t i = 0; i + 1 < table->capacity(); ++i) ASSERT_TRUE(table->append(BreakForm::kStep | i));
    EXPECT_FALSE(table->append(BreakForm::kStep | 0xFFFF));
    EXPECT_EQ(table->count(), table->capacity() - 1);
    EXPECT_EQ(fixture.temp_word(table->capacity() - 1), 0u);
}

TEST(BreakTableTest, RefusesATableOutsideTheView) {
    TargetFixture fixture;
    std::uint32_t bad = static_cast<std::uint32_t>(fixture.eram.size());
    // An offset equal to the ERAM size points just past the view.
    std::memcpy(fixture.eram.data() + ControlBlock::kBreakTableOffset, &bad, 4);
    const TargetMemory memory({fixture.eram, fixture.rom});
    EXPECT_FALSE(BreakTable::open(memory, BreakTableId::Breakpoints));
    // The same table start, shifted by 2 bytes, is also refused.
    std::uint32_t odd = formats::kFirstTableOffset + 2;
    std::memcpy(fixture.eram.data() + ControlBlock::kBreakTableOffset, &odd, 4);
    EXPECT_FALSE(BreakTable::open(memory, BreakTableId::Breakpoints));
}

TEST(LocateStopTest, ClassifiesThePc) {
    DebugProject project;
    struct Case {
        std::uint16_t pc;
        int result;
        std::uint32_t line;
    };
    // 0x2000 is the fixed area, and 0x4000 to 0x4007 are the program's code lines. stop_pc always
    // echoes the pc, and line reads 0 whenever the stop falls outside source.
    const Case cases[] = {
        {0x1ABF, kStopOutsideSource, 0}, {0xC000, kStopOutsideSource, 0}, {0x1AC0, kStopOutsideSource, 0},
        {0x2001, kStopOnLine, 30},       {0x4000, kStopOnLine, 10},       {0x4004, kStopOnLine, 11},
        {0x4008, kStopOutsideSource, 0},  // inside the segment but on no line record
        {0xBFFF, kStopOutsideSource, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        int result = 0;
        auto session = project.stopped_at(c.pc, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(session->line(), c.line);
        EXPECT_EQ(session->stop_pc(), c.pc);
    }
}

TEST(LocateStopTest, FillsTheStopFieldsAndCleansTheTables) {
    DebugProject project;
    auto session = project.session();
    // AddTableEntry puts the address into the low 16 bits, which is why the breakpoint words can
    // be built with address 0. The 0x4003 entry is then disarmed.
    ASSERT_TRUE(session->AddTableEntry(0x4000, BreakForm::kStep, BreakTableId::Temporary));
    ASSERT_TRUE(session->AddTableEntry(0x4003, source_word(0, 3), BreakTableId::Breakpoints));
    ASSERT_TRUE(session->AddTableEntry(0x4005, source_word(0, 3), BreakTableId::Breakpoints));
    ASSERT_TRUE(session->DisableBreakPoint(source_word(0x4003, 3)));

    project.target.set_pc(0x4006);
    ASSERT_EQ(session->LocateStop(), kStopOnLine);
    EXPECT_EQ(session->source_path(), project.main_source);
    EXPECT_EQ(session->line(), 12u);
    EXPECT_EQ(session->line_start(), 0x4005);
    EXPECT_EQ(session->line_end(), 0x4007);
    EXPECT_EQ(session->procedure_end(), 0x4008);
    EXPECT_EQ(session->bank(), kDeviceBank);
    // LocateStop empties the temporary table and compacts the breakpoint table, so the disarmed
    // 0x4003 entry is gone and 0x4005 moves to slot 0.
    EXPECT_EQ(project.target.temp_word(0), 0u);
    EXPECT_EQ(project.target.break_word(0), source_word(0x4005, 3));
    EXPECT_EQ(project.target.break_word(1), 0u);
}

TEST(LocateStopTest, NeedsTheProgramsBankAndFlash) {
    DebugProject project;
    project.target.set_bank(kDeviceBank + 1);
    int result = 0;
    project.stopped_at(0x4000, &result);
    EXPECT_EQ(result, kStopOutsideSource);

    project.target.set_bank(kDeviceBank);
    // Even in the program's bank, setting flags 0x40 on these two pages leaves 0x4000 outside
    // source.
    project.target.set_page_flags(4, 0x40);
    project.target.set_page_flags(5, 0x40);
    project.stopped_at(0x4000, &result);
    EXPECT_EQ(result, kStopOutsideSource);

    // The fixed area belongs to every bank.
    project.target.set_bank(9);
    project.stopped_at(0x2000, &result);
    EXPECT_EQ(result, kStopOnLine);
}

TEST(LocateStopTest, AMissingDebugFileEndsTheRun) {
    DebugProject project;
    std::filesystem::remove(project.folder + "debug/game.deb");
    int result = 0;
    auto session = project.stopped_at(0x4000, &result);
    // The missing debug map turns the stop into a file error rather than an outside-source stop,
    // and last_file_error keeps the error code.
    EXPECT_EQ(result, kStopFileError);
    EXPECT_NE(session->last_file_error(), 0);
}

TEST(SetBreakPointTest, PlantsAtTheLineOrTheNextLineWithCode) {
    DebugProject project;
    auto session = project.session();
    const std::string modules[] = {"main"};
    struct Case {
        std::uint32_t line;
        int result;
        std::uint32_t word;
    };
    const Case cases[] = {
        {10, 0, source_word(0x4000, kDeviceBank)},
        {13, 14 << 4 | 1, source_word(0x4007, kDeviceBank)},  // blank line moves on
        {1, 10 << 4 | 1, source_word(0x4000, kDeviceBank)},
        {30, 0, source_word(0x2000, 0)},  // fixed area: no bank
        {31, kBreakNoCode, 0},
    };
    // Every planted breakpoint takes the next table slot, and a repeat at 0x4000 gets its own
    // entry. The table ends up as 0x4000, 0x4007, 0x4000, 0x2000.
    unsigned planted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::uint32_t word = 0;
        // The path is matched without regard to case.
        std::string path = project.main_source;
        // Turns the final 'm' of main.asm into 'M'.
        path.back() = 'M';
        EXPECT_EQ(session->SetBreakPoint(modules, path, c.line, &word), c.result);
        EXPECT_EQ(word, c.word);
        if (c.word) {
            EXPECT_EQ(project.target.break_word(planted++), c.word);
        }
    }
    EXPECT_TRUE(session->RemoveBreakPoint(source_word(0x2000, 0)));
}

// Only armed code entries of the bank now mapped: the fixed area and an entry
// without the bank flag belong to every bank.
TEST(SetBreakPointTest, PlantedAddressesAreTheArmedOnesOfTheMappedBank) {
    DebugProject project;
    auto session = project.session();
    const std::uint32_t entries[] = {
        source_word(0x4000, kDeviceBank), source_word(0x4003, kDeviceBank + 1),           // another bank
        source_word(0x2000, 0),           source_word(0x4005, kDeviceBank),               // disarmed below
        BreakForm::kBefore | 0x6000,      (BreakForm::kSource & ~be::kExecute) | 0x4007,  // a data entry
    };
    for (const std::uint32_t entry : entries)
        ASSERT_TRUE(session->AddTableEntry(static_cast<std::uint16_t>(entry), entry, BreakTableId::Breakpoints));
    ASSERT_TRUE(session->DisableBreakPoint(source_word(0x4005, kDeviceBank)));
    EXPECT_EQ(session->PlantedBreakAddresses(), (std::vector<std::uint16_t>{0x4000, 0x2000, 0x6000}));

    project.target.set_bank(kDeviceBank + 1);
    EXPECT_EQ(session->PlantedBreakAddresses(), (std::vector<std::uint16_t>{0x4003, 0x2000, 0x6000}));
}

TEST(SetBreakPointTest, ReportsWhyABreakpointCannotBePlaced) {
    DebugProject project;
    auto session = project.session();
    const std::string modules[] = {"main"};
    std::uint32_t word = 0;
    EXPECT_EQ(session->SetBreakPoint(modules, project.folder + "other.asm", 10, &word), kBreakNoModule);
    EXPECT_EQ(session->SetBreakPoint(modules, project.folder + "inc.asm", 1, &word), kBreakNoCode);
    const std::string missing[] = {"gone", "main"};
    // Although main follows it, an unreadable first module fails the whole call with
    // kBreakFileError.
    EXPECT_EQ(session->SetBreakPoint(missing, project.main_source, 10, &word), kBreakFileError);
    EXPECT_NE(session->last_file_error(), 0);

    auto map = project.make_map();
    map.objects[0].name = project.folder + "debug/other.obj";
    // The same session reads the rewritten map on its next call. Once the map names another
    // object, nothing is planted.
    project.write_files(project.make_object(), map);
    EXPECT_EQ(session->SetBreakPoint(modules, project.main_source, 10, &word), kBreakNotInMap);
    EXPECT_EQ(project.target.break_word(0), 0u);
}

// The objects and the debug map hold full paths as the build spelled them.
// A source reached through "..", the project opened through a link, or the
// project moved since the build: the breakpoint is planted all the same, and
// the stop names the file where it is now.
TEST(SetBreakPointTest, FindsTheSourceUnderAnyNameOfTheProject) {
    DebugProject project;
    // Empty files are enough for os::same_file to compare the paths the stop reports.
    project.dir.write("main.asm", "");
    project.dir.write("inc.asm", "");
    project.dir.write("common/x.asm", "");
    std::filesystem::create_directories(project.dir / "sub");
    testing_kit::TempDir elsewhere;
    std::filesystem::create_directory_symlink(project.dir.path(), elsewhere / "link");
    const std::string link = (elsewhere / "link").string() + "/";
    const std::string gone = (elsewhere / "gone").string() + "/";  // built there, moved since
    struct Case {
        const char* what;
        std::string recorded_folder;  // the project folder the build wrote
        std::string recorded_main;    // the source as the build named it, below that folder
        std::string session_folder;   // the project folder the run has now
        std::string source;           // the breakpoint's file as the editor names it
    };
    const Case cases[] = {
        {"a source beside the project folder", project.folder, "sub/../common/x.asm", project.folder,
         project.folder + "common/x.asm"},
        {"the project opened through a link", project.folder, "main.asm", link, link + "main.asm"},
        {"the project built through a link", link, "MAIN.ASM", project.folder, project.main_source},
        {"the project moved", gone, "main.asm", project.folder, project.main_source},
        {"the project moved, a source beside it", gone, "sub\\..\\common\\x.asm", project.folder,
         project.folder + "common/x.asm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = project.make_object();
        // The recorded paths use the build's folder, spelling and separators, including
        // backslashes, "..", and a different case.
        object.sources = {c.recorded_folder + c.recorded_main, c.recorded_folder + "inc.asm"};
        auto map = project.make_map();
        map.objects[0].name = c.recorded_folder + "DEBUG\\MAIN.OBJ";
        project.write_files(object, map);
        CDebugTarget session(TargetViews{project.target.eram, project.target.rom}, c.session_folder, "game",
                             testing::kSlot, 1);
        const std::string modules[] = {"main"};
        std::uint32_t word = 0;
        EXPECT_EQ(session.SetBreakPoint(modules, c.source, 10, &word), 0);
        EXPECT_EQ(word, source_word(0x4000, kDeviceBank));
        // The target memory is shared by every case, so the table is emptied before the next case
        // plants at 0x4000 again.
        session.ClearBreakPoints();

        project.target.set_pc(0x4000);
        ASSERT_EQ(session.LocateStop(), kStopOnLine);
        EXPECT_TRUE(os::same_file(session.source_path(), c.source)) << session.source_path();
        // The object is found where it is now, not at the recorded path.
        EXPECT_TRUE(os::file_exists(session.object_path())) << session.object_path();
    }
}

TEST(SetBreakPointTest, AFullTableLeavesTheBreakpointUnplanted) {
    DebugProject project;
    auto session = project.session();
    for (std::uint32_t i = 0; i + 1 < formats::kFirstBreakTableEntries; ++i)
        ASSERT_TRUE(
            session->AddTableEntry(static_cast<std::uint16_t>(i), BreakForm::kBefore, BreakTableId::Breakpoints));
    const std::string modules[] = {"main"};
    std::uint32_t word = 0;
    // One slot is left, but it holds the terminator, so the table counts as full and word stays 0.
    EXPECT_EQ(session->SetBreakPoint(modules, project.main_source, 10, &word), kBreakTableFull);
    EXPECT_EQ(word, 0u);
}

TEST(DebugFilesTest, CorruptOffsetsReadAsAbsent) {
    DebugProject project;
    auto spec = project.make_object();
    std::string object = testing::write_obj(spec);
    // Point the line table past the end of the file.
    const std::uint32_t beyond = 0xFFFFFFF0;
    // A bad lines_offset in the object header makes the stop fall outside source instead of
    // failing it.
    std::memcpy(object.data() + offsetof(formats::ObjFileHeader, lines_offset), &beyond, 4);
    project.dir.write("debug/main.obj", object);
    int result = 0;
    project.stopped_at(0x4000, &result);
    EXPECT_EQ(result, kStopOutsideSource);

    // An eight-byte map with these contents also reads as absent.
    project.dir.write("debug/game.deb", std::string("\x05\x00\x00\x00\xFF\xFF\xFF\xFF", 8));
    project.stopped_at(0x4000, &result);
    EXPECT_EQ(result, kStopOutsideSource);

    // Every object names the same long section table, whose sections all
    // name the same long segment table: the search ends, it does not multiply.
    std::string looped(0x10000, '\0');
    auto put = [&](std::size_t at, std::uint32_t value, std::size_t width) {
        std::memcpy(looped.data() + at, &value, width);
    };
    put(0, 0x10, 2);  // objects
    for (std::size_t o = 0; o < 0x10; ++o) {
        put(8 + 12 * o + 4, 0x7DF, 2);  // sections
        put(8 + 12 * o + 8, 0xC100, 4);
    }
    // Records run from 0xC100 to the end of the file: (0x10000 - 0xC100) / 8 = 0x7E0 of them, so
    // all 0x7DF sections are in range. Walked naively, the search would visit 16 × 0x7DF × 0x2000
    // segments, about 264 million.
    for (std::size_t at = 0xC100; at + 8 <= 0x10000; at += 8) {
        put(at, 0x100, 4);  // 0x2000 segments at 0x100
        put(at + 4, 0x2000, 2);
    }
    project.dir.write("debug/game.deb", looped);
    project.stopped_at(0x4000, &result);
    EXPECT_EQ(result, kStopOutsideSource);
}

}  // namespace
}  // namespace ide
