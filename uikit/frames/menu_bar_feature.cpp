/*
 * Runs the menu bar's popups for a frame: dropping a title's menu or the system menu, moving
 * between titles with the arrow keys, marking titles from the keyboard after Alt or F10, and
 * mnemonics. A WH_MSGFILTER hook, on only while a popup is tracked, reads the popup's mouse and
 * key messages through one program-wide PopupState. Tracking blocks, so a drop asked for during a
 * popup is stored as pending and the open popup cancelled; the loop in OnNotify then opens the
 * pending one. SECMenuBarFeature is the frame plug-in that routes window messages into
 * SECMenuBarMessages, and then to the bitmap menu plug-in when bitmaps are on.
 */
#include "uikit/frames/menu_bar_feature.h"

#include <cctype>
#include <optional>

#include "platform/user/modal_loop.h"

namespace {

// The menu id that stands for the menu of the active document's template.
constexpr UINT kActiveTemplateMenu = 20514;

// One set per program: the hook, who runs the current popup and from which
// bar, a drop asked for while it runs, the last mouse position the hook saw
// and whether the system menu is the popup.
struct PopupState {
    HHOOK hook = nullptr;
    SECMenuBarMessages* messages = nullptr;
    HWND bar = nullptr;
    std::optional<SECNMToolBar> pending;
    // Reset to the cursor position each time the hook goes in.
    POINT last_mouse{-1, -1};
    bool system_menu = false;
};
PopupState& popup_state() {
    static PopupState state;
    return state;
}

LRESULT menu_filter_hook(int code, WPARAM wParam, LPARAM lParam) {
    PopupState& state = popup_state();
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Only menu-loop messages (MSGF_MENU) while a popup is registered are looked at; everything
    // else, and anything not swallowed, goes down the hook chain. Returning TRUE swallows the
    // message.
    if (code != MSGF_MENU || !msg || !state.messages) return ::CallNextHookEx(state.hook, code, wParam, lParam);
    if (state.system_menu && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK) &&
        state.messages->OnSysIconClick(msg))
        return TRUE;
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN) {
        const POINT at = msg->pt;
        // A popup that opens under a resting mouse sees a move that is none.
        if (msg->message == WM_MOUSEMOVE && at.x == state.last_mouse.x && at.y == state.last_mouse.y) return TRUE;
        state.last_mouse = at;
        // A mouse over the menu bar is given to the bar as a copy in its client coordinates, and
        // is swallowed when MenuModeHitTest says so.
        if (state.bar && ::WindowFromPoint(at) == state.bar) {
            auto* bar = dynamic_cast<SECMenuBar*>(CWnd::FromHandlePermanent(state.bar));
            POINT client = at;
            ::ScreenToClient(state.bar, &client);
            MSG copy = *msg;
            copy.hwnd = state.bar;
            copy.lParam = MAKELPARAM(client.x, client.y);
            if (bar && bar->MenuModeHitTest(&copy)) return TRUE;
        }
    }
    // Left and right are not swallowed, so the popup still acts on them. The posted direction (1
    // right, 0 left) is judged later against the recorded selection.
    if (msg->message == WM_KEYDOWN && (msg->wParam == WPARAM(VK_LEFT) || msg->wParam == WPARAM(VK_RIGHT)))
        state.messages->PostNextMenu(msg->wParam == WPARAM(VK_RIGHT) ? 1 : 0);
    return ::CallNextHookEx(state.hook, code, wParam, lParam);
}

}  // namespace

UINT sec_getmenu_message() {
    // Registered once per process on first call; later calls return the same id.
    static const UINT id = ::RegisterWindowMessage("WM_SECGETMENU");
    return id;
}

UINT sec_menuprod_message() {
    static const UINT id = ::RegisterWindowMessage("WM_SEC_MENUPROD");
    return id;
}

// ---- SECMenuBarMessages -----------------------------------------------------------------------

SECMenuBarMessages::~SECMenuBarMessages() {
    // If this object owns the current popup, the shared state forgets it, so the hook stops
    // calling into it.
    PopupState& state = popup_state();
    if (state.messages == this) state.messages = nullptr, state.bar = nullptr, state.pending.reset();
}

