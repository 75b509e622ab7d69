/*
 * Turns ROM files into a ROM memory block, and can also write the scrambled form.
 * scramble_rom_image writes a series of chunk headers, each followed by up to kRomChunkData bytes
 * XORed word by word with a table key mixed with that chunk's seed, and ends with an all-zero
 * header. decode_rom_image walks those headers and undoes the XOR into a caller's span.
 * load_rom_image reads the file and sizes the image: the file length for a plain image,
 * decoded_rom_size otherwise. It then allocates a page-rounded block, shared by name in debug
 * mode, and fills it, taking its keys from rom_key_table.
 */
#include "simulator/memory/rom_image.h"

#include <cstring>
#include <new>

#include "formats/byte_reader.h"
#include "platform/os/file.h"

namespace sim {

// For a file laid out as scramble_rom_image writes it, the end header is taken off and the rest is
// scaled by the share of data in a full chunk. With H header bytes and D data bytes per full
// chunk, two full chunks make 3H+2D bytes and give (2H+2D)·D/(D+H) = 2D. A short last chunk of d
// bytes adds (H+d)·D/(D+H), which is at least d, so the estimate can exceed the bytes the chunks
// hold. A file shorter than one header gives 0.
uint64_t decoded_rom_size(uint64_t file_size) {
    constexpr uint64_t header = sizeof(RomChunkHeader);
    return file_size < header ? 0 : (file_size - header) * kRomChunkData / (kRomChunkData + header);
}

namespace {

// XORs each whole little-endian word with the key; a tail of 1-3 bytes stays.
void xor_words(uint8_t* data, uint32_t size, uint32_t key) {
    // Applying the same key twice restores the bytes, so scrambling and decoding both call this
    // with keys[index] ^ seed. memcpy lets a word sit at any alignment, as chunk data does after a
    // header.
    for (uint32_t word = 0; word + 4 <= size; word += 4) {
        uint32_t value;
        std::memcpy(&value, data + word, 4);
        value ^= key;
        std::memcpy(data + word, &value, 4);
    }
}

}  // namespace

bool decode_rom_image(std::span<const uint8_t> file, std::span<uint8_t> rom, const RomKeyTable& keys) {
    formats::ByteReader reader(file);
    uint64_t at = 0;
    std::size_t placed = 0;
    // Every pass either returns or places at least one byte into rom, so the loop ends within
    // rom.size() chunks.
    for (;;) {
        auto header = reader.record<RomChunkHeader>(at);
        if (!header) return false;  // the end header is missing
        // The end header is recognised by data_size alone, before its kind and key are checked;
        // anything after it in the file is ignored.
        if (header->data_size == 0) return true;
        at += sizeof(RomChunkHeader);
        if (header->kind != kRomChunkKind || header->key_index >= keys.size()) return false;
        // placed never exceeds rom.size(), because each chunk is checked to fit, so the
        // subtraction cannot wrap. Chunks of 6 and 6 bytes into a 10-byte span fail at the second,
        // because 6 > 10 - 6.
        if (!reader.contains(at, header->data_size) || header->data_size > rom.size() - placed) return false;
        uint8_t* out = rom.data() + placed;
        std::memcpy(out, file.data() + at, header->data_size);
        // The seed comes from the chunk's own header, so chunks decode without replaying the
        // writer's seed steps.
        xor_words(out, header->data_size, keys[header->key_index] ^ header->seed);
        at += header->data_size;
        placed += header->data_size;
    }
}

std::vector<uint8_t> scramble_rom_image(std::span<const uint8_t> rom, uint32_t first_seed, const RomKeyTable& keys) {
    std::vector<uint8_t> file;
    auto append = [&file](const void* bytes, std::size_t size) {
        auto* start = static_cast<const uint8_t*>(bytes);
        file.insert(file.end(), start, start + size);
    };
    uint32_t seed = first_seed;
    // Chunks hold kRomChunkData bytes, with a shorter last one. The test at < rom.size() keeps
    // every chunk non-empty, which matters because a data_size of 0 marks the end. An empty rom
    // gives just the end header. Keys cycle by chunk number: chunk keys.size() uses key 0 again.
    for (std::size_t at = 0, chunk = 0; at < rom.size(); at += kRomChunkData, ++chunk) {
        uint32_t size = static_cast<uint32_t>(std::min<std::size_t>(kRomChunkData, rom.size() - at));
        auto key_index = static_cast<uint16_t>(chunk % keys.size());
        RomChunkHeader header{size, seed, kRomChunkKind, key_index};
        append(&header, sizeof header);
        // The data position is kept as an offset and file.data() is taken after the append,
        // because insert may reallocate the vector.
        std::size_t data_start = file.size();
        append(rom.data() + at, size);
        xor_words(file.data() + data_start, size, keys[key_index] ^ seed);
        // A linear congruential step in uint32_t arithmetic, wrapping modulo 2^32; first_seed
        // itself seeds chunk 0.
        seed = seed * 1103515245u + 12345u;
    }
    RomChunkHeader end{0, 0, 0, 0};
    append(&end, sizeof end);
    return file;
}

namespace {

// Rounds up to a multiple of kRomPageSize: with a page of P bytes, P+1 becomes 2P, P stays P and 0
// stays 0.
uint64_t whole_pages(uint64_t size) { return (size + kRomPageSize - 1) / kRomPageSize * kRomPageSize; }

// In debug mode the block is a shared mapping named "IRom" in link_space, which another process
// can open by name; its reason text takes the place of the string's %s. Otherwise the block is a
// zero-filled vector, and a failed allocation becomes string 71.
std::variant<MemoryBlock, SimFailure> make_block(bool debug, const std::string& link_space, uint64_t size) {
    if (debug) {
        std::string why;
        auto shared = ipc::SharedMapping::create_in_memory(link_space, "IRom", size, &why);
        if (!shared) return sim_failure(kCreateMappingError, "IRom (" + why + ")");
        return MemoryBlock(std::move(shared));
    }
    try {
        return MemoryBlock(std::vector<uint8_t>(size));
    } catch (const std::bad_alloc&) {
        return sim_failure(kOutOfMemory);
    }
}

// A plain image given without -up fails as a scrambled one would: the
// message says how it was read and how a plain one is.
SimFailure read_as_scrambled(SimFailure failure) {
    failure.text += "\n" + std::string(sim_string(kReadAsScrambled));
    return failure;
}

}  // namespace

// A missing key file selects the built-in kKitRomKeyTable. A file that is present must read back
// as exactly sizeof(RomKeyTable) bytes, which are copied raw into the table; otherwise string 126
// names the path.
std::variant<RomKeyTable, SimFailure> rom_key_table(const std::filesystem::path& program_dir) {
    std::string path = (program_dir / kRomKeyFileName).string();
    if (!os::file_exists(path)) return kKitRomKeyTable;
    auto file = os::read_file(path, sizeof(RomKeyTable));
    RomKeyTable keys{};
    if (!file || file->size() != sizeof keys) return sim_failure(kRomKeyFileError, path);
    std::memcpy(keys.data(), file->data(), sizeof keys);
    return keys;
}

std::variant<RomBlock, SimFailure> load_rom_image(const SimOptions& options, const RomKeyTable& keys,
                                                  const std::string& link_space) {
    auto file = os::read_file(options.rom_path, largest_rom_file(options.plain_rom));
    if (!file) return system_failure(kOpenBiosFileError, file.error(), options.rom_path);
    // A scrambled file too short for one header gives a size of 0, and so fails as too small.
    uint64_t size = options.plain_rom ? file->size() : decoded_rom_size(file->size());
    if (size < kMinimumRomSize) {
        SimFailure too_small = sim_failure(kRomTooSmall, options.rom_path);
        return options.plain_rom ? too_small : read_as_scrambled(std::move(too_small));
    }
    // RomBlock keeps the size as uint32_t, so a larger image is refused before anything is
    // allocated.
    if (size > UINT32_MAX) return sim_failure(kOutOfMemory);

    auto made = make_block(options.debug, link_space, whole_pages(size));
    if (auto* failed = std::get_if<SimFailure>(&made)) return *failed;
    RomBlock rom{std::move(std::get<MemoryBlock>(made)), static_cast<uint32_t>(size)};
    // The block may be larger than the image after page rounding; only the first size bytes are
    // filled.
    std::span<uint8_t> image = rom.block.bytes().first(rom.size);
    // The decoded chunks need not fill the whole image, since decoding stops at the end header.
    if (options.plain_rom)
        std::memcpy(image.data(), file->data(), rom.size);
    else if (!decode_rom_image(*file, image, keys))
        return read_as_scrambled(sim_failure(kRomPreprocessFailure, options.rom_path));
    return rom;
}

}  // namespace sim
