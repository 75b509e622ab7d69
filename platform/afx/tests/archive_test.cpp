// CArchive round trips in the framework's encoding, and damaged input; the
// files it reads and writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "testing/temp_dir.h"

namespace {

// The archive is closed inside its own scope before the bytes are taken, so anything it buffered
// is in the memory file by then.
std::vector<BYTE> stored(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.bytes();
}

TEST(Archive, EncodingTable) {
    struct Case {
        const char* what;
        std::function<void(CArchive&)> write;
        std::vector<BYTE> bytes;
    };
    // Values are little-endian; counts below 0xFFFF take two bytes, while 0xFFFF and above take
    // the 0xFFFF escape and then a DWORD; strings shorter than 255 take a one-byte length.
    const Case cases[] = {
        {"WORD", [](CArchive& ar) { ar << WORD(0x1234); }, {0x34, 0x12}},
        {"LONG", [](CArchive& ar) { ar << LONG(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"small count", [](CArchive& ar) { ar.WriteCount(0xFFFE); }, {0xFE, 0xFF}},
        {"large count", [](CArchive& ar) { ar.WriteCount(0xFFFF); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"short string", [](CArchive& ar) { ar << CString("ab"); }, {0x02, 'a', 'b'}},
        {"empty string", [](CArchive& ar) { ar << CString(); }, {0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stored(c.write), c.bytes);
    }
    // Lengths of 255 and more take the escaped forms.
    const std::vector<BYTE> medium = stored([](CArchive& ar) { ar << CString('x', 255); });
    // A length of 255 is the 0xFF escape followed by the WORD 0x00FF, giving FF FF 00.
    EXPECT_EQ(std::vector<BYTE>(medium.begin(), medium.begin() + 3), (std::vector<BYTE>{0xFF, 0xFF, 0x00}));
    const std::vector<BYTE> large = stored([](CArchive& ar) { ar << CString('x', 0xFFFE); });
    // A length of 0xFFFE is 0xFF, then the WORD 0xFFFF, then the DWORD 0x0000FFFE, giving FF FF FF
    // FE FF 00 00.
    EXPECT_EQ(std::vector<BYTE>(large.begin(), large.begin() + 7),
              (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));
}

TEST(Archive, RoundTripsEveryValueKind) {
    // 70000 characters exceed a WORD, so this string takes the DWORD form.
    const CString long_text('q', 70000);
    std::vector<BYTE> bytes = stored([&](CArchive& ar) {
        ar << BYTE(7) << WORD(65535) << DWORD(0xDEADBEEF) << LONG(-5) << 1.5f << -2.25 << CString("name") << long_text;
        // 100000 takes the escaped count form and 3 the two-byte form; they must be read back in
        // this same order.
        ar.WriteCount(100000);
        ar.WriteCount(3);
    });
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    BYTE b;
    WORD w;
    DWORD d;
    LONG l;
    float f;
    double x;
    CString name, text;
    // Extraction order and types mirror the insertions exactly, since the encoding carries no
    // tags.
    ar >> b >> w >> d >> l >> f >> x >> name >> text;
    EXPECT_EQ(b, 7);
    EXPECT_EQ(w, 65535);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(x, -2.25);
    EXPECT_STREQ(name, "name");
    EXPECT_TRUE(text == long_text);
    EXPECT_EQ(ar.ReadCount(), 100000u);
    EXPECT_EQ(ar.ReadCount(), 3u);
}

// Reads one string and returns the cause of any CArchiveException, deleting the exception object,
// or none when the read succeeds.
int load_error(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        CString text;
        ar >> text;
    } catch (CArchiveException* error) {
        const int cause = error->m_cause;
        error->Delete();
        return cause;
    }
    return CArchiveException::none;
}

TEST(Archive, DamagedStringsFailCleanly) {
    // Both an empty input and a length of 5 followed by one byte end as endOfFile.
    EXPECT_EQ(load_error({}), CArchiveException::endOfFile);
    EXPECT_EQ(load_error({0x05, 'a'}), CArchiveException::endOfFile);
    // A length of four gigabytes with nothing behind it is not allocated.
    EXPECT_EQ(load_error({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), CArchiveException::endOfFile);
    // This escaped prefix is reported as a format error, not as the end of input.
    EXPECT_EQ(load_error({0xFF, 0xFE, 0xFF, 0x01, 0x00}), CArchiveException::badSchema);
    // A well-formed one-character string throws nothing, so none shows that the helper reports
    // success.
    EXPECT_EQ(load_error({0x01, 'z'}), CArchiveException::none);
}

// Reading from a storing archive throws writeOnly; FAIL is reached only if nothing is thrown.
TEST(Archive, WrongDirectionIsAnError) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    BYTE b;
    try {
        ar >> b;
        FAIL() << "read from a storing archive";
    } catch (CArchiveException* error) {
        EXPECT_EQ(error->m_cause, CArchiveException::writeOnly);
        error->Delete();
    }
}

TEST(Archive, ReadsTextLines) {
    const std::string text = "one\r\ntwo\nlast";
    CMemFile file(text.data(), UINT(text.size()));
    CArchive ar(&file, CArchive::load);
    CString line;
    std::vector<std::string> lines;
    while (ar.ReadString(line)) lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "last"}));
}

// A file named in another letter case is found as every open of the kit finds
// it; a new file goes into the folder as it exists.
TEST(File, OpensAFileNamedInAnotherCase) {
    testing_kit::TempDir dir;
    dir.write("data/Notes.txt", "kept");
    CFile file;
    // The name differs from the file on disk in the case of both the folder and the file.
    ASSERT_TRUE(file.Open((dir / "DATA" / "NOTES.TXT").c_str(), CFile::modeRead));
    char text[8] = {};
    EXPECT_EQ(file.Read(text, sizeof text), 4u);
    EXPECT_STREQ(text, "kept");
    file.Close();

    // Creating through "Data" puts the file into the existing "data" folder rather than a new one.
    ASSERT_TRUE(file.Open((dir / "Data" / "new.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "new.txt"));
}

}  // namespace
