// What Mossrel says when a link fails: the exact lines of output.msg, the exit
// code, and that no output is left behind.
#include <functional>

#include <gtest/gtest.h>

#include "linker/tests/link_fixture.h"
#include "linker/tests/test_objects.h"
#include "testing/file_size_limit.h"

namespace linker {
namespace {

using formats::FixupType;
using formats::testing::ObjBuilder;
using testing::library_of;
using testing::LinkFixture;
using testing::procedure_object;
using testing::startup_object;

// Ends output.msg when the link stops on one counted error with exit 1; fatal stops with exit 7
// print no summary, as the cases below show.
constexpr char kSummary1[] = "\r\nGAME.bin - 1 error(s), 0 warning(s)\r\n";

// One section with one segment of size filler bytes and no procedures or symbols, used to overflow
// a bank or the fixed data area by an exact count.
std::string sized_object(const std::string& section, int bank, std::size_t size) {
    ObjBuilder builder;
    builder.section(section, std::uint16_t(bank)).segment("text", std::vector<std::uint8_t>(size, 0xEA));
    return builder.bytes();
}

// setup writes the inputs into the fixture, objects and libraries are handed to link, and messages
// is the exact output.msg content expected.
struct DiagnosticCase {
    const char* name;
    std::function<void(LinkFixture&)> setup;
    std::vector<std::string> objects;
    std::vector<std::string> libraries;
    int exit_code;
    std::string messages;
};

// Redefinitions and unresolved externals are counted, exit 1 and end with the summary; every other
// case stops at once with exit 7 and its single line. No case may leave an image or a debug map.
TEST(MossrelDiagnostics, EachFailureGivesItsLinesAndExitCodeAndNoOutput) {
    const DiagnosticCase cases[] = {
        {"duplicate public",
         [](LinkFixture& f) {
             // main is defined by both a.obj and b.obj; only the second, B.OBJ, is reported, and
             // c.obj's reference to main adds no unresolved error.
             f.add("s.obj", startup_object());
             f.add("a.obj", procedure_object("main", 0));
             f.add("b.obj", procedure_object("main", 0));
             f.add("c.obj", procedure_object("other", 0, "main"));
         },
         {"s.obj", "a.obj", "b.obj", "c.obj"},
         {},
         1,
         std::string("DEBUG\\B.OBJ\t: error LNK2002: redefine symbol main\r\n") + kSummary1},
        {"second reset",
         [](LinkFixture& f) {
             // A second start-up object repeats both reset and farcall, giving two LNK2002 lines
             // and a summary of 2.
             f.add("s.obj", startup_object());
             f.add("t.obj", startup_object());
         },
         {"s.obj", "t.obj"},
         {},
         1,
         "DEBUG\\T.OBJ\t: error LNK2002: redefine symbol reset\r\n"
         "DEBUG\\T.OBJ\t: error LNK2002: redefine symbol farcall\r\n"
         "\r\nGAME.bin - 2 error(s), 0 warning(s)\r\n"},
        {"missing reset",
         [](LinkFixture& f) { f.add("a.obj", procedure_object("farcall", 0)); },
         {"a.obj"},
         {},
         7,
         " error LNK2017: miss funtion reset(...) \r\n"},
        {"missing farcall",
         [](LinkFixture& f) { f.add("a.obj", procedure_object("reset", 0)); },
         {"a.obj"},
         {},
         7,
         " error LNK2017: miss funtion farcall(...) \r\n"},
        {"unresolved without a library",
         [](LinkFixture& f) {
             // With no library given, an unresolved call stops with LNK2030, naming no object and
             // with no line ending; the next case adds a library and gets a counted LNK2001 naming
             // A.OBJ instead.
             f.add("s.obj", startup_object());
             f.add("a.obj", procedure_object("main", 0, "nowhere"));
         },
         {"s.obj", "a.obj"},
         {},
         7,
         " error LNK2030: Need library file"},
        {"unresolved with a library",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             f.add("a.obj", procedure_object("main", 0, "nowhere"));
             // x.lib exports only other, so nowhere is still unresolved after the library is
             // searched.
             f.add("x.lib", library_of({{"X.OBJ", procedure_object("other", 0)}}));
         },
         {"s.obj", "a.obj"},
         {"x.lib"},
         1,
         std::string("DEBUG\\A.OBJ\t: error LNK2001: unresolved external symbol nowhere\r\n") + kSummary1},
        {"fixed data area overflow",
         [](LinkFixture& f) {
             // 0x1F00 + 0x101 = 0x2001 bytes of global data, one past the 0x2000 the message
             // names.
             f.add("s.obj", startup_object());
             f.add("d.obj", sized_object("global", 0, 0x1F00));
             f.add("e.obj", sized_object("global", 0, 0x101));
         },
         {"s.obj", "d.obj", "e.obj"},
         {},
         7,
         " error LNK2026: The total length of data is ovesize(0x2000)"},
        {"bank overflow",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             // One byte more than bank 0 holds after its first 512 bytes and the 5-byte start-up
             // code.
             f.add("big.obj", sized_object("code", 0, 0x8000 - 512 - 5 + 1));
         },
         {"s.obj", "big.obj"},
         {},
         7,
         " error LNK2015: Code range oversize\r\n"},
        {"corrupt object",
         [](LinkFixture& f) {
             // Raising the section count to 100 makes the section table run past the end of the
             // file, as the message states.
             auto bytes = startup_object();
             bytes[56] = 100;  // section count
             f.add("s.obj", bytes);
         },
         {"s.obj"},
         {},
         7,
         "DEBUG\\S.OBJ\t: error LNK2007:not a valid object file (section table outside the file)\r\n"},
        {"more objects than the debug map counts",
         [](LinkFixture& f) { f.add("s.obj", startup_object()); },
         std::vector<std::string>(65536, "s.obj"),
         {},
         7,
         "DEBUG\\S.OBJ\t: error LNK2007:more than 65535 objects in one link\r\n"},
        {"missing object",
         [](LinkFixture&) {},
         {"gone.obj"},
         {},
         7,
         "DEBUG\\GONE.OBJ\t: error LNK2006:No such file or directory\r\n"},
        {"not a library",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             // Four bytes that are not in the library format are refused with LNK2011, naming the
             // library.
             f.add("x.lib", "LI\x01\x00");
         },
         {"s.obj"},
         {"x.lib"},
         7,
         "DEBUG\\X.LIB\t: error LNK2011:FileStyle is wrong!\r\n"},
        {"corrupt library member",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             // library_of puts the first member's object bytes at offset 12, so 12 + 56 hits that
             // member's section count; the message names both the library and the member.
             auto library = library_of({{"A.OBJ", procedure_object("other", 0)}});
             library[12 + 56] = 50;  // the member's section count
             f.add("x.lib", library);
         },
         {"s.obj"},
         {"x.lib"},
         7,
         "DEBUG\\X.LIB\t: error LNK2007:not a valid library (member A.OBJ: section table outside the file)\r\n"},
        {"bank above 26",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             // Banks run from 0 to 26; bank 27 is refused with the object's name.
             f.add("a.obj", procedure_object("main", 27));
         },
         {"s.obj", "a.obj"},
         {},
         7,
         "DEBUG\\A.OBJ\t: error LNK2007:bank 27 is above the last bank (26)\r\n"},
        {"cross-bank call with an addend",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             ObjBuilder caller;
             caller.section("code", 0).segment("text", {0x20, 0, 0, 0, 0, 0x60}).procedure("main", 0, 6);
             // An addend on a cross-bank Address fixup is refused although the segment has room
             // after the call.
             caller.external("helper").fixup(FixupType::Address, 1, "helper", 3);
             f.add("a.obj", caller.bytes());
             f.add("h.obj", procedure_object("helper", 1));
         },
         {"s.obj", "a.obj", "h.obj"},
         {},
         7,
         " error LNK2031: Symbol 'helper' relocate cross bank invalid"},
        {"cross-bank byte selector",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             ObjBuilder caller;
             caller.section("code", 0).segment("text", {0xA9, 0, 0, 0, 0, 0x60}).procedure("main", 0, 6);
             // A LowByte of a symbol that lies in another bank is refused.
             caller.external("helper").fixup(FixupType::LowByte, 1, "helper");
             f.add("a.obj", caller.bytes());
             f.add("h.obj", procedure_object("helper", 1));
         },
         {"s.obj", "a.obj", "h.obj"},
         {},
         7,
         " error LNK2031: Symbol 'helper' relocate cross bank invalid"},
        {"cross-bank word without room for a far call",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             ObjBuilder caller;
             // Only two bytes follow the first, while a far call takes five, as the next-bank pull
             // test shows with 20 02 42 01 01.
             caller.section("code", 0).segment("text", {0x20, 0, 0}).procedure("main", 0, 3);
             caller.external("helper").fixup(FixupType::Address, 1, "helper");
             f.add("a.obj", caller.bytes());
             f.add("h.obj", procedure_object("helper", 1));
         },
         {"s.obj", "a.obj", "h.obj"},
         {},
         7,
         " error LNK2031: Symbol 'helper' relocate cross bank invalid"},
        {"cross-bank data",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             ObjBuilder caller;
             caller.section("code", 0).segment("text", {0xAD, 0, 0, 0, 0, 0x60}).procedure("main", 0, 6);
             // An Address fixup to a Variable placed in bank 1 is refused as well.
             caller.external("table", formats::SymbolKind::Variable).fixup(FixupType::Address, 1, "table");
             f.add("a.obj", caller.bytes());
             ObjBuilder data;
             data.section("code", 1).segment("text", {1, 2, 3}).label("table", 0).make_public("table");
             f.add("d.obj", data.bytes());
         },
         {"s.obj", "a.obj", "d.obj"},
         {},
         7,
         " error LNK2031: Symbol 'table' relocate cross bank invalid"},
        {"internal far call",
         [](LinkFixture& f) {
             f.add("s.obj", startup_object());
             ObjBuilder caller;
             caller.section("code", 0).segment("text", {0, 0, 0, 0, 0x60}).procedure("main", 0, 5).make_public("main");
             // A FarCall fixup naming main, defined in the same object, gives LNK2029 rather than
             // LNK2031.
             caller.fixup(FixupType::FarCall, 0, "main");
             f.add("a.obj", caller.bytes());
         },
         {"s.obj", "a.obj"},
         {},
         7,
         " error LNK2029: Interal relocate in different bank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so no inputs or outputs carry over between cases.
        LinkFixture fixture;
        c.setup(fixture);
        auto run = fixture.link(c.objects, c.libraries);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.messages, c.messages);
        // has_outputs looks for debug/GAME.LKE and debug/GAME.DEB, so a failed link must leave
        // neither.
        EXPECT_FALSE(fixture.has_outputs());
    }
}

