/*
 * Turns a bank image into a flat program. pack_image reads the bank table at the start of the
 * image and checks the prefix mark. It then copies each bank, up to the last one with any bytes,
 * into its own fixed-size slot with the slot's two halves swapped, and fills all unused bytes with
 * 0xFF. run_packer is the command around it: before reading anything it refuses an output or
 * message file that is the input, then reads, packs and writes. Every failure goes through report,
 * which always writes to stderr and writes to output.msg only where that is allowed.
 */
#include "tools/packer/pack_image.h"

#include <cstdio>
#include <string_view>

#include "formats/byte_reader.h"
#include "formats/file_sizes.h"
#include "formats/image_file.h"
#include "platform/os/file.h"

namespace packer {
namespace {

// This is the point about which each bank's halves are swapped.
constexpr std::uint32_t kHalf = formats::kBankMaxSize / 2;

// Returns an empty program together with the reason; callers decide by the error text, not by the
// program's size.
PackResult refuse(std::string why) { return {{}, std::move(why)}; }

constexpr const char* kMessageFile = "output.msg";

// Only a missing or writable regular file is taken as the message file: a
// FIFO there would hold the packer, and the build waiting on it, for good.
// Nor is the input, which opening it would empty.
void report(std::string_view text, std::string_view input = {}) {
    // When no input is given, as for the usage message, only check_output decides whether
    // output.msg is written.
    const bool to_file = os::check_output(kMessageFile) && (input.empty() || !os::same_file(kMessageFile, input));
    if (auto* file = to_file ? std::fopen(kMessageFile, "wb") : nullptr) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

PackResult pack_image(std::span<const std::uint8_t> bytes) {
    const formats::ByteReader image(bytes);
    // Yields nothing when the image is shorter than the table, so a three-byte file is refused
    // here before any other field is read.
    auto table = image.record<formats::ImageBankTable>(0);
    if (!table) return refuse("shorter than a bank table");
    if (image.u16(formats::kImagePrefixOffset) != formats::kImagePrefixMark) return refuse("not a bank image");

    // Banks after the last non-empty one are dropped. Empty banks before it still get a slot:
    // lengths {0, 0x10} give two slots, the first all 0xFF.
    int last_bank = -1;
    for (int bank = 0; bank < formats::kImageBankCount; ++bank)
        if (table->banks[bank].length != 0) last_bank = bank;
    if (last_bank < 0) return refuse("no bank has any bytes");

    PackResult result;
    // The 0xFF fill pads short banks and empty banks, since only the bytes a bank actually holds
    // are copied over it.
    result.program.assign(std::size_t(last_bank + 1) * formats::kBankMaxSize, 0xFF);
    for (int bank = 0; bank <= last_bank; ++bank) {
        const formats::ImageBankEntry entry = table->banks[bank];
        // The length is checked before slicing, so no bank can spill into the next slot.
        if (entry.length > formats::kBankMaxSize)
            return refuse("bank " + std::to_string(bank) + " is longer than 0x8000 bytes");
        // The slice is empty when offset plus length runs past the end of the file.
        auto content = image.slice(entry.file_offset, entry.length);
        if (!content) return refuse("bank " + std::to_string(bank) + " lies outside the file");
        const auto source = content->bytes();
        auto* out = result.program.data() + std::size_t(bank) * formats::kBankMaxSize;
        // Byte i goes to i + kHalf below kHalf and to i - kHalf from kHalf up. With 0x8000-byte
        // slots, a 0x4010-byte bank puts byte 0 at 0x4000 and byte 0x4000 at 0, and slot bytes
        // 0x10 to 0x3FFF stay 0xFF.
        for (std::size_t i = 0; i < source.size(); ++i) out[i < kHalf ? i + kHalf : i - kHalf] = source[i];
    }
    return result;
}

int run_packer(const std::vector<std::string>& arguments) {
    // Arguments beyond the first two are ignored.
    if (arguments.size() < 2) {
        report("usage: packer <image.LKE> <program.BIN>\r\n");
        return 1;
    }
    const auto& input = arguments[0];
    const auto& output = arguments[1];
    // Both files are checked against the input before anything is read, because writing either one
    // would empty the input. Passing input to report keeps it from opening output.msg when that
    // file is the input.
    for (const std::string& written : {std::string(kMessageFile), output}) {
        if (os::same_file(input, written)) {
            report(written + ": the output would replace the input " + input + "\r\n", input);
            return 1;
        }
    }
    auto image = os::read_file(input, formats::kLargestImageFile);
    if (!image) {
        report(input + ": " + image.error().text + "\r\n");
        return 1;
    }
    auto packed = pack_image(*image);
    if (!packed.error.empty()) {
        report(input + ": " + packed.error + "\r\n");
        return 1;
    }
    if (auto status = os::write_file(output, packed.program); !status) {
        report(output + ": " + status.error().text + "\r\n");
        return 1;
    }
    return 0;
}

}  // namespace packer
