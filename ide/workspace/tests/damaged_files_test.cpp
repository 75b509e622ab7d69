// The sample's workspace and project files, cut, flipped and stretched: a
// start (open) and an exit (close) with no change by the user leave every
// file byte for byte as it was, and a damaged file that opens is reported once
// with its line. Changing the workspace writes the file anew and keeps the
// damaged original beside it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "ide/workspace/tests/workspace_fixture.h"
#include "testing/golden.h"

namespace ide::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kReport = "Not all of the workspace could be read:\n";

class DamagedFiles : public WorkspaceFixture {
protected:
    void SetUp() override {
        const fs::path sample = testing_kit::source_path("samples/hello");
        for (const char* name : {"HELLO.WSP", "HELLO.PRJ", "hello.asm"}) fs::copy_file(sample / name, dir / name);
        sample_project = Read("HELLO.PRJ");
        sample_workspace = Read("HELLO.WSP");
    }

    enum class Outcome { refused, opened, reported };

    // Starts on the workspace with one file replaced by `bytes` and exits;
    // what came of the start.
    Outcome StartAndExit(std::string_view name, const std::string& bytes) {
        dir.write("HELLO.PRJ", sample_project);
        dir.write("HELLO.WSP", sample_workspace);
        dir.write(name, bytes);
        host.messages.clear();
        host.opened.clear();
        (void)manager.OpenWorkspace(PathOf("HELLO.WSP"));
        const bool opened = manager.IsOpen();  // also when some document could not be opened
        host.documents = host.opened;          // what an application would have open now
        const std::vector<std::string> reports = Reports();
        EXPECT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
        EXPECT_EQ(Read(name), bytes);
        EXPECT_EQ(Read("HELLO.PRJ"), name == "HELLO.PRJ" ? bytes : sample_project);
        EXPECT_EQ(Read("HELLO.WSP"), name == "HELLO.WSP" ? bytes : sample_workspace);
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".orig")));
        if (!opened) {
            EXPECT_TRUE(reports.empty()) << "a refused file is reported by its error alone";
            return Outcome::refused;
        }
        if (reports.empty()) return Outcome::opened;
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(PathOf(name) + ", line "), std::string::npos) << reports[0];
        return Outcome::reported;
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const std::string& message : host.messages)
            if (message.starts_with(kReport)) reports.push_back(message);
        return reports;
    }

    std::string sample_project;
    std::string sample_workspace;
};

// A cut file opens, reported, anywhere from the end of its header on, up to
// its last line: a display name cut short is a whole file of a shorter name,
// as the writer ends its files there. A header cut short, or ending in a
// lone CR, is no header.
TEST_F(DamagedFiles, ACutProjectFileIsReportedAndLeftAsItWas) {
    const std::size_t header_end = sample_project.find("\r\n");
    const std::size_t whole_from = sample_project.rfind("HELLO") + 1;
    for (std::size_t size = 0; size < sample_project.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        const Outcome outcome = StartAndExit("HELLO.PRJ", sample_project.substr(0, size));
        EXPECT_EQ(outcome, size < header_end || size == header_end + 1 ? Outcome::refused
                           : size < whole_from                         ? Outcome::reported
                                                                       : Outcome::opened);
    }
}