TEST(MossrelDiagnostics, UnresolvedExternalsAreAllListedUpToTheLimit) {
    // Each missing name gets a 2-byte zero slot and an Address fixup at offset i * 2, so count
    // names need count * 2 bytes.
    auto caller_of = [](int count) {
        ObjBuilder caller;
        caller.section("code", 0).segment("text", std::vector<std::uint8_t>(std::size_t(count) * 2, 0));
        caller.procedure("main", 0, std::uint16_t(count * 2));
        for (int i = 0; i < count; ++i) {
            const auto name = "missing" + std::to_string(i);
            caller.external(name).fixup(FixupType::Address, std::uint16_t(i * 2), name);
        }
        return caller.bytes();
    };
    // x.lib is given so unresolved names are reported one by one with LNK2001 rather than the
    // single LNK2030.
    auto link_with = [&](int count) {
        LinkFixture fixture;
        fixture.add("s.obj", startup_object());
        fixture.add("a.obj", caller_of(count));
        fixture.add("x.lib", library_of({{"X.OBJ", procedure_object("other", 0)}}));
        return fixture.link({"s.obj", "a.obj"}, {"x.lib"});
    };

    // Counts occurrences of what, stepping one past each match; the searched text appears once per
    // report line, so this equals the number of reports.
    auto count_lines = [](const std::string& text, const std::string& what) {
        std::size_t count = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    };
    // With 5 unresolved names all are listed and the summary counts 5.
    auto five = link_with(5);
    EXPECT_EQ(five.exit_code, 1);
    EXPECT_EQ(count_lines(five.messages, "\t: error LNK2001: unresolved external symbol missing"), 5u);
    const std::string summary = "\r\nGAME.bin - 5 error(s), 0 warning(s)\r\n";
    EXPECT_EQ(five.messages.substr(five.messages.size() - summary.size()), summary);

    // The 103rd report is followed by LNK2013, and the link ends without a summary.
    auto many = link_with(110);
    // missing0 to missing102 are the 103 reports; the exit stays 1 although the summary is gone.
    EXPECT_EQ(many.exit_code, 1);
    const std::string tail =
        "DEBUG\\A.OBJ\t: error LNK2001: unresolved external symbol missing102\r\n"
        " error LNK2013: Too Many g_wNumOfErrors...\r\n";
    // Checked first so that substr never gets a start past the end, which would throw, when the
    // output is short.
    ASSERT_GE(many.messages.size(), tail.size());
    EXPECT_EQ(many.messages.substr(many.messages.size() - tail.size()), tail);
}

