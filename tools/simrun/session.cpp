/*
 * Drives one headless simulator run. Start loads the ROM, decoding it when it is scrambled, and
 * loads the loader and download file when a download is named. It then sizes the RAM, LCD and icon
 * buffers and sets up the core with this session as its host. Run advances the core in bounded
 * slices, posting scripted keys as their cycles come due and stopping early at untilPc. As host,
 * the session logs notices and exceptions and answers exceptions from the scripted list; as
 * download source, it feeds the prepared record and content. Run relies on the core that Start
 * sets up.
 */
#include "tools/simrun/session.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "formats/sim_messages.h"
#include "platform/os/file.h"
#include "simulator/cpu/lcd.h"
#include "simulator/cpu/machine_init.h"
#include "simulator/cpu/run_control.h"
#include "simulator/download/download_file.h"
#include "simulator/memory/rom_image.h"

namespace simrun {
namespace {

using simcpu::RunResult;

// The periods of a plain run and of a debug run.
constexpr std::uint32_t kLcdPeriod = 900000, kLcdPeriodDebug = 648000;
constexpr std::uint32_t kNmiPeriod = 1800000, kNmiPeriodDebug = 1296000;
// The timer period is the same for plain and debug runs.
constexpr std::uint32_t kTimerPeriod = 14400;

// Hex(0x1A, 4) gives "0x001A"; the 16-byte buffer holds the prefix, eight digits and the
// terminator.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Returns the error text, or an empty string with rom filled. A plain image is moved in whole; a
// scrambled one has its own size limit and is decoded into a buffer sized from the file.
std::string LoadRom(const Options& options, std::vector<std::uint8_t>& rom) {
    auto file = os::read_file(options.rom, sim::largest_rom_file(!options.scrambledRom));
    if (!file) return file.error().text;
    if (!options.scrambledRom) {
        rom = std::move(*file);
        return {};
    }
    rom.assign(sim::decoded_rom_size(file->size()), 0);
    if (!sim::decode_rom_image(*file, rom)) return "the scrambled ROM image " + options.rom + " is damaged";
    return {};
}

}  // namespace

std::string Session::Start(const Options& options, std::ostream& log) {
    options_ = options;
    log_ = &log;
    // The stable sort keeps keys that share a cycle in their given order, so a press and release
    // at one cycle stay ordered. PostDueKeys relies on ascending cycles to stop at the first key
    // that is not yet due.
    std::stable_sort(options_.keys.begin(), options_.keys.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.cycle < b.cycle; });
    if (std::string error = LoadRom(options_, rom_); !error.empty()) return error;

    // The loader and download are read only when a download file is named; a failure in either
    // ends Start.
    if (!options_.download.empty()) {
        auto loader = sim::read_loader(options_.loader);
        if (auto* failure = std::get_if<sim::SimFailure>(&loader)) return failure->text;
        loader_ = std::move(std::get<std::vector<std::uint8_t>>(loader));
        auto prepared = sim::prepare_download(options_.download);
        if (auto* failure = std::get_if<sim::SimFailure>(&prepared)) return failure->text;
        auto& download = std::get<sim::PreparedDownload>(prepared);
        // The record struct is kept as raw bytes so that Record() can hand it out as a span.
        auto* record = reinterpret_cast<const std::uint8_t*>(&download.record);
        record_.assign(record, record + sizeof download.record);
        content_ = std::move(download.content);
    }

    // The size is 64-bit and is checked before anything is allocated, so oversized RAM options
    // fail with a message.
    std::uint64_t ramSize = simcpu::RamImageSize(options_.internalRam, options_.externalRam);
    if (ramSize > sim::kLargestDeviceMemory) return "the RAM sizes are too large (256 MB at most together)";
    ram_.assign(ramSize, 0);
    bool rotated = false;
    lcd_.assign(simcpu::LcdHostBytes(options_.lcdWidth, options_.lcdHeight, rotated), 0);
    // Each LCD row gets one byte in the icon buffer.
    icons_.assign(options_.lcdHeight, 0);