// The reported line is the one the file now ends in: a cut within a line
// (its text or its line end) names that line, also where what was left of it
// still reads (a source's name cut short), and a cut just after a line's end
// names the line that is missing. Each project file is cut at each place of
// its last lines; in every form, a display name cut short is a whole file of
// a shorter name.
TEST_F(DamagedFiles, ACutInTheLastLinesIsReportedWithItsOwnLine) {
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("HELLO.WSP"))) << manager.GetLastErrorText();
    ASSERT_TRUE(manager.AddBank("SECOND", " -CB 0x4000 -DB 0x0 -CL 0x8000 -DL 0x0 -BN 0x1"));
    ASSERT_TRUE(manager.AddFile(PathOf("second.asm"), "SECOND"));
    ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
    const std::string written = Read("HELLO.PRJ");  // two banks, no line end after the display name
    ASSERT_NE(written.rfind("#DISPLAYNAME = H"), std::string::npos) << written;
    std::string with_lf = sample_project;
    std::erase(with_lf, '\r');

    const auto whole_from = [](const std::string& project) {  // cuts from here on leave a whole file
        return project.rfind("#DISPLAYNAME = H") + std::string_view("#DISPLAYNAME = H").size();
    };
    const struct {
        const char* what;
        std::string project;
        std::size_t whole_from;
    } files[] = {
        {"the sample", sample_project, whole_from(sample_project)},
        {"LF line ends", with_lf, whole_from(with_lf)},
        {"the writer's own form", written, whole_from(written)},
    };
    constexpr int kLastLines = 4;
    for (const auto& file : files) {
        std::size_t from = file.project.size();
        for (int ends = 0; from > 0 && ends <= kLastLines;) ends += file.project[--from] == '\n';
        for (std::size_t size = from + 1; size < file.project.size(); ++size) {
            const std::string cut = file.project.substr(0, size);
            const std::size_t line = 1 + std::size_t(std::count(cut.begin(), cut.end(), '\n'));
            SCOPED_TRACE(std::string(file.what) + " cut at " + std::to_string(size) + ", in line " +
                         std::to_string(line));
            if (size >= file.whole_from) {
                EXPECT_EQ(StartAndExit("HELLO.PRJ", cut), Outcome::opened);
                continue;
            }
            ASSERT_EQ(StartAndExit("HELLO.PRJ", cut), Outcome::reported);
            const std::string report = Reports().at(0);
            const std::string named = PathOf("HELLO.PRJ") + ", line ";
            EXPECT_TRUE(report.find(named + std::to_string(line) + ": ") != std::string::npos) << report;
        }
    }
}

// The writer's own form ends with the display name and no line end: that
// file is whole. Cut within its display name's line, it is reported where
// that can be told: with the name's value gone.
TEST_F(DamagedFiles, TheWritersOwnFormIsWholeAndReportedWithoutItsDisplayName) {
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("HELLO.WSP"))) << manager.GetLastErrorText();
    manager.SetOutputName("OTHER");  // a change: the project file is written in the writer's form
    ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
    const std::string written = Read("HELLO.PRJ");
    ASSERT_TRUE(written.ends_with("\r\n#DISPLAYNAME = HELLO")) << written;
    sample_project = written;

    EXPECT_EQ(StartAndExit("HELLO.PRJ", written), Outcome::opened);
    for (const char* cut : {"#DISPLAYNAME = ", "#DISPLAYNAME =", "#DISPLAYNAME"}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(StartAndExit("HELLO.PRJ", written.substr(0, written.rfind("#DISPLAYNAME")) + cut), Outcome::reported);
    }
}

// Every cut of the workspace file loses its project line (refused) or only
// its last line end.
TEST_F(DamagedFiles, ACutWorkspaceFileIsRefusedOrLeftAsItWas) {
    const std::size_t whole_from = sample_workspace.find("HELLO.PRJ") + std::string_view("HELLO.PRJ").size();
    for (std::size_t size = 0; size < sample_workspace.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        EXPECT_EQ(StartAndExit("HELLO.WSP", sample_workspace.substr(0, size)),
                  size < whole_from ? Outcome::refused : Outcome::opened);
    }
}

// A flipped bit anywhere (letters change case, a blank becomes a NUL, line
// ends become text): refused, opened or reported, the files stay as they were.
TEST_F(DamagedFiles, AFlippedByteAnywhereLeavesBothFilesAsTheyWere) {
    for (const auto* name : {"HELLO.PRJ", "HELLO.WSP"}) {
        const std::string& sample = std::string_view(name) == "HELLO.PRJ" ? sample_project : sample_workspace;
        for (std::size_t at = 0; at < sample.size(); ++at) {
            SCOPED_TRACE(std::string(name) + " flipped at " + std::to_string(at));
            std::string flipped = sample;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
            (void)StartAndExit(name, flipped);
        }
    }
}

