// The project tree's operations: banks, files, libraries and the queries the
// build and the debugger ask.
#include <algorithm>

#include "ide/workspace/bank_param.h"
#include "ide/workspace/code_table.h"
#include "ide/workspace/text_utils.h"
#include "ide/workspace/workspace_manager.h"
#include "platform/os/file.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "platform/profile/store.h"

namespace ide {

// Matches the path's extension, case ignored, against each category that has one; entries with an
// empty extension never match, and the last entry of kCategories is what any unmatched path gets.
const FolderCategory& CategoryOfPath(std::string_view path) {
    const std::string extension = ExtensionOf(path);
    for (const FolderCategory& category : kCategories) {
        if (!category.extension.empty() && os::equals_ignore_case(extension, category.extension)) return category;
    }
    return kCategories[std::size(kCategories) - 1];
}

// Skips the record at `current` so a record being edited does not clash with itself; gives the
// index of the first other record with the same key, or -1 when there is none.
int FindBankKeyClash(const std::vector<BankRecord>& table, std::size_t current, std::uint32_t key) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i != current && table[i].key == key) return static_cast<int>(i);
    }
    return -1;
}

// Scans only the top-level items and returns the first one tagged as the project, or 0 when the
// tree has none.
TreeItem CVyrWorkspaceManager::ProjectItem() const {
    for (TreeItem item = tree_.GetRootItem(); item != 0; item = tree_.GetNextSiblingItem(item)) {
        if (KindOf(tree_.GetItemData(item)) == ItemKind::project) return item;
    }
    return 0;
}

// The library group is found by its text, not by its item kind, among the project's direct
// children; 0 when there is no group yet.
TreeItem CVyrWorkspaceManager::LibraryGroup() const {
    for (TreeItem item = tree_.GetChildItem(ProjectItem()); item != 0; item = tree_.GetNextSiblingItem(item)) {
        if (tree_.GetItemText(item) == kLibraryGroupText) return item;
    }
    return 0;
}

// Only direct children of the project tagged as banks count, in tree order; the library group and
// anything else are skipped.
std::vector<TreeItem> CVyrWorkspaceManager::BankItems() const {
    std::vector<TreeItem> banks;
    for (TreeItem item = tree_.GetChildItem(ProjectItem()); item != 0; item = tree_.GetNextSiblingItem(item)) {
        if (KindOf(tree_.GetItemData(item)) == ItemKind::bank) banks.push_back(item);
    }
    return banks;
}

// The result has one slot per kCategories entry, in that order: slot i holds the first child of
// the bank whose text is kCategories[i].text, or 0 if the bank has no such folder, so callers can
// index it by category.
std::vector<TreeItem> CVyrWorkspaceManager::CategoryItems(TreeItem bank) const {
    std::vector<TreeItem> found(std::size(kCategories), 0);
    for (TreeItem item = tree_.GetChildItem(bank); item != 0; item = tree_.GetNextSiblingItem(item)) {
        for (std::size_t i = 0; i < std::size(kCategories); ++i) {
            if (found[i] == 0 && tree_.GetItemText(item) == kCategories[i].text) found[i] = item;
        }
    }
    return found;
}

// Adds the bank last under the project, then one folder per category in kCategories order, each
// tagged with its category bit; any failed insert returns 0.
TreeItem CVyrWorkspaceManager::InsertBank(std::string_view name) {
    const TreeItem bank = tree_.InsertItem(name, 0, 0, ProjectItem(), kTreeLast);
    if (bank == 0) return 0;
    for (const FolderCategory& category : kCategories) {
        const TreeItem folder = tree_.InsertItem(category.text, 0, 0, bank, kTreeLast);
        if (folder == 0) return 0;
        tree_.SetItemData(folder, MakeItemData(ItemKind::category, category.bit));
    }
    return bank;
}

// The bank item gets its key, and its record (made on the first call) the
// parameter string.
void CVyrWorkspaceManager::SetBankParam(TreeItem bank, std::string_view param) {
    // The bank's key is packed into the item data as well as kept in the record, so queries that
    // read only the tree (GetBankNames) see the same key.
    const std::uint32_t key = BankParamNumbers(param).key();
    tree_.SetItemData(bank, MakeItemData(ItemKind::bank, key));
    const auto record = std::find_if(banks_.begin(), banks_.end(), [&](const BankRecord& r) { return r.item == bank; });
    if (record == banks_.end()) {
        banks_.push_back({key, tree_.GetItemText(bank), std::string(param), bank});
    } else {
        record->key = key;
        record->param = param;
    }
}

