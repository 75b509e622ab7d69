// Reading and writing files: round trips, failures, and the safe save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editor/sec_edit.h"
#include "editor/tests/edit_fixture.h"
#include "testing/file_size_limit.h"
#include "testing/temp_dir.h"

namespace editor {
namespace {

using testing::Lines;
using testing_kit::read_file;
using testing_kit::TempDir;

// Each file is read and written back byte for byte, with the line end type read from it. A file
// with no line end counts as CR LF, and reading leaves the buffer unmodified. The 40,000-byte
// lines are cut on reading yet come back whole, and in the 32 KB case the CR LF sits at bytes
// 32,766 and 32,767.
TEST(EditorFileRoundTrip, LoadThenSaveKeepsTheBytes) {
    std::string long_line(40000, 'y');
    struct Case {
        const char* name;
        std::string bytes;
        int type;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n\r\nlast", kLineEndCrLf},
        {"lf", "one\ntwo\n", kLineEndLf},
        {"cr", "one\rtwo\r", kLineEndCr},
        {"lfcr", "one\n\rtwo", kLineEndLfCr},
        {"no line end", "single", kLineEndCrLf},
        {"empty", "", kLineEndCrLf},
        {"long line", "a\r\n" + long_line + "\r\nb\r\n", kLineEndCrLf},
        {"long first line", long_line + "\nz", kLineEndLf},
        {"crlf across 32 KB", std::string(32766, 'q') + "\r\n" + std::string(100, 'r'), kLineEndCrLf},
        {"high bytes", "\xB0\xA1\xC4\xE3\r\n\x81\x40\r\n", kLineEndCrLf},
        // A lone CR or LF as the last byte of a file with a two-byte line end.
        {"crlf ending in a lone cr", "one\r\ntwo\r", kLineEndCrLf},
        {"crlf ending in a lone lf", "one\r\ntwo\n", kLineEndCrLf},
        {"crlf ending in a lone cr line", "one\r\n\r", kLineEndCrLf},
        {"lfcr ending in a lone lf", "one\n\rtwo\n", kLineEndLfCr},
    };
    // A fresh directory and buffer for each case keep the cases apart.
    for (const Case& c : cases) {
        TempDir dir;
        auto path = dir.write("f.txt", c.bytes);
        SECEdit edit;
        ASSERT_EQ(edit.ReadFile(path), kOk) << c.name;
        EXPECT_EQ(edit.GetLineEndType(), c.type) << c.name;
        EXPECT_EQ(edit.GetModified(), 0) << c.name;
        ASSERT_EQ(edit.WriteFile(dir / "out.txt"), kOk) << c.name;
        EXPECT_EQ(read_file(dir / "out.txt"), c.bytes) << c.name;
    }
}

// Line ends of another kind are written back as the file's own type, and a 0x1A byte is dropped
// only when it is the very last byte.
TEST(EditorFileRoundTrip, LineEndsThatAreNotTheFilesTypeAreNormalised) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string saved;
    } cases[] = {
        // A CR LF in an LF file is one line end, never an extra empty line.
        {"crlf in lf file", "a\nb\r\nc\n", "a\nb\nc\n"},
        {"crlf in lfcr file", "a\n\rb\r\nc\n\r", "a\n\rb\n\rc\n\r"},
        // Two identical bytes are two line ends.
        {"doubled cr in crlf file", "a\r\n\r\rb", "a\r\n\r\n\r\nb"},
        {"lone lf in crlf file", "a\r\nb\nc", "a\r\nb\r\nc"},
        // The end-of-file mark goes only at the very end.
        {"eof mark", "a\r\nb\x1A", "a\r\nb"},
        {"eof mark inside", "a\x1A\r\nb\r\n", "a\x1A\r\nb\r\n"},
        {"eof mark at 32 KB", std::string(32766, 'q') + "\x1A" + "tail\r\n",
         std::string(32766, 'q') + "\x1A" + "tail\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        SECEdit edit;
        ASSERT_EQ(edit.ReadFile(dir.write("f.txt", c.bytes)), kOk) << c.name;
        ASSERT_EQ(edit.WriteFile(dir / "out.txt"), kOk) << c.name;
        EXPECT_EQ(read_file(dir / "out.txt"), c.saved) << c.name;
    }
}

// An empty file becomes one empty line with no line end, while the buffer's type comes from the
// profile. Splitting that line gives the first line an LF and leaves the new line without one.
TEST(EditorFileRead, EmptyFileIsOneEmptyLineWithTheConfiguredLineEnd) {
    TempDir dir;
    MemoryProfile profile;
    // The line end type is set under the section the buffer then loads its settings from.
    profile.WriteProfileInt("Editor\\C Files", "Line end type", kLineEndLf);
    SECEdit edit(profile);
    edit.SetSettingsSection("Editor\\C Files");
    edit.LoadSettings();
    ASSERT_EQ(edit.ReadFile(dir.write("empty.c", "")), kOk);
    EXPECT_EQ(Lines(edit), "[]");
    EXPECT_EQ(edit.GetLineEndType(), kLineEndLf);
    ASSERT_EQ(edit.SplitLine({edit.GetFirstLine(), 0}, true), kOk);
    EXPECT_EQ(Lines(edit), "[\n][]");
}

// 16,384 bytes with no line end are cut into pieces and reported with a warning; the next read, of
// a short file, clears the warning.
TEST(EditorFileRead, LongLinesAreCutAndReported) {
    TempDir dir;
    SECEdit edit;
    ASSERT_EQ(edit.ReadFile(dir.write("f.txt", std::string(16384, 'x'))), kOk);
    EXPECT_EQ(edit.GetReadWarning(), kLongLinesWrapped);
    // Two lines: one full piece and the rest.
    EXPECT_EQ(edit.GetLineCount(), 2);
    ASSERT_EQ(edit.ReadFile(dir.write("g.txt", "short\r\n")), kOk);
    EXPECT_EQ(edit.GetReadWarning(), 0);
}

TEST(EditorFileRead, FailuresLeaveNoPartialText) {
    TempDir dir;
    SECEdit edit;
    ASSERT_EQ(edit.ReadFile(dir.write("good.txt", "keep\r\n")), kOk);
    // A missing file fails before the buffer is touched, so its text stays.
    EXPECT_EQ(edit.ReadFile(dir / "missing.txt"), ENOENT);
    EXPECT_EQ(Lines(edit), "[keep\r\n]");  // nothing was read, nothing lost
    // The length 8 keeps the NUL byte, at which a string built from a C string would stop. Unlike
    // the missing file, this read leaves the buffer as one empty line.
    EXPECT_EQ(edit.ReadFile(dir.write("nul.txt", std::string("a\r\nb\0c\r\n", 8))), kNullsInFile);
    EXPECT_EQ(ResultMessage(kNullsInFile), "Nulls encounterd in file.  Use another editor to edit this file.");
    EXPECT_EQ(Lines(edit), "[]");
    EXPECT_EQ(edit.ReadFile(dir.path()), EISDIR);
}

TEST(EditorFileRead, ReadOnlyFileMakesTheBufferReadOnly) {
    TempDir dir;
    auto path = dir.write("ro.txt", "abc\r\n");
    ::chmod(path.c_str(), 0444);
    SECEdit edit;
    ASSERT_EQ(edit.ReadFile(path), kOk);
    EXPECT_EQ(edit.GetReadOnly(), 1);
    EXPECT_EQ(edit.InsertChar({edit.GetFirstLine(), 0}, 'x', true, true), kReadOnly);
    EXPECT_EQ(edit.WriteFile(path), kReadOnly);
    EXPECT_EQ(read_file(path), "abc\r\n");
}

// Saving replaces the file's contents, clears the modified flag and keeps the 0640 permission
// bits.
TEST(EditorFileWrite, SaveReplacesTheFileWholeAndKeepsItsMode) {
    TempDir dir;
    auto path = dir.write("f.txt", "old\r\n");
    ::chmod(path.c_str(), 0640);
    SECEdit edit;
    ASSERT_EQ(edit.ReadFile(path), kOk);
    edit.InsertString({edit.GetFirstLine(), 0}, "new ", true, true);
    EXPECT_EQ(edit.GetModified(), 1);
    ASSERT_EQ(edit.WriteFile(path), kOk);
    EXPECT_EQ(edit.GetModified(), 0);
    EXPECT_EQ(read_file(path), "new old\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(EditorFileWrite, FailedSaveLeavesTheOldFile) {
    TempDir dir;
    auto path = dir.write("f.txt", "old\r\n");
    SECEdit edit;
    ASSERT_EQ(edit.ReadFile(path), kOk);
    edit.InsertString({edit.GetFirstLine(), 0}, "much longer new text ", true, true);
    // A file size limit makes the write fail half way, as a full disk would.
    const int code = [&] {
        const testing_kit::FileSizeLimit full_disk(8);
        return edit.WriteFile(path);
    }();
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(read_file(path), "old\r\n");
    EXPECT_EQ(edit.GetModified(), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(EditorFileInsert, InsertedFileTakesTheBuffersLineEndsAndUndoes) {
    TempDir dir;
    auto lf_file = dir.write("part.txt", "x\ny");
    SECEdit edit;
    ASSERT_EQ(edit.ReadFile(dir.write("main.txt", "a\r\nb\r\n")), kOk);
    TextPosition at{edit.GetLineByNumber(2), 1};
    ASSERT_EQ(edit.InsertFile(at, lf_file, true), kOk);
    EXPECT_EQ(Lines(edit), "[a\r\n][x\r\n][y\r\n][b\r\n]");
    EXPECT_EQ(at.line->number, 2);
    // The whole insert undoes in one call.
    ASSERT_EQ(edit.Undo(), 1);
    EXPECT_EQ(Lines(edit), "[a\r\n][b\r\n]");
    // Redo does not depend on the file staying as it was.
    std::filesystem::remove(lf_file);
    ASSERT_EQ(edit.Redo(), 1);
    EXPECT_EQ(Lines(edit), "[a\r\n][x\r\n][y\r\n][b\r\n]");
    EXPECT_EQ(edit.InsertFile(at, dir / "none.txt", true), ENOENT);
}

// A file's line too wide for one line goes in as the pieces a line of this buffer holds
// (its line end counted, which may be longer than the file's), and Undo and Redo give
// back those lines, not only the bytes.
TEST(EditorFileInsert, AnInsertedFilesLongLinesFitTheBufferAndUndoAsLines) {
    const std::string wide(kMaxLineColumns - 2, 'w');  // as wide as a CR LF line holds
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"a CR LF file", "x\r\n" + wide + "ww\r\ny"},
        {"an LF file, whose lines hold one more", "x\n" + wide + "ww\ny"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        SECEdit edit;
        ASSERT_EQ(edit.ReadFile(dir.write("main.txt", "a\r\nb\r\n")), kOk) << c.name;
        TextPosition at{edit.GetLineByNumber(2), 0};
        ASSERT_EQ(edit.InsertFile(at, dir.write("part.txt", c.file), true), kOk) << c.name;
        const std::string inserted = "[a\r\n][x\r\n][" + wide + "][ww\r\n][y\r\n][b\r\n]";
        // EXPECT_TRUE with == keeps a failure from printing these long lines in full.
        EXPECT_TRUE(Lines(edit) == inserted) << c.name;
        ASSERT_EQ(edit.Undo(), 1) << c.name;
        EXPECT_EQ(Lines(edit), "[a\r\n][b\r\n]") << c.name;
        ASSERT_EQ(edit.Redo(), 1) << c.name;
        EXPECT_TRUE(Lines(edit) == inserted) << c.name;
    }
}

TEST(EditorFileRename, RenamesAndReportsMissingFiles) {
    TempDir dir;
    auto path = dir.write("a.txt", "x");
    SECEdit edit;
    // Renaming is checked with file locking turned on; a source that does not exist gives
    // kCannotRead.
    edit.SetLockFiles(1);
    ASSERT_EQ(edit.ReadFile(path), kOk);
    EXPECT_EQ(edit.RenameFile(path, dir / "b.txt"), kOk);
    EXPECT_TRUE(std::filesystem::exists(dir / "b.txt"));
    // Backslash paths are mapped.
    EXPECT_EQ(edit.RenameFile((dir.path().string() + "\\b.txt"), dir / "c.txt"), kOk);
    EXPECT_TRUE(std::filesystem::exists(dir / "c.txt"));
    EXPECT_EQ(edit.RenameFile(dir / "gone.txt", dir / "d.txt"), kCannotRead);
}

}  // namespace
}  // namespace editor