TEST_F(DamagedFiles, EachKindOfDamageHasItsOutcome) {
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string huge(10 << 20, 'x');
    std::string without_cr = sample_project;
    std::erase(without_cr, '\r');
    const struct {
        const char* what;
        const char* file;
        std::string bytes;
        Outcome outcome;
    } cases[] = {
        {"a code mode of neither kind", "HELLO.PRJ", replaced(sample_project, "= BIN", "= BIO"), Outcome::reported},
        {"a code mode in small letters", "HELLO.PRJ", replaced(sample_project, "= BIN", "= bin"), Outcome::opened},
        {"a NUL in a source name", "HELLO.PRJ", replaced(sample_project, "hello.asm", std::string("hel\0o.asm", 9)),
         Outcome::reported},
        {"an unknown key", "HELLO.PRJ", replaced(sample_project, "#CODEMODE", "#CODEMODF"), Outcome::reported},
        {"a bank name changed", "HELLO.PRJ", replaced(sample_project, "MAIN", "MAIM"), Outcome::opened},
        {"a second display name", "HELLO.PRJ", sample_project + "#DISPLAYNAME = OTHER", Outcome::reported},
        {"a 10 MB line without a key", "HELLO.PRJ", replaced(sample_project, "\r\n\r\n", "\r\n" + huge + "\r\n"),
         Outcome::reported},
        {"a 10 MB source name", "HELLO.PRJ", replaced(sample_project, "hello.asm", huge), Outcome::refused},
        {"a 10 MB document", "HELLO.WSP", sample_workspace + "#OPENEDFILE=" + huge + "\r\n", Outcome::opened},
        {"a NUL in the project name", "HELLO.WSP",
         replaced(sample_workspace, "HELLO.PRJ", std::string("HEL\0O.PRJ", 9)), Outcome::refused},
        {"an unknown workspace key", "HELLO.WSP", sample_workspace + "#OPENEDFIL=" + PathOf("hello.asm") + "\r\n",
         Outcome::reported},
        // Whole files in forms of their own, ending as the writer ends its files.
        {"keys in small letters, no final line end", "HELLO.PRJ",
         replaced(replaced(sample_project, "#SOURCE", "#Source"), "HELLO\r\n", "HELLO"), Outcome::opened},
        {"a tab after '=', no final line end", "HELLO.PRJ",
         replaced(replaced(sample_project, "= hello", "=\thello"), "HELLO\r\n", "HELLO"), Outcome::opened},
        {"LF line ends, no final one", "HELLO.PRJ", without_cr.substr(0, without_cr.size() - 1), Outcome::opened},
        {"a source's line without its line end", "HELLO.PRJ",
         sample_project.substr(0, sample_project.find("hello.asm") + 9), Outcome::reported},
        // A text editor's byte-order mark before the header.
        {"a byte-order mark before the project header", "HELLO.PRJ", "\xEF\xBB\xBF" + sample_project, Outcome::opened},
        {"a byte-order mark before the workspace header", "HELLO.WSP", "\xEF\xBB\xBF" + sample_workspace,
         Outcome::opened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StartAndExit(c.file, c.bytes), c.outcome);
    }
}

// The report names the file, the line and what was wrong with it.
TEST_F(DamagedFiles, TheReportNamesTheLineAndWhatWasWrong) {
    std::string project = sample_project;
    project.replace(project.find("= BIN"), 5, "= BIO");
    ASSERT_EQ(StartAndExit("HELLO.PRJ", project), Outcome::reported);
    EXPECT_EQ(Reports().at(0), std::string(kReport) + PathOf("HELLO.PRJ") +
                                   ", line 4: an unknown code mode, taken as a library: \"#CODEMODE = BIO\"\n"
                                   "Such a file is left as it is until the workspace is changed; its first save "
                                   "then keeps it beside as \".orig\".");
}

