/*
 * Builds the customize property sheet and its pages for the toolbars of one frame. While any page
 * is active, every toolbar of the manager is in customise mode and the frame is locked. Leaving
 * the page, resetting it or ending the sheet undoes both. The Toolbars page lists the manager's
 * bars with check boxes for visibility and handles naming, creating, deleting or resetting bars
 * and the tooltip, cool-look and large-button switches. It keeps its list current from the
 * manager's notifications, which arrive as a registered message. The command page shows one
 * category at a time: a customise-mode toolbar, or a list of menu titles, from which buttons are
 * dragged onto the frame's bars. Style switches reach it through a second registered message.
 */
#include "uikit/frames/customize.h"

#include <algorithm>

#include "platform/user/check_list_box.h"
#include "uikit/frames/custom_toolbar_drag.h"
#include "uikit/frames/menu_bar.h"
#include "uikit/frames/menu_button.h"
#include "uikit/frames/toolbar_manager.h"

IMPLEMENT_DYNAMIC(SECToolBarSheet, CPropertySheet)
IMPLEMENT_DYNAMIC(SECCustomizePage, CPropertyPage)
IMPLEMENT_DYNAMIC(SECToolBarsPage, SECCustomizePage)
IMPLEMENT_DYNAMIC(SECToolBarCmdPage, SECCustomizePage)
IMPLEMENT_DYNCREATE(SECCustomizeToolBar, SECCustomToolBar)

namespace {

// Category controls take ids counting down from here, one per group, in the order the groups were
// defined.
constexpr UINT kFirstCategoryID = 0xE8AF;
constexpr DWORD kCategoryStyle = WS_CHILD | WS_VISIBLE | CBRS_BORDER_3D | CBRS_SIZE_DYNAMIC | CBRS_FLOATING;
constexpr DWORD kMenuListStyle = 0x40A00140;

// While a page is up: every toolbar in customise mode, the frame usable beside the sheet.
void begin_customizing(SECToolBarManager* manager, CWnd* page) {
    // Only this page of the sheet shows (the sheet makes every page before it turns to the first).
    for (HWND other = ::GetWindow(::GetParent(page->m_hWnd), GW_CHILD); other;
         other = ::GetWindow(other, GW_HWNDNEXT)) {
        CWnd* wnd = CWnd::FromHandlePermanent(other);
        if (other != page->m_hWnd && wnd && wnd->IsKindOf(RUNTIME_CLASS(CPropertyPage))) ::ShowWindow(other, SW_HIDE);
    }
    if (!manager) return;
    manager->SetCustomizeMode(TRUE);
    manager->LockFrame();
    manager->SetCustomizeWnd(page->GetParent());
}

// Reverses begin_customizing, except that the customize window record stays; OnReset and
// SECToolBarSheet::DoModal clear it. The sheet is enabled again only if its window still exists.
void end_customizing(SECToolBarManager* manager, HWND sheet) {
    if (!manager) return;
    manager->SetCustomizeMode(FALSE);
    manager->UnlockFrame();
    if (sheet && ::IsWindow(sheet)) ::EnableWindow(sheet, TRUE);
}

HWND list_of(HWND page) { return ::GetDlgItem(page, SEC_IDC_LIST); }

// Reads at most 511 bytes, so longer text comes back cut.
CString window_text(HWND hwnd) {
    char buffer[512] = {};
    ::GetWindowText(hwnd, buffer, int(sizeof buffer));
    return buffer;
}

// The "New Toolbar" dialog: OK only with a name.
class NewToolBarDialog : public CDialog {
public:
    explicit NewToolBarDialog(CWnd* parent) : CDialog(SEC_IDD_NEW_TOOLBAR, parent) {}
    CString name;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::SendDlgItemMessage(m_hWnd, SEC_IDC_NEW_NAME, EM_LIMITTEXT, 255, 0);
        update_ok();
        return TRUE;
    }
    // Each edit of the name enables OK only while the name is non-empty.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == SEC_IDC_NEW_NAME && HIWORD(wParam) == EN_CHANGE) update_ok();
        return CDialog::OnCommand(wParam, lParam);
    }
    // The name is cut to kSecMaxToolBarName characters, and an empty name keeps the dialog open.
    void OnOK() override {
        name = sec_cut_characters(window_text(::GetDlgItem(m_hWnd, SEC_IDC_NEW_NAME)), kSecMaxToolBarName);
        if (!name.IsEmpty()) CDialog::OnOK();
    }

