/*
 * Shows a modal dialog for choosing a folder: an edit holds the path, and a list shows the current
 * folder's subfolders plus ".." to go up. FolderForm gives run_common_dialog the dialog's
 * behaviour. Its fill shows the start folder, a double click in the list moves into the chosen
 * entry, and accept takes the typed path only when it names an existing folder. CFolderDialog
 * keeps the title and the folder in an absolute, tidied form, and takes the chosen folder back
 * only when the dialog ends with OK.
 */
#include "platform/afx/folder_dialog.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/afx/common_dialog.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultTitle = "Select Folder";
constexpr const char* kParentEntry = "..";

const kit::res::Module& folder_dialog_module() {
    static const kit::res::Module module = [] {
        kit::res::Module m;
        m.name = "afx folder dialog";
        kit::res::Dialog d;
        d.id = CFolderDialog::kTemplateId;
        d.caption = kDefaultTitle;
        d.style = kCommonDialogStyle;
        d.cx = 200;
        d.cy = 150;
        d.font_face = "MS Sans Serif";
        d.font_size = 8;
        d.controls = {
            {"STATIC", 0xFFFF, "&Folder:", kLabelStyle, 0, 7, 7, 60, 8},
            {"EDIT", CFolderDialog::kPathEdit, "", kEditStyle, 0, 7, 17, 186, 12},
            {"STATIC", 0xFFFF, "&Subfolders:", kLabelStyle, 0, 7, 35, 60, 8},
            {"LISTBOX", CFolderDialog::kFolderList, "", kListStyle, 0, 7, 45, 186, 78},
            {"BUTTON", IDOK, "OK", kOkStyle, 0, 89, 129, 50, 14},
            {"BUTTON", IDCANCEL, "Cancel", kButtonStyle, 0, 143, 129, 50, 14},
        };
        m.dialogs.push_back(d);
        return m;
    }();
    return module;
}

// Filesystem errors count as "not a folder", and an empty path is never one.
bool is_folder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// The absolute, tidy form of a folder path: "a/b/../c/" becomes "<cwd>/a/c".
fs::path tidy(const fs::path& path) {
    std::error_code error;
    fs::path whole = fs::absolute(path, error).lexically_normal();
    // When no absolute form can be made, the path comes back as given.
    if (error) return path;
    // A root such as "/" keeps its separator, since it has no name to drop.
    if (whole.has_filename() || whole == whole.root_path()) return whole;
    return whole.parent_path();  // drops the empty name a trailing separator leaves
}

// Reading stops at the first error and returns the names gathered so far, sorted. An entry whose
// type cannot be read is left out.
std::vector<std::string> subfolders_of(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        if (it->is_directory(kind_error)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FolderForm : public CommonDialogForm {
public:
    FolderForm(const CString& title, const fs::path& start) : title_(title), shown_(start) {
        // The path edit is named here so that accept can read its text from the answers.
        edits = {CFolderDialog::kPathEdit};
    }

    void fill(HWND dialog) override {
        ::SetWindowText(dialog, title_);
        show(dialog, shown_);
    }

    bool command(HWND dialog, WORD id, WORD code) override {
        // Any other command returns false, leaving it to the caller.
        if (id != CFolderDialog::kFolderList || code != LBN_DBLCLK) return false;
        enter_selected(dialog);
        return true;
    }

    bool accept(HWND owner, const DialogAnswers& answers) override {
        CString typed = answers.text(CFolderDialog::kPathEdit);
        typed.Trim();
        // Surrounding blanks are trimmed first. An empty or missing folder is refused with a
        // message box and false.
        if (!typed.IsEmpty() && is_folder(typed.str())) {
            chosen = tidy(typed.str());
            return true;
        }
        const std::string message = typed.str() + "\nThe folder does not exist.";
        ::MessageBox(owner, message.c_str(), kDefaultTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    fs::path chosen;

private:
    void show(HWND dialog, const fs::path& folder) {
        // shown_ is the base for the ".." and subfolder targets in enter_selected.
        shown_ = folder;
        ::SetDlgItemText(dialog, CFolderDialog::kPathEdit, folder.c_str());
        ::SendDlgItemMessage(dialog, CFolderDialog::kFolderList, LB_RESETCONTENT, 0, 0);
        const auto add = [&](const std::string& name) {
            ::SendDlgItemMessage(dialog, CFolderDialog::kFolderList, LB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(name.c_str()));
        };
        // A root folder gets no parent entry.
        if (folder != folder.root_path()) add(kParentEntry);
        for (const std::string& name : subfolders_of(folder)) add(name);
    }

    void enter_selected(HWND dialog) {
        const auto row = ::SendDlgItemMessage(dialog, CFolderDialog::kFolderList, LB_GETCURSEL, 0, 0);
        // A missing selection, or a name too long for the 1024-byte buffer with its terminator,
        // does nothing.
        if (row < 0) return;
        char name[1024] = {};
        if (::SendDlgItemMessage(dialog, CFolderDialog::kFolderList, LB_GETTEXTLEN, WPARAM(row), 0) >=
            LRESULT(sizeof name))
            return;
        ::SendDlgItemMessage(dialog, CFolderDialog::kFolderList, LB_GETTEXT, WPARAM(row),
                             reinterpret_cast<LPARAM>(name));
        // ".." goes to the shown folder's parent, and any other name to that subfolder of it.
        const fs::path target = std::string(name) == kParentEntry ? shown_.parent_path() : shown_ / name;
        // A folder removed since the list was filled shows what is left of the current one.
        show(dialog, is_folder(target) ? target : shown_);
    }

    CString title_;
    fs::path shown_;  // the folder the list shows
};

}  // namespace

// A null or empty title gives the default. A missing or non-folder start falls back to the current
// directory, and both are kept in tidied form.
CFolderDialog::CFolderDialog(const char* title, const char* initial_folder, CWnd* parent)
    : title_(title && *title ? title : kDefaultTitle), parent_(parent) {
    std::error_code error;
    const fs::path start =
        initial_folder && is_folder(initial_folder) ? fs::path(initial_folder) : fs::current_path(error);
    folder_ = tidy(start).c_str();
}

int CFolderDialog::DoModal() {
    FolderForm form(title_, folder_.str());
    // Any ending but OK reports IDCANCEL and leaves the folder unchanged; OK stores the tidied
    // folder accept chose.
    if (run_common_dialog(folder_dialog_module(), kTemplateId, parent_, form) != IDOK) return IDCANCEL;
    folder_ = form.chosen.c_str();
    return IDOK;
}
