#pragma once
// The file formats' packed records are written byte for byte as they lie in memory.
#include <cstdint>
#include <vector>

namespace linker {

template <class Record>
void append(std::vector<std::uint8_t>& out, const Record& record) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    out.insert(out.end(), bytes, bytes + sizeof record);
}

}  // namespace linker