private:
    void update_ok() {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ::GetWindowTextLength(::GetDlgItem(m_hWnd, SEC_IDC_NEW_NAME)) > 0);
    }
};

}  // namespace

// Registered once, in a function-local static, so every page and bar compares against the same
// message id.
UINT sec_toolbar_style_message() {
    static const UINT message = ::RegisterWindowMessage("WM_TOOLBARSTYLECHANGING");
    return message;
}

// Counts characters, not bytes: a lead byte followed by another byte counts as one character of
// two bytes. For example, with count 3, "ab" followed by a two-byte character and "c" gives "ab"
// plus that character, 4 bytes. A null text gives an empty string.
CString sec_cut_characters(const char* text, int count) {
    CString out;
    if (!text) return out;
    int characters = 0;
    const char* p = text;
    while (*p && characters < count) {
        const int length = afx_is_lead_byte(*p) && p[1] ? 2 : 1;
        p += length;
        ++characters;
    }
    return CString(text, int(p - text));
}

// The text is the string resource with the command's id, up to the first newline. For example,
// "Opens a file\nOpen" shows "Opens a file". Command 0 or a missing resource clears the control.
void sec_show_command_description(CWnd* parent, UINT control, UINT command) {
    if (!parent || !parent->m_hWnd) return;
    CString text;
    if (command && text.LoadString(command)) {
        const int newline = text.Find('\n');
        if (newline >= 0) text = text.Left(newline);
    } else {
        text.Empty();
    }
    ::SetDlgItemText(parent->m_hWnd, int(control), text);
}

// ---- the sheet -----------------------------------------------------------------

namespace {
// Resources are registered before the default caption is loaded, because that caption is itself a
// resource.
CString sheet_caption(const char* caption) {
    sec_register_frames_resources();
    CString text = caption ? caption : "";
    if (!caption) text.LoadString(SEC_IDS_CUSTOMIZE);
    return text;
}
}  // namespace

SECToolBarSheet::SECToolBarSheet(const char* caption, CWnd* parent) : CPropertySheet(sheet_caption(caption), parent) {
    // The sheet has no Apply button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

// Clears the customize window record on every page's manager, since each page may hold its own
// manager pointer.
LONG_PTR SECToolBarSheet::DoModal() {
    const LONG_PTR result = CPropertySheet::DoModal();
    // The pages ended customising as the sheet ended (OK leaves the last page, any other end
    // resets them while the frame is still held for the sheet); no sheet is left recorded.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<SECCustomizePage*>(GetPage(i)); page && page->GetManager())
            page->GetManager()->SetCustomizeWnd(nullptr);
    return result;
}

// ---- the pages -----------------------------------------------------------------

BOOL SECCustomizePage::OnSetActive() {
    // Every activation enters customise mode again, because OnKillActive left it when the previous
    // page was deactivated.
    begin_customizing(manager_, this);
    return CPropertyPage::OnSetActive();
}

BOOL SECCustomizePage::OnKillActive() {
    end_customizing(manager_, ::GetParent(m_hWnd));
    return CPropertyPage::OnKillActive();
}

// Runs when the sheet is cancelled or closed. It also clears the customize window record, which
// OnKillActive keeps.
void SECCustomizePage::OnReset() {
    end_customizing(manager_, ::GetParent(m_hWnd));
    if (manager_) manager_->SetCustomizeWnd(nullptr);
    CPropertyPage::OnReset();
}

// ---- the Toolbars page ---------------------------------------------------------

SECToolBarsPage::SECToolBarsPage() : SECCustomizePage((sec_register_frames_resources(), SEC_IDD_TOOLBARS_PAGE)) {}

// Records the three switches as they are now; OnCancel goes back to these values.
void SECToolBarsPage::SetManager(SECToolBarManager* manager) {
    manager_ = manager;
    if (!manager) return;
    opened_[0] = manager->ToolTipsEnabled();
    opened_[1] = manager->CoolLookEnabled();
    opened_[2] = manager->LargeBtnsEnabled();
}

BOOL SECToolBarsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (manager_) {
        manager_->AddListener(this);
        ::CheckDlgButton(m_hWnd, SEC_IDC_TOOLTIPS, manager_->ToolTipsEnabled() ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, SEC_IDC_COOL_LOOK, manager_->CoolLookEnabled() ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, SEC_IDC_LARGE_BUTTONS, manager_->LargeBtnsEnabled() ? BST_CHECKED : BST_UNCHECKED);
    }
    ::SendDlgItemMessage(m_hWnd, SEC_IDC_NAME, EM_LIMITTEXT, 255, 0);
    fill();
    return TRUE;
}