// The group is the project's first child wherever a file or a command asks
// for it.
TreeItem CVyrWorkspaceManager::InsertLibraryGroup() {
    // Inserted with kTreeFirst so the group sits ahead of every bank.
    const TreeItem group = tree_.InsertItem(kLibraryGroupText, 0, 0, ProjectItem(), kTreeFirst);
    tree_.SetItemData(group, MakeItemData(ItemKind::library_group, 0));
    return group;
}

// A missing group is created first. Only libraries added by path (kPathLibrary) keep their full
// path in the record; others keep an empty path and are found later by their tree text alone.
TreeItem CVyrWorkspaceManager::InsertLibrary(std::string_view path, std::uint32_t origin) {
    TreeItem group = LibraryGroup();
    if (group == 0) group = InsertLibraryGroup();
    const TreeItem item = tree_.InsertItem(FileNameOf(path), kLibraryImage, kLibraryImage + 1, group, kTreeLast);
    if (item == 0) return 0;
    tree_.SetItemData(item, MakeItemData(ItemKind::library, origin));
    libraries_.push_back({item, origin == kPathLibrary ? std::string(path) : std::string()});
    return item;
}

// The category is chosen by the file's extension; the pointer difference gives its slot in the
// vector from CategoryItems. A bank without that folder yields 0, which callers report as a tree
// error.
TreeItem CVyrWorkspaceManager::InsertSource(TreeItem bank, std::string_view name) {
    const FolderCategory& category = CategoryOfPath(name);
    const std::vector<TreeItem> folders = CategoryItems(bank);
    const auto index = static_cast<std::size_t>(&category - kCategories);
    if (folders[index] == 0) return 0;
    const TreeItem item = tree_.InsertItem(name, category.image, category.image + 1, folders[index], kTreeLast);
    tree_.SetItemData(item, MakeItemData(ItemKind::source, category.bit));
    return item;
}

// Reads a ';'-separated list from the profile; names already in the project are skipped by
// InsertStandardLibraries.
bool CVyrWorkspaceManager::AddDefaultLibraries() {
    if (InsertLibraryGroup() == 0) return false;
    std::vector<std::string> names;
    SplitString(profile_.GetProfileString("Environment", "Default Libraries"), names, ';');
    InsertStandardLibraries(names);
    return true;
}

// Refused while the bank table is lent out by GetBankTable and not yet freed. Both the name
// (case-sensitive) and the key derived from the parameter string must be unused; the first record
// that clashes decides which error is reported.
bool CVyrWorkspaceManager::AddBank(std::string_view bank_name, std::string_view bank_param) {
    if (bank_table_locked_) return Fail(kErrorBanksLocked, "Bank data has been locked, Operation failed!");
    const std::uint32_t key = BankParamNumbers(bank_param).key();
    for (const BankRecord& bank : banks_) {
        if (bank.name == bank_name) {
            return Fail(kErrorBankNameUsed,
                        FormatText("The bank(%s) has already exist in the project!", std::string(bank_name).c_str()));
        }
        if (bank.key == key) {
            return Fail(kErrorBankKeyUsed, FormatText("The bank number (0x%X) with codebase (0x%X) has been used!",
                                                      BankNumberOfKey(key), CodeBaseOfKey(key)));
        }
    }
    if (ProjectItem() == 0) return Fail(kErrorTreeView, "Error accurred during creating treeview!");
    const TreeItem bank = InsertBank(bank_name);
    if (bank == 0) return Fail(kErrorTreeView, "Error accurred during creating treeview!");
    SetBankParam(bank, bank_param);
    tree_.ExpandAll(bank);
    tree_.SetFocus();
    return true;
}

// Returns 1 when the file is already present (a library of the same name, case ignored, or the
// same source file), 2 when its .C or .ASM twin is present, so both would build to the same
// object, for example adding main.C while main.asm is listed, and 0 otherwise.
int CVyrWorkspaceManager::FindFileInProject(std::string_view path) const {
    const std::string name = FileNameOf(path);
    for (TreeItem item = tree_.GetChildItem(LibraryGroup()); item != 0; item = tree_.GetNextSiblingItem(item)) {
        if (os::equals_ignore_case(tree_.GetItemText(item), name)) return 1;
    }
    const std::string extension = ExtensionOf(path);
    std::string clash;
    if (os::equals_ignore_case(extension, ".C")) clash = ReplaceExtension(path, ".ASM");
    if (os::equals_ignore_case(extension, ".ASM")) clash = ReplaceExtension(path, ".C");
    for (TreeItem bank : BankItems()) {
        for (TreeItem folder : CategoryItems(bank)) {
            for (TreeItem item = tree_.GetChildItem(folder); item != 0; item = tree_.GetNextSiblingItem(item)) {
                // Source items hold paths relative to the project folder, so they are joined to it
                // before being compared with the given path.
                const std::string item_path = project_folder_ + tree_.GetItemText(item);
                if (os::same_file(item_path, path)) return 1;
                if (!clash.empty() && os::same_file(item_path, clash)) return 2;
            }
        }
    }
    return 0;
}

