/*
 * Runs the simulated CPU one instruction at a time, mapping and checking every operand access, and
 * drives the checked run loop that calls it. RunInstruction fetches the opcode after any execute
 * breakpoints and dispatches to a RunOpcode specialised for that opcode. RunOpcode reads the
 * operand bytes, resolves and checks the operand address, and routes the operand to memory, the
 * I/O latches, the flash or scratch bytes. It then executes, applies device effects and scans data
 * breakpoints. A refused access raises an exception; if the raise returns, the access carries on
 * with a $FF read and a discarded write. A RunEnded thrown below unwinds to StepInline or
 * CheckedRun, which end the step or the run.
 */
#include "simulator/cpu/checked_step.h"

#include <array>

#include "simulator/cpu/alu.h"
#include "simulator/cpu/breakpoints.h"
#include "simulator/cpu/download_traps.h"
#include "simulator/cpu/flash.h"
#include "simulator/cpu/force_inline.h"
#include "simulator/cpu/io_registers.h"
#include "simulator/cpu/lcd.h"
#include "simulator/cpu/memory_map.h"
#include "simulator/cpu/opcode_dispatch.h"
#include "simulator/cpu/opcode_table_data.h"
#include "simulator/cpu/queue_opcodes.h"
#include "simulator/cpu/run_control.h"
#include "simulator/cpu/stack.h"

namespace simcpu {
namespace {

using namespace formats;

// These run flags describe only the current instruction. RunOpcode clears them before each one, so
// a refusal, an I/O read-modify-write or a flash store from the previous step is not seen by this
// step's routing, FinishOperand or data-breakpoint check.
constexpr std::uint8_t kRunFlagsOfStep =
    RunFlag::kIoReadModifyWrite | RunFlag::kAccessRefused | RunFlag::kMemoryOperand | RunFlag::kFlashStore;

// The instruction being executed.
struct Instruction {
    // The opcode and up to two operand bytes; bytes past the opcode's length stay zero.
    std::array<std::uint8_t, 3> bytes{};
    std::uint16_t pc = 0;                // its address
    std::uint16_t address = 0;           // memory operand, or jump target
    const std::uint8_t* read = nullptr;  // where the operand is read from
    std::uint8_t* write = nullptr;       // where a store goes
    Place place;                         // the operand's mapped place