BOOL SECToolBarsPage::OnApply() {
    if (manager_) SetManager(manager_);  // what is shown now is what a later Cancel goes back to
    return CPropertyPage::OnApply();
}

// Restores the switches as recorded by the last SetManager call, that is, as opened or as last
// applied.
void SECToolBarsPage::OnCancel() {
    if (!manager_) return;
    manager_->EnableToolTips(opened_[0]);
    manager_->EnableCoolLook(opened_[1], CBRS_EX_COOLBORDERS);
    manager_->EnableLargeBtns(opened_[2]);
}

// Each list item's data is the control id of its bar.
UINT SECToolBarsPage::ItemBarID(int item) const {
    return UINT(::SendMessage(list_of(m_hWnd), LB_GETITEMDATA, WPARAM(item), 0));
}

int SECToolBarsPage::GetSelectedItem() const { return int(::SendMessage(list_of(m_hWnd), LB_GETCURSEL, 0, 0)); }

// Linear search; -1 when the bar is not listed.
int SECToolBarsPage::item_of(UINT bar_id) const {
    const int count = int(::SendMessage(list_of(m_hWnd), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (ItemBarID(i) == bar_id) return i;
    return -1;
}

// An index of -1 appends. If the insert fails, no data or check is set.
void SECToolBarsPage::add_item(int at, SECCustomToolBar* bar, BOOL checked) {
    HWND list = list_of(m_hWnd);
    const int item = int(::SendMessage(list, LB_INSERTSTRING, WPARAM(at), LPARAM(LPCSTR(bar->GetWindowText()))));
    if (item < 0) return;
    ::SendMessage(list, LB_SETITEMDATA, WPARAM(item), LPARAM(bar->GetDlgCtrlID()));
    ::SendMessage(list, CLB_SETCHECK, WPARAM(item), checked ? BST_CHECKED : BST_UNCHECKED);
}

// Only bars that have a window are listed, each checked when visible. The first item is then
// selected.
void SECToolBarsPage::fill() {
    ::SendMessage(list_of(m_hWnd), LB_RESETCONTENT, 0, 0);
    if (!manager_) return;
    for (SECCustomToolBar* bar : manager_->GetToolBars())
        if (bar->m_hWnd) add_item(-1, bar, bar->IsVisible());
    select(0);
}

// The index is clamped; with 3 items, select(-1) picks 0 and select(5) picks 2. An empty list is
// left alone. Setting the name text sends EN_CHANGE, which raises name_changed_, so the flag is
// cleared only after the text is set. Only user toolbar ids can be renamed, and only they show
// Delete rather than Reset.
void SECToolBarsPage::select(int item) {
    HWND list = list_of(m_hWnd);
    const int count = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
    if (count == 0) return;
    item = std::clamp(item, 0, count - 1);
    ::SendMessage(list, LB_SETCURSEL, WPARAM(item), 0);
    const UINT id = ItemBarID(item);
    SECCustomToolBar* bar = manager_ ? manager_->FindToolBar(id) : nullptr;
    ::SetDlgItemText(m_hWnd, SEC_IDC_NAME, bar ? LPCSTR(bar->GetWindowText()) : "");
    name_changed_ = false;
    const BOOL user = sec_is_user_toolbar_id(id);
    ::EnableWindow(::GetDlgItem(m_hWnd, SEC_IDC_NAME), user);
    ::EnableWindow(::GetDlgItem(m_hWnd, SEC_IDC_NAME_LABEL), user);
    CString label;
    label.LoadString(user ? SEC_IDS_DELETE : SEC_IDS_RESET);
    ::SetDlgItemText(m_hWnd, SEC_IDC_RESET_DELETE, label);
}

// The manager has the frame show or hide the bar without delay, then lays the frame out again.
void SECToolBarsPage::ShowToolBar(int item, BOOL show) {
    const UINT id = ItemBarID(item);
    SECCustomToolBar* bar = manager_ ? manager_->FindToolBar(id) : nullptr;
    if (!bar) return;
    // Unchecking the menu bar puts its check back and leaves the bar shown.
    if (id == SEC_IDW_MENUBAR && !show) {
        // The menu bar stays.
        ::SendMessage(list_of(m_hWnd), CLB_SETCHECK, WPARAM(item), BST_CHECKED);
        return;
    }
    CFrameWnd* frame = manager_->GetFrameWnd();
    frame->ShowControlBar(bar, show, FALSE);
    frame->RecalcLayout();
}

// Only user toolbars are renamed; a title that is too long is cut to kSecMaxToolBarName
// characters. A floating bar's frame caption follows the new title.
void SECToolBarsPage::Rename(const char* name) {
    const int item = GetSelectedItem();
    SECCustomToolBar* bar = manager_ && item >= 0 ? manager_->FindToolBar(ItemBarID(item)) : nullptr;
    if (!bar || !bar->IsUserToolBar()) return;
    const CString title = sec_cut_characters(name, kSecMaxToolBarName);
    bar->SetWindowText(title);
    if (bar->IsFloating())
        if (CFrameWnd* floating = bar->GetParentFrame()) floating->SetWindowText(title);
    ::SetDlgItemText(m_hWnd, SEC_IDC_NAME, title);
    // The list string is replaced by deleting it and inserting it again at the same index, keeping
    // its check and the selection. name_changed_ is cleared last, because setting the edit text
    // raised it again.
    HWND list = list_of(m_hWnd);
    const LRESULT check = ::SendMessage(list, CLB_GETCHECK, WPARAM(item), 0);
    ::SendMessage(list, LB_DELETESTRING, WPARAM(item), 0);
    add_item(item, bar, check == BST_CHECKED);
    ::SendMessage(list, LB_SETCURSEL, WPARAM(item), 0);
    name_changed_ = false;
}

BOOL SECToolBarsPage::AskNewName(CString& name) {
    NewToolBarDialog dialog(this);
    if (dialog.DoModal() != IDOK) return FALSE;
    name = dialog.name;
    return TRUE;
}

// For example, with the top dock bar at screen rect (0,50)-(800,80), the new bar floats at (5,85).
void SECToolBarsPage::NewToolBar(const char* name) {
    if (!manager_) return;
    SECCustomToolBar* bar = manager_->CreateUserToolBar(name);
    if (!bar) return;
    // Floating under the top left of the top dock bar, or the bottom right of the client area.
    CFrameWnd* frame = manager_->GetFrameWnd();
    CPoint at;
    if (CControlBar* top = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)) {
        CRect r;
        top->GetWindowRect(&r);
        at = CPoint(r.left + 5, r.bottom + 5);
    } else {
        CRect r;
        frame->GetClientRect(&r);
        frame->ClientToScreen(&r);
        at = CPoint(r.right + 5, r.bottom + 5);
    }
    frame->FloatControlBar(bar, at, CBRS_ALIGN_TOP);
    // If the new bar is not listed yet, item_of gives -1, which select clamps to the first item.
    select(item_of(UINT(bar->GetDlgCtrlID())));
}

// A user bar is destroyed. When it floats in its own frame, that frame is destroyed instead and
// takes the bar with it. A menu bar resets its own buttons. Any other bar gets the manager's menu
// bar buttons or its default buttons; without defaults, nothing changes.
void SECToolBarsPage::ResetOrDelete() {
    const int item = GetSelectedItem();
    const UINT id = item >= 0 ? ItemBarID(item) : 0;
    SECCustomToolBar* bar = manager_ ? manager_->FindToolBar(id) : nullptr;
    if (!bar) return;
    if (bar->IsUserToolBar()) {
        // A floating user toolbar goes with its frame.
        CFrameWnd* floating = bar->IsFloating() ? bar->GetParentFrame() : nullptr;
        if (floating && floating != manager_->GetFrameWnd())
            floating->DestroyWindow();
        else
            bar->DestroyWindow();
        return;
    }
    if (auto* menu_bar = dynamic_cast<SECMenuBar*>(bar)) {
        menu_bar->ResetButtons(FALSE);
        return;
    }
    if (id == SEC_IDW_MENUBAR) {
        const std::vector<UINT>& ids = manager_->GetMenuBarButtons();
        bar->SetButtons(ids.data(), int(ids.size()));
    } else {
        int count = 0;
        const UINT* ids = nullptr;
        if (!manager_->GetDefaultButtons(id, count, ids)) return;
        bar->SetButtons(ids, count);
    }
    manager_->GetFrameWnd()->RecalcLayout();
    bar->Invalidate();
}

// Tooltips change nothing the other pages show, so only the cool-look switch (code 2) and the
// large-button switch (code 1) are sent on. They go as wParam to every other child window of the
// sheet.
void SECToolBarsPage::set_switch(UINT id, BOOL on) {
    if (!manager_) return;
    WPARAM change = 0;
    if (id == SEC_IDC_TOOLTIPS) manager_->EnableToolTips(on);
    if (id == SEC_IDC_COOL_LOOK) manager_->EnableCoolLook(on, CBRS_EX_COOLBORDERS), change = 2;
    if (id == SEC_IDC_LARGE_BUTTONS) manager_->EnableLargeBtns(on), change = 1;
    if (!change) return;
    // The other pages of the sheet follow (the command page's categories).
    for (HWND page = ::GetWindow(::GetParent(m_hWnd), GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT))
        if (page != m_hWnd) ::SendMessage(page, sec_toolbar_style_message(), change, 0);
}

// A new bar is inserted before the first item with a larger id. For example, with ids E820 and
// E822 listed, E821 goes to index 1. After a removal the item before it is selected; removing item
// 0 selects the new first item through select's clamp.
void SECToolBarsPage::bar_notify(UINT bar_id, UINT code) {
    HWND list = list_of(m_hWnd);
    const int item = item_of(bar_id);
    switch (code) {
        case SEC_BAR_SHOWN:
        case SEC_BAR_HIDDEN:
            if (item >= 0)
                ::SendMessage(list, CLB_SETCHECK, WPARAM(item), code == SEC_BAR_SHOWN ? BST_CHECKED : BST_UNCHECKED);
            break;
        case SEC_BAR_CREATED: {
            SECCustomToolBar* bar = manager_ ? manager_->FindToolBar(bar_id) : nullptr;
            if (!bar || item >= 0) break;
            const int count = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
            int at = 0;
            while (at < count && ItemBarID(at) < bar_id) ++at;
            add_item(at, bar, TRUE);
            break;
        }
        case SEC_BAR_DESTROYED:
            if (item < 0) break;
            ::SendMessage(list, LB_DELETESTRING, WPARAM(item), 0);
            select(item - 1);
            break;
        default: break;
    }
}

BOOL SECToolBarsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
        case SEC_IDC_LIST:
            if (code == LBN_SELCHANGE) select(GetSelectedItem());
            if (code == CLBN_CHKCHANGE) {
                const int item = GetSelectedItem();
                ShowToolBar(item, ::SendMessage(list_of(m_hWnd), CLB_GETCHECK, WPARAM(item), 0) == BST_CHECKED);
            }
            break;
        case SEC_IDC_NEW:
            if (code == BN_CLICKED) {
                CString name;
                // The frame is unlocked while the modal name dialog runs and locked again
                // afterwards.
                if (manager_) manager_->UnlockFrame();
                const BOOL asked = AskNewName(name);
                if (manager_) manager_->LockFrame();
                if (asked) NewToolBar(name);
            }
            break;
        case SEC_IDC_RESET_DELETE:
            if (code == BN_CLICKED) ResetOrDelete();
            break;
        case SEC_IDC_TOOLTIPS:
        case SEC_IDC_COOL_LOOK:
        case SEC_IDC_LARGE_BUTTONS:
            if (code == BN_CLICKED) set_switch(id, ::IsDlgButtonChecked(m_hWnd, int(id)) == BST_CHECKED);
            break;
        case SEC_IDC_NAME:
            if (code == EN_CHANGE) name_changed_ = true;
            // A rename happens only when the edit loses focus after the user changed its text.
            if (code == EN_KILLFOCUS && name_changed_) Rename(window_text(::GetDlgItem(m_hWnd, SEC_IDC_NAME)));
            break;
        default: break;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT SECToolBarsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the bar id and lParam the notification code. The page stops listening as its
    // window is destroyed.
    if (message == sec_bar_notify_message()) {
        bar_notify(UINT(wParam), UINT(lParam));
        return 0;
    }
    if (message == WM_DESTROY && manager_) manager_->RemoveListener(this);
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// ---- categories ----------------------------------------------------------------

SECBtnGroup::~SECBtnGroup() {
    // Destroys the child window if it still exists; m_pChild itself releases the object.
    if (m_pChild && m_pChild->m_hWnd) m_pChild->DestroyWindow();
}

// The bitmap manager and image size are set before the window is created. The owner is the
// manager's frame, so the category's commands and updates go there. If CreateEx fails, FALSE is
// returned and the bar object stays in m_pChild.
BOOL SECTBBtnGroup::Create(CWnd* parent, SECToolBarManager* manager, UINT id) {
    auto* bar = new SECCustomizeToolBar;
    m_pChild.reset(bar);
    if (manager) {
        bar->SetBmpMgr(manager->GetBmpMgr());
        manager->ApplyImageSize(bar);
    }
    const DWORD style = kCategoryStyle | (manager && manager->FlyByEnabled() ? CBRS_FLYBY : 0);
    const DWORD ex_style = manager && manager->CoolLookEnabled() ? CBRS_EX_COOLBORDERS : 0;
    if (!bar->CreateEx(ex_style, parent, style, id, m_strTitle)) return FALSE;
    // The manager comes after the window, so that the Toolbars page does not list the category.
    bar->SetManager(manager);
    if (manager) bar->SetOwner(manager->GetFrameWnd());
    bar->SetButtons(m_ids.data(), int(m_ids.size()));
    return TRUE;
}

// The width is fixed by the rectangle, and the height is the layout's height capped by the
// rectangle. For example, a 300×200 rect with a layout of 300×56 gives a bar 56 high.
void SECTBBtnGroup::Layout(const CRect& rect) {
    SECCustomizeToolBar* bar = GetToolBar();
    if (!bar || !bar->m_hWnd) return;
    const CSize size = bar->CalcDynamicLayout(rect.Width(), LM_HORZ | LM_COMMIT);
    bar->MoveWindow(rect.left, rect.top, rect.Width(), std::min<int>(size.cy, rect.Height()));
    bar->Invalidate();
}

void SECTBBtnGroup::Activate(BOOL on) {
    if (SECCustomizeToolBar* bar = GetToolBar()) bar->SetCustomizeMode(on);
}

void SECTBBtnGroup::ApplyManagerStyle(SECToolBarManager* manager) {
    SECCustomizeToolBar* bar = GetToolBar();
    if (!bar || !manager) return;
    manager->ApplyImageSize(bar);
    // Takes the cool borders away when the cool look is off and adds them when it is on.
    bar->ModifyExBarStyle(manager->CoolLookEnabled() ? 0 : CBRS_EX_COOLBORDERS,
                          manager->CoolLookEnabled() ? CBRS_EX_COOLBORDERS : 0, FALSE);
    CRect r;
    bar->GetWindowRect(&r);
    bar->GetParent()->ScreenToClient(&r);
    // The bar keeps its left, top and right. The 1000-pixel height lets Layout fit whatever height
    // the new button size needs.
    Layout(CRect(r.left, r.top, r.right, r.top + 1000));
}

// Only a left press is handled here, and it is not passed on. The item is the top index plus y
// divided by the item height. For example, top 4, height 16 and y 40 give item 6. The result is
// clamped to the last item, and an empty list gives -1, which is ignored. The height is at least
// 1, so the division never is by zero.
LRESULT SECMenuListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_LBUTTONDOWN) return CListBox::WindowProc(message, wParam, lParam);
    SetFocus();
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const int count = GetCount();
    const int height = std::max(1, GetItemHeight(0));
    const int item = std::min(int(SendMessage(LB_GETTOPINDEX)) + point.y / height, count - 1);
    if (item < 0) return 0;
    SetCurSel(item);
    const UINT id = UINT(GetItemData(item));
    sec_show_command_description(GetParent(), SEC_IDC_DESCRIPTION, id);
    // The item drags as a button would.
    SECStdBtn dragged;
    dragged.m_nID = id;
    dragged.SetPos(point.x, point.y);
    PostMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(point.x - 1, point.y - 1));
    sec_button_drag(m_pManager, &dragged, -1, point, nullptr, this, TRUE);
    return 0;
}

