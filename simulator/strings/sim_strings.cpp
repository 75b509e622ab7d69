/*
 * Holds the message table and builds SimFailure records from it. Lookups scan kStrings for a
 * number, and caption_of chooses the box caption. sim_failure fills in a detail, system_failure
 * puts a system's error text under the string used as caption, and failure_line flattens any of
 * them for a log.
 */
#include "simulator/strings/sim_strings.h"

#include <array>
#include <utility>

namespace sim {

namespace {

// sim_string searches this front to back, so a number listed twice would give its first text. The
// printf-style markers are filled by plain text replacement in sim_failure, not by a formatting
// call.
constexpr std::pair<int, std::string_view> kStrings[] = {
    {kCreateWindowError, "Create Window Error"},
    {kOpenBiosFileError, "Open Bios File Error"},
    {kDeleteRamFileError, "Unable to Delete Internal Ram File"},
    {kCreateFileError, "Create File Error"},
    {kModuleFileNameError, "GetModuleFile Name Error"},
    {kFindSkinError, "Find CompFace File Error"},
    {kReloadSkinError, "Reload Data Error"},
    {kReloadOriginalSkinError, "Can not reload original Interface while switch interface error!"},
    {kCreateMappingError, "Create File Mapping for %s Error"},
    {kMapViewError, "map view of file %s Error"},
    {kInvalidOptionPair, "invalid Option -%c%c"},
    {kInvalidOption, "Invalid Option -%c "},
    {kEmptyOptionValue, "File Name string can not be an empty string"},
    {kInvalidSkin, "Invalid CompFace File"},
    {kNoIcon, "No Icon found in file: %s"},
    {kNotAnIcon, "Not an icon file: %s"},
    {kSkinHeaderIncomplete, "Read Compface Header not complete"},
    {kUsage,
     "Please Specify Parameter:\n"
     "  -o:<ROM image file>       (required)\n"
     "  -a:<RAM file>             (required)\n"
     "  -if:<skin file>\n"
     "  -ias:<internal RAM size>  (default 16384)\n"
     "  -eas:<external RAM size>  (default 0)\n"
     "  -h:<IDE window>\n"
     "  -f:<file to download>\n"
     "  -n:<program name>\n"
     "  -d  debug mode     -up  plain ROM image\n"
     "  -Warm  warm boot   -DelRam  delete the RAM file at the end\n"
     "Example: -o:QV4700.BIN -up -a:ram.mem -eas:65536 -if:qv4700.cfs"},
    {kWarmBootWithoutRamFile, "The Ram File does not exist, the Warm Boot Option will be switch to Cold Boot!!!!"},
    {kRomPreprocessFailure, "Rom file preprocess failure!"},
    {kOutOfMemory, "Out of memory!"},
    {kRamFileLength, "Ram File Length not equal to the ram size specified in the command line parameter!"},
    {kRamWriteBackError, "Ram file writeback error!"},
    {kOpenProductIdError, "Can not open Product Identification File [File name: %s]!"},
    {kReadProductIdError, "Can not read product identification information from file  [File name: %s]!"},
    {kReadLoaderError, "Read \"dl.ini\" error"},
    {kDownloadKindError, "Download File Must be \"*.bin\"  \"*.txt\" or \"*.bas\""},
    {kOpenDownloadError, "Open download file error "},
    {kReadDownloadError, "Read download file error"},
    {kInvalidNumber, "Invalid number in option %s"},
    {kOptionTooLong, "Option value too long: %s"},
    {kRomTooSmall, "Rom image is smaller than the 32 KB the memory map needs!"},
    {kDownloadSizeError, "Download file size out of range (16,448 bytes to 16 MB): %s"},
    {kTextTooLong, "Text file has too many lines for the device: %s"},
    {kRamTooLarge, "Internal and external RAM sizes together must stay below 4 GB!"},
    {kRomKeyFileError, "Rom key file must hold ten 32-bit keys: %s"},
    {kRamFileInUse, "The RAM file %s is in use by another simulator."},
    {kReadAsScrambled, "It was read as a scrambled ROM image: a plain one, as the kit's demo ROM is, needs -up."},
};

// Strings 29 and 30 and the usage text get no caption, and string 44 is the only warning. Every
// other number, listed or not, is an error.
std::string caption_of(int id) {
    switch (id) {
        case kUsage:
        case kCreateMappingError:
        case kMapViewError: return "";
        case kWarmBootWithoutRamFile: return "Warning";
        default: return "Error";
    }
}

}  // namespace

std::string_view sim_string(int id) {
    for (const auto& [number, text] : kStrings)
        if (number == id) return text;
    return {};
}

SimFailure sim_failure(int id) { return {id, std::string(sim_string(id)), caption_of(id)}; }

SimFailure sim_failure(int id, std::string_view detail) {
    std::string text(sim_string(id));
    // Markers are tried in this order, and only the first occurrence of the first marker found is
    // replaced. "%c%c" must therefore come before "%c": string 31 with the detail "xy" reads
    // "invalid Option -xy", while checking "%c" first would give "invalid Option -xy%c".
    for (std::string_view placeholder : {"%c%c", "%s", "%c", "%d"}) {
        if (auto at = text.find(placeholder); at != std::string::npos) {
            text.replace(at, placeholder.size(), detail);
            return {id, text, caption_of(id)};
        }
    }
    // A number missing from the table has empty text, and so yields just "\n <detail>".
    return {id, text + "\n <" + std::string(detail) + ">", caption_of(id)};
}

SimFailure system_failure(int id, std::string_view system_text, std::string_view path) {
    // For example, id 12 with "No such file or directory" and path p gives the caption "Create
    // File Error" and the text "No such file or directory\r\n <p>".
    return {id, std::string(system_text) + "\r\n <" + std::string(path) + ">", std::string(sim_string(id))};
}

SimFailure system_failure(int id, const os::Error& error, std::string_view path) {
    return system_failure(id, os::reason_text(error), path);
}

std::string failure_line(const SimFailure& failure) {
    // A caption equal to the string marks a system_failure, which carries the string as its
    // caption; other failures show their text alone.
    std::string line = failure.caption == sim_string(failure.id) ? failure.caption + ": " + failure.text : failure.text;
    // Every "\r\n" pair is dropped, so the example above becomes "Create File Error: No such file
    // or directory <p>", while a lone "\n" stays. The search resumes at the same position, so
    // back-to-back pairs all go.
    for (std::size_t at = 0; (at = line.find("\r\n", at)) != std::string::npos;) line.erase(at, 2);
    return line;
}

}  // namespace sim
