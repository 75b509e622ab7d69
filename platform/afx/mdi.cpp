/*
 * Provides a multiple-document frame whose client area holds child frames, with all layout done in
 * code. CMDIFrameWnd makes an MDIClient window and forwards each MDI request to it as a WM_MDI*
 * message. The client keeps the child list, the active child, the maximized child with its saved
 * place and style, the minimized strips and the window menu's list. Children report their creation
 * and destruction to the client with private messages and route maximize, minimize and restore
 * through it. The frame hands commands to the active child first, and handles the child keys and
 * the child's accelerators before its own.
 */
#include "platform/afx/mdi.h"

#include <algorithm>
#include <vector>

#include "platform/afx/app.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/doc_template.h"
#include "platform/afx/document.h"
#include "platform/afx/mdi_tile.h"
#include "platform/afx/menu.h"
#include "platform/afx/view.h"
#include "platform/afx/window_list_dialog.h"
#include "platform/user/accelerator_api.h"
#include "platform/user/menu_text.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// Private messages between children and their client.
constexpr UINT kChildCreated = WM_USER + 0x7F0;
constexpr UINT kChildGone = WM_USER + 0x7F1;
constexpr UINT kMinimizeChild = WM_USER + 0x7F2;
// A minimized child is a captioned strip this wide along the bottom of the MDI area.
constexpr int kIconicWidth = 160;
// Ids from AFX_IDM_FIRST_MDICHILD up to just below AFX_IDM_MORE_WINDOWS name listed children, so
// this is the most the window menu lists.
constexpr int kMaxListed = int(AFX_IDM_MORE_WINDOWS - AFX_IDM_FIRST_MDICHILD);

// The window that holds the MDI children.
class MDIClient : public CWnd {
public:
    // The client deletes itself when its window is destroyed, so it must be made with new, as
    // CreateClient does.
    void PostNcDestroy() override { delete this; }