// Adding a file that is already listed is not an error. A twin that would give the same object is
// refused, and .LIB files go to the library group, not to a bank.
bool CVyrWorkspaceManager::AddFile(std::string_view path, std::string_view bank_name) {
    const int found = FindFileInProject(path);
    if (found == 1) return true;
    if (found == 2) {
        return Fail(kErrorObjectClash,
                    FormatText("Obj file of this file(%s) will duplicate!", std::string(path).c_str()));
    }
    if (os::equals_ignore_case(ExtensionOf(path), ".LIB")) return AddLibrary(path);

    // No bank means the user cancelled the choice, which is not a failure; a chosen name that
    // matches no bank comes back as 0 and is reported as a tree error.
    const std::optional<TreeItem> bank = TargetBank(bank_name);
    if (!bank) return true;
    if (*bank == 0 || InsertSource(*bank, FileNameOf(path)) == 0) {
        return Fail(kErrorTreeView, "Error accurred during creating treeview!");
    }
    tree_.ExpandAll(*bank);
    tree_.SetFocus();
    return true;
}

// The bank is picked in order: by the given name (the last match wins), then the nearest bank
// above the selected item, then the user's choice from a list of all bank names.
std::optional<TreeItem> CVyrWorkspaceManager::TargetBank(std::string_view bank_name) {
    const std::vector<TreeItem> banks = BankItems();
    TreeItem bank = 0;
    if (!bank_name.empty()) {
        for (TreeItem item : banks) {
            if (tree_.GetItemText(item) == bank_name) bank = item;
        }
    }
    for (TreeItem item = tree_.GetSelectedItem(); bank == 0 && item != 0; item = tree_.GetParentItem(item)) {
        if (KindOf(tree_.GetItemData(item)) == ItemKind::bank) bank = item;
    }
    if (bank == 0) {
        std::vector<std::string> names;
        for (TreeItem item : banks) names.push_back(tree_.GetItemText(item));
        const auto chosen = host_.SelectBank(names);
        if (!chosen) return std::nullopt;
        for (TreeItem item : banks) {
            if (bank == 0 && tree_.GetItemText(item) == *chosen) bank = item;
        }
    }
    return bank;
}

// Passes an empty name, so the bank comes from the selection or from asking the user.
std::optional<std::string> CVyrWorkspaceManager::BankForNewFile() {
    const std::optional<TreeItem> bank = TargetBank({});
    if (!bank) return std::nullopt;
    return tree_.GetItemText(*bank);
}

bool CVyrWorkspaceManager::AddLibrary(std::string_view path) {
    if (InsertLibrary(path, kPathLibrary) == 0) return Fail(kErrorTreeView, "Error accurred during creating treeview!");
    tree_.ExpandAll(LibraryGroup());
    tree_.SetFocus();
    return true;
}

// Each name is looked up with FindFileInProject first, so a library or file already present is not
// added twice.
void CVyrWorkspaceManager::InsertStandardLibraries(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (FindFileInProject(name) == 0) InsertLibrary(name, kDefaultLibrary);
    }
    tree_.ExpandAll(LibraryGroup());
}

// The project, bank folders and the library group cannot be deleted. The last bank is kept, and a
// bank or file is removed only after the user agrees. The records are dropped before the tree
// item, because they are matched by that item.
bool CVyrWorkspaceManager::DeleteSelectedItem() {
    const TreeItem item = tree_.GetSelectedItem();
    const ItemKind kind = KindOf(tree_.GetItemData(item));
    const TreeItem parent = tree_.GetParentItem(item);
    switch (kind) {
        case ItemKind::project: host_.ShowMessage("You can't delete project!"); return true;
        case ItemKind::category:
        case ItemKind::library_group: host_.ShowMessage("You can't delete file group!"); return true;
        case ItemKind::bank:
            if (BankItems().size() <= 1) {
                host_.ShowMessage("Project must have one bank at least!");
                return true;
            }
            if (!host_.AskYesNo("Delete bank from this project?(Yes/No)")) return true;
            std::erase_if(banks_, [&](const BankRecord& bank) { return bank.item == item; });
            break;
        case ItemKind::source:
        case ItemKind::library:
            if (!host_.AskYesNo("Delete this file from this project?(Yes/No)")) return true;
            std::erase_if(libraries_, [&](const LibraryRecord& library) { return library.item == item; });
            break;
        default: return true;
    }
    tree_.DeleteItem(item);
    // When a category folder is left with no files, its image is reset to 0.
    if (KindOf(tree_.GetItemData(parent)) == ItemKind::category && tree_.GetChildItem(parent) == 0) {
        tree_.SetItemImage(parent, 0, 0);
    }
    tree_.SetFocus();
    return true;
}

