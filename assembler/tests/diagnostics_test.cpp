// The message lines in "output.msg" and the abort at the 103rd error.
#include "assembler/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using dravlin::AsmAbort;
using dravlin::Reporter;

// The table holds 6 ids in the 1000s, 38 in the 2000s (2000 to 2037) and 9 in the 3000s.
TEST(AsmDiagnostics, MessageTable) {
    // Doubled inner blanks and trailing blanks must come back exactly as stored.
    EXPECT_EQ(dravlin::message_text(1004), "can not  map view of file mapping");
    EXPECT_EQ(dravlin::message_text(2018), "procedure not define ");
    EXPECT_EQ(dravlin::message_text(2032), "code not in  segment ");
    EXPECT_EQ(dravlin::message_text(3000), "Too much macro paramter ");
    EXPECT_EQ(dravlin::message_text(3009), "divide by 0");
    EXPECT_EQ(dravlin::message_text(3008), "");
    int count = 0;
    // Scanning every id from 1000 to 3999 shows that the table has no entries beyond the 53.
    for (int id = 1000; id < 4000; ++id) count += !dravlin::message_text(id).empty();
    EXPECT_EQ(count, 6 + 38 + 9);
}

TEST(AsmDiagnostics, LineForms) {
    Reporter reporter;
    // No sink is set, so the reporter only holds the lines, but the transcript still records them.
    reporter.error(2001, "main.asm", 7);
    reporter.error(3005, "main.asm", 8, "pt.x");
    // A detail on any id other than 3005 follows the text after ": ".
    reporter.error(2021, "mac", 9, "a limit it passed");
    EXPECT_EQ(reporter.transcript(),
              "main.asm(7) syntax error 2001: syntax error\r\n"
              "main.asm(8) syntax error 3005: pt.x undefine symbol\r\n"
              "mac(9) syntax error 2021: macro declar error: a limit it passed\r\n");
    EXPECT_EQ(reporter.error_count(), 3);
}

TEST(AsmDiagnostics, FatalForms) {
    struct Case {
        int id;
        const char* file;
        const char* detail;
        const char* line;
    };
    // Here a detail replaces the text, an empty file leaves out the name, and 1005 drops the name
    // even when one is given.
    const Case cases[] = {
        {1002, "x.asm", "No such file or directory", "fatal error x.asm: 1002: No such file or directory\r\n"},
        {1001, "", "", "fatal error: 1001: can not alloc virtual memory\r\n"},
        {1005, "x.asm", "", "fatal error: 1005: out of memory\r\n"},
        {1006, "x.obj", "", "fatal error x.obj: 1006: write file error\r\n"},
    };
    for (const Case& c : cases) {
        Reporter reporter;
        EXPECT_THROW(reporter.fatal(c.id, c.file, c.detail), AsmAbort);
        EXPECT_EQ(reporter.transcript(), c.line);
    }
}

TEST(AsmDiagnostics, TheHundredAndThirdErrorAborts) {
    Reporter reporter;
    // Errors 1 to 102 stay under kAbortCount and must not throw.
    for (int i = 1; i <= 102; ++i) EXPECT_NO_THROW(reporter.error(2001, "a", i));
    EXPECT_THROW(reporter.error(2001, "a", 103), AsmAbort);
    // The line that aborts is still written before the throw.
    EXPECT_NE(reporter.transcript().find("a(103) syntax error"), std::string::npos);
}

// A message file on a full disk (/dev/full takes no byte) and one that could
// not be created: the lines go to the fallback stream, after one line that
// gives the reason for the first.
TEST(AsmDiagnostics, LinesTheMessageFileCannotTakeGoToTheFallback) {
    using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    // /dev/full opens, but every write to it fails with ENOSPC.
    const Stream full(std::fopen("/dev/full", "wb"), &std::fclose);
    ASSERT_TRUE(full);
    struct Case {
        std::FILE* sink;
        const char* fallback;
    };
    // For /dev/full the small fwrite is only buffered, and the fflush fails, which gives the
    // reason line. With a null sink the lines go straight to the fallback with no reason line.
    const Case cases[] = {
        {full.get(),
         "cannot write output.msg: No space left on device\n"
         "a(1) syntax error 2001: syntax error\r\nfatal error x.obj: 1006: write file error\r\n"},
        {nullptr, "a(1) syntax error 2001: syntax error\r\nfatal error x.obj: 1006: write file error\r\n"},
    };
    for (const Case& c : cases) {
        const Stream fallback(std::tmpfile(), &std::fclose);
        ASSERT_TRUE(fallback);
        Reporter reporter;
        // The transcript is empty here, so setting the sink writes nothing yet.
        reporter.set_sink(c.sink, fallback.get());
        reporter.error(2001, "a", 1);
        EXPECT_THROW(reporter.fatal(1006, "x.obj"), AsmAbort);
        // Reads back at most 4096 bytes, which is more than the expected lines need.
        std::string said(4096, '\0');
        std::rewind(fallback.get());
        said.resize(std::fread(said.data(), 1, said.size(), fallback.get()));
        EXPECT_EQ(said, c.fallback);
    }
}

}  // namespace
