// The key/value tree: unique keys and children, typed values as text, binary
// blocks as letters and in pieces when long, and saving through a strategy.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "uikit/frames/persistent_tree.h"

namespace {

class PersistentTreeTest : public ::testing::Test {
protected:
    // Every test starts from a root that is already created, because a node that was never created
    // refuses values with PTN_NOT_CREATED.
    void SetUp() override { ASSERT_EQ(root.Create("Root"), PTN_OK); }
    // Makes a fixed pattern so that two blocks can be told apart. The BYTE cast wraps modulo 256:
    // with seed 1 the bytes are 1, 8, 15, and so on, and i = 37 gives 1 + 259 = 260, which is
    // stored as 4.
    std::vector<BYTE> bytes(std::size_t count, BYTE seed = 1) {
        std::vector<BYTE> made(count);
        for (std::size_t i = 0; i < count; ++i) made[i] = BYTE(seed + i * 7);
        return made;
    }
    // The buffer that GetBinaryValue hands back is released here with delete[], so only the copy
    // in the vector survives. A failing read is expected to leave data null and count zero, which
    // gives an empty vector, as the damaged-pieces test relies on.
    std::vector<BYTE> read(const char* key, UINT* code = nullptr) {
        BYTE* data = nullptr;
        UINT count = 0;
        const UINT result = root.GetBinaryValue(key, &data, &count);
        if (code) *code = result;
        std::vector<BYTE> out(data, data + count);
        delete[] data;
        return out;
    }
    CString value(const char* key) {
        CString text;
        root.GetStringValue(key, text, "<none>");
        return text;
    }
    SECPersistentTreeNode root;
};

TEST_F(PersistentTreeTest, CreateAndChildrenFollowTheRules) {
    EXPECT_EQ(root.Create("Again"), PTN_ALREADY_CREATED);
    SECPersistentTreeNode unnamed;
    EXPECT_EQ(unnamed.Create(""), PTN_EMPTY_NAME);
    EXPECT_EQ(unnamed.SetStringValue("k", "v"), PTN_NOT_CREATED);
    // Result codes are bit flags, so a call that breaks two rules reports both of them ORed
    // together.
    EXPECT_EQ(unnamed.SetStringValue("", "v"), PTN_NOT_CREATED | PTN_EMPTY_KEY);

    SECPersistentTreeNode* bars = root.AddChild("Bars");
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(root.FindChildNode("Bars"), bars);
    EXPECT_EQ(root.FindChildNode("bars"), nullptr);  // names are case-sensitive
    // A second child of the same name is refused and the node made for it deleted.
    EXPECT_EQ(root.AddChild("Bars"), nullptr);
    // Passing a parent to Create clashes with the existing "Bars" child, and the node stays
    // uncreated.
    SECPersistentTreeNode stray;
    EXPECT_EQ(stray.Create("Bars", &root), PTN_CHILD_EXISTS);
    EXPECT_FALSE(stray.IsCreated());

    // GetNodePath fills the list from the node up to the root: Bar0, then Bars, then Root, so the
    // head is the node itself and the tail is the root.
    CStringList path;
    bars->AddChild("Bar0")->GetNodePath(path);
    ASSERT_EQ(path.GetCount(), 3);
    EXPECT_STREQ(path.GetHead(), "Bar0");
    EXPECT_STREQ(path.GetTail(), "Root");
}

TEST_F(PersistentTreeTest, ValuesKeepTheirPlaceAndOverwritingIsAsked) {
    EXPECT_EQ(root.SetStringValue("a", "1"), PTN_OK);
    EXPECT_EQ(root.SetStringValue("b", "2"), PTN_OK);
    // With overwriting refused, the old value "1" stays, as the next line checks.
    EXPECT_EQ(root.SetStringValue("a", "3", FALSE), PTN_KEY_EXISTS);
    EXPECT_STREQ(value("a"), "1");
    EXPECT_EQ(root.SetStringValue("a", "4", TRUE), PTN_OK);
    // The count stays at 2, so an allowed overwrite replaces the key in place instead of adding a
    // second "a".
    EXPECT_EQ(root.GetKeyCount(), 2);
    EXPECT_STREQ(value("a"), "4");
    EXPECT_EQ(root.SetStringValue("", "x"), PTN_EMPTY_KEY);

    CString text;
    // The default is written to the output even though the call reports the key as missing.
    EXPECT_EQ(root.GetStringValue("missing", text, "dflt"), PTN_KEY_NOT_FOUND);
    EXPECT_STREQ(text, "dflt");
}

TEST_F(PersistentTreeTest, TypedValuesAreTextWithTheirOwnReadingRules) {
    root.SetIntValue("int", -42);
    EXPECT_STREQ(value("int"), "-42");
    int number = 0;
    EXPECT_EQ(root.GetIntValue("int", &number, 7), PTN_OK);
    EXPECT_EQ(number, -42);
    // A missing key also hands back the default, here 7.
    EXPECT_EQ(root.GetIntValue("none", &number, 7), PTN_KEY_NOT_FOUND);
    EXPECT_EQ(number, 7);
    long big = 0;
    // A value written as plain text is read back as a long. 2000000000 fits a 32-bit signed long.
    root.SetStringValue("long", "2000000000");
    EXPECT_EQ(root.GetLongValue("long", &big), PTN_OK);
    EXPECT_EQ(big, 2000000000L);

    root.SetBoolValue("on", TRUE);
    EXPECT_STREQ(value("on"), "True");
    // Only a case-insensitive "true" reads as TRUE. "1" and "yes" read as FALSE, yet each read
    // still returns PTN_OK.
    const struct {
        const char* stored;
        BOOL reads;
    } kBooleans[] = {{"True", TRUE}, {"TRUE", TRUE}, {"tRuE", TRUE}, {"1", FALSE}, {"yes", FALSE}, {"False", FALSE}};
    for (const auto& item : kBooleans) {
        root.SetStringValue("flag", item.stored);
        // Starting at -1 means a call that never writes the output would fail the comparison.
        BOOL read = -1;
        EXPECT_EQ(root.GetBoolValue("flag", &read), PTN_OK);
        EXPECT_EQ(read, item.reads) << item.stored;
    }
}

// Each byte becomes two letters, 'A' plus the nibble, low nibble first. 0x12 gives 'C' (2) then
// 'B' (1), and 0xF0 gives 'A' (0) then 'P' (15), so the stored text is "CBAP".
TEST_F(PersistentTreeTest, BinaryBlocksAreLettersLowNibbleFirst) {
    const BYTE one[] = {0x12, 0xF0};
    root.SetBinaryValue("bin", one, 2);
    EXPECT_STREQ(value("bin"), "CBAP");
    EXPECT_EQ(read("bin"), std::vector<BYTE>({0x12, 0xF0}));
    UINT code = 0;
    read("absent", &code);
    EXPECT_EQ(code, PTN_KEY_NOT_FOUND);
    // Null output pointers are refused before any lookup.
    EXPECT_EQ(root.GetBinaryValue("bin", nullptr, nullptr), PTN_NO_BUFFER);
    // A null source with a nonzero length is refused as well.
    EXPECT_EQ(root.SetBinaryValue("bin", nullptr, 3), PTN_NO_BUFFER);
}

// 250 letters hold 125 bytes. Up to that size the value sits under its own key; above it, a count
// key and numbered pieces take its place.
TEST_F(PersistentTreeTest, LongBlocksAreKeptInPiecesOf250Letters) {
    const auto at_limit = bytes(125);
    root.SetBinaryValue("short", at_limit.data(), 125);
    EXPECT_EQ(value("short").GetLength(), 250);
    EXPECT_EQ(root.FindKeyValue("short_BinCount"), nullptr);

    // 126 bytes make 252 letters, which split into a piece of 250 and a piece of 2. The plain key
    // is then absent.
    const auto longer = bytes(126);
    root.SetBinaryValue("long", longer.data(), 126);
    EXPECT_STREQ(value("long_BinCount"), "2");
    EXPECT_EQ(value("long_BinVal0").GetLength(), 250);
    EXPECT_EQ(value("long_BinVal1").GetLength(), 2);
    EXPECT_EQ(root.FindKeyValue("long"), nullptr);
    EXPECT_EQ(read("long"), longer);
}

TEST_F(PersistentTreeTest, RewritingALongBlockLeavesNoStalePieces) {
    // 400 bytes make 800 letters, which need 4 pieces. 200 bytes make 400 letters, which need 2
    // pieces. 10 bytes make 20 letters, which fit under one key.
    const auto big = bytes(400), middle = bytes(200, 9), small = bytes(10, 3);
    root.SetBinaryValue("state", big.data(), UINT(big.size()));
    EXPECT_STREQ(value("state_BinCount"), "4");
    // Shorter but still long: the pieces past the new count go.
    root.SetBinaryValue("state", middle.data(), UINT(middle.size()));
    EXPECT_STREQ(value("state_BinCount"), "2");
    EXPECT_EQ(root.FindKeyValue("state_BinVal2"), nullptr);
    EXPECT_EQ(root.FindKeyValue("state_BinVal3"), nullptr);
    EXPECT_EQ(read("state"), middle);
    // Short: the count and every piece go, so the short value is the one read back.
    root.SetBinaryValue("state", small.data(), UINT(small.size()));
    EXPECT_EQ(root.FindKeyValue("state_BinCount"), nullptr);
    EXPECT_EQ(root.FindKeyValue("state_BinVal0"), nullptr);
    EXPECT_EQ(read("state"), small);
    // Only "state" itself remains, with no count key and no pieces left behind.
    EXPECT_EQ(root.GetKeyCount(), 1);
}

TEST_F(PersistentTreeTest, DamagedPiecesFailTheReadInsteadOfShiftingTheData) {
    const auto big = bytes(400);
    root.SetBinaryValue("state", big.data(), UINT(big.size()));
    // With piece 1 gone, the read fails as a whole instead of joining pieces 0, 2 and 3.
    root.RemoveKey("state_BinVal1");
    UINT code = 0;
    EXPECT_TRUE(read("state", &code).empty());
    EXPECT_EQ(code, PTN_KEY_NOT_FOUND);

    // A count no node could hold is refused at once, whatever it claims.
    const struct {
        const char* count;
        UINT code;
    } kCounts[] = {{"2147483647", PTN_KEY_NOT_FOUND}, {"-5", PTN_KEY_NOT_FOUND}, {"0", PTN_OTHER}};
    for (const auto& item : kCounts) {
        root.SetStringValue("state_BinCount", item.count);
        read("state", &code);
        EXPECT_EQ(code, item.code) << item.count;
    }
}

// Keeps what it is handed in maps keyed by the joined path.
class MemoryStrategy : public SECPersistentTreeStrategy {
public:
    // The path arrives leaf first, so each name is put in front of what came before. The list
    // Bar0, Root becomes "Root/Bar0/", with a trailing slash.
    static std::string join(const CStringList& path) {
        std::string joined;
        for (POSITION p = path.GetHeadPosition(); p;)
            joined = std::string(const_cast<CStringList&>(path).GetNext(p)) + "/" + joined;
        return joined;
    }
    // operator[] creates an empty entry, so a node with no values or children is still counted.
    void BeginNode(const CStringList& path) override { nodes[join(path)]; }
    // Values are kept in the order they are written, which is the order ReadNode returns them.
    void WriteValue(const CStringList& path, const CString& key, const CString& value) override {
        nodes[join(path)].values.emplace_back(std::string(key), std::string(value));
    }
    void WriteChildNames(const CStringList& path, const CStringList& names) override {
        for (POSITION p = names.GetHeadPosition(); p;)
            nodes[join(path)].children.emplace_back(const_cast<CStringList&>(names).GetNext(p));
    }
    // An unknown path returns FALSE. Otherwise keys and values are filled as parallel lists, with
    // children appended after them.
    BOOL ReadNode(const CStringList& path, CStringList& keys, CStringList& values, CStringList& children) override {
        auto found = nodes.find(join(path));
        if (found == nodes.end()) return FALSE;
        for (const auto& [key, value] : found->second.values) {
            keys.AddTail(key.c_str());
            values.AddTail(value.c_str());
        }
        for (const auto& child : found->second.children) children.AddTail(child.c_str());
        return TRUE;
    }
    struct Node {
        std::vector<std::pair<std::string, std::string>> values;
        std::vector<std::string> children;
    };
    std::map<std::string, Node> nodes;
};

TEST_F(PersistentTreeTest, ATreeSavesAndLoadsThroughAStrategy) {
    root.SetIntValue("Version", 3);
    SECPersistentTreeNode* bar = root.AddChild("Bar0");
    bar->SetStringValue("Title", "Output");
    bar->AddChild("Extra")->SetBoolValue("Shown", TRUE);
    MemoryStrategy strategy;
    EXPECT_TRUE(root.SaveToStrategy(&strategy));
    // Three entries are expected: "Root/", "Root/Bar0/" and "Root/Bar0/Extra/".
    EXPECT_EQ(strategy.nodes.size(), 3u);
    // Title is the only value Bar0 has, so it is entry 0.
    EXPECT_EQ(strategy.nodes["Root/Bar0/"].values.at(0).second, "Output");

    SECPersistentTreeNode copy;
    // Loading needs a created node, just as setting values does.
    EXPECT_FALSE(copy.LoadFromStrategy(&strategy));  // not created yet
    copy.Create("Root");
    EXPECT_TRUE(copy.LoadFromStrategy(&strategy));
    int version = 0;
    copy.GetIntValue("Version", &version);
    EXPECT_EQ(version, 3);
    ASSERT_NE(copy.FindChildNode("Bar0"), nullptr);
    BOOL shown = FALSE;
    copy.FindChildNode("Bar0")->FindChildNode("Extra")->GetBoolValue("Shown", &shown);
    EXPECT_TRUE(shown);
    // A null strategy makes the save fail.
    EXPECT_FALSE(root.SaveToStrategy(nullptr));
}

}  // namespace