void SECMenuBarMessages::PostNextMenu(int direction) {
    m_nDirection = direction;
    // Right on an item with a sub-menu opens it; left in a sub-menu closes it
    // (and selects the item that opened it, which the tracker does not tell).
    m_bCancelled = direction ? selection_opens_menu_ : selection_in_submenu_;
    if (m_bCancelled && !direction) selection_in_submenu_ = false, selection_opens_menu_ = true;
    if (CFrameWnd* frame = GetFrame()) frame->PostMessage(sec_menuprod_message(), WPARAM(direction));
}

void SECMenuBarMessages::CancelMenu() {
    if (CFrameWnd* frame = GetFrame()) frame->SendMessage(WM_CANCELMODE);
}

void SECMenuBarMessages::SetMenu(UINT menu_id) {
    CFrameWnd* frame = GetFrame();
    if (!m_pMenuBar || !frame) return;
    // kActiveTemplateMenu becomes the active child frame's m_nIDHelp, or 0 when the frame itself
    // is active. An id with no menu bit changes nothing.
    if (menu_id == kActiveTemplateMenu) {
        CFrameWnd* active = frame->GetActiveFrame();
        menu_id = active && active != frame ? active->m_nIDHelp : 0;
    }
    const UINT bit = m_pMenuBar->GetMenuBit(menu_id);
    if (!bit) return;
    m_pMenuBar->m_nCurrentMenuId = menu_id;
    if (auto* mdi_bar = dynamic_cast<SECMDIMenuBar*>(m_pMenuBar))
        mdi_bar->SwitchMenuEx(bit);
    else
        m_pMenuBar->SwitchMenu(bit, FALSE);
    frame->RecalcLayout();
    m_pMenuBar->Invalidate();
}

// Tests the press against the system icon box in the frame's top-left corner, inside the sizing
// border when the frame has one. A hit closes the open system menu, a double click also posts
// SC_CLOSE, and TRUE lets the hook swallow the press.
BOOL SECMenuBarMessages::OnSysIconClick(const MSG* msg) {
    CFrameWnd* frame = GetFrame();
    if (!frame) return FALSE;
    CRect area;
    frame->GetWindowRect(&area);
    if (frame->GetStyle() & WS_THICKFRAME)
        area.DeflateRect(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
    const CRect icon(area.left, area.top, area.left + ::GetSystemMetrics(SM_CXSIZE) - 1,
                     area.top + ::GetSystemMetrics(SM_CYSIZE));
    if (!icon.PtInRect(msg->pt)) return FALSE;
    frame->SendMessage(WM_CANCELMODE);
    // The system menu's default item is Close.
    if (msg->message == WM_LBUTTONDBLCLK) frame->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    return TRUE;
}

void SECMenuBarMessages::Hook(BOOL on) {
    PopupState& state = popup_state();
    // At most one hook is installed; a second TRUE keeps the first. The cursor position taken here
    // lets the hook drop the first "move" the new popup sees at that same point.
    if (on && !state.hook) {
        ::GetCursorPos(&state.last_mouse);
        state.hook = ::SetWindowsHookEx(WH_MSGFILTER, menu_filter_hook, nullptr, 0);
    } else if (!on && state.hook) {
        ::UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
    }
}

void SECMenuBarMessages::TrackPopup(SECMenuBar* bar, HMENU menu, const SECNMToolBar&) {
    // The popup opens under the open title's button. TPMPARAMS keeps the menu off the button, and
    // the call blocks until the popup closes, so the hook is on only for that time. root_popup_
    // lets OnMenuSelect tell sub-menus from the root.
    CRect button = bar->GetButtonRect(bar->m_nOpenMenu);
    bar->ClientToScreen(&button);
    TPMPARAMS params{sizeof(TPMPARAMS), button};
    root_popup_ = menu;
    selection_opens_menu_ = selection_in_submenu_ = false;
    Hook(TRUE);
    ::TrackPopupMenuEx(menu, 0, button.left, button.bottom, GetFrame()->m_hWnd, &params);
    Hook(FALSE);
    root_popup_ = nullptr;
}

void SECMenuBarMessages::TrackSystemMenu(SECMenuBar*, HMENU menu, const SECNMToolBar&) {
    // The system menu opens under the icon box. TPM_RETURNCMD returns the chosen id instead of
    // sending it, so it is posted as WM_SYSCOMMAND afterwards. system_menu lets the hook treat
    // presses on the icon while this runs.
    CFrameWnd* frame = GetFrame();
    CRect rect;
    frame->GetWindowRect(&rect);
    rect.left += ::GetSystemMetrics(SM_CXFRAME), rect.top += ::GetSystemMetrics(SM_CYFRAME);
    rect.right = rect.left + ::GetSystemMetrics(SM_CXSIZE), rect.bottom = rect.top + ::GetSystemMetrics(SM_CYSIZE);
    root_popup_ = menu;
    selection_opens_menu_ = selection_in_submenu_ = false;
    popup_state().system_menu = true;
    Hook(TRUE);
    const UINT chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD, rect.left, rect.bottom, 0, frame->m_hWnd, nullptr);
    Hook(FALSE);
    popup_state().system_menu = false;
    root_popup_ = nullptr;
    if (chosen) frame->PostMessage(WM_SYSCOMMAND, chosen);
}