// A full disk for "output.msg" (a file-size limit of 0 in this process), and
// the echo to standard error off ("-W2"): the messages go to standard error
// all the same, after a line that gives the reason.
TEST(MossrelDiagnostics, MessagesThatOutputMsgCannotTakeGoToStandardError) {
    LinkFixture fixture;
    fixture.add("s.obj", startup_object());
    fixture.add("a.obj", procedure_object("main", 0, "missing"));
    fixture.add("x.lib", library_of({{"X.OBJ", procedure_object("other", 0)}}));
    testing::ToolRun run;
    {
        // The limit lasts only for this scope, so it governs the link's writes and not the reads
        // and checks below.
        const testing_kit::FileSizeLimit full_disk;
        run = fixture.link({"s.obj", "a.obj"}, {"x.lib"});
    }
    EXPECT_EQ(run.exit_code, 1);
    // output.msg keeps no bytes under the limit; standard error holds the reason line, then the
    // very lines output.msg would have held, CRLF endings kept.
    EXPECT_EQ(run.messages, "");
    EXPECT_EQ(run.err, "cannot write output.msg: File too large\n"
                       "DEBUG\\A.OBJ\t: error LNK2001: unresolved external symbol missing\r\n" +
                           std::string(kSummary1));
}

TEST(MossrelDiagnostics, BadCommandLines) {
    const std::string usage =
        "usage: MOSSREL [options] [filename]\r\n\r\n\tOptions:\r\n\t/OBJPATH: all obj files path\r\n"
        "\t/OBJ:\t  obj files\r\n\t/LIBS:\t  Librarys filename\r\n\t/NAME:\t  display filename\r\n"
        "\t/OUT:\t  out put filename\r\n\t/FILEHEAD: filename of filehead\r\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The first two lack an object path (/OBJS before /OBJPATH, or /OBJPATH followed by a
    // keyword); the next two lack object names; /NAME absent or followed by a keyword gives the
    // display-name message, and /OUT absent or with an empty base name gives the output-name
    // message.
    const Case cases[] = {
        {{"/OBJS", "a.obj"}, "\nMissing OBJ file path in command Line\r\n"},
        {{"/OBJPATH", "/OBJS", "a.obj"}, "\nMissing OBJ file path in command Line\r\n"},
        {{"/OBJPATH", "d\\", "a.obj"}, "\nMissing OBJ file Name in command Line\r\n"},
        {{"/OBJPATH", "d\\", "/OBJS", "/NAME", "x"}, "\nMissing OBJ file Name in command Line\r\n"},
        {{"/OBJPATH", "d\\", "/OBJS", "a.obj", "/LIBS", "/OUT", "x.lke"},
         "\nMissing file Name display on Simulater in command Line\r\n"},
        {{"/OBJPATH", "d\\", "/OBJS", "a.obj", "/NAME", "/OUT", "x.lke"},
         "\nMissing file Name display on Simulater in command Line\r\n"},
        {{"/OBJPATH", "d\\", "/OBJS", "a.obj", "/NAME", "n"}, "\nMissing output file Name in command Line\r\n"},
        {{"/OBJPATH", "d\\", "/OBJS", "a.obj", "/NAME", "n", "/OUT", "dir\\.lke"},
         "\nMissing output file Name in command Line\r\n"},
        // Keywords are whole words: "/OBJECTS" is neither "/OBJ" nor "/OBJS".
        {{"/OBJPATH", "d\\", "/OBJECTS", "a.obj"}, "\nMissing OBJ file Name in command Line\r\n"},
    };
    for (const auto& c : cases) {
        LinkFixture fixture;
        // run passes the arguments as given, without link's folder, /AUTO or -W2.
        auto run = fixture.run(c.arguments);
        EXPECT_EQ(run.exit_code, 7);
        // The reason and the usage go both to output.msg and to standard error, while standard
        // output begins with the banner.
        EXPECT_EQ(run.messages, c.message + usage);
        EXPECT_EQ(run.err, c.message + usage);
        EXPECT_EQ(run.out.rfind("Marlowquin 6502 Linker Version 1.00\r\n\t\t\t", 0), 0u);
    }

    LinkFixture fixture;
    // With no arguments the usage goes to standard output only, in another form (a bare LF after
    // Options: and two spaces after /OBJPATH:), the exit is 1, and an empty output.msg is still
    // created.
    auto bare = fixture.run({});
    EXPECT_EQ(bare.exit_code, 1);
    EXPECT_EQ(bare.messages, "");
    EXPECT_NE(bare.out.find("usage: MOSSREL [options] [filename]\r\n\r\n\tOptions:\n\t/OBJPATH:  all obj files path"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(fixture.dir() / "output.msg"));
}

}  // namespace
}  // namespace linker
