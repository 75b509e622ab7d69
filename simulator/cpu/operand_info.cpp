/*
 * ComputeOperandInfo predicts, without executing, the operand address and value of the instruction
 * at PC and writes them into the register block's operand fields. It reads memory only through
 * ReadByte, so a byte that is unmapped or not readable leaves that part invalid instead of
 * guessed. OperandAddress decodes the address from the opcode table's mode.
 */
#include "simulator/cpu/operand_info.h"

#include <optional>

#include "simulator/cpu/memory_map.h"
#include "simulator/cpu/opcode_table.h"

namespace simcpu {
namespace {

using namespace formats;

// Little-endian: bytes 0x34 then 0x12 give 0x1234. Both bytes must be readable, and an address of
// 0x10000 for the high byte fails in ReadByte.
std::optional<std::uint16_t> ReadWord(const KernelCore& core, std::uint32_t address) {
    auto low = ReadByte(core, address);
    auto high = ReadByte(core, address + 1);
    if (!low || !high) return std::nullopt;
    return static_cast<std::uint16_t>(*low | *high << 8);
}

// The operand address the instruction at `pc` would use, if its mode has one.
std::optional<std::uint32_t> OperandAddress(const KernelCore& core, std::uint16_t pc, Mode mode) {
    const TargetRegisterBlock& r = core.regs();
    // pc + 1u is computed in 32 bits, so at PC 0xFFFF the operand address 0x10000 is rejected
    // rather than wrapped to 0.
    auto zp = [&] { return ReadByte(core, pc + 1u); };
    auto abs = [&] { return ReadWord(core, pc + 1u); };
    std::optional<std::uint32_t> none;
    switch (mode) {
        case Mode::Absolute:
        case Mode::Indirect:
            if (auto a = abs()) return *a;
            return none;
        case Mode::AbsoluteX:
            // Indexed absolute wraps within 64 KB: 0xFFF0 + X 0x20 gives 0x0010.
            if (auto a = abs()) return (*a + r.x) & 0xFFFF;
            return none;
        case Mode::AbsoluteY:
            if (auto a = abs()) return (*a + r.y) & 0xFFFF;
            return none;
        case Mode::ZeroPage:
            if (auto z = zp()) return *z;
            return none;
        case Mode::ZeroPageX:
        case Mode::ZeroPageY: {
            auto z = zp();
            if (!z) return none;
            std::uint32_t sum = *z + (mode == Mode::ZeroPageX ? r.x : r.y);
            // A sum that reaches 0xFF or leaves the zero page gives no address instead of
            // wrapping: 0xF0 + 0x10 = 0x100 gives none.
            return sum < 0xFF ? std::optional<std::uint32_t>(sum) : none;
        }
        case Mode::IndirectX: {
            auto z = zp();
            // Both bytes of the pointer must lie inside the zero page, so z + X may be at most
            // 0xFE.
            if (!z || *z + r.x >= 0xFF) return none;
            if (auto a = ReadWord(core, *z + r.x)) return *a;
            return none;
        }
        case Mode::IndirectY: {
            auto z = zp();
            // At 0xFF, the pointer's high byte would come from $0100, outside the zero page.
            if (!z || *z == 0xFF) return none;
            auto base = ReadWord(core, *z);
            // No wrap here either: base 0xFFF0 + Y 0x20 exceeds 0xFFFF and gives none.
            if (!base || *base + r.y > 0xFFFF) return none;
            return *base + r.y;
        }
        default: return none;
    }
}

}  // namespace

void ComputeOperandInfo(KernelCore& core) {
    TargetRegisterBlock& r = core.regs();
    // The fields are cleared first, so a failure at any step leaves the flags zero.
    r.operand_address = 0;
    r.operand_value = 0;
    r.operand_flags = 0;
    auto opcode = ReadByte(core, r.pc);
    if (!opcode) return;
    Mode mode = OpcodeTable()[*opcode].mode();
    auto address = OperandAddress(core, r.pc, mode);
    if (!address) return;
    r.operand_address = static_cast<std::uint16_t>(*address);
    r.operand_flags = OperandFlag::kAddressValid;
    // For Indirect the operand is a word read at the address; every other mode reads one byte.
    if (mode == Mode::Indirect) {
        if (auto word = ReadWord(core, *address)) {
            r.operand_value = *word;
            r.operand_flags |= OperandFlag::kValueValid | OperandFlag::kValueIsWord;
        }
    } else if (auto byte = ReadByte(core, *address)) {
        r.operand_value = *byte;
        r.operand_flags |= OperandFlag::kValueValid;
    }
}

}  // namespace simcpu
