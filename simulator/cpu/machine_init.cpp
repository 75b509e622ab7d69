/*
 * Setup checks a KernelConfig, resets the KernelCore and points it into the memories. The RAM
 * image holds the control block first, then internal RAM, then external RAM. Setup then copies the
 * sizes, LCD geometry, periods and host, and hands over to InitMachine. InitMachine clears the
 * core's run state, writes the block header and clears registers and latches: all registers and
 * internal RAM on a cold start, only the registers from run_flags on otherwise. It then applies
 * the reset mapping and LCD geometry, sets I, loads PC from the reset vector and counts the
 * reset's cycles. InitMachine uses the pointers and sizes that Setup records, so Setup must come
 * first.
 */
#include "simulator/cpu/machine_init.h"

#include <cstring>

#include "simulator/cpu/lcd.h"
#include "simulator/cpu/memory_map.h"

namespace simcpu {
namespace {

using namespace formats;

// Returns the first problem found, in the order below, or an empty string when the configuration
// can be used.
std::string CheckConfig(const KernelConfig& config) {
    if (!config.ramImage || !config.romImage) return "The RAM or ROM image is missing.";
    // Setup reads the start of the RAM image in place as the TargetControlBlock, so the pointer
    // itself must meet that type's alignment.
    if (reinterpret_cast<std::uintptr_t>(config.ramImage) % alignof(TargetControlBlock) != 0) {
        return "The RAM image is not aligned for the CPU and I/O block.";
    }
    if (config.romSize < kMinRomSize) {
        return "The ROM image holds " + std::to_string(config.romSize) +
               " bytes; it needs at least 32768 for the reset pages and vectors.";
    }
    if (config.internalRamSize < kMinInternalRamSize) {
        return "The internal RAM size " + std::to_string(config.internalRamSize) +
               " is too small; it needs at least 768 bytes for the stack and the low block.";
    }
    // The width is rounded up to whole bytes per row: 100 pixels give (100 + 7) / 8 = 13 bytes.
    // The height must fit in 16 bits.
    if ((config.lcdWidth + 7) / 8 > kMaxLcdRowBytes || config.lcdHeight > 0xFFFF) {
        return "The LCD size " + std::to_string(config.lcdWidth) + " x " + std::to_string(config.lcdHeight) +
               " is larger than the core supports.";
    }
    // RamImageSize adds in 64 bits, so two large 32-bit sizes are caught here instead of wrapping.
    if (RamImageSize(config.internalRamSize, config.externalRamSize) > 0xFFFFFFFFu) {
        return "The RAM sizes are too large for one RAM image.";
    }
    return {};
}

// Only run-time state is reset; the memory pointers, sizes and periods that Setup stored stay.
// Each countdown restarts at its full period, and the icon buffer is cleared only when one was
// given.
void ClearCoreState(KernelCore& core) {
    core.state = 0;
    core.cycles = 0;
    core.controlFlags = 0;
    core.resetRequest = ResetKind::kNone;
    core.flashState = 0;
    core.keyList = {};
    core.breakPlaces = {};
    core.breakSummary.valid = false;
    core.scratch = {};
    core.keptIo = {};
    core.stopIndex = 0;
    core.lcdStart = 0;
    core.lcdWasOn = false;
    if (core.iconBuffer) std::memset(core.iconBuffer, 0, core.lcdHeight);
    core.lcdCountdown = core.lcdPeriod;
    core.timerCountdown = core.timerPeriod;
    core.nmiCountdown = core.nmiPeriod;
    core.cycleCount = 0;
}

// Offsets and sizes of the block's parts, so a reader of the block can find them. The RAM and ROM
// size fields are not written here, so the values Setup stores survive every later InitMachine.
void WriteHeader(TargetControlBlock& block) {
    block.magic = kBlockMagic;
    block.host_to_device = {};
    block.device_to_host = {};
    block.register_block_offset = kRegisterBlockOffset;
    block.write_latch_offset = kWriteLatchOffset;
    block.read_latch_offset = kReadLatchOffset;
    block.first_table_offset = kFirstTableOffset;
    block.second_table_offset = kSecondTableOffset;
    block.register_block_size = sizeof(TargetRegisterBlock);
    block.write_latch_size = kIoRegisterCount;
    block.read_latch_size = kIoRegisterCount;
    block.first_table_bytes = sizeof(block.first_table);
    block.second_table_bytes = sizeof(block.second_table);
    block.reserved = 0;
}

// The reset's cycles go into the clock as an instruction's would; the timer
// expires regardless of $04.
void CountResetCycles(KernelCore& core) {
    core.cycleCount += kResetCycles;
    core.timerCountdown -= kResetCycles;
    // An expired countdown is reloaded with the full period, and the overshoot is dropped: a
    // countdown of 4 minus 6 gives -2, then becomes the period again. Bit 3 of read latch $01 is
    // set with the IRQ request.
    if (core.timerCountdown <= 0) {
        core.timerCountdown = core.timerPeriod;
        core.block->read_latches[0x01] |= 0x08;
        core.regs().run_flags |= RunFlag::kIrqPending;
    }
    core.nmiCountdown -= kResetCycles;
    if (core.nmiCountdown <= 0) {
        core.nmiCountdown = core.nmiPeriod;
        core.regs().run_flags |= RunFlag::kNmiPending;
    }
}

}  // namespace

// The control block takes kBlockSize bytes ahead of the two RAMs; the 64-bit sum cannot wrap.
std::uint64_t RamImageSize(std::uint32_t internalRamSize, std::uint32_t externalRamSize) {
    return std::uint64_t{kBlockSize} + internalRamSize + externalRamSize;
}

std::string Setup(KernelCore& core, const KernelConfig& config, unsigned options) {
    // The core is reset before the check, so a failed Setup leaves a default core rather than the
    // previous configuration.
    core = KernelCore{};
    if (std::string error = CheckConfig(config); !error.empty()) return error;
    core.block = reinterpret_cast<TargetControlBlock*>(config.ramImage);
    core.block->internal_ram_size = config.internalRamSize;
    core.block->rom_size = config.romSize;
    core.block->external_ram_size = config.externalRamSize;
    core.ramImage = config.ramImage;
    // Internal RAM follows the block, and external RAM follows internal RAM.
    core.internalRam = config.ramImage + kBlockSize;
    core.externalRam = core.internalRam + config.internalRamSize;
    core.rom = config.romImage;
    core.internalRamSize = config.internalRamSize;
    core.externalRamSize = config.externalRamSize;
    core.romSize = config.romSize;
    core.lcdWidth = config.lcdWidth;
    core.lcdHeight = config.lcdHeight;
    core.hostBitmap = config.hostBitmap;
    core.iconBuffer = config.iconBuffer;
    core.lcdPeriod = config.lcdPeriod;
    core.timerPeriod = config.timerPeriod;
    core.nmiPeriod = config.nmiPeriod;
    core.host = config.host;
    InitMachine(core, options);
    return {};
}

void InitMachine(KernelCore& core, unsigned options) {
    ClearCoreState(core);
    TargetControlBlock& block = *core.block;
    WriteHeader(block);

    if (options & InitOption::kColdStart) {
        block.registers = {};
        // A cold start zeroes everything from the write latches to the end of the block, and all
        // of internal RAM. External RAM is left as it is.
        std::memset(block.write_latches, 0, kBlockSize - kWriteLatchOffset);
        std::memset(core.internalRam, 0, core.internalRamSize);
    } else {
        // A warm start keeps the register fields that come before run_flags and zeroes run_flags
        // and everything after it. Internal RAM keeps its contents.
        auto* runState = reinterpret_cast<std::uint8_t*>(&block.registers.run_flags);
        std::memset(runState, 0, sizeof(TargetRegisterBlock) - offsetof(TargetRegisterBlock, run_flags));
        std::memset(block.write_latches, 0, kBlockSize - kWriteLatchOffset);
    }
    // The mapping is applied after the latches are zeroed and before VectorWord, which reads the
    // reset vector through page 7 of this mapping.
    ResetMapping(core);
    // The bit is set after the clearing, so a cold start's zeroed registers do not lose it.
    if (options & InitOption::kFastInterpreter) block.registers.mode |= ModeBit::kFastInterpreter;
    LcdGeometry(core, core.hostBitmap);

    block.registers.p |= RegisterP::kI;
    block.registers.pc = VectorWord(core, 0xFFFC);
    CountResetCycles(core);
}

}  // namespace simcpu