// Libraries with a stored path must exist at that path. Default libraries are searched by name in
// the profile's library folders. All missing ones are shown in one warning, each followed by ';'.
void CVyrWorkspaceManager::CheckLibraries() {
    const std::string folders = profile_.GetProfileString("Environment\\Directories", "Library files");
    std::string missing;
    for (const LibraryRecord& library : libraries_) {
        if (!library.path.empty()) {
            if (!os::file_exists(library.path)) missing += library.path + ";";
        } else {
            const std::string name = tree_.GetItemText(library.item);
            if (FindFileInFolders(folders, name).empty()) missing += name + ";";
        }
    }
    if (!missing.empty())
        host_.ShowMessage(FormatText("Warning! Following libraries not found!\n(%s)", missing.c_str()));
}

// Items whose text has no extension (the project, banks, folders) have no file and give an empty
// string.
std::string CVyrWorkspaceManager::GetFilePath(TreeItem item) const {
    const std::string text = tree_.GetItemText(item);
    return ExtensionOf(text).empty() ? std::string() : RecordedFilePath(text);
}

std::string CVyrWorkspaceManager::RecordedFilePath(std::string_view recorded) const {
    return os::map_path(project_folder_ + std::string(recorded)).string();
}

// The two vectors are filled in parallel, one name and one key per bank; neither is cleared first.
void CVyrWorkspaceManager::GetBankNames(std::vector<std::string>& names, std::vector<std::uint32_t>& keys) const {
    for (TreeItem bank : BankItems()) {
        names.push_back(tree_.GetItemText(bank));
        keys.push_back(ValueOf(tree_.GetItemData(bank)));
    }
}

// A folder is included when its category bit is in the mask. Names are returned as recorded,
// relative to the project folder unless absolute.
std::vector<std::string> CVyrWorkspaceManager::GetFilesOfCategories(std::uint32_t mask) const {
    std::vector<std::string> files;
    for (TreeItem bank : BankItems()) {
        for (TreeItem folder : CategoryItems(bank)) {
            if ((ValueOf(tree_.GetItemData(folder)) & mask) == 0) continue;
            for (TreeItem item = tree_.GetChildItem(folder); item != 0; item = tree_.GetNextSiblingItem(item)) {
                files.push_back(tree_.GetItemText(item));
            }
        }
    }
    return files;
}

// Maps a path recorded on another machine to the project's copy. If the recorded path, in generic
// form and case ignored, ends with "/" plus a listed relative file name, as in
// ".../PROJ/hello.asm" ending in "/hello.asm", the project folder's copy is returned. The leading
// "/" and the size check keep "xhello.asm" or an exact-length path from matching. If that copy is
// the recorded file itself or is not on disk, the loop stops and the recorded path is kept.
std::string CVyrWorkspaceManager::LocalPathOf(std::string_view recorded) const {
    const std::string path = os::map_path(recorded).generic_string();
    for (const std::string& file : GetFilesOfCategories(kAllFileCategories)) {
        if (IsAbsolutePath(file)) continue;
        const std::string tail = "/" + os::map_path(file).generic_string();
        if (path.size() <= tail.size() || !os::equals_ignore_case(path.substr(path.size() - tail.size()), tail))
            continue;
        const std::string here = project_folder_ + file;
        if (os::same_file(here, recorded) || !os::file_exists(here)) break;
        return here;
    }
    return std::string(recorded);
}

std::string CVyrWorkspaceManager::FileOfRecord(std::string_view recorded) const {
    // A relative path is the project folder's already.
    const std::string path = IsAbsolutePath(recorded) ? LocalPathOf(recorded) : project_folder_ + std::string(recorded);
    return os::full_path(path).string();
}