    // Sent from CMDIChildWnd::OnCreate, so children_ keeps creation order.
    afx_msg LRESULT OnChildCreated(WPARAM wParam, LPARAM) {
        children_.push_back(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    // When the active child goes, the next visible child in z-order becomes active, whether
    // minimized or not. The menu list is then rebuilt without the child that went.
    afx_msg LRESULT OnChildGone(WPARAM wParam, LPARAM) {
        HWND child = reinterpret_cast<HWND>(wParam);
        std::erase(children_, child);
        if (std::erase(iconic_, child)) arrange_iconic();
        if (active_ == child) {
            active_ = nullptr;
            if (HWND next = top_child(child)) activate(next);
        }
        refresh_menu();
        return 0;
    }
    afx_msg LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM) {
        activate(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    // lParam, when given, points to a BOOL that receives whether a child is maximized. The result
    // is the active child, or null.
    afx_msg LRESULT OnMDIGetActive(WPARAM, LPARAM lParam) {
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = maximized_;
        return reinterpret_cast<LRESULT>(active_);
    }
    // Going forward, the second child is activated and the former top goes to the bottom, so
    // repeats cycle through all: z-order A,B,C gives B,C,A and then C,A,B. Going backward (lParam
    // nonzero) activates the bottom one, so A,B,C becomes C,A,B. With fewer than two children
    // nothing moves.
    afx_msg LRESULT OnMDINext(WPARAM, LPARAM previous) {
        std::vector<HWND> order = z_order();
        if (order.size() < 2) return 0;
        if (previous) {
            activate(order.back());
        } else {
            HWND was = order.front();
            activate(order[1]);
            ::SetWindowPos(was, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    }
    // Children get two thirds of the area, at least 100 by 60, each stepped down by a caption and
    // frame height. The offset wraps to 0 when the next child would cross the bottom. With a
    // 300-high area, a height of 200 and a step of 30, offsets run 0, 30, 60, 90, then 0.
    afx_msg LRESULT OnMDICascade(WPARAM, LPARAM) {
        if (maximized_ && active_) restore(active_);
        CRect client;
        GetClientRect(&client);
        const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
        const int width = std::max<int>(client.Width() * 2 / 3, 100),
                  height = std::max<int>(client.Height() * 2 / 3, 60);
        std::vector<HWND> order = z_order();
        std::erase_if(order, [](HWND child) { return ::IsIconic(child); });  // minimized ones keep their strips
        std::reverse(order.begin(), order.end());  // the active child ends on top, last in the cascade
        int offset = 0;
        for (HWND child : order) {
            ::SetWindowPos(child, HWND_TOP, offset, offset, width, height, SWP_NOACTIVATE);
            offset += step;
            if (offset + height > client.Height()) offset = 0;
        }
        return 1;
    }
    // Only visible, non-minimized children are tiled, in z-order, so the active child takes the
    // first cell.
    afx_msg LRESULT OnMDITile(WPARAM how, LPARAM) {
        if (maximized_ && active_) restore(active_);
        CRect client;
        GetClientRect(&client);
        std::vector<HWND> shown;  // the active child first, in the first cell
        for (HWND child : z_order())
            if (::IsWindowVisible(child) && !::IsIconic(child)) shown.push_back(child);
        const std::vector<CRect> cells = mdi_tile_cells(client, shown.size(), (how & MDITILE_HORIZONTAL) != 0);
        for (std::size_t i = 0; i < shown.size(); ++i)
            ::SetWindowPos(shown[i], nullptr, cells[i].left, cells[i].top, cells[i].Width(), cells[i].Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        return 1;
    }
    afx_msg LRESULT OnMDIMaximize(WPARAM wParam, LPARAM) {
        maximize(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    // Restoring a child that is neither minimized nor the maximized one changes nothing, because
    // restore returns early.
    afx_msg LRESULT OnMDIRestore(WPARAM wParam, LPARAM) {
        const HWND child = reinterpret_cast<HWND>(wParam);
        if (::IsIconic(child))
            restore_iconic(child);
        else
            restore(child);
        return 0;
    }
    afx_msg LRESULT OnMinimizeChild(WPARAM wParam, LPARAM) {
        minimize(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    // A handle that is not a child of the client is ignored.
    afx_msg LRESULT OnMDIDestroy(WPARAM wParam, LPARAM) {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (::IsChild(m_hWnd, child)) ::DestroyWindow(child);
        return 0;
    }
    // A zero wParam keeps the frame's menu. A nonzero lParam first strips the list from the old
    // window menu, then adopts the new one. The previous frame menu is returned either way.
    afx_msg LRESULT OnMDISetMenu(WPARAM wParam, LPARAM lParam) {
        HWND frame = ::GetParent(m_hWnd);
        HMENU old = ::GetMenu(frame);
        if (wParam && HMENU(wParam) != old) ::SetMenu(frame, reinterpret_cast<HMENU>(wParam));
        if (lParam) {
            clear_menu();
            window_menu_ = reinterpret_cast<HMENU>(lParam);
        }
        refresh_menu();
        ::DrawMenuBar(frame);
        return reinterpret_cast<LRESULT>(old);
    }
    afx_msg LRESULT OnMDIRefreshMenu(WPARAM, LPARAM) {
        refresh_menu();
        return 0;
    }
    // A maximized child follows the new size, other restored children are pulled back inside, and
    // the strips are laid along the new bottom.
    afx_msg void OnSize(UINT type, int cx, int cy) {
        Default();
        if (maximized_ && active_) ::MoveWindow(active_, 0, 0, cx, cy, TRUE);
        keep_restored_inside();
        arrange_iconic();
    }
    // A click on the window menu's list activates that child, and "More Windows..." lets the user
    // choose one from all of them.
    bool activate_listed(UINT id) {
        if (id == AFX_IDM_MORE_WINDOWS) {
            CWindowListDialog dialog(shown_children(), active_, GetParent());
            if (dialog.DoModal() == IDOK && dialog.GetChosen()) activate_chosen(dialog.GetChosen());
            return true;
        }
        // The index is unsigned, so an id below the first wraps to a large value; the id check
        // refuses that, as it does a stale handle. False lets the frame's own command handling go
        // on.
        const size_t index = id - AFX_IDM_FIRST_MDICHILD;
        if (id < AFX_IDM_FIRST_MDICHILD || index >= listed_.size() || !::IsWindow(listed_[index])) return false;
        activate_chosen(listed_[index]);
        return true;
    }

    DECLARE_MESSAGE_MAP()

private:
    // The child the user chose comes up (restored when minimized) and gets the keyboard, also
    // when it was active already and the keyboard was in a bar.
    void activate_chosen(HWND child) {
        if (::IsIconic(child)) restore_iconic(child);
        activate(child);
        if (const HWND focus = ::GetFocus(); focus != child && !::IsChild(child, focus)) ::SetFocus(child);
    }
    // The children that can be chosen (a hidden one cannot), in the order they were made.
    std::vector<HWND> shown_children() const {
        std::vector<HWND> shown;
        for (HWND child : children_)
            if (::IsWindowVisible(child)) shown.push_back(child);
        return shown;
    }
    // Walks the client's windows from top to bottom and keeps only registered children, so other
    // windows in the client never appear.
    std::vector<HWND> z_order() const {
        std::vector<HWND> order;
        for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (std::find(children_.begin(), children_.end(), child) != children_.end()) order.push_back(child);
        return order;
    }
    // With skip_iconic set, minimized children are passed over too. Returns null when none is
    // left.
    HWND top_child(HWND except, bool skip_iconic = false) const {
        for (HWND child : z_order())
            if (child != except && ::IsWindowVisible(child) && !(skip_iconic && ::IsIconic(child))) return child;
        return nullptr;
    }
    // Null, the already active child, or a window outside the client is ignored. A maximized state
    // moves to the new child: the previous child is restored first, and the new one is maximized
    // after it comes to the top. The previous child is told it lost activation before the new
    // child is told it gained it.
    void activate(HWND child) {
        if (!child || child == active_ || !::IsChild(m_hWnd, child)) return;
        HWND previous = active_;
        const bool keep_maximized = maximized_;
        if (keep_maximized && previous) restore(previous);
        active_ = child;
        ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (keep_maximized) maximize(child);
        if (previous && ::IsWindow(previous)) {
            ::SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
            ::SendMessage(previous, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous),
                          reinterpret_cast<LPARAM>(child));
        }
        ::SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
        // A minimized child's view is out of sight: the keyboard waits in the MDI area.
        if (::GetFocus() == nullptr || ::IsChild(::GetParent(m_hWnd), ::GetFocus()))
            ::SetFocus(::IsIconic(child) ? m_hWnd : child);
        refresh_menu();
    }
    // The place and style are saved only when this child is not already the maximized one, so
    // maximizing twice keeps the first saved place. The caption and sizing frame are removed, and
    // the child fills the area.
    void maximize(HWND child) {
        if (!child) return;
        if (::IsIconic(child)) restore_iconic(child);
        if (!maximized_ || restore_child_ != child) {
            ::GetWindowRect(child, &restore_rect_);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&restore_rect_), 2);
            restore_style_ = DWORD(::GetWindowLong(child, GWL_STYLE));
        }
        restore_child_ = child;
        maximized_ = true;
        ::SetWindowLong(child, GWL_STYLE, LONG((restore_style_ & ~(WS_CAPTION | WS_THICKFRAME)) | WS_MAXIMIZE));
        CRect client;
        GetClientRect(&client);
        ::SetWindowPos(child, HWND_TOP, 0, 0, client.Width(), client.Height(), SWP_FRAMECHANGED | SWP_NOACTIVATE);
    }
    // Only the maximized child is restored. Its saved style comes back without WS_MAXIMIZE, at its
    // saved place fitted to the current area.
    void restore(HWND child) {
        if (!maximized_ || child != restore_child_) return;
        maximized_ = false;
        ::SetWindowLong(child, GWL_STYLE, LONG(restore_style_ & ~WS_MAXIMIZE));
        const CRect place = inside_area(restore_rect_);
        ::SetWindowPos(child, nullptr, place.left, place.top, place.Width(), place.Height(),
                       SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
        restore_child_ = nullptr;
    }
    // The restored children a smaller area cuts off are moved and cut to lie inside it.
    void keep_restored_inside() {
        for (HWND child : children_) {
            // Minimized strips and the maximized child are placed elsewhere.
            if (::IsIconic(child) || (maximized_ && child == restore_child_)) continue;
            CRect place;
            ::GetWindowRect(child, &place);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
            const CRect inside = inside_area(place);
            if (inside != place)
                ::SetWindowPos(child, nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // A place for a restored child, moved and cut to lie inside the area: the area may have
    // shrunk since the child had it, and its caption boxes must stay in reach.
    CRect inside_area(CRect place) const {
        // For example, area 0,0,400,300 and place 350,250,550,450 keep their 200 by 200 size and
        // move to 200,100,400,300. Width and height never exceed the area's, so each clamp's upper
        // bound is at least its lower.
        CRect area;
        GetClientRect(&area);
        if (area.IsRectEmpty()) return place;  // a minimized frame: no room to measure by
        const int width = std::min<int>(place.Width(), area.Width()),
                  height = std::min<int>(place.Height(), area.Height());
        const int left = std::clamp<int>(place.left, area.left, area.right - width),
                  top = std::clamp<int>(place.top, area.top, area.bottom - height);
        return CRect(left, top, left + width, top + height);
    }
    // Shrinks the child to a strip at the bottom of the area and activates the next child
    // that is not minimized; with none, the minimized one stays active.
    void minimize(HWND child) {
        // A window outside the client, or one already minimized, is left alone.
        if (!::IsChild(m_hWnd, child) || ::IsIconic(child)) return;
        restore(child);  // a maximized child gives its place back first
        ::ShowWindow(child, SW_MINIMIZE);
        iconic_.push_back(child);
        arrange_iconic();
        if (child != active_) return;
        if (HWND next = top_child(child, true)) {
            activate(next);
        } else if (const HWND focus = ::GetFocus(); focus == child || ::IsChild(child, focus)) {
            ::SetFocus(m_hWnd);
        }
    }
    // Gives a minimized child its place from before and activates it.
    void restore_iconic(HWND child) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        // If the placement cannot be read, the child stays minimized and stays in iconic_.
        if (!::GetWindowPlacement(child, &placement)) return;
        std::erase(iconic_, child);
        const CRect normal = inside_area(placement.rcNormalPosition);
        // Placed while still minimized, so that the layout of its inside runs once, at its size.
        ::SetWindowPos(child, HWND_TOP, normal.left, normal.top, normal.Width(), normal.Height(), SWP_NOACTIVATE);
        ::ShowWindow(child, SW_RESTORE);
        arrange_iconic();
        // The active child only needs the keyboard back; any other child is activated.
        if (child == active_)
            ::SetFocus(child);
        else
            activate(child);
    }
    // Lays the minimized children left to right along the bottom, in the order they were
    // minimized, starting a row above when one is full.
    void arrange_iconic() {
        if (iconic_.empty()) return;
        CRect client;
        GetClientRect(&client);
        // At least one strip fits a row even when the area is narrower than a strip. With a
        // 500-wide area three fit a row, so the fifth strip (i = 4) sits at x 160 in the second
        // row, two strip heights above the bottom.
        const int per_row = std::max(1, client.Width() / kIconicWidth);
        for (size_t i = 0; i < iconic_.size(); ++i) {
            const HWND child = iconic_[i];
            CRect strip(0, 0, kIconicWidth, 0);  // a caption and the frame around no inside
            ::AdjustWindowRectEx(&strip, DWORD(::GetWindowLong(child, GWL_STYLE)), FALSE,
                                 DWORD(::GetWindowLong(child, GWL_EXSTYLE)));
            const int x = int(i % size_t(per_row)) * kIconicWidth;
            const int y = client.Height() - int(i / size_t(per_row) + 1) * strip.Height();
            ::SetWindowPos(child, nullptr, x, y, kIconicWidth, strip.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    void clear_menu() {
        // Without a live window menu there is nothing to remove.
        if (!window_menu_ || !::IsMenu(window_menu_)) return;
        // The listed children and "More Windows..." after them.
        for (int i = 0; i <= kMaxListed; ++i)
            ::DeleteMenu(window_menu_, AFX_IDM_FIRST_MDICHILD + UINT(i), MF_BYCOMMAND);
        // The separator is removed only while it is still the last item with id 0, as refresh_menu
        // appended it.
        if (listed_separator_) {
            const int last = ::GetMenuItemCount(window_menu_) - 1;
            if (last >= 0 && ::GetMenuItemID(window_menu_, last) == 0)
                ::DeleteMenu(window_menu_, UINT(last), MF_BYPOSITION);
            listed_separator_ = false;
        }
    }
    // Lists the first children that can be chosen, the active one always among them (in the last
    // place when it comes later), and "More Windows..." when there are more.
    void refresh_menu() {
        // The whole list is removed and rebuilt each time, so the titles and the check mark follow
        // the children.
        clear_menu();
        const std::vector<HWND> shown = shown_children();
        listed_.assign(shown.begin(), shown.begin() + std::ptrdiff_t(std::min(shown.size(), size_t(kMaxListed))));
        // A shown active child that falls after the first kMaxListed takes the last listed place.
        if (active_ && !listed_.empty() && std::find(shown.begin(), shown.end(), active_) != shown.end() &&
            std::find(listed_.begin(), listed_.end(), active_) == listed_.end())
            listed_.back() = active_;
        // listed_ is kept even with no window menu. With no menu, or nothing to list, nothing is
        // appended.
        if (!window_menu_ || !::IsMenu(window_menu_) || listed_.empty()) return;
        ::AppendMenu(window_menu_, MF_SEPARATOR, 0, nullptr);
        listed_separator_ = true;
        for (size_t i = 0; i < listed_.size(); ++i) {
            char title[256] = {};
            ::GetWindowText(listed_[i], title, sizeof title);
            // Entries are numbered from 1, and the number is the mnemonic.
            const CString text = AfxFormat("&%d %s", int(i + 1), kit::user::menu_text_of_name(title).c_str());
            ::AppendMenu(window_menu_, MF_STRING | (listed_[i] == active_ ? MF_CHECKED : 0), AFX_IDM_FIRST_MDICHILD + i,
                         text);
        }
        // "More Windows..." appears only when some shown child is left out of the list.
        if (shown.size() > listed_.size())
            ::AppendMenu(window_menu_, MF_STRING, AFX_IDM_MORE_WINDOWS, "&More Windows...");
    }

    std::vector<HWND> children_;  // in the order they were made
    std::vector<HWND> listed_;    // the children the window menu lists, in its order
    std::vector<HWND> iconic_;    // the minimized children, in the order they were minimized
    HWND active_ = nullptr;
    bool maximized_ = false;
    HWND restore_child_ = nullptr;
    CRect restore_rect_;
    DWORD restore_style_ = 0;
    HMENU window_menu_ = nullptr;
    bool listed_separator_ = false;
};

BEGIN_MESSAGE_MAP(MDIClient, CWnd)
ON_MESSAGE(kChildCreated, OnChildCreated)
ON_MESSAGE(kChildGone, OnChildGone)
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
ON_MESSAGE(WM_MDIGETACTIVE, OnMDIGetActive)
ON_MESSAGE(WM_MDINEXT, OnMDINext)
ON_MESSAGE(WM_MDICASCADE, OnMDICascade)
ON_MESSAGE(WM_MDITILE, OnMDITile)
ON_MESSAGE(WM_MDIMAXIMIZE, OnMDIMaximize)
ON_MESSAGE(WM_MDIRESTORE, OnMDIRestore)
ON_MESSAGE(kMinimizeChild, OnMinimizeChild)
ON_MESSAGE(WM_MDIDESTROY, OnMDIDestroy)
ON_MESSAGE(WM_MDISETMENU, OnMDISetMenu)
ON_MESSAGE(WM_MDIREFRESHMENU, OnMDIRefreshMenu)
ON_WM_SIZE()
END_MESSAGE_MAP()

}  // namespace

// ---- the MDI frame ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnWindowTile)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnWindowTile)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CMDIFrameWnd::OnSetFocus(CWnd* old) {
    // Focus given to the frame goes on to the active child when that child is visible.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->IsWindowVisible())
        child->SetFocus();
    else
        CFrameWnd::OnSetFocus(old);
}

// The window menu is taken as the second-to-last popup of the bar; a bar with fewer than two items
// has none.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU menu_bar) {
    const int count = menu_bar ? ::GetMenuItemCount(menu_bar) : 0;
    return count >= 2 ? ::GetSubMenu(menu_bar, count - 2) : nullptr;
}

BOOL CMDIFrameWnd::OnCreateClient(CREATESTRUCT* cs, CCreateContext*) {
    return CreateClient(cs, CMenu::FromHandle(GetWindowMenuPopup(m_hMenuDefault)));
}

BOOL CMDIFrameWnd::CreateClient(CREATESTRUCT*, CMenu* window_menu) {
    auto* client = new MDIClient;
    const char* client_class =
        AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_APPWORKSPACE));
    if (!client->CreateEx(WS_EX_CLIENTEDGE, client_class, nullptr,
                          WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this,
                          AFX_IDW_PANE_FIRST))
        return FALSE;  // deleted by its PostNcDestroy
    m_hWndMDIClient = client->m_hWnd;
    // wParam 0 leaves the frame's menu alone and only names the window menu.
    if (window_menu) client->SendMessage(WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(window_menu->m_hMenu));
    return TRUE;
}

// Returns null when there is no client yet, or when the active handle has no permanent
// CMDIChildWnd object.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    if (!m_hWndMDIClient) return nullptr;
    HWND active =
        reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    CWnd* wnd = CWnd::FromHandlePermanent(active);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(wnd) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
    if (child) ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// lParam 1 selects the backward branch of OnMDINext.
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int how) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, WPARAM(how), 0); }
BOOL CMDIFrameWnd::OnWindowTile(UINT id) {
    MDITile(id == ID_WINDOW_TILE_HORZ ? MDITILE_HORIZONTAL : MDITILE_VERTICAL);
    // TRUE marks the ON_COMMAND_EX command as handled.
    return TRUE;
}
void CMDIFrameWnd::MDIMaximize(CWnd* child) {
    if (child) ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* child) {
    if (child) ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
void CMDIFrameWnd::MDISetMenu(HMENU frame_menu, HMENU window_menu) {
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frame_menu),
                  reinterpret_cast<LPARAM>(window_menu));
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    // With no active child, the frame is its own active frame.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU alternate_menu) {
    // The active child chooses the menu. With none, the alternate or default menu goes up together
    // with its window menu.
    if (CMDIChildWnd* child = MDIGetActive()) {
        child->OnUpdateFrameMenu(TRUE, child, alternate_menu);
    } else {
        HMENU menu = alternate_menu ? alternate_menu : m_hMenuDefault;
        MDISetMenu(menu, GetWindowMenuPopup(menu));
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active child sees each command first; only what it leaves reaches the frame's own
    // routing.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A zero lParam means the command came from a menu or an accelerator, not from a control. Ids
    // from the first child id up are offered to the client's window list before normal handling.
    if (!lParam && id >= AFX_IDM_FIRST_MDICHILD) {
        auto* client = static_cast<MDIClient*>(CWnd::FromHandlePermanent(m_hWndMDIClient));
        if (client && client->activate_listed(id)) return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

namespace {
// The MDI children's own keys, taken before any accelerator table: Ctrl+F4 closes the active
// child, Ctrl+F6 or Ctrl+Tab moves to the next one and Ctrl+Shift+F6 or Ctrl+Shift+Tab to the
// one before.
enum class ChildKey { none, close, next, previous };
ChildKey child_key(const MSG& msg) {
    const auto down = [](int vk) { return (::GetKeyState(vk) & 0x8000) != 0; };
    // Only key-down messages with Ctrl held and Alt not held count.
    if (msg.message != WM_KEYDOWN || !down(VK_CONTROL) || down(VK_MENU)) return ChildKey::none;
    if (msg.wParam == WPARAM(VK_F4)) return ChildKey::close;
    if (msg.wParam == WPARAM(VK_F6) || msg.wParam == WPARAM(VK_TAB))
        return down(VK_SHIFT) ? ChildKey::previous : ChildKey::next;
    return ChildKey::none;
}
}  // namespace

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        CMDIChildWnd* child = MDIGetActive();
        // With no active child, the keys fall through to normal handling.
        switch (child ? child_key(*msg) : ChildKey::none) {
            case ChildKey::close: child->SendMessage(WM_SYSCOMMAND, SC_CLOSE); return TRUE;
            case ChildKey::next: MDINext(); return TRUE;
            case ChildKey::previous: MDIPrev(); return TRUE;
            case ChildKey::none: break;
        }
        // The active child's shared accelerator table is tried before the frame's own translation.
        if (child && child->m_hAccelShared && ::TranslateAccelerator(m_hWnd, child->m_hAccelShared, msg)) return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

// The window arrange commands are enabled only while a child is active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* cmd_ui) { cmd_ui->Enable(MDIGetActive() != nullptr); }

// ---- MDI children ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_WM_MDIACTIVATE()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageStringForward)
END_MESSAGE_MAP()

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // WS_CHILD is forced because the frame lives inside the MDI client.
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    cs.style &= ~WS_VISIBLE;  // shown by ActivateFrame once the view is in place
    return CFrameWnd::PreCreateWindow(cs);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // The child's parent is the client, and the client's parent is the frame. Returns null when
    // that frame is not a CMDIFrameWnd.
    CWnd* frame = CWnd::FromHandlePermanent(::GetParent(::GetParent(m_hWnd)));
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

BOOL CMDIChildWnd::LoadFrame(UINT resource_id, DWORD style, CWnd* parent, CCreateContext* context) {
    CString title;
    title.LoadString(resource_id);
    // Only the text before the first newline of the resource string is the title: "Doc\nDocs"
    // gives "Doc".
    const int newline = title.Find('\n');
    if (newline >= 0) title = title.Left(newline);
    m_nIDHelp = resource_id;
    CWnd* main = parent ? parent : AfxGetMainWnd();
    // Without an MDI frame, the object is released through PostNcDestroy and FALSE is returned.
    if (!main || !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        PostNcDestroy();
        return FALSE;
    }
    // The document template's shared menu and accelerators become the child's, to be used while it
    // is active.
    if (context && context->m_pNewDocTemplate) {
        m_hMenuShared = context->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelShared = context->m_pNewDocTemplate->m_hAccelTable;
    }
    return Create(nullptr, title, style, rectDefault, static_cast<CMDIFrameWnd*>(main), context);
}

BOOL CMDIChildWnd::Create(const char* class_name, const char* title, DWORD style, const RECT& rect,
                          CMDIFrameWnd* parent, CCreateContext* context) {
    // Without a frame or its client, the object is released and creation fails.
    if (!parent || !parent->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = title;
    // New children step down and right from the last one, as the platform places them.
    CRect place(rect);
    if (place == rectDefault) {
        CRect client;
        ::GetClientRect(parent->m_hWndMDIClient, &client);
        int existing = 0;
        for (HWND child = ::GetTopWindow(parent->m_hWndMDIClient); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ++existing;
        const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
        // The offset counts every window already in the client and wraps within a third of its
        // height. With a 600-high area, a step of 30 and seven windows, 210 % 200 gives 10. The
        // child takes three quarters of the area, at least 120 by 80.
        const int offset = (existing * step) % std::max(client.Height() / 3, step);
        place = CRect(offset, offset, offset + std::max<int>(client.Width() * 3 / 4, 120),
                      offset + std::max<int>(client.Height() * 3 / 4, 80));
    }
    return CreateEx(0, class_name, title, style | WS_CHILD, place.left, place.top, place.Width(), place.Height(),
                    parent->m_hWndMDIClient, nullptr, context);
}

int CMDIChildWnd::OnCreate(CREATESTRUCT* cs) {
    // Whatever style the frame asked for, an MDI child keeps off the children
    // above it: one restored behind the active child must not paint over it.
    ModifyStyle(0, WS_CLIPSIBLINGS);
    ::SendMessage(::GetParent(m_hWnd), kChildCreated, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // The client has the child in its list before the frame's own creation runs.
    return CFrameWnd::OnCreate(cs);
}

void CMDIChildWnd::OnDestroy() {
    // The client handle is taken first, because it is still needed after the base OnDestroy to
    // report the child gone.
    HWND client = ::GetParent(m_hWnd);
    CFrameWnd::OnDestroy();
    ::SendMessage(client, kChildGone, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // The last child gone: the frame shows its own menu again.
    CWnd* frame = CWnd::FromHandlePermanent(::GetParent(client));
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        auto* mdi_frame = static_cast<CMDIFrameWnd*>(frame);
        if (!mdi_frame->MDIGetActive()) {
            mdi_frame->OnUpdateFrameMenu(nullptr);
            mdi_frame->OnUpdateFrameTitle(TRUE);
        }
    }
}

void CMDIChildWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    // The document may refuse the close. Otherwise it is told first, and the child is destroyed
    // through the client.
    if (doc && !doc->CanCloseFrame(this)) return;
    if (doc) doc->PreCloseFrame(this);
    MDIDestroy();
}

// Maximizing, minimizing and restoring go through the MDI area, which keeps the maximized
// child and lays out the minimized ones.
void CMDIChildWnd::OnSysCommand(UINT id, LPARAM) {
    CMDIFrameWnd* frame = GetMDIFrame();
    BOOL maximized = FALSE;
    const bool this_maximized = frame && frame->MDIGetActive(&maximized) == this && maximized;
    // The low four bits of a system command are the system's own, so they are masked off before
    // comparing.
    const UINT command = id & 0xFFF0;
    if (frame && command == SC_MAXIMIZE) {
        // Maximizing a child that is already maximized changes nothing.
        if (!this_maximized) MDIMaximize();
        return;
    }
    if (frame && command == SC_MINIMIZE) {
        ::SendMessage(::GetParent(m_hWnd), kMinimizeChild, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return;
    }
    // Restore goes through the client only for a maximized or minimized child; every other command
    // takes default handling.
    if (frame && command == SC_RESTORE && (this_maximized || IsIconic())) {
        MDIRestore();
        return;
    }
    Default();
}

void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() {
    ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIRestore(this);
}

void CMDIChildWnd::ActivateFrame(int command) {
    // -1 means a plain show.
    ShowWindow(command == -1 ? SW_SHOW : command);
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL active, CWnd*, HMENU alternate_menu) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    // An alternate menu wins. Otherwise an active child with a shared menu uses that menu, and
    // every other case uses the frame's default menu.
    HMENU menu = alternate_menu ? alternate_menu : active && m_hMenuShared ? m_hMenuShared : frame->m_hMenuDefault;
    frame->MDISetMenu(menu, frame->GetWindowMenuPopup(menu));
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd*) {
    // A deactivation that names another child leaves the menu to that child; the menu falls back
    // only when no child is activated.
    if (activate) {
        OnUpdateFrameMenu(TRUE, activated, nullptr);
        if (CView* view = GetActiveView()) view->OnActivateView(TRUE, view, view);
    } else if (!activated) {
        OnUpdateFrameMenu(FALSE, nullptr, nullptr);
    }
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
}

int CMDIChildWnd::OnMouseActivate(CWnd* top, UINT hit, UINT message) {
    const int result = int(Default());
    // A click that activates the window also makes it the active MDI child.
    if (result != MA_NOACTIVATE && result != MA_NOACTIVATEANDEAT) MDIActivate();
    return result;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL add_to_title) {
    CDocument* doc = GetActiveDocument();
    // The title is copied from the document only when it differs. The client then rebuilds the
    // window menu so the list shows the new title.
    if (add_to_title && doc && GetWindowText() != doc->GetTitle()) {
        SetWindowText(doc->GetTitle());
        ::SendMessage(::GetParent(m_hWnd), WM_MDIREFRESHMENU, 0, 0);
    }
    // The main caption names the active child's document: a document renamed in place
    // (a new file taking its path) renames it there too.
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && frame->MDIGetActive() == this) frame->OnUpdateFrameTitle(TRUE);
}

CWnd* CMDIChildWnd::GetMessageBar() {
    // Children have no bar of their own; their messages go to the frame's bar.
    CMDIFrameWnd* frame = GetMDIFrame();
    return frame ? frame->GetMessageBar() : nullptr;
}

LRESULT CMDIChildWnd::OnSetMessageStringForward(WPARAM wParam, LPARAM lParam) {
    CMDIFrameWnd* frame = GetMDIFrame();
    return frame ? frame->SendMessage(WM_SETMESSAGESTRING, wParam, lParam) : 0;
}