    simcpu::KernelConfig config;
    config.internalRamSize = options_.internalRam;
    config.externalRamSize = options_.externalRam;
    // The ROM size is clamped to fit the 32-bit field.
    config.romSize = static_cast<std::uint32_t>(std::min<std::size_t>(rom_.size(), UINT32_MAX));
    config.ramImage = ram_.data();
    config.romImage = rom_.data();
    config.lcdWidth = options_.lcdWidth;
    config.lcdHeight = options_.lcdHeight;
    config.hostBitmap = lcd_.data();
    config.iconBuffer = icons_.data();
    config.lcdPeriod = options_.debug ? kLcdPeriodDebug : kLcdPeriod;
    config.timerPeriod = kTimerPeriod;
    config.nmiPeriod = options_.debug ? kNmiPeriodDebug : kNmiPeriod;
    config.host = this;
    // Every run is a cold start; fast only adds the fast-interpreter flag.
    unsigned init = simcpu::InitOption::kColdStart | (options_.fast ? simcpu::InitOption::kFastInterpreter : 0);
    if (std::string error = simcpu::Setup(core_, config, init); !error.empty()) return error;
    core_.keyInbox = &inbox_;
    core_.autoDownloadPending = !options_.download.empty();

    // The breakpoint words go into the first table in order.
    std::size_t count = std::min<std::size_t>(options_.breakpoints.size(), formats::kFirstBreakTableEntries - 1);
    // At most one entry fewer than the table holds is copied, so the table's last entry is never
    // written from the options.
    std::copy_n(options_.breakpoints.begin(), count, core_.block->first_table);
    return {};
}

void Session::PostDueKeys() {
    // nextKey_ only moves forward, so each key is posted once, and every key with a cycle at or
    // below the current count is posted in one call.
    while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].cycle <= core_.cycleCount) {
        const ScriptedKey& key = options_.keys[nextKey_++];
        inbox_.Post(core_, key.code, key.down);
    }
}

RunResult Session::RunUntilCycle(std::uint64_t cycle) {
    // The limit bounds only this slice and is reset to UINT64_MAX afterwards.
    core_.cycleLimit = cycle;
    RunResult result = simcpu::Run(core_);
    // On Reinitialise the core is reset and run again toward the same bound.
    while (result == RunResult::Reinitialise) {
        simcpu::Reinitialise(core_);
        result = simcpu::Run(core_);
    }
    core_.cycleLimit = UINT64_MAX;
    // Clearing the stop request keeps a stop caused by the bound from carrying into the next
    // slice.
    if (result == RunResult::Stopped && core_.cycleCount >= cycle) {
        // The bound, not the host, stopped this run.
        core_.controlFlags &= static_cast<std::uint8_t>(~simcpu::ControlFlag::kStopRequest);
    }
    return result;
}

RunResult Session::Run(bool& reached) {
    reached = false;
    // The end is relative to the current cycle, so each call runs options_.cycles more.
    std::uint64_t end = core_.cycleCount + options_.cycles;
    RunResult result = RunResult::Stopped;
    while (core_.cycleCount < end) {
        PostDueKeys();
        // The check comes before each slice, so a PC that already matches stops the run without
        // executing anything.
        if (options_.untilPc && core_.regs().pc == *options_.untilPc) {
            reached = true;
            break;
        }
        std::uint64_t bound = end;
        // The bound is the next key's cycle, but at least one cycle ahead so every slice advances.
        // With the count at 500, end at 10000 and the next key at 2000, the bound is 2000.
        if (nextKey_ < options_.keys.size())
            bound = std::min(bound, std::max(options_.keys[nextKey_].cycle, core_.cycleCount + 1));
        // Looking for a PC: one instruction a run.
        if (options_.untilPc) bound = core_.cycleCount + 1;
        result = RunUntilCycle(bound);
        // The loop ends on any result other than Stopped, or when the core stopped before the
        // bound of its own accord.
        if (result != RunResult::Stopped || core_.cycleCount < bound) break;
    }
    // This catches a PC reached by the last slice, when the loop ended because the end cycle was
    // hit.
    if (options_.untilPc && core_.regs().pc == *options_.untilPc) reached = true;
    return result;
}