// Lists each visible menu button of the manager's menu bar, with its id as item data and in m_ids.
// Only the first '&' is taken out: "&File" becomes "File", and "A&&B" becomes "A&B".
BOOL SECMenuBtnGroup::Create(CWnd* parent, SECToolBarManager* manager, UINT id) {
    auto* list = new SECMenuListBox;
    m_pChild.reset(list);
    list->m_pManager = manager;
    if (!list->CreateEx(WS_EX_CLIENTEDGE, "LISTBOX", nullptr, kMenuListStyle, CRect(0, 0, 10, 10), parent, id))
        return FALSE;
    list->SendMessage(WM_SETFONT, parent->SendMessage(WM_GETFONT), FALSE);
    // The menu bar's menus now shown, with the "&" marker taken out.
    SECCustomToolBar* menu_bar = manager ? manager->GetMenuBar() : nullptr;
    for (int i = 0; menu_bar && i < menu_bar->GetButtonCount(); ++i) {
        auto* button = dynamic_cast<SECTBMenuBtn*>(menu_bar->GetButton(i));
        if (!button || button->IsHidden()) continue;
        CString title = button->m_strText;
        if (const int amp = title.Find('&'); amp >= 0) title = title.Left(amp) + title.Mid(amp + 1);
        const int item = list->AddString(title);
        list->SetItemData(item, button->m_nID);
        m_ids.push_back(button->m_nID);
    }
    return TRUE;
}