BOOL SECMenuBarMessages::OnSysChar(const MSG* msg) {
    // Alt+Space opens the system menu. Any other character is matched against the titles'
    // mnemonics, lowercase for ASCII, and a match drops that title's menu in keyboard mode.
    if (!msg || msg->message != WM_SYSCHAR || !m_pMenuBar || !m_pMenuBar->m_hWnd) return FALSE;
    const auto ch = static_cast<unsigned char>(msg->wParam);
    if (ch == ' ') {
        m_bKeyboard = TRUE;
        drop_system_menu();
        return TRUE;
    }
    // A character no menu answers to is swallowed all the same.
    const int index = m_pMenuBar->FindMnemonic(ch < 0x80 ? BYTE(std::tolower(ch)) : BYTE(ch));
    if (index >= 0) {
        m_bKeyboard = TRUE;
        m_pMenuBar->DropMenuAt(index);
    }
    return TRUE;
}

void SECMenuBarMessages::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    if (!menu) return;
    // An item id of 0xFFFF does not count as opening a menu. selection_in_submenu_ is true
    // whenever the item's menu is not the one being tracked at the root.
    selection_opens_menu_ = (flags & MF_POPUP) != 0 && item != 0xFFFF;
    selection_in_submenu_ = menu != root_popup_;
}

void SECMenuBarMessages::OnNextMenu(int direction) {
    // A move the popup already handled is dropped once. Otherwise the next title in `direction`
    // drops its menu, and the system menu drops when NextMenuButton gives none.
    if (m_bCancelled) {
        m_bCancelled = FALSE;
        return;
    }
    if (!m_pMenuBar) return;
    m_bKeyboard = TRUE;
    const int next = m_pMenuBar->NextMenuButton(direction);
    if (next >= 0)
        m_pMenuBar->DropMenuAt(next);
    else
        drop_system_menu();
}

void SECMenuBarMessages::drop_system_menu() {
    if (!m_pMenuBar || !m_pMenuBar->m_hWnd) return;
    // The same request the bar sends for a title, but with index -1, word1 0 and word2 -1, which
    // sends OnNotify's loop to the frame's system menu.
    SECNMToolBar request{};
    request.hdr.hwndFrom = m_pMenuBar->m_hWnd;
    request.hdr.idFrom = m_pMenuBar->GetDlgCtrlID();
    request.hdr.code = UINT(SEC_TBN_DROPMENU);
    request.index = -1;
    request.word1 = 0;
    request.word2 = UINT_PTR(std::intptr_t(-1));
    LRESULT result = 0;
    OnNotify(&request.hdr, &result);
}

