/*
 * Keeps a list of recently used file paths, newest first, capped at a size clamped to 0..16. Add
 * moves an entry already naming the same file to the front, and trims the oldest past the cap.
 * ReadList and WriteList load and save the names under numbered entries of one profile section.
 * UpdateMenu deletes the command ids it owns from the menu and inserts the current names, or a
 * single grayed placeholder when the list is empty.
 */
#include "platform/afx/recent_files.h"

#include <algorithm>

#include "platform/afx/app.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/menu.h"
#include "platform/os/file.h"
#include "platform/user/menu_text.h"

CRecentFileList::CRecentFileList(UINT first_command, const char* section, const char* entry_format, int size)
    : first_command_(first_command), section_(section), entry_format_(entry_format), size_(std::clamp(size, 0, 16)) {}

void CRecentFileList::Add(const char* path) {
    if (!path || !*path || size_ == 0) return;
    for (int i = 0; i < names_.GetSize(); ++i) {
        // The match is by os::same_file rather than by string, so another spelling of a listed
        // file moves that entry to the front instead of adding a second one.
        if (os::same_file(names_[i].str(), path)) {
            names_.RemoveAt(i);
            break;
        }
    }
    names_.InsertAt(0, path);
    // Only the oldest name is cut: with a cap of 4 and four names, a fifth new path leaves four,
    // the newest in front.
    if (names_.GetSize() > size_) names_.SetSize(size_);
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < names_.GetSize()) names_.RemoveAt(index);
}

void CRecentFileList::ReadList() {
    names_.RemoveAll();
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < size_; ++i) {
        // Entry keys count from 1, so entry_format_ gets i + 1; empty values are skipped, and
        // later names close the gap.
        const CString name = app->GetProfileString(section_, AfxFormat(entry_format_, i + 1));
        if (!name.IsEmpty()) names_.Add(name);
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < size_; ++i) {
        const CString entry = AfxFormat(entry_format_, i + 1);
        // Every numbered slot up to the cap is written, with nullptr past the current names, so a
        // shorter list also writes the slots a longer one filled.
        app->WriteProfileString(section_, entry, i < names_.GetSize() ? names_[i].str().c_str() : nullptr);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* cmd_ui) {
    CMenu* menu = cmd_ui->m_pMenu;
    if (!menu) return;
    // Drop the items this list wrote last time, then write the current names.
    for (UINT id = first_command_; id < first_command_ + UINT(size_); ++id) menu->DeleteMenu(id, MF_BYCOMMAND);
    if (names_.IsEmpty()) {
        // The placeholder uses first_command_, so the next update's deletion loop removes it by
        // id.
        menu->InsertMenu(cmd_ui->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, first_command_, "Recent File");
        return;
    }
    for (int i = 0; i < names_.GetSize(); ++i) {
        // Menu items count from 1 with an & mnemonic, e.g. the first name shows as "&1 " followed
        // by its menu text.
        const CString text = AfxFormat("&%d %s", i + 1, kit::user::menu_text_of_name(names_[i].str()).c_str());
        menu->InsertMenu(cmd_ui->m_nIndex + UINT(i), MF_BYPOSITION | MF_STRING, first_command_ + UINT(i), text);
    }
    // m_nIndex advances by the count less one, e.g. three names inserted at position 5 leave it at
    // 7, the last inserted item; m_nIndexMax is refreshed because the menu grew.
    cmd_ui->m_nIndex += UINT(names_.GetSize()) - 1;
    cmd_ui->m_nIndexMax = menu->GetMenuItemCount();
}