// Documents that could not be opened keep their places in the list.
TEST_F(DamagedFiles, DocumentsThatCouldNotBeOpenedAreKept) {
    const std::string workspace = sample_workspace +
                                  "#OPENEDFILE=/not/mounted/a.asm\r\n#OPENEDFILE=" + PathOf("hello.asm") +
                                  "\r\n#OPENEDFILE=/not/mounted/b.asm\r\n";
    EXPECT_EQ(StartAndExit("HELLO.WSP", workspace), Outcome::opened);
    EXPECT_EQ(host.opened, std::vector<std::string>{PathOf("hello.asm")});

    // Opening another document is a change: the missing ones stay around it.
    dir.write("HELLO.WSP", workspace);
    ASSERT_FALSE(manager.OpenWorkspace(PathOf("HELLO.WSP")));
    EXPECT_EQ(manager.GetLastErrorCode(), kErrorDocuments);
    EXPECT_EQ(manager.GetLastErrorText(),
              "Not all document can be opened!\n"
              "/not/mounted/a.asm: No such file or directory\n"
              "/not/mounted/b.asm: No such file or directory");
    host.documents = {PathOf("hello.asm"), PathOf("new.asm")};
    ASSERT_TRUE(manager.CloseWorkspace());
    EXPECT_EQ(Read("HELLO.WSP"), sample_workspace +
                                     "#OPENEDFILE=/not/mounted/a.asm\r\n#OPENEDFILE=" + PathOf("hello.asm") +
                                     "\r\n#OPENEDFILE=/not/mounted/b.asm\r\n#OPENEDFILE=" + PathOf("new.asm") + "\r\n");
}

// Documents of the workspace file that cannot be opened, not on disk or
// refused by the application (a folder, a FIFO), are told in one message,
// each with its reason, in the file's order; past ten, how many more there
// are. The workspace opens, and each keeps its place in the list.
TEST_F(DamagedFiles, DocumentsThatCannotBeOpenedAreToldInOneMessage) {
    std::string workspace = sample_workspace;
    std::string told = "Not all document can be opened!";
    for (int i = 0; i < 12; ++i) {
        const std::string path = PathOf("doc" + std::to_string(i) + ".asm");
        const char* reason = i % 3 == 0   ? "No such file or directory"
                             : i % 3 == 1 ? "Is a directory"
                                          : "Not a regular file";
        if (i % 3 != 0) {
            dir.write("doc" + std::to_string(i) + ".asm", "");
            host.refused[path] = reason;
        }
        workspace += "#OPENEDFILE=" + path + "\r\n";
        if (i == 4) workspace += "#OPENEDFILE=" + PathOf("hello.asm") + "\r\n";
        if (i < 10) told += "\n" + path + ": " + reason;
    }
    told += "\n... and 2 more.";
    dir.write("HELLO.WSP", workspace);
    EXPECT_FALSE(manager.OpenWorkspace(PathOf("HELLO.WSP")));
    EXPECT_EQ(manager.GetLastErrorCode(), kErrorDocuments);
    EXPECT_EQ(manager.GetLastErrorText(), told);
    EXPECT_TRUE(manager.IsOpen());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.opened, std::vector<std::string>{PathOf("hello.asm")});
    host.documents = {PathOf("hello.asm"), PathOf("new.asm")};
    ASSERT_TRUE(manager.CloseWorkspace());
    EXPECT_EQ(Read("HELLO.WSP"), workspace + "#OPENEDFILE=" + PathOf("new.asm") + "\r\n");
}

