#include "tools/packer/pack_image.h"

#include <sys/stat.h>

#include <cstring>

#include <gtest/gtest.h>

#include "formats/image_file.h"
#include "testing/hostile_files.h"
#include "testing/temp_dir.h"

namespace packer {
namespace {

// An image whose banks hold the given lengths of bytes; byte i of bank b is (b + i) & 0xFF.
std::vector<std::uint8_t> image_with(const std::vector<std::uint32_t>& lengths) {
    std::vector<std::uint8_t> image(formats::kImageBank0Offset, 0);
    image[formats::kImagePrefixOffset] = 0x55;
    image[formats::kImagePrefixOffset + 1] = 0x24;
    for (std::size_t b = 0; b < lengths.size(); ++b) {
        const formats::ImageBankEntry entry{std::uint32_t(image.size()), lengths[b]};
        std::memcpy(image.data() + 8 * b, &entry, sizeof entry);
        for (std::uint32_t i = 0; i < lengths[b]; ++i) image.push_back(std::uint8_t(b + i));
    }
    return image;
}

TEST(Packer, SwapsTheHalvesOfEachBankAndPadsWithFF) {
    auto packed = pack_image(image_with({0x4010, 0x20}));
    ASSERT_EQ(packed.error, "");
    ASSERT_EQ(packed.program.size(), 2u * 0x8000);
    const auto& p = packed.program;
    EXPECT_EQ(p[0x4000], 0x00);                  // bank 0 byte 0: the head
    EXPECT_EQ(p[0x7FFF], 0xFF);                  // bank 0 byte 0x3FFF
    EXPECT_EQ(p[0x0000], std::uint8_t(0x4000));  // bank 0 byte 0x4000
    EXPECT_EQ(p[0x000F], std::uint8_t(0x400F));
    EXPECT_EQ(p[0x0010], 0xFF);           // past bank 0's length
    EXPECT_EQ(p[0x8000 + 0x4000], 0x01);  // bank 1 byte 0
    EXPECT_EQ(p[0x8000 + 0x401F], 0x20);
    EXPECT_EQ(p[0x8000 + 0x4020], 0xFF);
    EXPECT_EQ(p[0x8000], 0xFF);
}

TEST(Packer, RefusesBrokenImages) {
    auto outside = image_with({0x10});
    outside[4] = 0x40;  // bank 0 claims more bytes than the file holds
    auto too_long = image_with({0x10});
    too_long[6] = 0x01;  // 0x10010 bytes
    auto not_image = image_with({0x10});
    not_image[formats::kImagePrefixOffset] = 0;
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{1, 2, 3}, "shorter than a bank table"},
        {image_with({}), "no bank has any bytes"},
        {not_image, "not a bank image"},
        {outside, "bank 0 lies outside the file"},
        {too_long, "bank 0 is longer than 0x8000 bytes"},
    };
    for (const auto& [image, error] : cases) EXPECT_EQ(pack_image(image).error, error);
}

// The packer as the build runs it, in a folder whose "output.msg" is a FIFO,
// told to write over its own image: each run ends in time with exit code 1
// and the reason on standard error, and the image stays as it was.
TEST(PackerRun, AFifoMessageFileOrAnOutputOverTheImageEndsTheRun) {
    testing_kit::TempDir dir;
    const auto image = image_with({0x10});
    const std::string bytes(image.begin(), image.end());
    dir.write("game.lke", bytes);
    ASSERT_EQ(::mkfifo((dir / "output.msg").c_str(), 0600), 0);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"packer"}, "usage: packer <image.LKE> <program.BIN>\r\n"},
        {{"packer", "game.lke", "GAME.LKE"}, "GAME.LKE: the output would replace the input game.lke\r\n"},
        {{"packer", "game.lke", "./game.lke"}, "./game.lke: the output would replace the input game.lke\r\n"},
    };
    for (const auto& [argv, message] : cases) {
        SCOPED_TRACE(argv.back());
        const auto run = testing_kit::run_bounded(argv, dir.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, message);
    }
    EXPECT_EQ(testing_kit::read_file(dir / "game.lke"), bytes);
}

// "output.msg" that is the image (a link to it, a hard link, the image given
// as "output.msg" in another case) is not opened, which would empty the
// image: the run ends with exit code 1 and the reason on standard error, and
// the image keeps its bytes, also one the packer refuses.
TEST(PackerRun, AMessageFileThatIsTheImageEndsTheRunAndKeepsTheImage) {
    const auto image = image_with({0x10});
    enum class Made { symbolic_link, hard_link, own_file };
    const struct {
        const char* label;
        Made made;
        std::string bytes;
    } cases[] = {
        {"a link to the image", Made::symbolic_link, std::string(image.begin(), image.end())},
        {"a hard link of a broken image", Made::hard_link, "not an image"},
        {"a broken image given in another case", Made::own_file, "not an image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing_kit::TempDir work;
        testing_kit::TempDir files;
        const std::filesystem::path game = files.write("game.lke", c.bytes);
        if (c.made == Made::symbolic_link) std::filesystem::create_symlink(game, work / "output.msg");
        if (c.made == Made::hard_link) std::filesystem::create_hard_link(game, work / "output.msg");
        if (c.made == Made::own_file) work.write("output.msg", c.bytes);
        const std::string input = c.made == Made::own_file ? "OUTPUT.MSG" : game.string();
        const auto run = testing_kit::run_bounded({"packer", input, (files / "game.bin").string()}, work.path());
        ASSERT_TRUE(run.finished) << "killed at the deadline";
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "output.msg: the output would replace the input " + input + "\r\n");
        EXPECT_EQ(testing_kit::read_file(work / "output.msg"), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(files / "game.bin"));
    }
}

}  // namespace
}  // namespace packer
