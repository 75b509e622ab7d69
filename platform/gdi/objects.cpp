/*
 * Keeps every drawing object in one process-wide table guarded by a mutex and hands out handles
 * that pack the slot index, the object kind and the slot's generation. A lookup decodes the handle
 * and succeeds only while the slot still holds an object of that kind and generation, so handles
 * to removed objects stop resolving. Removed slots go on a free list and are reused, and the
 * generation is raised on reuse so older handles to that slot stay stale.
 */
#include "platform/gdi/objects.h"

#include <mutex>
#include <vector>

namespace gdi {

namespace {

struct Slot {
    std::uint32_t generation = 0;
    Kind kind{};
    bool stock = false;
    std::shared_ptr<void> object;
};

struct ObjectTable {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

ObjectTable& object_table() {
    static ObjectTable instance;
    return instance;
}

// Bits 0-23 hold index + 1, so no valid handle is null; bits 24-31 hold the kind and bits 32 up
// the generation. Index 4 at generation 2 encodes as (2 << 32) | (kind << 24) | 5.
constexpr std::uintptr_t kIndexBits = 24;

HGDIOBJ encode(std::uint32_t index, Kind kind, std::uint32_t generation) {
    const std::uintptr_t value = (static_cast<std::uintptr_t>(generation) << 32) |
                                 (static_cast<std::uintptr_t>(kind) << kIndexBits) | (index + 1);
    return reinterpret_cast<HGDIOBJ>(value);
}

// The slot a handle names, or null when it is stale or not ours.
Slot* decode(ObjectTable& t, HGDIOBJ handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const auto index = static_cast<std::uint32_t>(value & ((std::uintptr_t{1} << kIndexBits) - 1));
    if (index == 0 || index > t.slots.size()) return nullptr;
    Slot& slot = t.slots[index - 1];
    const auto kind = static_cast<Kind>((value >> kIndexBits) & 0xFF);
    const auto generation = static_cast<std::uint32_t>(value >> 32);
    if (!slot.object || slot.kind != kind || slot.generation != generation) return nullptr;
    return &slot;
}

}  // namespace

HGDIOBJ add_object(Kind kind, std::shared_ptr<void> object, bool stock) {
    ObjectTable& t = object_table();
    std::lock_guard lock(t.mutex);
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        // The last index must still fit in 24 bits after the + 1 in encode, so the table stops at
        // 2^24 - 1 slots and returns null once full.
        if (t.slots.size() + 1 >= (std::size_t{1} << kIndexBits)) return nullptr;
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    ++slot.generation;
    slot.kind = kind;
    slot.stock = stock;
    slot.object = std::move(object);
    return encode(index, kind, slot.generation);
}

std::shared_ptr<void> find_object(HGDIOBJ handle, Kind kind) {
    ObjectTable& t = object_table();
    std::lock_guard lock(t.mutex);
    Slot* slot = decode(t, handle);
    return slot && slot->kind == kind ? slot->object : nullptr;
}

bool kind_of(HGDIOBJ handle, Kind* kind) {
    ObjectTable& t = object_table();
    std::lock_guard lock(t.mutex);
    Slot* slot = decode(t, handle);
    if (!slot) return false;
    *kind = slot->kind;
    return true;
}

bool remove_object(HGDIOBJ handle) {
    ObjectTable& t = object_table();
    // Declared before the lock, so it is destroyed after the lock is released and the object's
    // destructor runs outside the critical section.
    std::shared_ptr<void> doomed;  // released outside the lock
    std::lock_guard lock(t.mutex);
    Slot* slot = decode(t, handle);
    // Stock objects are never removed.
    if (!slot || slot->stock) return false;
    doomed = std::move(slot->object);
    t.free.push_back(static_cast<std::uint32_t>(slot - t.slots.data()));
    return true;
}

}  // namespace gdi
