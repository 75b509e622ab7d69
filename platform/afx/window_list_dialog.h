#pragma once
// The window menu's "More Windows..." dialog: every document window by its title, the active
// one selected. Enter, OK or a double click on a row chooses; Escape or Cancel chooses none.
#include <vector>

#include "platform/afx/wnd.h"

class CWindowListDialog {
public:
    enum : UINT { kWindowList = 0x4C0 };
    static constexpr unsigned kTemplateId = 0x7FF7;

    CWindowListDialog(std::vector<HWND> windows, HWND selected, CWnd* parent = nullptr);
    // IDOK with a window chosen; IDCANCEL when none was.
    int DoModal();
    // The window chosen, while it is still there; null otherwise.
    HWND GetChosen() const;

private:
    std::vector<HWND> windows_;
    HWND selected_;
    CWnd* parent_;
    HWND chosen_ = nullptr;
};
