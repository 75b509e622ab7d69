/*
 * Shows a modal list of windows by their titles and hands back the one the person picks. The
 * dialog template is built once in memory as a resource module. DoModal passes it with a
 * WindowListForm to run_common_dialog, which calls the form's fill to load the list box, command
 * for control notifications, and accept with the answers on OK. The form keeps the picked handle
 * in chosen, and DoModal copies it out only when the run ends with IDOK.
 */
#include "platform/afx/window_list_dialog.h"

#include <utility>

#include "platform/afx/common_dialog.h"

namespace {

const kit::res::Module& window_list_module() {
    // The lambda builds the module on the first call only; every later call returns that same
    // object.
    static const kit::res::Module module = [] {
        kit::res::Module m;
        m.name = "afx window list";
        kit::res::Dialog d;
        d.id = CWindowListDialog::kTemplateId;
        d.caption = "Select Window";
        d.style = kCommonDialogStyle;
        d.cx = 200;
        d.cy = 130;
        d.font_face = "MS Sans Serif";
        d.font_size = 8;
        d.controls = {
            {"STATIC", 0xFFFF, "&Windows:", kLabelStyle, 0, 7, 7, 60, 8},
            {"LISTBOX", CWindowListDialog::kWindowList, "", kListStyle, 0, 7, 17, 186, 86},
            {"BUTTON", IDOK, "OK", kOkStyle, 0, 89, 109, 50, 14},
            {"BUTTON", IDCANCEL, "Cancel", kButtonStyle, 0, 143, 109, 50, 14},
        };
        m.dialogs.push_back(d);
        return m;
    }();
    return module;
}

class WindowListForm : public CommonDialogForm {
public:
    WindowListForm(const std::vector<HWND>& windows, HWND selected) : windows_(windows), selected_(selected) {
        lists = {CWindowListDialog::kWindowList};
    }

    void fill(HWND dialog) override {
        // Rows are added in vector order, so row i stands for windows_[i]; accept maps a selected
        // row back through that index.
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            // A title longer than the buffer is cut short, and a window without a title shows as
            // an empty row.
            char title[256] = {};
            ::GetWindowText(windows_[i], title, sizeof title);
            ::SendDlgItemMessage(dialog, CWindowListDialog::kWindowList, LB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(title));
            if (windows_[i] == selected_)
                ::SendDlgItemMessage(dialog, CWindowListDialog::kWindowList, LB_SETCURSEL, WPARAM(i), 0);
        }
    }

    // A double click on a row chooses it, as OK does.
    bool command(HWND dialog, WORD id, WORD code) override {
        if (id != CWindowListDialog::kWindowList || code != LBN_DBLCLK) return false;
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return true;
    }

    bool accept(HWND, const DialogAnswers& answers) override {
        const int row = answers.selected(CWindowListDialog::kWindowList);
        // A row outside the list, such as a negative one when nothing is selected, gives no answer
        // and leaves chosen null.
        if (row < 0 || std::size_t(row) >= windows_.size()) return false;
        chosen = windows_[std::size_t(row)];
        return true;
    }

    HWND chosen = nullptr;

private:
    std::vector<HWND> windows_;
    HWND selected_;
};

}  // namespace

CWindowListDialog::CWindowListDialog(std::vector<HWND> windows, HWND selected, CWnd* parent)
    : windows_(std::move(windows)), selected_(selected), parent_(parent) {}

int CWindowListDialog::DoModal() {
    WindowListForm form(windows_, selected_);
    // Cleared first, so a cancelled run makes GetChosen return null rather than an earlier pick.
    chosen_ = nullptr;
    if (run_common_dialog(window_list_module(), kTemplateId, parent_, form) != IDOK) return IDCANCEL;
    chosen_ = form.chosen;
    return IDOK;
}

// The handle is checked on every call, so a window destroyed after the dialog closed gives null.
HWND CWindowListDialog::GetChosen() const { return chosen_ && ::IsWindow(chosen_) ? chosen_ : nullptr; }
