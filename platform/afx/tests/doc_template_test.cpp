// A document template knows an open document by any name of its file: another
// letter case, "./" and "..", a relative name, a link to the file or to its
// folder, and a second hard link. Opening such a name shows the open document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/afx/afx.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class Document : public CDocument {};

TEST(DocTemplateTest, AnOpenDocumentIsFoundByEveryNameOfItsFile) {
    testing_kit::TempDir dir;
    dir.write("src/Doc.asm", "; the open one\n");
    dir.write("src/Other.asm", "; another file\n");
    fs::create_directory_symlink(dir / "src", dir / "lnk");
    fs::create_symlink(dir / "src/Doc.asm", dir / "src/alias.asm");
    fs::create_hard_link(dir / "src/Doc.asm", dir / "src/hard.asm");
    const testing_kit::ScopedCwd in_dir(dir.path());
    const std::string root = dir.path().string();
    const struct {
        const char* opened_as;  // below the folder
        std::string asked_as;
        bool same;
    } kCases[] = {
        {"src/Doc.asm", root + "/src/DOC.ASM", true},         // another case
        {"src/Doc.asm", root + "/src/./Doc.asm", true},       // "./"
        {"src/Doc.asm", root + "/src/../src/Doc.asm", true},  // ".."
        {"src/Doc.asm", root + "/lnk/Doc.asm", true},         // a link to the folder
        {"src/Doc.asm", root + "/LNK/doc.asm", true},         // that link in another case
        {"src/Doc.asm", root + "/src/alias.asm", true},       // a link to the file
        {"src/Doc.asm", root + "/src/hard.asm", true},        // a second hard link
        {"src/Doc.asm", "./SRC/../src/doc.asm", true},        // relative, "..", another case
        {"lnk/alias.asm", root + "/src/Doc.asm", true},       // opened through links, asked by the name
        {"src/Doc.asm", root + "/src/Other.asm", false},      // another file
        {"src/Doc.asm", root + "/src/Missing.asm", false},    // a file that is not there
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.opened_as) + " asked as " + c.asked_as);
        CMultiDocTemplate doc_template(0, RUNTIME_CLASS(CDocument), nullptr, nullptr);
        auto* open = new Document;  // the template deletes it
        open->SetPathName((root + "/" + c.opened_as).c_str(), FALSE);
        doc_template.AddDocument(open);
        CDocument* found = nullptr;
        const CDocTemplate::Confidence match = doc_template.MatchDocType(c.asked_as.c_str(), found);
        EXPECT_EQ(match == CDocTemplate::yesAlreadyOpen, c.same);
        EXPECT_EQ(found, c.same ? open : nullptr);
    }
}

}  // namespace