void SECMenuBtnGroup::Layout(const CRect& rect) {
    if (m_pChild && m_pChild->m_hWnd) m_pChild->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
}

// ---- the command page ----------------------------------------------------------

SECToolBarCmdPage::SECToolBarCmdPage(UINT template_id, UINT caption_id)
    : SECCustomizePage(template_id, (sec_register_frames_resources(), caption_id)) {}

SECToolBarCmdPage::~SECToolBarCmdPage() = default;

void SECToolBarCmdPage::DefineBtnGroup(const char* title, int count, const UINT* ids) {
    // A negative count gives an empty group.
    groups_.push_back(std::make_unique<SECTBBtnGroup>(title, std::vector<UINT>(ids, ids + std::max(count, 0))));
}

void SECToolBarCmdPage::DefineMenuGroup(const char* title) {
    groups_.push_back(std::make_unique<SECMenuBtnGroup>(title, std::vector<UINT>{}));
}

void SECToolBarCmdPage::SetManager(SECToolBarManager* manager) { manager_ = manager; }

// The groups fill the "Buttons" frame control, deflated on each side by 6 dialog units across and
// 8 down, mapped to pixels. Each group's control is created, placed, raised in the z-order and
// hidden, and its title is added to the category list. Then the first group is shown.
BOOL SECToolBarCmdPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (manager_) manager_->AddListener(this);
    CRect area;
    if (HWND frame = ::GetDlgItem(m_hWnd, SEC_IDC_BUTTONS_FRAME)) {
        ::GetWindowRect(frame, &area);
        ScreenToClient(&area);
    }
    CRect inset(0, 0, 6, 8);
    ::MapDialogRect(m_hWnd, &inset);
    area.DeflateRect(inset.right, inset.bottom);
    HWND list = ::GetDlgItem(m_hWnd, SEC_IDC_LIST);
    UINT id = kFirstCategoryID;
    for (auto& group : groups_) {
        if (!group->Create(this, manager_, id--)) continue;
        group->Layout(area);
        // Above the "Buttons" frame it sits in.
        ::SetWindowPos(group->GetChild()->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        group->GetChild()->ShowWindow(SW_HIDE);
        ::SendMessage(list, LB_ADDSTRING, 0, LPARAM(LPCSTR(group->m_strTitle)));
    }
    ShowGroup(0);
    return TRUE;
}

