/*
 * Runs the project dialogs: the New sheet (its file, bank and project pages chosen by a mask), the
 * project settings sheet, bank selection, library properties and standard library insertion. Each
 * runner builds its dialog from the workspace manager's current values and shows it modally.
 * Values are written back into the workspace only after OK, and Cancel yields nullopt or false.
 * The New sheet's pages all receive the address of one kind_ value, which RunNewSheet reads
 * through GetActivePageKind to choose which fields of NewItemChoice to fill.
 */
#include "ide/shell/dialogs/project_dialogs.h"

#include "ide/shell/dialogs/bank_pages.h"
#include "ide/shell/dialogs/dialog_ids.h"
#include "ide/shell/dialogs/new_item_rules.h"
#include "ide/shell/dialogs/project_pages.h"
#include "ide/shell/dialogs/project_sheet.h"
#include "ide/shell/dialogs/library_dialogs.h"
#include "ide/shell/dialogs/select_bank_dialog.h"
#include "ide/workspace/text_utils.h"
#include "platform/profile/store.h"

namespace ide {

namespace {

// Profile section and key holding the folder of the last new project: it is read to seed the
// project page and written back only after a project is created.
constexpr const char* kLastDirectorySection = "Settings";
constexpr const char* kLastDirectory = "Last Directory";

}  // namespace

// The "New" sheet: its pages share the link mode the user picks, and the page
// last shown tells what is being created.
class CVYRNewSheet : public ProjectSheet {
public:
    // auto_link is declared before the pages, so it already holds the workspace's setting when
    // bank and project receive it; every page gets the address of kind_.
    CVYRNewSheet(CWnd* parent, CVyrWorkspaceManager& workspace, unsigned mask, std::string_view location)
        : ProjectSheet(dlg::kNewSheetCaption, parent),
          auto_link(workspace.GetAutoLink()),
          file(BankNames(workspace), std::string(location), &kind_),
          bank(auto_link, &kind_),
          project(auto_link, workspace.GetProfile().GetProfileString(kLastDirectorySection, kLastDirectory), &kind_),
          mask_(mask) {
        // Only pages whose bit is set are added, so a mask with none of the three bits leaves the
        // sheet empty, and RunNewSheet then returns without showing it.
        if (mask & kFilePageBit) AddPage(&file);
        if (mask & kBankPageBit) AddPage(&bank);
        if (mask & kProjectPageBit) AddPage(&project);
    }
    // With the project bit set the answer is always kNewProject, whichever page was shown;
    // otherwise it is whatever kind the pages stored.
    int GetActivePageKind() const { return mask_ & kProjectPageBit ? kNewProject : kind_; }