BOOL SECMenuBarMessages::OnNotify(const NMHDR* header, LRESULT* result) {
    // Only notifications from this bar count. SEC_TBN_CLOSEMENU cancels an open popup;
    // SEC_TBN_DROPMENU is queued while a popup runs, or opened by the loop otherwise.
    if (!header || !m_pMenuBar || header->hwndFrom != m_pMenuBar->m_hWnd) return FALSE;
    const int code = int(header->code);
    PopupState& state = popup_state();
    if (code == SEC_TBN_CLOSEMENU) {
        if (state.bar) CancelMenu();
        return TRUE;
    }
    if (code != SEC_TBN_DROPMENU) return FALSE;
    if (result) *result = 0;
    SECNMToolBar request = *reinterpret_cast<const SECNMToolBar*>(header);
    if (state.bar) {
        // The open popup closes first; the loop below then opens this one.
        state.pending = request;
        CancelMenu();
        return TRUE;
    }
    CFrameWnd* frame = GetFrame();
    if (!frame) return TRUE;
    for (;;) {
        // word2 read as a signed position picks the menu: 0 or more asks the frame through
        // WM_SECGETMENU with word1; negative with non-zero word1 uses word1 as the HMENU; negative
        // with zero word1 takes the system menu.
        const auto position = int(std::intptr_t(request.word2));
        HMENU menu = nullptr;
        bool system = false;
        if (position >= 0) {
            menu = reinterpret_cast<HMENU>(frame->SendMessage(sec_getmenu_message(), request.word1, position));
        } else if (request.word1) {
            menu = reinterpret_cast<HMENU>(request.word1);
        } else {
            // The frame's own menu: no button of the bar stays pressed for it.
            menu = ::GetSystemMenu(frame->m_hWnd, FALSE);
            system = true;
            m_pMenuBar->EndMenuMode();
        }
        // The state is set only for the tracking call, so a request arriving meanwhile finds
        // state.bar set and is queued.
        state.messages = this;
        state.bar = m_pMenuBar->m_hWnd;
        if (menu && ::IsMenu(menu)) {
            if (system)
                TrackSystemMenu(m_pMenuBar, menu, request);
            else
                TrackPopup(m_pMenuBar, menu, request);
        }
        state.messages = nullptr;
        state.bar = nullptr;
        // Keyboard mode carries over only to a queued menu, which then opens with its first item
        // selected.
        m_bKeyboard = m_bKeyboard && state.pending.has_value();
        // The loop ends when nothing was queued or the bar's window is gone; otherwise the queued
        // request opens next.
        if (!state.pending || !::IsWindow(m_pMenuBar->m_hWnd)) break;
        request = *state.pending;
        state.pending.reset();
    }
    state.pending.reset();
    // The bar may have been destroyed while a popup was tracked.
    if (::IsWindow(m_pMenuBar->m_hWnd)) m_pMenuBar->EndMenuMode();
    return TRUE;
}

void SECMenuBarMessages::OnInitMenuPopup(HMENU) {
    // The posted VK_DOWN reaches the popup once it is open and selects its first item. The flag is
    // then cleared, so sub-menus opened later are left alone.
    if (!m_bKeyboard) return;
    // Opened from the keyboard: the first item comes up selected.
    if (CFrameWnd* frame = GetFrame()) frame->PostMessage(WM_KEYDOWN, VK_DOWN, 0);
    m_bKeyboard = FALSE;
}

BOOL SECMenuBarMessages::OnSysCommand(UINT id, LPARAM lParam) {
    // The menu key alone (no character): the frame has no menu of its own to open.
    if ((id & 0xFFF0) == SC_KEYMENU && !lParam && m_pMenuBar && m_pMenuBar->m_hWnd) {
        run_marked_titles();
        return TRUE;
    }
    if (id != SEC_SC_ICONCLICK) return FALSE;
    drop_system_menu();
    return TRUE;
}