    // The little-endian operand word: bytes {$4C, $34, $12} give $1234.
    std::uint16_t word() const { return static_cast<std::uint16_t>(bytes[1] | bytes[2] << 8); }
    bool memory() const { return read || write; }
};

// A byte read for addressing (a pointer, or an instruction byte); a refused
// read gives $FF.
std::uint8_t AddressingByte(KernelCore& core, std::uint32_t address) {
    // Unlike CheckOperand, MapAddress leaves operandAddress and the run flags alone. Pointer and
    // instruction-byte reads are therefore not taken for the operand.
    Place place = MapAddress(core, static_cast<std::uint16_t>(address));
    if (!place.readable()) {
        RaiseException(core, static_cast<std::uint16_t>(address), 1);
        return 0xFF;
    }
    return *place.at;
}

// An instruction byte in another area than its opcode's.
std::uint8_t FetchStraddling(KernelCore& core, std::uint32_t address) {
    // An instruction running off the top of memory raises code 4 against address 0 instead of
    // wrapping. For example, a three-byte opcode at $FFFE would need its last byte from $10000.
    if (address > 0xFFFF) {
        RaiseException(core, 0, 4);
        return 0xFF;
    }
    return AddressingByte(core, address);
}

std::uint16_t PointerWord(KernelCore& core, std::uint32_t address) {
    // The low byte is read from `address` and the high byte from `address + 1`, unwrapped because
    // the address is 32-bit. Callers raise code 5 before reading a pointer at $FF or beyond, whose
    // high byte would come from $100 onward.
    std::uint8_t low = AddressingByte(core, address);
    return static_cast<std::uint16_t>(low | AddressingByte(core, address + 1) << 8);
}

// Records and maps a memory operand and checks the rights it needs.
KIT_FORCE_INLINE inline Place CheckOperand(KernelCore& core, std::uint16_t address, std::uint8_t access) {
    TargetRegisterBlock& r = core.regs();
    // The address and the memory-operand flag are recorded before the rights check, so a refused
    // operand still counts as one for the data-breakpoint scan.
    core.operandAddress = address;
    r.run_flags |= RunFlag::kMemoryOperand;
    Place place = MapOperand(core, address);
    // Read rights are checked first. A read-modify-write operand that is neither readable nor
    // writable raises only code 1; one that is readable but not writable raises code 2. Both set
    // kAccessRefused, which makes RouteOperand point the handler at scratch bytes.
    if ((access & kAccessRead) && !place.readable()) {
        r.run_flags |= RunFlag::kAccessRefused;
        RaiseException(core, address, 1);
    } else if ((access & kAccessWrite) && !place.writable()) {
        r.run_flags |= RunFlag::kAccessRefused;
        RaiseException(core, address, 2);
    }
    return place;
}

std::uint8_t CheckedByte(KernelCore& core, std::uint16_t address) {
    Place place = CheckOperand(core, address, kAccessRead);
    // Gives $FF when the read was refused and the raise returns.
    return place.readable() ? *place.at : 0xFF;
}

template <std::uint8_t Opcode>
KIT_FORCE_INLINE inline void AddPageCross(KernelCore& core, std::uint16_t base, std::uint16_t address) {
    // Adds one cycle when the table marks this opcode as paying for a page cross and the indexed
    // address lies on another 256-byte page than its base. For example, $12F0 + Y $20 = $1310
    // crosses from page $12 to $13 and adds 1.
    if (kOpcodeTable[Opcode].pageCrossCycle() && (base & 0xFF00) != (address & 0xFF00)) ++core.cycles;
}

// JMP (abs): no page wrap of the pointer; a pointer split over two areas is
// read a byte at a time, high byte first.
std::uint16_t IndirectTarget(KernelCore& core, Instruction& in) {
    std::uint16_t pointer = in.word();
    // A pointer at $FFFF would take its high byte from $10000, so it raises code 4 against address
    // 0.
    if (pointer == 0xFFFF) RaiseException(core, 0, 4);
    // A run of 2 or more means both pointer bytes lie in one mapped area, so a single check covers
    // them and they are read straight from the place.
    if (MapAddress(core, pointer).run >= 2) {
        in.place = CheckOperand(core, pointer, kAccessRead);
        // The jump target becomes $FFFF when the pointer is unreadable and the raise returns.
        if (!in.place.readable()) return 0xFFFF;
        return static_cast<std::uint16_t>(in.place.at[0] | in.place.at[1] << 8);
    }
    // The high byte is read first and the low byte last, so operandAddress ends on the pointer
    // itself; each byte gets its own check and reads $FF if refused. The place is then mapped
    // again from the pointer, so operandPlace points at its low byte for the breakpoint scan.
    std::uint8_t high = CheckedByte(core, static_cast<std::uint16_t>(pointer + 1));
    std::uint8_t low = CheckedByte(core, pointer);
    in.place = MapAddress(core, pointer);
    return static_cast<std::uint16_t>(low | high << 8);
}

// Works out the operand's address per the mode and checks it. Returns false
// for the modes without a memory operand.
template <std::uint8_t Opcode>
KIT_FORCE_INLINE inline bool ResolveAddress(KernelCore& core, Instruction& in) {
    constexpr OpcodeInfo info = kOpcodeTable[Opcode];
    const TargetRegisterBlock& r = core.regs();
    constexpr std::uint8_t access = info.access();
    std::uint8_t zp = in.bytes[1];
    std::uint32_t address = 0;
    // JumpTarget addresses are checked with the opcode's access but never routed, and Indirect
    // gets its target from IndirectTarget without an operand check of the target.
    switch (info.mode()) {
        case Mode::Absolute:
        case Mode::JumpTarget: address = in.word(); break;
        case Mode::ZeroPage: address = zp; break;
        case Mode::AbsoluteX:
        case Mode::AbsoluteY: {
            std::uint8_t index = info.mode() == Mode::AbsoluteX ? r.x : r.y;
            // Absolute indexing wraps at 16 bits without an exception: $FFF0 + X $20 = $0010.
            address = (in.word() + index) & 0xFFFF;
            AddPageCross<Opcode>(core, in.word(), static_cast<std::uint16_t>(address));
            break;
        }
        case Mode::ZeroPageX:
        case Mode::ZeroPageY:
            // The zero-page sum is not wrapped. Sums of $FF or more raise code 5, and if the raise
            // returns the sum itself is used: zp $F0 + X $10 gives $0100.
            address = zp + (info.mode() == Mode::ZeroPageX ? r.x : r.y);
            if (address >= 0xFF) RaiseException(core, static_cast<std::uint16_t>(address), 5);
            break;
        case Mode::IndirectX: {
            std::uint32_t pointer = zp + r.x;
            // The pointer must sit below $FF so both of its bytes are in the zero page; zp $80 + X
            // $7F = $FF already raises code 5.
            if (pointer >= 0xFF) RaiseException(core, static_cast<std::uint16_t>(pointer), 5);
            address = PointerWord(core, pointer);
            break;
        }
        case Mode::IndirectY: {
            if (zp == 0xFF) RaiseException(core, zp, 5);
            std::uint16_t base = PointerWord(core, zp);
            // Base plus Y may not pass $FFFF. Base $FFF0 with Y $20 raises code 6 against the
            // base, then the address wraps to $0010.
            if (base + r.y > 0xFFFF) RaiseException(core, base, 6);
            address = (base + r.y) & 0xFFFF;
            AddPageCross<Opcode>(core, base, static_cast<std::uint16_t>(address));
            break;
        }
        case Mode::Indirect: in.address = IndirectTarget(core, in); return false;
        default: return false;
    }
    // Every mode that breaks out of the switch, JumpTarget included, records and checks its
    // address here.
    in.address = static_cast<std::uint16_t>(address);
    in.place = CheckOperand(core, in.address, access);
    return info.mode() != Mode::JumpTarget;
}

// Where the handler reads and writes: memory, the I/O latches, the flash
// command machine, or the scratch bytes after a refused access.
template <std::uint8_t Opcode>
KIT_FORCE_INLINE inline void RouteOperand(KernelCore& core, Instruction& in) {
    TargetRegisterBlock& r = core.regs();
    constexpr std::uint8_t access = kOpcodeTable[Opcode].access();
    bool reads = access & kAccessRead;
    bool writes = access & kAccessWrite;
    // After a refusal both pointers go to the scratch pair. Reads give $FF and the handler's store
    // lands in scratch[0], leaving memory and devices untouched.
    if (r.run_flags & RunFlag::kAccessRefused) {
        core.scratch = {0xFF, 0xFF};
        in.read = &core.scratch[1];
        in.write = &core.scratch[0];
        return;
    }
    // Addresses $00 to $3F are I/O registers, and SettleCycles runs before any refresh or latch
    // access. A read comes from IoReadPlace after RefreshIo, while every store goes to the write
    // latch. A read-modify-write therefore reads one byte and writes another, and FinishOperand
    // applies the latch.
    if (in.address < 0x40) {
        auto reg = static_cast<std::uint8_t>(in.address);
        SettleCycles(core);
        if (reads) {
            RefreshIo(core, reg);
            in.read = IoReadPlace(core, reg);
        }
        in.write = &core.block->write_latches[reg];
        if (reads && writes) r.run_flags |= RunFlag::kIoReadModifyWrite;
        return;
    }
    // Plain memory is read and written in place; only external RAM goes on to the flash handling.
    in.read = in.write = in.place.at;
    if ((in.place.rights & PageRight::kKindMask) != PageRight::kExternalRam) return;
    // The operand's offset into the external RAM, the form FlashRead and FlashCommand take.
    auto offset = static_cast<std::uint32_t>(in.place.at - core.externalRam);
    if (reads) {
        // When FlashRead returns a value, the handler reads that value from scratch[1] instead of
        // the RAM.
        if (auto id = FlashRead(core, offset)) {
            core.scratch[1] = *id;
            in.read = &core.scratch[1];
        }
    }
    // Stores to external RAM never reach it directly. The byte lands in scratch[0], and
    // FinishOperand hands it to FlashCommand with the operand's offset.
    if (writes) {
        in.write = &core.scratch[0];
        r.run_flags |= RunFlag::kFlashStore;
    }
}

// Device effects of the operand access, after the handler.
template <std::uint8_t Opcode>
KIT_FORCE_INLINE inline void FinishOperand(KernelCore& core, const Instruction& in) {
    TargetRegisterBlock& r = core.regs();
    constexpr std::uint8_t access = kOpcodeTable[Opcode].access();
    // The flash store is passed on before the refusal check. RouteOperand sets kFlashStore only on
    // an access that was not refused, so no refusal's scratch byte is forwarded.
    if (r.run_flags & RunFlag::kFlashStore) {
        FlashCommand(core, static_cast<std::uint32_t>(in.place.at - core.externalRam), core.scratch[0]);
    }
    if (r.run_flags & RunFlag::kAccessRefused) return;
    if (access & kAccessWrite) {
        // An I/O store takes effect through ApplyIoWrite only now, after the handler has written
        // the latch.
        if (in.address < 0x40) {
            ApplyIoWrite(core, static_cast<std::uint8_t>(in.address));
        } else {
            // The LCD's countdown starts with this instruction.
            if (!(core.state & StateBit::kLcdDirty) && InLcdMemory(core, in.address)) SettleCycles(core);
            NoteStore(core, in.address);
        }
    }
    // Read side effects of an I/O register come after the handler, and for a read-modify-write
    // after ApplyIoWrite.
    if ((access & kAccessRead) && in.address < 0x40) AfterIoRead(core, static_cast<std::uint8_t>(in.address));
}

template <std::uint8_t Opcode>
KIT_FORCE_INLINE inline std::uint8_t Load(const Instruction& in) {
    // Every mode but Immediate needs in.read, so RouteOperand must have run; Immediate takes its
    // byte straight from the instruction.
    return kOpcodeTable[Opcode].mode() == Mode::Immediate ? in.bytes[1] : *in.read;
}

KIT_FORCE_INLINE inline void Branch(KernelCore& core, const Instruction& in, bool taken) {
    if (!taken) return;
    TargetRegisterBlock& r = core.regs();
    // r.pc already points past the two-byte branch, so the signed offset counts from there: a
    // branch at $10FC with offset $05 targets $10FE + 5 = $1103.
    auto target = static_cast<std::uint16_t>(r.pc + static_cast<std::int8_t>(in.bytes[1]));
    // A taken branch adds 1 cycle, or 2 when the target is on another page than the next
    // instruction. The example above crosses from page $10 to $11 and adds 2.
    core.cycles += ((target ^ r.pc) & 0xFF00) ? 2 : 1;
    r.pc = target;
}

// Shift and rotate (one of the alu rules) on the accumulator or the operand.
template <std::uint8_t Opcode, typename Fn>
KIT_FORCE_INLINE inline void Modify(TargetRegisterBlock& r, Instruction& in, Fn fn) {
    // Read and write may be different bytes. For an I/O register the value comes from the read
    // place and goes to the write latch; for external RAM the result goes to scratch for the
    // flash.
    if constexpr (kOpcodeTable[Opcode].mode() == Mode::Accumulator) {
        r.a = fn(r, r.a);
    } else {
        *in.write = fn(r, *in.read);
    }
}

std::uint16_t PullWord(KernelCore& core) {
    std::array<std::uint8_t, 2> bytes{};
    Pull(core, bytes);
    // The low byte comes from bytes[0] and the high byte from bytes[1], matching JSR's Push of the
    // high byte before the low.
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

template <std::uint8_t Opcode>
KIT_FORCE_INLINE inline void Execute(KernelCore& core, Instruction& in) {
    TargetRegisterBlock& r = core.regs();
    auto hi = [](std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); };
    auto lo = [](std::uint16_t w) { return static_cast<std::uint8_t>(w); };
    switch (kOpcodeTable[Opcode].op()) {
        case Op::Invalid: break;  // raised at decode
        case Op::ADC: Adc(r, Load<Opcode>(in)); break;
        case Op::SBC: Sbc(r, Load<Opcode>(in)); break;
        case Op::AND: r.a = SetNZ(r, r.a & Load<Opcode>(in)); break;
        case Op::ORA: r.a = SetNZ(r, r.a | Load<Opcode>(in)); break;
        case Op::EOR: r.a = SetNZ(r, r.a ^ Load<Opcode>(in)); break;
        case Op::CMP: Compare(r, r.a, Load<Opcode>(in)); break;
        case Op::CPX: Compare(r, r.x, Load<Opcode>(in)); break;
        case Op::CPY: Compare(r, r.y, Load<Opcode>(in)); break;
        case Op::BIT: Bit(r, Load<Opcode>(in)); break;
        case Op::LDA: r.a = SetNZ(r, Load<Opcode>(in)); break;
        case Op::LDX: r.x = SetNZ(r, Load<Opcode>(in)); break;
        case Op::LDY: r.y = SetNZ(r, Load<Opcode>(in)); break;
        case Op::STA: *in.write = r.a; break;
        case Op::STX: *in.write = r.x; break;
        case Op::STY: *in.write = r.y; break;
        case Op::ASL: Modify<Opcode>(r, in, Asl); break;
        case Op::LSR: Modify<Opcode>(r, in, Lsr); break;
        case Op::ROL: Modify<Opcode>(r, in, Rol); break;
        case Op::ROR: Modify<Opcode>(r, in, Ror); break;
        case Op::INC: *in.write = Increment(r, *in.read); break;
        case Op::DEC: *in.write = Decrement(r, *in.read); break;
        case Op::INX: r.x = SetNZ(r, static_cast<std::uint8_t>(r.x + 1)); break;
        case Op::INY: r.y = SetNZ(r, static_cast<std::uint8_t>(r.y + 1)); break;
        case Op::DEX: r.x = SetNZ(r, static_cast<std::uint8_t>(r.x - 1)); break;
        case Op::DEY: r.y = SetNZ(r, static_cast<std::uint8_t>(r.y - 1)); break;
        case Op::TAX: r.x = SetNZ(r, r.a); break;
        case Op::TAY: r.y = SetNZ(r, r.a); break;
        case Op::TSX: r.x = SetNZ(r, r.s); break;
        case Op::TXA: r.a = SetNZ(r, r.x); break;
        case Op::TYA: r.a = SetNZ(r, r.y); break;
        case Op::TXS: r.s = r.x; break;
        case Op::BCC: Branch(core, in, !(r.p & P::kC)); break;
        case Op::BCS: Branch(core, in, r.p & P::kC); break;
        case Op::BNE: Branch(core, in, !(r.p & P::kZ)); break;
        case Op::BEQ: Branch(core, in, r.p & P::kZ); break;
        case Op::BPL: Branch(core, in, !(r.p & P::kN)); break;
        case Op::BMI: Branch(core, in, r.p & P::kN); break;
        case Op::BVC: Branch(core, in, !(r.p & P::kV)); break;
        case Op::BVS: Branch(core, in, r.p & P::kV); break;
        case Op::CLC: SetFlag(r, P::kC, false); break;
        case Op::SEC: SetFlag(r, P::kC, true); break;
        case Op::CLD: SetFlag(r, P::kD, false); break;
        case Op::SED: SetFlag(r, P::kD, true); break;
        case Op::CLI: SetFlag(r, P::kI, false); break;
        case Op::SEI: SetFlag(r, P::kI, true); break;
        case Op::CLV: SetFlag(r, P::kV, false); break;
        case Op::NOP: break;
        case Op::JMP: r.pc = in.address; break;
        case Op::JSR: {
            // JSR pushes the address of its own last byte, and RTS adds 1 after pulling it. For
            // example, JSR at $2000 pushes $2002, and RTS resumes at $2003.
            auto last = static_cast<std::uint16_t>(in.pc + 2);
            Push(core, {hi(last), lo(last)});
            r.pc = in.address;
            break;
        }
        case Op::RTS: r.pc = static_cast<std::uint16_t>(PullWord(core) + 1); break;
        case Op::BRK: {
            auto next = static_cast<std::uint16_t>(in.pc + 2);
            Push(core, {hi(next), lo(next), static_cast<std::uint8_t>(r.p | P::kB)});
            r.p |= P::kB | P::kI;
            r.pc = VectorWord(core, 0xFFFE);
            break;
        }
        case Op::RTI: {
            std::array<std::uint8_t, 3> bytes{};
            Pull(core, bytes);
            // The status comes off first, then the PC low and high bytes, the reverse of BRK's
            // push; unlike RTS, nothing is added to the PC.
            r.p = bytes[0];
            r.pc = static_cast<std::uint16_t>(bytes[1] | bytes[2] << 8);
            break;
        }
        case Op::PHA: Push(core, {r.a}); break;
        case Op::PHP: Push(core, {r.p}); break;
        case Op::PLA: {
            std::array<std::uint8_t, 1> byte{};
            Pull(core, byte);
            r.a = SetNZ(r, byte[0]);
            break;
        }
        case Op::PLP: {
            std::array<std::uint8_t, 1> byte{};
            Pull(core, byte);
            r.p = byte[0];
            break;
        }
        case Op::TAQ: RunTaq(core, r); break;
        case Op::TQA: RunTqa(core, r); break;
        case Op::BTQ: RunBtq(core, r); break;
    }
}

// Reads the opcode at PC, after the execute breakpoints before it, and keeps
// its place in `at`. Returns false when the IDE moved PC at a stop, so the
// step starts over.
bool FetchOpcode(KernelCore& core, Instruction& in, Place& at) {
    TargetRegisterBlock& r = core.regs();
    // in.pc keeps the address from before any stop, so a PC moved by the IDE can be detected.
    in.pc = r.pc;
    at = MapAddress(core, in.pc);
    // An unreadable opcode raises code 1; if the raise returns, the opcode byte becomes $FF.
    if (!at.readable()) RaiseException(core, in.pc, 1);

    BreakHit hit = ScanBreakpoints(core, at.at, BreakScan::Execute);
    // A stop-after hit only marks the state; RunOpcode reports it once the instruction has run.
    if (hit.hit && hit.after) core.state |= StateBit::kStopAfter;
    // A stop-before hit reports at once with stopPC set to this instruction. If PC differs
    // afterwards, returning false makes RunInstruction fetch again at the new PC. Otherwise the
    // same byte is scanned once more for a stop-after breakpoint.
    if (hit.hit && !hit.after) {
        core.stopPC = in.pc;
        ReportStop(core);
        if (r.pc != in.pc) return false;
        if (ScanBreakpoints(core, at.at, BreakScan::ExecuteAfter).hit) core.state |= StateBit::kStopAfter;
    }
    in.bytes[0] = at.readable() ? at.at[0] : 0xFF;
    return true;
}

// The rest of the instruction whose opcode FetchOpcode read, specialised for it.
template <std::uint8_t Opcode>
KIT_FORCE_INLINE inline void RunOpcode(KernelCore& core, Instruction& in, const Place& at) {
    constexpr OpcodeInfo info = kOpcodeTable[Opcode];
    TargetRegisterBlock& r = core.regs();
    for (int i = 1; i < info.length(); ++i) {
        // Operand bytes come straight from the opcode's place while they stay within its run of
        // mapped bytes; beyond that, each byte is fetched alone. An opcode on the last byte of an
        // area (run 1) fetches bytes 1 and 2 through FetchStraddling.
        in.bytes[i] = static_cast<std::uint32_t>(i) < at.run ? at.at[i] : FetchStraddling(core, in.pc + i);
    }
    // The table's base count replaces the previous instruction's cycles; page crosses and taken
    // branches add to it.
    core.cycles = static_cast<std::uint8_t>(info.cycles());
    core.state = static_cast<std::uint8_t>((core.state & ~StateBit::kAccessMask) | (info.access() >> 6)
                                                                                       << StateBit::kAccessShift);
    r.run_flags &= static_cast<std::uint8_t>(~kRunFlagsOfStep);
    core.instructionPC = in.pc;
    // An invalid opcode raises code 3. If the raise returns, it still runs through the steps
    // below, where its handler does nothing.
    if constexpr (info.op() == Op::Invalid) RaiseException(core, in.pc, 3);

    bool memory = ResolveAddress<Opcode>(core, in);
    // PC moves past the instruction after the address is resolved and before the handler. Branches
    // therefore count from the next instruction, and JMP, JSR, RTS, BRK and RTI can overwrite the
    // PC.
    r.pc = static_cast<std::uint16_t>(in.pc + info.length());
    // Taken before routing, so the breakpoint scan sees the mapped operand even when the handler
    // was pointed at scratch or I/O bytes.
    core.operandPlace = in.place.at;
    if (memory) RouteOperand<Opcode>(core, in);
    Execute<Opcode>(core, in);
    if (memory) FinishOperand<Opcode>(core, in);

    // A stop-after from FetchOpcode is consumed here whether or not a data breakpoint also
    // matches.
    bool stop = core.state & StateBit::kStopAfter;
    core.state &= static_cast<std::uint8_t>(~StateBit::kStopAfter);
    if constexpr (info.access() != 0) {
        // Data breakpoints are scanned only when no stop is pending and CheckOperand recorded an
        // operand. Any access with a write, read-modify-write included, scans for write
        // breakpoints.
        if (!stop && (r.run_flags & RunFlag::kMemoryOperand)) {
            constexpr BreakScan scan = (info.access() & kAccessWrite) ? BreakScan::DataWrite : BreakScan::DataRead;
            stop = ScanBreakpoints(core, core.operandPlace, scan).hit;
        }
    }
    if (stop) {
        // The reported stop PC is the instruction's own address, though r.pc already points past
        // it or at a jump target.
        core.stopPC = in.pc;
        ReportStop(core);
    }
}

KIT_FORCE_INLINE inline void RunInstruction(KernelCore& core) {
    TargetRegisterBlock& r = core.regs();
    ++core.stepSerial;
    // While a download is active, a trap opcode at PC is handled instead of executed. Its cycles
    // are zeroed and SettleCycles runs before the transfer, with no breakpoint or exception check;
    // RunDownloadTrap moves PC itself.
    if (core.downloadState == DownloadState::kActive) {
        if (Place at = MapAddress(core, r.pc); at.readable() && IsDownloadTrap(core, *at.at)) {
            core.cycles = 0;
            SettleCycles(core);
            RunDownloadTrap(core, *at.at);
            return;
        }
    }
    Instruction in;
    Place at;
    // Repeats until the IDE leaves PC where a stop-before found it.
    while (!FetchOpcode(core, in, at)) {
    }
    // DispatchOpcode picks the RunOpcode specialised for the fetched opcode, so its table lookups
    // are compile-time constants.
    DispatchOpcode(in.bytes[0], [&]<std::uint8_t Opcode>() KIT_FORCE_INLINE { RunOpcode<Opcode>(core, in, at); });
}

// One instruction; a run that must end unwinds to here.
KIT_FORCE_INLINE inline StepOutcome StepInline(KernelCore& core) {
    // A RunEnded thrown anywhere in the instruction unwinds here; the running flag is cleared and
    // the step reports Ended.
    try {
        RunInstruction(core);
        return StepOutcome::Ran;
    } catch (const RunEnded&) {
        core.regs().run_flags &= static_cast<std::uint8_t>(~RunFlag::kRunning);
        return StepOutcome::Ended;
    }
}

}  // namespace

// Exported single step; a RunEnded inside it comes back as StepOutcome::Ended.
StepOutcome Step(KernelCore& core) { return StepInline(core); }

RunResult CheckedRun(KernelCore& core) {
    core.regs().run_flags |= RunFlag::kRunning;
    core.cycleBudget = core.cyclesLeft = 0;  // nothing pending, and a boundary first
    int last = 0;                            // the cycles of the instruction before the boundary
    for (;;) {
        // Boundary work runs only once the cycle allowance is used up. While cyclesLeft stays at
        // or below zero, each instruction comes back through here.
        if (core.cyclesLeft <= 0) {
            // A stop request seen after an instruction: its cycles are not counted.
            if (core.controlFlags & ControlFlag::kStopRequest) {
                // For example, a last instruction of 4 cycles takes 4 off the budget before the
                // pending cycles are counted.
                core.cycleBudget -= last;
                CountPendingCycles(core);
                ReportStopped(core);
                return EndRun(core, RunResult::Stopped);
            }
            CountPendingCycles(core);
            if (AttentionNeeded(core)) {
                Round round;
                // Rounds repeat while they only counted cycles and attention is still needed. A
                // RunEnded from a round ends the run, and any round other than Step or Counted
                // ends it with the result EndResult gives.
                do {
                    try {
                        round = BeforeInstruction(core);
                    } catch (const RunEnded&) {
                        return EndRun(core, RunResult::Ended);
                    }
                } while (round == Round::Counted && AttentionNeeded(core));
                if (round != Round::Step && round != Round::Counted) return EndRun(core, EndResult(round));
                // The round may have counted cycles or let the host act: look again after the next instruction.
                SettleCycles(core);
            }
        }
        if (StepInline(core) == StepOutcome::Ended) return EndRun(core, RunResult::Ended);
        // Each instruction's cycles are kept in `last` for the stop-request case and taken off the
        // allowance.
        last = core.cycles;
        core.cyclesLeft -= last;
    }
}

}  // namespace simcpu
