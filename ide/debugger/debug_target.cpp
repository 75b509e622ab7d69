/*
 * Answers the debugger's two questions about the built program in the target's memory: where a
 * stop landed in the source, and at what address a source line's code starts, so that a breakpoint
 * word can go into the target's breakpoint table. It reads the project's debug map (the .deb in
 * the debug folder) to find the object and segment that hold an address, then that object's line
 * records, source table and procedures to go between addresses and lines. Banked addresses are
 * matched against the current bank, offset by the download slot. Each file's mapping outcome is
 * kept in last_file_error_, so a file-error return can be explained.
 */
#include "ide/debugger/debug_target.h"

namespace ide {

namespace {

bool in_banked_area(std::uint16_t address) { return address >= 0x4000 && address < 0xC000; }

}  // namespace

CDebugTarget::CDebugTarget(TargetViews views, std::string project_folder, std::string project_name, std::uint16_t slot,
                           std::uint16_t slot_count)
    : memory_(views),
      project_folder_(std::move(project_folder)),
      project_name_(std::move(project_name)),
      slot_(slot),
      slot_count_(slot_count) {}

std::string CDebugTarget::object_file_path(const std::string& module) const {
    // No separator is added, so project_folder_ must end with one: "/p/" and "main" give
    // "/p/debug/main.obj".
    return project_folder_ + "debug/" + module + ".obj";
}

std::string CDebugTarget::debug_map_path() const { return project_folder_ + "debug/" + project_name_ + ".deb"; }

std::optional<MappedDebugFile> CDebugTarget::map_or_note(const std::string& path) {
    // Every call overwrites last_file_error_, a success included, so it describes only the latest
    // file mapped.
    auto outcome = map_read_only(path);
    last_file_error_ = outcome.error;
    return std::move(outcome.mapped);
}

bool CDebugTarget::bank_matches(std::uint16_t address, std::uint8_t segment_bank, std::uint16_t current_bank) const {
    if (!in_banked_area(address)) return true;  // the fixed area belongs to no bank
    // A segment's bank is relative to the download slot. With segment bank 3 and slot 2 the code
    // lives in bank 5, so it matches only when the current bank's low byte is 5. The sum wraps at
    // 8 bits: 0xFF plus 2 gives 1.
    return ((segment_bank + slot_) & 0xFF) == (current_bank & 0xFF);
}

int CDebugTarget::LocateStop() {
    // Temporary breakpoints are cleared at every stop, whatever caused it, and the breakpoint
    // table is compacted before the stop is read.
    if (auto temporary = BreakTable::open(memory_, BreakTableId::Temporary)) temporary->clear();
    if (auto table = BreakTable::open(memory_, BreakTableId::Breakpoints)) table->compact();

    const std::uint8_t* registers = memory_.register_block();
    // The PC is the register block's first two bytes, low byte first: 0x34, 0x12 give 0x1234. It
    // is 0 when nothing is mapped.
    stop_pc_ = registers ? static_cast<std::uint16_t>(registers[0] | registers[1] << 8) : 0;
    line_start_ = line_end_ = stop_pc_;
    source_path_.clear();
    line_ = 0;
    procedure_end_ = 0;
    bank_ = memory_.current_bank();

    // Only PCs from 0x1AC0 up to 0xBFFF can map to source, so a PC of 0 from an unmapped register
    // block stops here.
    if (stop_pc_ < 0x1AC0 || stop_pc_ >= 0xC000) return kStopOutsideSource;
    if (in_banked_area(stop_pc_)) {
        auto page4 = memory_.page_flags(4), page5 = memory_.page_flags(5);
        // A banked PC is looked up only while page 4 or page 5 is flagged as in the control view.
        const bool flash_in = (page4 && (*page4 & ControlBlock::kPageInControlView)) ||
                              (page5 && (*page5 & ControlBlock::kPageInControlView));
        if (!flash_in) return kStopOutsideSource;
    }

    auto deb_file = map_or_note(debug_map_path());
    if (!deb_file) return kStopFileError;
    const DebugMap map(deb_file->bytes());
    auto hit = map.find_segment(stop_pc_, [&](std::uint8_t bank) { return bank_matches(stop_pc_, bank, bank_); });
    if (!hit) return kStopOutsideSource;
    auto name = map.object_name(hit->object);
    if (!name) return kStopOutsideSource;
    const BuildFolder built = map.build_folder(project_folder_);
    object_index_ = hit->object;
    // object_index_ and object_path_ are kept even if the line search below fails.
    object_path_ = built.Now(*name);

    auto obj_file = map_or_note(object_path_);
    if (!obj_file) return kStopFileError;
    auto object = ObjectDebugInfo::read(obj_file->bytes());
    if (!object) return kStopOutsideSource;

    const std::uint32_t segment_start = hit->entry.start_address;
    // The first record in the hit's section and segment whose half-open range covers the PC wins.
    // With the segment at 0x4100 and a record from 0x20 to 0x28, PCs 0x4120 to 0x4127 match and
    // 0x4128 does not.
    for (std::uint32_t r = 0; r < object->header().line_count; ++r) {
        auto record = object->line(r);
        if (!record) break;
        if (record->section_index != hit->section || record->segment_index != hit->segment) continue;
        if (segment_start + record->start_offset > stop_pc_ || stop_pc_ >= segment_start + record->end_offset) continue;
        auto source = object->source_file(formats::line_file_index(record->file_and_line));
        auto path = source ? object->pool_string(source->name_offset) : std::nullopt;
        // A covering record whose source name cannot be read ends the lookup; later records are
        // not tried.
        if (!path) return kStopOutsideSource;
        line_start_ = static_cast<std::uint16_t>(segment_start + record->start_offset);
        line_end_ = static_cast<std::uint16_t>(segment_start + record->end_offset);
        source_file_index_ = formats::line_file_index(record->file_and_line);
        line_record_index_ = r;
        line_ = formats::line_number(record->file_and_line);
        source_path_ = built.Now(*path);
        // procedure_end_ takes the end of the first procedure in the same segment that wholly
        // encloses the line's range, and stays 0 when none does.
        for (std::uint32_t p = 0; p < object->header().procedure_count; ++p) {
            auto procedure = object->procedure(p);
            if (!procedure) break;
            if (procedure->section_index == record->section_index &&
                procedure->segment_index == record->segment_index && procedure->start_offset <= record->start_offset &&
                procedure->end_offset >= record->end_offset) {
                procedure_end_ = static_cast<std::uint16_t>(segment_start + procedure->end_offset);
                break;
            }
        }
        return kStopOnLine;
    }
    // No line record covers the PC: the stop is outside the program's source.
    return kStopOutsideSource;
}

int CDebugTarget::SetBreakPoint(std::span<const std::string> modules, const std::string& source_path,
                                std::uint32_t line, std::uint32_t* target_word) {
    modules_.assign(modules.begin(), modules.end());
    // The debug map tells where the objects' recorded paths are now; it is
    // needed (and its failure told) only once the source's module is found.
    const MapOutcome deb = map_read_only(debug_map_path());
    const BuildFolder built = deb.mapped ? DebugMap(deb.mapped->bytes()).build_folder(project_folder_) : BuildFolder{};
    std::optional<MappedDebugFile> obj_file;
    std::optional<ObjectDebugInfo> object;
    std::uint32_t file_index = 0;
    std::string object_path;
    // Modules are tried in list order. An object that cannot be mapped ends the search with a file
    // error, while one whose contents cannot be read is skipped.
    for (const std::string& module : modules_) {
        object_path = object_file_path(module);
        auto mapped = map_or_note(object_path);
        if (!mapped) return kBreakFileError;
        auto info = ObjectDebugInfo::read(mapped->bytes());
        if (!info) continue;
        if (auto found = info->find_source_file(source_path, built)) {
            file_index = *found;
            obj_file = std::move(mapped);
            object = info;
            break;
        }
    }
    if (!object) return kBreakNoModule;

    auto source = object->source_file(file_index);
    if (!source || source->first_line_index == formats::kNoLines) return kBreakNoCode;
    std::optional<formats::ObjLineRecord> record;
    // A file's line records are read as one run from its first_line_index, ending at the first
    // record of another file. The first record at or past the asked line is used, so a line
    // without code moves to a later line of that file.
    for (std::uint32_t r = source->first_line_index; r < object->header().line_count; ++r) {
        auto candidate = object->line(r);
        if (!candidate || formats::line_file_index(candidate->file_and_line) != file_index) break;
        if (formats::line_number(candidate->file_and_line) >= line) {
            record = candidate;
            break;
        }
    }
    if (!record) return kBreakNoCode;

    last_file_error_ = deb.error;
    if (!deb.mapped) return kBreakFileError;
    const DebugMap map(deb.mapped->bytes());
    auto object_entry_index = map.find_object(object_path, built);
    auto object_entry = object_entry_index ? map.object(*object_entry_index) : std::nullopt;
    if (!object_entry) return kBreakNotInMap;
    auto segment = map.segment(*object_entry, record->section_index, record->segment_index);
    if (!segment) return kBreakNotInMap;

    const auto address = static_cast<std::uint16_t>(segment->start_address + record->start_offset);
    // The target bank is the segment's bank plus the slot, wrapped to 8 bits, and goes into the
    // flags from bit 16.
    const std::uint32_t bank = (segment->bank + slot_) & 0xFF;
    const std::uint32_t word = make_break_word(address, BreakForm::kSource | bank << 16);
    if (!AddTableEntry(address, word, BreakTableId::Breakpoints)) return kBreakTableFull;
    // target_word is written only once the entry is in the table.
    if (target_word) *target_word = word;
    const std::uint32_t found_line = formats::line_number(record->file_and_line);
    return found_line == line ? 0 : static_cast<int>(found_line << 4 | 1);
}

bool CDebugTarget::AddTableEntry(std::uint16_t address, std::uint32_t flags, BreakTableId table) {
    auto opened = BreakTable::open(memory_, table);
    return opened && opened->append(make_break_word(address, flags));
}

void CDebugTarget::ClearBreakPoints() {
    if (auto table = BreakTable::open(memory_, BreakTableId::Breakpoints)) table->clear();
}

bool CDebugTarget::RemoveBreakPoint(std::uint32_t word) {
    auto table = BreakTable::open(memory_, BreakTableId::Breakpoints);
    return table && table->remove(word);
}

bool CDebugTarget::DisableBreakPoint(std::uint32_t word) {
    auto table = BreakTable::open(memory_, BreakTableId::Breakpoints);
    return table && table->disable(word);
}

std::vector<std::uint16_t> CDebugTarget::PlantedBreakAddresses() const {
    namespace be = formats::BreakEntry;
    std::vector<std::uint16_t> addresses;
    auto table = BreakTable::open(memory_, BreakTableId::Breakpoints);
    if (!table) return addresses;
    const std::uint8_t bank = memory_.current_bank();
    const std::uint32_t count = table->count();
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t word = table->word(index);
        // Only entries that are both armed and execute count.
        if ((word & (be::kArmed | be::kExecute)) != (be::kArmed | be::kExecute)) continue;
        const auto address = static_cast<std::uint16_t>(word & be::kAddressMask);
        // A banked-area entry whose bank field differs from the current bank is left out;
        // fixed-area entries and entries without the banked flag are always kept.
        const bool other_bank =
            (word & be::kBanked) && in_banked_area(address) && ((word & be::kBankMask) >> be::kBankShift) != bank;
        if (!other_bank) addresses.push_back(address);
    }
    return addresses;
}

}  // namespace ide