// Marks the first visible menu title and runs a capture loop on the bar. Left and right move the
// mark; Up, Down, Return or a mnemonic choose a title; Escape, or Alt or F10 pressed again,
// leaves; a mouse press is passed on. Afterwards the mark is cleared and a chosen title drops its
// menu in keyboard mode.
void SECMenuBarMessages::run_marked_titles() {
    using kit::user::LoopStep;
    SECMenuBar* bar = m_pMenuBar;
    int marked = -1;
    for (int i = 0; i < bar->GetButtonCount() && marked < 0; ++i) {
        const SECStdBtn* button = bar->GetButton(i);
        if (button->m_nType == SEC_BTN_MENU && !button->IsHidden()) marked = i;
    }
    if (marked < 0) return;
    // The handle is kept so the bar's destruction during the loop can be detected with IsWindow.
    const HWND bar_window = bar->m_hWnd;
    bar->MarkMenuButton(marked);
    int open = -1;
    const auto on_key = [&](const MSG& msg) {
        switch (int(msg.wParam)) {
            case VK_LEFT:
            case VK_RIGHT:
                marked = bar->MenuButtonAround(marked, msg.wParam == WPARAM(VK_RIGHT) ? 1 : 0);
                bar->MarkMenuButton(marked);
                return LoopStep::keep_going;
            case VK_UP:
            case VK_DOWN:
            case VK_RETURN: open = marked; return LoopStep::finished;
            case VK_ESCAPE: return LoopStep::cancelled;
            case VK_MENU: return LoopStep::keep_going;  // Alt leaves as it goes up, below
            case VK_F10:
                // Pressed again, it leaves; the repeats of the press that came first do not.
                return (msg.lParam & (LPARAM(1) << 30)) ? LoopStep::keep_going : LoopStep::cancelled;
            default: {
                MSG copy = msg;
                ::TranslateMessage(&copy);  // a letter comes back as a character
                return LoopStep::keep_going;
            }
        }
    };
    kit::user::run_capture_loop(bar_window, [&](const MSG& msg) {
        switch (msg.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN: return on_key(msg);
            // Alt pressed again leaves once it is let go: that release is the loop's, and marks
            // no title again.
            case WM_KEYUP:
            case WM_SYSKEYUP: return msg.wParam == WPARAM(VK_MENU) ? LoopStep::cancelled : LoopStep::keep_going;
            case WM_CHAR:
            case WM_SYSCHAR: {
                const auto ch = static_cast<unsigned char>(msg.wParam);
                open = bar->FindMnemonic(ch < 0x80 ? BYTE(std::tolower(ch)) : BYTE(ch));
                return open >= 0 ? LoopStep::finished : LoopStep::keep_going;
            }
            // A press ends the mark and goes on to what it was on: a title opens its menu, the
            // source takes the caret.
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_NCLBUTTONDOWN:
            case WM_NCRBUTTONDOWN: return LoopStep::passed_on;
            default: return LoopStep::keep_going;
        }
    });
    if (!::IsWindow(bar_window)) return;
    bar->MarkMenuButton(-1);
    if (open < 0) return;
    m_bKeyboard = TRUE;
    bar->DropMenuAt(open);
}

// ---- SECMenuBarFeature ------------------------------------------------------------------------

SECMenuBarFeature::SECMenuBarFeature(BOOL bitmaps, BOOL replace_radio_mark)
    : SECBmpMenuPlugIn(replace_radio_mark), bitmaps_(bitmaps) {}

// The host only when MFC knows it as a permanent CFrameWnd; null otherwise, and most handlers then
// do nothing.
CFrameWnd* SECMenuBarFeature::GetFrame() const {
    CWnd* host = CWnd::FromHandlePermanent(GetHost());
    return host && host->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(host) : nullptr;
}

// m_bHandled tells the host the message was taken. WM_MENUSELECT and WM_INITMENUPOPUP are only
// watched and still reach the bitmap plug-in. WM_NOTIFY, WM_NCACTIVATE and WM_SYSCOMMAND never
// reach it, whether taken or not, and return 0 when not taken.
LRESULT SECMenuBarFeature::PlugInProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == sec_menuprod_message()) {
        OnNextMenu(int(wParam));
        m_bHandled = TRUE;
        return 0;
    }
    switch (message) {
        case WM_MENUSELECT: OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); break;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (OnNotify(reinterpret_cast<const NMHDR*>(lParam), &result)) {
                m_bHandled = TRUE;
                return result;
            }
            return 0;
        }
        case WM_INITMENUPOPUP: SECMenuBarMessages::OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); break;
        case WM_NCACTIVATE:
            if (OnNcActivate(BOOL(wParam))) {
                m_bHandled = TRUE;
                return TRUE;
            }
            return 0;
        case WM_SYSCOMMAND:
            if (OnSysCommand(UINT(wParam), lParam)) {
                m_bHandled = TRUE;
                return 0;
            }
            return 0;
        default: break;
    }
    return bitmaps_ ? SECBmpMenuPlugIn::PlugInProc(message, wParam, lParam) : 0;
}
