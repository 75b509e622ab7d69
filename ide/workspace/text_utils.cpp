/*
 * Pure string helpers for paths, number texts and ';' lists, plus three that touch the disk
 * through the os layer: CreateDirectoryTree, FileHolds and FindFileInFolders. The path helpers
 * share one rule: the last '\' or '/' ends the folder part, so FolderOf, FileNameOf, FileTitleOf
 * and ExtensionOf cut a path at the same place.
 */
#include "ide/workspace/text_utils.h"

#include "platform/os/file.h"
#include "platform/os/text.h"

namespace ide {

namespace {
// Paths this long or longer are refused before any file call is made.
constexpr std::size_t kMaxPath = 260;
}

bool CreateDirectoryTree(std::string_view path) {
    if (path.empty()) return true;
    if (path.size() >= kMaxPath) return false;
    std::string folder(path);
    // The trailing separator is dropped so "C:\P\" and "C:\P" test the same folder; a path of just
    // "/" becomes empty and counts as the root.
    if (IsPathSeparator(folder.back())) folder.pop_back();
    if (folder.empty()) return true;  // the root
    const os::FileInfo info = os::file_info(folder);
    // An existing entry decides the answer: a file of that name gives false and nothing is
    // created.
    if (info.exists) return info.is_directory;
    const std::size_t last = folder.find_last_of("\\/");
    const std::string parent = last == std::string::npos ? std::string() : folder.substr(0, last);
    // Parents are made first, deepest call first: for "a/b/c" with only "a" present, the call on
    // "a/b" finds "a", creates "a/b", then "a/b/c" is created; a name with no separator recurses
    // on "" and succeeds.
    if (!CreateDirectoryTree(parent)) return false;
    return os::create_directory(folder).ok();
}

bool FileHolds(std::string_view path, std::string_view bytes) {
    const auto held = os::read_text_file(path, bytes.size());
    // A missing or unreadable file yields no value and so never counts as holding the bytes.
    return held && *held == bytes;
}

std::string ListedLines(const std::vector<std::string>& lines) {
    constexpr std::size_t kShownLines = 10;
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < kShownLines; ++i) text += "\n" + lines[i];
    // With 13 lines the text is the first ten, each after "\n", then "\n... and 3 more."; an empty
    // list gives "".
    if (lines.size() > kShownLines) text += "\n... and " + std::to_string(lines.size() - kShownLines) + " more.";
    return text;
}

bool HexDigitValue(char character, bool hex, std::uint32_t& value) {
    if (character >= '0' && character <= '9') {
        value = static_cast<std::uint32_t>(character - '0');
        return true;
    }
    // Letters are digits only in hex mode; `value` is written only when true is returned.
    if (!hex) return false;
    if (character >= 'a' && character <= 'f') {
        value = static_cast<std::uint32_t>(character - 'a' + 10);
        return true;
    }
    if (character >= 'A' && character <= 'F') {
        value = static_cast<std::uint32_t>(character - 'A' + 10);
        return true;
    }
    return false;
}

std::uint32_t StringToNumber(std::string_view text, std::uint32_t bound) {
    // The prefix needs a digit after it: "0x" alone is read as decimal, stopping at 'x' with the
    // value 0.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) text.remove_prefix(2);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (char c : text) {
        std::uint32_t digit = 0;
        if (!HexDigitValue(c, hex, digit)) break;
        // Kept in 64 bits so value * base + digit cannot wrap before the bound check; "300" with
        // bound 255 reads 3, then 30, then stops at 300 and returns 30.
        const std::uint64_t next = value * base + digit;
        if (next > bound) break;
        value = next;
    }
    // Empty text or text that starts with no digit gives 0.
    return static_cast<std::uint32_t>(value);
}

std::string JoinStrings(const std::vector<std::string>& list, char separator) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += separator;
        out += list[i];
    }
    return out;
}

void SplitString(std::string_view text, std::vector<std::string>& list, char separator) {
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        // Empty pieces are skipped: "a;;b;" gives "a" and "b".
        if (!piece.empty()) list.emplace_back(piece);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
}

std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    const std::string plain = os::strip_cr(text);
    for (std::size_t start = 0; start < plain.size();) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos) end = plain.size();
        lines.push_back(plain.substr(start, end - start));
        // A final '\n' ends the loop with start at the end, so "a\n" gives one line while "a\n\nb"
        // gives "a", "" and "b".
        start = end + 1;
    }
    return lines;
}

std::string Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

std::string FolderOf(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string FileNameOf(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/");
    std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
    // A drive prefix is dropped only when there is no separator: "C:MAIN.C" gives "MAIN.C".
    if (last == std::string_view::npos && name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    return std::string(name);
}

std::string FileTitleOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    // The last dot splits: "A.B.C" has the title "A.B" and the extension ".C".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtensionOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    const std::size_t extension_size = ExtensionOf(path).size();
    // The old extension's length is cut from the end of the whole path, so "C:\P\MAIN.C" with
    // ".OBJ" gives "C:\P\MAIN.OBJ", and a path without one just gets the extension appended.
    std::string out(path.substr(0, path.size() - extension_size));
    out += extension;
    return out;
}

std::string WithTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && !IsPathSeparator(out.back())) out += '\\';
    return out;
}

bool IsAbsolutePath(std::string_view path) {
    if (!path.empty() && IsPathSeparator(path[0])) return true;
    // Any second character ':' counts, so "C:" and "C:x" are both absolute.
    return path.size() >= 2 && path[1] == ':';
}

}  // namespace ide

namespace ide {

std::string FindFileInFolders(std::string_view folder_list, std::string_view name) {
    std::vector<std::string> folders;
    SplitString(folder_list, folders, ';');
    for (const std::string& folder : folders) {
        std::string path = WithTrailingSeparator(folder) + std::string(name);
        // Folders are tried in list order, empty entries skipped; the first hit wins.
        if (os::file_exists(path)) return path;
    }
    return {};
}

}  // namespace ide
