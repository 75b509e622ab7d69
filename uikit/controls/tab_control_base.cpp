/*
 * Holds the tabs as an ordered vector of owned records, with an active index that has meaning only
 * while has_active_ is set. Insertion and deletion adjust that index so the same tab record stays
 * active where it survives. Activation, reactivation and clearing the selection are reported to
 * the parent with SendMessage, and the parent may react by changing the tabs. Each tab gets a
 * serial from a per-control counter, so IndexOfSerial can find a record again after the indices
 * move. Geometry and drawing go through RecalcLayout, InvalidateTab and ScrollToTab.
 */
#include "uikit/controls/tab_control_base.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(SECTabControlBase, CWnd)

BEGIN_MESSAGE_MAP(SECTabControlBase, CWnd)
ON_WM_DESTROY()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

SECTabControlBase::SECTabControlBase() = default;
SECTabControlBase::~SECTabControlBase() = default;

BOOL SECTabControlBase::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    if (!CWnd::Create(cls, nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
    // The tab vector is emptied before Initialize, so a recreated control starts with no tabs.
    tabs_.clear();
    Initialize(style);
    return TRUE;
}

std::unique_ptr<SECTab> SECTabControlBase::CreateTab() { return std::make_unique<SECTab>(); }

SECTab* SECTabControlBase::InsertTab(int index, const char* label, CWnd* wnd, DWORD user1, DWORD user2) {
    // Out-of-range indices are clamped, so -1 inserts first and any index past the end appends.
    index = std::clamp(index, 0, GetTabCount());
    std::unique_ptr<SECTab> tab = CreateTab();
    tab->m_csLabel = label ? label : "";
    tab->m_pClient = wnd;
    tab->m_dwUser1 = user1;
    tab->m_dwUser2 = user2;
    // Serials only increase and are not reused, so a stale serial never matches a later tab.
    tab->serial = next_serial_++;
    SECTab* added = tab.get();
    tabs_.insert(tabs_.begin() + index, std::move(tab));
    // The active tab keeps its record: an insertion before it moves its index.
    if (has_active_ && index <= active_) ++active_;
    return added;
}

SECTab* SECTabControlBase::AddTab(const char* label, CWnd* wnd, DWORD user1, DWORD user2) {
    // The base InsertTab is called by qualified name, so a derived InsertTab does not run here;
    // the new last tab is then laid out and repainted.
    SECTab* tab = SECTabControlBase::InsertTab(GetTabCount(), label, wnd, user1, user2);
    RecalcLayout();
    InvalidateTab(GetTabCount() - 1);
    return tab;
}

void SECTabControlBase::InvalidateFrom(int index) {
    for (int i = std::max(index, 0); i < GetTabCount(); ++i) InvalidateTab(i);
}

void SECTabControlBase::DeleteTab(int index) {
    if (!valid(index)) return;
    // The tabs from index on are invalidated before the erase, to clear their old places, and
    // again at the end, for their new places.
    InvalidateFrom(index);
    tabs_.erase(tabs_.begin() + index);
    if (has_active_) {
        if (tabs_.empty()) {
            has_active_ = FALSE;
        } else if (index < active_) {
            // The same tab stays active; its index moved down with the removal.
            --active_;
        } else if (index == active_) {
            // The tab that took its place (or the new last tab) becomes active, with the notice,
            // whose owner may change the tabs or destroy the window (and this control with it).
            has_active_ = FALSE;
            const HWND own = m_hWnd;
            // The slot of the removed tab, or the new last tab if the last one went: deleting tab
            // 4 of 5 activates tab 3. has_active_ is cleared first, so ActivateTab does not return
            // early and does not clear m_bSelected on the tab that now sits at active_.
            ActivateTab(std::min(index, GetTabCount() - 1));
            if (!::IsWindow(own)) return;
        }
    }
    InvalidateFrom(index);
    RecalcLayout();
}

void SECTabControlBase::RenameTab(int index, const char* label) {
    if (!valid(index)) return;
    InvalidateFrom(index);
    GetTab(index)->m_csLabel = label ? label : "";
    RecalcLayout();
    InvalidateFrom(index);
}

void SECTabControlBase::Notify(UINT message, int index) const {
    if (CWnd* parent = GetParent()) parent->SendMessage(message, WPARAM(index));
}

void SECTabControlBase::ActivateTab(int index) {
    // Asking for an invalid index, or for the tab already active, changes nothing and sends no
    // notice.
    if (!valid(index) || (has_active_ && active_ == index)) return;
    if (has_active_ && valid(active_)) {
        GetTab(active_)->m_bSelected = FALSE;
        InvalidateTab(active_);
    }
    active_ = index;
    has_active_ = TRUE;
    GetTab(index)->m_bSelected = TRUE;
    // The previous tab is deselected, and the new active state is set, before OnActivateTab and
    // the parent notice run, so both see the new state.
    OnActivateTab(index);
    InvalidateTab(index);
    ScrollToTab(index);
    Notify(TCM_TABSEL, index);
}

void SECTabControlBase::NotifyReclick() { Notify(TCM_TABREACTIVATE, active_); }

void SECTabControlBase::SelectTab(int index) {
    if (!valid(index)) return;
    GetTab(index)->m_bSelected = TRUE;
    InvalidateTab(index);
    // The tab is marked selected without becoming active, and the notice carries the active index,
    // not the index of the tab just selected.
    Notify(TCM_TABSEL, active_);
}

void SECTabControlBase::ClearSelection() {
    for (int i = 0; i < GetTabCount(); ++i) {
        if (!GetTab(i)->m_bSelected) continue;
        GetTab(i)->m_bSelected = FALSE;
        InvalidateTab(i);
    }
    has_active_ = FALSE;
    // Every tab loses its mark and no tab is active afterwards; only tabs that were marked are
    // repainted.
    Notify(TCM_TABSELCLR, 0);
}

BOOL SECTabControlBase::GetTabInfo(int index, CString& label, BOOL& selected, CWnd*& wnd, DWORD& user1,
                                   DWORD& user2) const {
    if (!valid(index)) return FALSE;
    const SECTab& tab = *GetTab(index);
    label = FullLabel(index);
    selected = tab.m_bSelected;
    wnd = tab.m_pClient;
    user1 = tab.m_dwUser1;
    user2 = tab.m_dwUser2;
    return TRUE;
}

BOOL SECTabControlBase::FindTab(const CWnd* wnd, int& index) const {
    // The search runs from the last tab down, so when several tabs share a window, the highest
    // index is returned.
    for (int i = GetTabCount() - 1; i >= 0; --i) {
        if (GetTab(i)->m_pClient == wnd) {
            index = i;
            return TRUE;
        }
    }
    return FALSE;
}

int SECTabControlBase::IndexOfSerial(std::uint64_t serial) const {
    for (int i = 0; i < GetTabCount(); ++i)
        if (GetTab(i)->serial == serial) return i;
    return -1;
}

BOOL SECTabControlBase::GetActiveTab(int& index) const {
    // index is written even when no tab is active; it is meaningful only if the result is TRUE.
    index = active_;
    return has_active_;
}

void SECTabControlBase::OnDestroy() {
    // The tab records are freed and the active state is dropped before the GDI objects and the
    // window go.
    tabs_.clear();
    has_active_ = FALSE;
    DestroyGdiObjects();
    CWnd::OnDestroy();
}

BOOL SECTabControlBase::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// Escapement and orientation are given in tenths of a degree, as GDI takes them. Any font the
// object already holds is deleted first, and the result of CreateFontIndirect is returned.
BOOL CreateTabFont(CFont& font, int height, int weight, int escapement) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FF_SWISS;
    std::strncpy(lf.lfFaceName, "Arial Narrow", sizeof lf.lfFaceName - 1);
    font.DeleteObject();
    return font.CreateFontIndirect(&lf);
}