// The first save after a change writes the whole file and keeps the damaged
// one beside it; a later save leaves that copy, and a copy kept in an earlier
// session is never replaced.
TEST_F(DamagedFiles, AChangeWritesTheFileAndKeepsTheDamagedOriginalOnce) {
    std::string damaged = sample_project;
    damaged.replace(damaged.find("= BIN"), 5, "= BIO");
    dir.write("HELLO.PRJ.orig", "an earlier session's copy");
    dir.write("HELLO.PRJ", damaged);
    ASSERT_TRUE(manager.OpenWorkspace(PathOf("HELLO.WSP"))) << manager.GetLastErrorText();
    EXPECT_EQ(Reports().size(), 1u);
    ASSERT_TRUE(manager.SaveWorkspace());
    EXPECT_EQ(Read("HELLO.PRJ"), damaged);

    ASSERT_TRUE(manager.AddFile(PathOf("more.asm"), "MAIN"));
    ASSERT_TRUE(manager.SaveWorkspace());
    EXPECT_NE(Read("HELLO.PRJ").find("#CODEMODE = LIB\r\n"), std::string::npos);
    EXPECT_NE(Read("HELLO.PRJ").find("#SOURCE = more.asm\r\n"), std::string::npos);
    EXPECT_EQ(Read("HELLO.PRJ.orig"), "an earlier session's copy");
    EXPECT_EQ(Read("HELLO.PRJ.orig.2"), damaged);

    manager.SetOutputName("OTHER");
    ASSERT_TRUE(manager.CloseWorkspace());
    EXPECT_FALSE(fs::exists(dir / "HELLO.PRJ.orig.3"));
    EXPECT_EQ(Reports().size(), 1u);
}

// Records the user did not change keep their form: paths of the machine the
// workspace was made on, in another case, relative. Opened and closed, every
// file is as it was; saved for another change, the records still read as
// they did. Each record names the sample's source, which opens once, and the
// breakpoint file's records are on it.
TEST_F(DamagedFiles, RecordsTheUserDidNotChangeKeepTheirForm) {
    formats::BreakPointRecord records[2] = {};
    records[0].line = 11;
    std::strcpy(records[0].source_path, "C:\\OLDPC\\PROJ\\hello.asm");
    records[1].line = 12;
    std::strcpy(records[1].source_path, "C:\\OLDPC\\PROJ\\HELLO.ASM");
    const std::string breakpoints(reinterpret_cast<const char*>(records), sizeof records);
    const std::string lower_source = sample_project;
    std::string upper_source = sample_project;
    upper_source.replace(upper_source.find("hello.asm"), 9, "HELLO.ASM");
    const struct {
        const char* record;
        const std::string& project;
    } cases[] = {
        {"hello.asm", lower_source},
        {"HELLO.ASM", lower_source},
        {"./hello.asm", upper_source},
        {"C:\\OLDPC\\PROJ\\hello.asm", lower_source},
        {"C:\\OLDPC\\PROJ\\hello.asm", upper_source},
        {"C:\\OLDPC\\PROJ\\HELLO.ASM", lower_source},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string workspace = sample_workspace + "#OPENEDFILE=" + c.record + "\r\n";
        dir.write("HELLO.EXW", breakpoints);
        sample_project = c.project;
        EXPECT_EQ(StartAndExit("HELLO.WSP", workspace), Outcome::opened);
        EXPECT_EQ(host.opened, std::vector<std::string>{PathOf("hello.asm")});
        EXPECT_EQ(Read("HELLO.EXW"), breakpoints);

        ASSERT_TRUE(manager.OpenWorkspace(PathOf("HELLO.WSP"))) << manager.GetLastErrorText();
        CVyrBreakPointMgr& list = manager.GetBreakPoints();
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.Find(11, PathOf("hello.asm")), 0);
        EXPECT_EQ(list.Find(12, PathOf("hello.asm")), 1);
        manager.SetOutputName("OTHER");
        ASSERT_TRUE(manager.CloseWorkspace()) << manager.GetLastErrorText();
        EXPECT_EQ(Read("HELLO.WSP"), workspace);
        EXPECT_EQ(Read("HELLO.EXW"), breakpoints);
    }
}

}  // namespace
}  // namespace ide::testing