bool Session::PostStop(std::uint32_t code) {
    // A stop notice of a run that the driver's own bound ended is not the core's news.
    bool bound = code == simcpu::kStoppedCode && core_.cycleCount >= core_.cycleLimit;
    if (options_.notices && !bound) *log_ << "notice " << Hex(code, 8) << "\n";
    // Every notice is accepted.
    return true;
}

simcpu::ExceptionAnswer Session::AskException(std::uint16_t address, int code) {
    // Scripted answers are used in order; once they run out, each exception is answered Stop.
    simcpu::ExceptionAnswer answer =
        nextAnswer_ < options_.answers.size() ? options_.answers[nextAnswer_++] : simcpu::ExceptionAnswer::Stop;
    if (options_.notices) {
        *log_ << "exception " << code << " at " << Hex(address, 4) << " answered " << static_cast<int>(answer) << "\n";
    }
    return answer;
}

void Session::AutoDownloadDue() {
    // A repeated download starts again from the beginning of the content.
    position_ = 0;
    downloadError_ = simcpu::StartDownload(core_, *this, loader_);
    if (!downloadError_.empty()) *log_ << "download refused: " << downloadError_ << "\n";
}

std::size_t Session::ReadBlock(std::span<std::uint8_t> out) {
    // The count is at most what remains, so the result is 0 once the content is used up and
    // position_ never passes its size.
    std::size_t count = std::min(out.size(), content_.size() - position_);
    std::copy_n(content_.begin() + static_cast<std::ptrdiff_t>(position_), count, out.begin());
    position_ += count;
    return count;
}

void Session::Finished(std::uint32_t slots) {
    *log_ << "download ended: slot " << (slots >> 8) << ", " << (slots & 0xFF) << " matching\n";
    if (options_.debug && options_.notices) {
        *log_ << "notice "
              << Hex(formats::sim_downloaded_wparam(static_cast<std::uint8_t>(slots >> 8),
                                                    static_cast<std::uint8_t>(slots)),
                     8)
              << "\n";
    }
}

// The host bitmap keeps its rows bottom-up.
const std::uint8_t* Session::LcdRow(std::uint32_t y) const {
    // Row y is read from stored row height - 1 - y; with a height of 64, y 0 reads stored row 63.
    return lcd_.data() + std::size_t{core_.lcdHeight - 1 - y} * core_.hostStride;
}

std::string Session::LcdPbm() const {
    std::uint32_t width = core_.lcdWidth, height = core_.lcdHeight;
    std::string pbm = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    // P4 packs 8 pixels a byte, with each row padded to a whole byte: a width of 100 gives 13
    // bytes. Only those bytes of each stride are copied.
    std::uint32_t rowBytes = (width + 7) / 8;
    for (std::uint32_t y = 0; y < height; ++y) pbm.append(reinterpret_cast<const char*>(LcdRow(y)), rowBytes);
    return pbm;
}

std::string Session::LcdText() const {
    std::string text;
    for (std::uint32_t y = 0; y < core_.lcdHeight; ++y) {
        const std::uint8_t* row = LcdRow(y);
        // Bit 7 of each byte is the leftmost pixel: x 10 reads byte 1, bit 5.
        for (std::uint32_t x = 0; x < core_.lcdWidth; ++x) text += (row[x / 8] >> (7 - x % 8)) & 1 ? '#' : '.';
        text += '\n';
    }
    return text;
}

}  // namespace simrun