    bool auto_link;
    CVYRFilePage file;
    CVYRBankPage bank;
    CVYRProjectPage project;

protected:
    // A new project needs both its bank and its own page complete.
    bool AllowOk() override {
        // Without the project page there is nothing to cross-check, so OK always passes.
        if (!(mask_ & kProjectPageBit)) return true;
        // Pages are checked in order. The first incomplete bank or project page that is not the
        // active one is brought to the front and OK is refused; an incomplete page that is already
        // active is passed over by this loop.
        for (int i = 0; i < GetPageCount(); ++i) {
            CPropertyPage* page = GetPage(i);
            const bool incomplete = (page == &bank && !bank.valid()) || (page == &project && !project.IsComplete());
            if (incomplete && page != GetActivePage()) {
                SetActivePage(i);
                return false;
            }
        }
        return true;
    }

private:
    // The workspace fills names and keys together; only the names are passed on.
    static std::vector<std::string> BankNames(const CVyrWorkspaceManager& workspace) {
        std::vector<std::string> names;
        std::vector<std::uint32_t> keys;
        workspace.GetBankNames(names, keys);
        return names;
    }
    int kind_ = kNewNothing;
    unsigned mask_;
};

std::optional<NewItemChoice> RunNewSheet(CWnd* parent, CVyrWorkspaceManager& workspace, unsigned mask,
                                         std::string_view location) {
    CVYRNewSheet sheet(parent, workspace, mask, location);
    // An empty sheet is never shown, and Cancel creates nothing.
    if (sheet.GetPageCount() == 0 || sheet.DoModal() != IDOK) return std::nullopt;
    NewItemChoice choice;
    choice.kind = sheet.GetActivePageKind();
    if (choice.kind == kNewFile) {
        // The location gets a separator before the name and type are appended; a new file returns
        // here and never touches the workspace.
        choice.file_path = WithSeparator(sheet.file.location) + sheet.file.name + sheet.file.type;
        choice.file_bank = sheet.file.bank;
        return choice;
    }
    // Both a bank and a project take the bank page's stack address into the version block, cut to
    // 16 bits.
    workspace.GetVersionBlock().stack_address = std::uint16_t(sheet.bank.layout().stack_address());
    choice.bank_name = sheet.bank.bank_name();
    choice.bank_param = sheet.bank.param();
    // Only a new project changes the auto-link, the display name and the remembered folder.
    if (choice.kind == kNewProject) {
        workspace.SetAutoLink(sheet.auto_link);
        workspace.SetDisplayName(sheet.project.display_name);
        workspace.GetProfile().WriteProfileString(kLastDirectorySection, kLastDirectory, sheet.project.base_folder);
        choice.project_path = ProjectFilePath(sheet.project.location, sheet.project.name);
    }
    return choice;
}

std::optional<std::string> RunProjectSettingSheet(CWnd* parent, CVyrWorkspaceManager& workspace,
                                                  std::string_view output, int code_mode) {
    std::vector<BankRecord>* table = workspace.GetBankTable();
    // Without a bank table there is nothing to edit.
    if (!table) return std::nullopt;
    bool auto_link = workspace.GetAutoLink();
    CVyrGeneralSettingPage general(auto_link, std::string(output), code_mode, workspace.GetDisplayName());
    CVyrBankSettingPage bank(*table, auto_link);
    ProjectSheet sheet(dlg::kProjectSettingCaption, parent);
    sheet.AddPage(&general);
    sheet.AddPage(&bank);
    // OK alone is not enough: StoreCurrent runs only after OK, and if it fails the sheet counts as
    // cancelled.
    const bool ok = sheet.DoModal() == IDOK && bank.StoreCurrent();
    if (ok) {
        workspace.GetVersionBlock().stack_address = std::uint16_t(bank.layout().stack_address());
        // The table is committed before FreeBankTable below, which runs on both paths.
        workspace.CommitBankTable();
        workspace.SetAutoLink(auto_link);
        workspace.SetDisplayName(general.display_name);
    }
    workspace.FreeBankTable();
    if (!ok) return std::nullopt;
    // The output as the general page holds it after editing.
    return general.output;
}

std::optional<std::string> RunSelectBankDialog(CWnd* parent, const std::vector<std::string>& names) {
    CVyrSelBankDlg dialog(names, parent);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.selected();
}

bool RunLibraryPropertyDialog(CWnd* parent, CVyrWorkspaceManager& workspace) {
    LibraryRecord record;
    const std::uint32_t item_data = workspace.GetSelectedLibrary(record);
    // 0 means no library is selected, and no dialog is shown.
    if (item_data == 0) return false;
    CVyrLibPropertyDlg dialog(record, item_data, parent);
    if (dialog.DoModal() != IDOK) return false;
    // The record, as the dialog leaves it, is written back only on OK.
    workspace.SetSelectedLibraryPath(record);
    return true;
}

bool RunStandardLibraryDialog(CWnd* parent, CVyrWorkspaceManager& workspace) {
    std::vector<std::string> offered;
    // The offered names are the profile's Default Libraries value split at semicolons; for example
    // "a.lib;b.lib" gives two entries.
    SplitString(workspace.GetProfile().GetProfileString("Environment", "Default Libraries"), offered, ';');
    CVyrStdLibInsertDlg dialog(std::move(offered), parent);
    if (dialog.DoModal() != IDOK) return false;
    workspace.InsertStandardLibraries(dialog.chosen());
    return true;
}

}  // namespace ide