// Only folders whose bit is in kSourceCategories are searched; the first item naming the same file
// as the path wins.
TreeItem CVyrWorkspaceManager::FindSourceItem(std::string_view path) const {
    for (TreeItem bank : BankItems()) {
        for (TreeItem folder : CategoryItems(bank)) {
            if ((ValueOf(tree_.GetItemData(folder)) & kSourceCategories) == 0) continue;
            for (TreeItem item = tree_.GetChildItem(folder); item != 0; item = tree_.GetNextSiblingItem(item)) {
                if (os::same_file(project_folder_ + tree_.GetItemText(item), path)) return item;
            }
        }
    }
    return 0;
}

bool CVyrWorkspaceManager::FindBankOfSource(std::string_view path, BankRecord& record) const {
    const TreeItem item = FindSourceItem(path);
    if (item == 0) return false;
    // A source's parent is its category folder and that folder's parent is the bank, so two steps
    // up reach the bank item whose record is looked up.
    const TreeItem bank = tree_.GetParentItem(tree_.GetParentItem(item));
    const auto it = std::find_if(banks_.begin(), banks_.end(),
                                 [&](const BankRecord& bank_record) { return bank_record.item == bank; });
    if (it == banks_.end()) return false;
    record = *it;
    return true;
}

bool CVyrWorkspaceManager::IsSourceInProject(std::string_view path) const {
    BankRecord record;
    return FindBankOfSource(path, record);
}

// Returns a copy of the bank records for editing and locks AddBank until FreeBankTable. Edits
// reach banks_ only through CommitBankTable, which pairs the copy with banks_ by index.
std::vector<BankRecord>* CVyrWorkspaceManager::GetBankTable() {
    bank_table_ = banks_;
    bank_table_locked_ = true;
    return &bank_table_;
}

// A changed key is also written into the bank item's data. Any change of key or parameter marks
// the project for a rebuild.
void CVyrWorkspaceManager::CommitBankTable() {
    for (std::size_t i = 0; i < banks_.size() && i < bank_table_.size(); ++i) {
        const std::uint32_t key = bank_table_[i].key;
        if (key != banks_[i].key) {
            tree_.SetItemData(banks_[i].item, MakeItemData(ItemKind::bank, key));
            rebuild_needed_ = true;
        }
        if (bank_table_[i].param != banks_[i].param) rebuild_needed_ = true;
        banks_[i].key = key;
        banks_[i].param = bank_table_[i].param;
    }
}

// Drops the edited copy and unlocks AddBank; call it after CommitBankTable, or without it to
// discard the edits.
void CVyrWorkspaceManager::FreeBankTable() {
    bank_table_.clear();
    bank_table_locked_ = false;
}

// Gives the selected item's data word and copies its library record when the selection is a
// library, and 0 with the record untouched otherwise.
std::uint32_t CVyrWorkspaceManager::GetSelectedLibrary(LibraryRecord& record) const {
    const TreeItem item = tree_.GetSelectedItem();
    for (const LibraryRecord& library : libraries_) {
        if (library.item == item && item != 0) {
            record = library;
            return tree_.GetItemData(item);
        }
    }
    return 0;
}

// Only the path of the selected library's record changes; the tree item and its data stay as they
// were.
void CVyrWorkspaceManager::SetSelectedLibraryPath(const LibraryRecord& record) {
    const TreeItem item = tree_.GetSelectedItem();
    for (LibraryRecord& library : libraries_) {
        if (library.item == item && item != 0) library.path = record.path;
    }
}

// Each library is given by its stored path, or by its tree text when it was added without a path.
std::string CVyrWorkspaceManager::GetAdditionalLibraries(char separator) const {
    std::vector<std::string> entries;
    for (const LibraryRecord& library : libraries_) {
        entries.push_back(library.path.empty() ? tree_.GetItemText(library.item) : library.path);
    }
    return JoinStrings(entries, separator);
}

// hc.tab is searched in the profile's executable folders, then next to the running module. When
// loading fails, the user is told and the result is empty.
std::string CVyrWorkspaceManager::GetBig5DisplayName() {
    const std::string folders = profile_.GetProfileString("Environment\\Directories", "Executable files");
    std::string path = FindFileInFolders(folders, "hc.tab");
    if (path.empty()) path = (os::module_directory() / "hc.tab").string();
    CodeTable table;
    std::string log;
    if (table.Load(path, log) < 0) {
        host_.ShowMessage(FormatText("Can't find %s , Display Name can not change to Big5 !", path.c_str()));
        return {};
    }
    return ConvertToBig5(table, display_name_);
}

}  // namespace ide