// Out-of-range indexes are ignored. The group shown before is taken out of customise mode and
// hidden, the new one is put into it and shown, and the category list selection follows.
void SECToolBarCmdPage::ShowGroup(int index) {
    if (index < 0 || index >= GetGroupCount()) return;
    if (shown_ >= 0 && shown_ != index) {
        groups_[std::size_t(shown_)]->Activate(FALSE);
        if (CWnd* child = groups_[std::size_t(shown_)]->GetChild(); child && child->m_hWnd) child->ShowWindow(SW_HIDE);
    }
    shown_ = index;
    groups_[std::size_t(index)]->Activate(TRUE);
    if (CWnd* child = groups_[std::size_t(index)]->GetChild(); child && child->m_hWnd) child->ShowWindow(SW_SHOW);
    ::SendDlgItemMessage(m_hWnd, SEC_IDC_LIST, LB_SETCURSEL, WPARAM(index), 0);
}

BOOL SECToolBarCmdPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == SEC_IDC_LIST && HIWORD(wParam) == LBN_SELCHANGE)
        ShowGroup(int(::SendDlgItemMessage(m_hWnd, SEC_IDC_LIST, LB_GETCURSEL, 0, 0)));
    return CPropertyPage::OnCommand(wParam, lParam);
}

void SECToolBarCmdPage::describe(UINT id) { sec_show_command_description(this, SEC_IDC_DESCRIPTION, id); }

LRESULT SECToolBarCmdPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == sec_bar_notify_message()) {
        // A button chosen on any toolbar shows what its command does.
        if (lParam == SEC_BAR_SELECTION && manager_) {
            SECCustomToolBar* bar = manager_->GetSelectedBar();
            const int selected = bar ? bar->GetSelected() : -1;
            describe(selected >= 0 ? bar->GetButtonID(selected) : 0);
        }
        return 0;
    }
    // Each button category takes the manager's new image size and look.
    if (message == sec_toolbar_style_message()) {
        for (auto& group : groups_)
            if (auto* buttons = dynamic_cast<SECTBBtnGroup*>(group.get())) buttons->ApplyManagerStyle(manager_);
        return 0;
    }
    if (message == WM_DESTROY && manager_) manager_->RemoveListener(this);
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
