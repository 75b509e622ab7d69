// The toolbar and the mouse: pressing, releasing and cancelling buttons with
// the command sent to the owner frame, status-bar prompts, hot tracking in the
// cool look, and the menu mode of bars whose buttons drop menus.
#include <cstdint>

#include "uikit/frames/custom_toolbar.h"

namespace {

// Takes the rectangle by value and returns it converted from client to screen coordinates, so the
// caller's copy is unchanged.
CRect screen_rect(const CWnd& wnd, CRect rect) {
    wnd.ClientToScreen(&rect);
    return rect;
}

}  // namespace

// Returned as a shared_ptr so that a caller can hold the guards across a command that may destroy
// the manager.
std::shared_ptr<SECToolBarGuards> SECCustomToolBar::shared_guards() const {
    return manager_ ? manager_->SharedGuards() : own_guards_;
}

void SECCustomToolBar::OnLButtonDown(UINT flags, CPoint point) {
    const int index = HitTest(point.x, point.y);
    // A miss, or a press while a command or drop-down notification is running, goes to the base
    // class, so no second command starts inside the first.
    if (index < 0 || guards().busy()) {
        SECControlBar::OnLButtonDown(flags, point);
        return;
    }
    SECStdBtn* button = GetButton(index);
    if (customize_ && manager_) {
        if (button->CanDrag()) StartDrag(index, point);
        return;
    }
    // A negative GetKeyState value means Alt is down: Alt with a manager drags the button even
    // outside customise mode.
    if (::GetKeyState(VK_MENU) < 0 && manager_) {
        if (button->CanDrag()) {
            // The drag may take this bar away with its last button: nothing of it is touched after.
            SECToolBarServices* manager = manager_;
            // While alt_drag is set, the drop selects nothing and hot tracking rests. Any
            // selection left afterwards is cleared through the manager, because this bar may
            // already be gone.
            manager->SharedGuards()->alt_drag = true;
            StartDrag(index, point);
            manager->SharedGuards()->alt_drag = false;
            if (SECCustomToolBar* selected = manager->GetSelectedBar()) selected->Deselect(TRUE);
        }
        return;
    }
    if (button->GetStyle() & TBBS_DISABLED) {
        SECControlBar::OnLButtonDown(flags, point);
        return;
    }
    const UINT id = button->m_nID;
    // The button is brought up to date from the command handlers before it is pressed.
    UpdateButton(index);
    // The update may have disabled the button: a disabled button never sends its command.
    if (!button->BtnPressDown(point)) return;
    // pressed_ lets OnMouseMove and OnLButtonUp follow this press. The pressed look is painted at
    // once, and capture keeps the release coming here even off the bar. The frame shows the
    // command's prompt in the status bar.
    pressed_ = index;
    redraw_button(index);
    UpdateWindow();
    SetCapture();
    if (CFrameWnd* frame = owner_frame()) frame->SendMessage(WM_SETMESSAGESTRING, id);
}

void SECCustomToolBar::OnLButtonDblClk(UINT flags, CPoint point) {
    // A double click presses again but never drags.
    const int index = HitTest(point.x, point.y);
    // A double click in customise mode, while busy, or with Alt held does nothing. Only a miss
    // reaches the base class.
    if (index < 0 || customize_ || guards().busy() || ::GetKeyState(VK_MENU) < 0) {
        if (index < 0) SECControlBar::OnLButtonDblClk(flags, point);
        return;
    }
    OnLButtonDown(flags, point);
}

void SECCustomToolBar::OnMouseMove(UINT flags, CPoint point) {
    if (customize_ || guards().busy()) return;
    // With nothing pressed, a move only updates hot tracking.
    if (pressed_ < 0) {
        UpdateHotTracking();
        return;
    }
    SECStdBtn* button = GetButton(pressed_);
    const UINT before = button->GetStyle();
    // With capture the button follows the mouse. If capture was lost, the press is cancelled and
    // the status bar goes back to idle. The button is found by IndexOf because pressed_ may now be
    // -1.
    if (GetCapture() == this) {
        button->BtnPressMouseMove(point);
    } else {
        button->BtnPressCancel();
        pressed_ = -1;
        if (CFrameWnd* frame = owner_frame()) frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    }
    if (button->GetStyle() != before) redraw_button(IndexOf(button));
}

void SECCustomToolBar::OnLButtonUp(UINT flags, CPoint point) {
    if (customize_ || pressed_ < 0) {
        SECControlBar::OnLButtonUp(flags, point);
        return;
    }
    const int index = pressed_;
    SECStdBtn* button = GetButton(index);
    UINT id = 0;
    // Only a release that still holds capture asks the button for a command; otherwise id stays 0
    // and nothing is sent. The button is updated again after the release, so it shows the state
    // the handlers give now.
    if (GetCapture() == this) {
        ::ReleaseCapture();
        UpdateButton(index);
        id = button->BtnPressUp(point);
    }
    CFrameWnd* frame = owner_frame();
    if (frame) frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    UpdateButton(index);
    redraw_button(index);
    pressed_ = -1;
    // The command goes last, after pressed_ is cleared and the button redrawn, because the command
    // may destroy the bar.
    if (id && !(button->GetStyle() & TBBS_DISABLED)) send_command(index, id);
}

void SECCustomToolBar::send_command(int index, UINT id) {
    CFrameWnd* frame = owner_frame();
    if (!frame) return;
    // The command may close the bar, its frame and the frame's manager: nothing of them is touched
    // afterwards, and the guards are held by a share of their own.
    const std::shared_ptr<SECToolBarGuards> held = shared_guards();
    held->command_in_progress = true;
    // The button's rectangle is stored in screen coordinates for the command's handler and cleared
    // afterwards through the held share, not through the bar.
    held->command_rect = screen_rect(*this, GetButtonRect(index));
    frame->SendMessage(WM_COMMAND, id);
    held->command_rect = CRect();
    held->command_in_progress = false;
}

BOOL SECCustomToolBar::SendDropDown(SECStdBtn* button) {
    // As with a command, the handler may close the bar, its frame and the frame's manager.
    const std::shared_ptr<SECToolBarGuards> held = shared_guards();
    // The window handle is taken first, because the bar object may be gone afterwards. The result
    // tells the caller whether the bar window still exists.
    const HWND bar = m_hWnd;
    held->drop_down_in_progress = true;
    button->SendToolbarNotify(TBN_DROPDOWN);
    held->drop_down_in_progress = false;
    return ::IsWindow(bar);
}

void SECCustomToolBar::OnCancelMode() {
    SECControlBar::OnCancelMode();
    // Nothing is pressed in customise mode. During an Alt drag the press is left alone.
    if (customize_ || guards().alt_drag || pressed_ < 0) return;
    if (GetCapture() == this) ::ReleaseCapture();
    SECStdBtn* button = GetButton(pressed_);
    button->BtnPressCancel();
    redraw_button(pressed_);
    pressed_ = -1;
}

// ---- hot tracking --------------------------------------------------------------

void SECCustomToolBar::set_hot(int index) {
    // Setting the same index again does nothing. The old hot button loses its raised look. At -1
    // the timer stops.
    if (index == hot_) return;
    if (SECStdBtn* old = GetButton(hot_)) {
        old->SetStyle(old->GetStyle() & ~TBBS_RAISED);
        redraw_button(hot_);
    }
    if (index < 0) {
        hot_ = -1;
        if (hot_timer_ && m_hWnd) KillTimer(SEC_HOT_TIMER);
        hot_timer_ = false;
        return;
    }
    // The timer starts once per hot period, every 100 ms, and keeps calling UpdateHotTracking so
    // the raised look goes when the cursor leaves the bar. If SetTimer fails, the next call tries
    // again.
    if (!hot_timer_ && m_hWnd) hot_timer_ = SetTimer(SEC_HOT_TIMER, 100, nullptr) != 0;
    hot_ = index;
    SECStdBtn* button = GetButton(index);
    button->SetStyle(button->GetStyle() | TBBS_RAISED);
    redraw_button(index);
}

// A bar answers the mouse only while its frame, or the frame that owns its
// floating window, is the active window: not under a modal dialog, nor while
// another program has the keyboard.
bool SECCustomToolBar::belongs_to_active_window() const {
    const HWND active = ::GetActiveWindow();
    const HWND top = ::GetAncestorTopLevel(m_hWnd);
    // A disabled top-level window, as under a modal dialog, answers nothing. A floating bar's
    // window counts when its owner is the active window.
    if (!active || !top || !::IsWindowEnabled(top)) return false;
    return active == top || ::GetWindow(top, GW_OWNER) == active;
}

void SECCustomToolBar::UpdateHotTracking() {
    // The keyboard mark, customise mode, a press, a running command and an Alt drag all leave the
    // hot button as it is.
    if (marked_ >= 0 || !m_hWnd || !IsCoolLook() || customize_ || pressed_ >= 0 || guards().busy() || guards().alt_drag)
        return;
    int index = -1;
    POINT cursor;
    // Only a cursor directly over this bar's own window makes a button hot.
    if (belongs_to_active_window() && ::GetCursorPos(&cursor) && ::WindowFromPoint(cursor) == m_hWnd) {
        CPoint point(cursor);
        ScreenToClient(&point);
        index = HitTest(point.x, point.y);
        const SECStdBtn* button = GetButton(index);
        if (button && (button->IsSeparator() || (button->GetStyle() & TBBS_DISABLED))) index = -1;
    }
    // The button whose popup is open keeps its look; a return here leaves hot_ unchanged.
    if (m_nOpenMenu >= 0 && index == m_nOpenMenu) return;
    set_hot(index);
}

void SECCustomToolBar::OnTimer(UINT_PTR id) {
    if (id == SEC_HOT_TIMER)
        UpdateHotTracking();
    else
        SECControlBar::OnTimer(id);
}

// ---- menu mode -----------------------------------------------------------------

namespace {
// Null counts as not a menu button, as does a hidden one.
bool is_menu_type(const SECStdBtn* button) {
    return button && !button->IsHidden() && (button->m_nType == SEC_BTN_MENU || button->m_nType == SEC_BTN_ICON);
}
}  // namespace

void SECCustomToolBar::TrackButtonMenu(SECStdBtn* button, UINT_PTR menu, int position) {
    // The open index is recorded before hot tracking, so the button with the open popup keeps its
    // look. The position is sign-extended through intptr_t, so a negative value survives.
    m_nOpenMenu = IndexOf(button);
    UpdateHotTracking();
    button->SendToolbarNotify(SEC_TBN_DROPMENU, menu, UINT_PTR(std::intptr_t(position)));
}

void SECCustomToolBar::DropMenuAt(int index) {
    SECStdBtn* button = GetButton(index);
    if (!is_menu_type(button)) return;
    // The open button's press is cancelled, then the new button is pressed at its own m_x, m_y as
    // a click would be.
    if (SECStdBtn* open = GetButton(m_nOpenMenu)) open->BtnPressCancel();
    button->BtnPressDown(CPoint(button->m_x, button->m_y));
}

int SECCustomToolBar::FirstMenuButton() const {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (is_menu_type(GetButton(i))) return i;
    return -1;
}

int SECCustomToolBar::LastMenuButton() const {
    for (int i = GetButtonCount() - 1; i >= 0; --i)
        if (is_menu_type(GetButton(i))) return i;
    return -1;
}

int SECCustomToolBar::menu_button_after(int from, int direction) const {
    const int step = direction ? 1 : -1;
    // No wrapping: for example, with menu buttons at 1 and 3, from 3 going right gives -1.
    // MenuButtonAround turns that into FirstMenuButton, which is 1.
    for (int i = from + step; i >= 0 && i < GetButtonCount(); i += step)
        if (is_menu_type(GetButton(i))) return i;
    return -1;
}

int SECCustomToolBar::NextMenuButton(int direction) const {
    // With no open menu, right starts at the first menu button and left at the last.
    if (m_nOpenMenu < 0) return direction ? FirstMenuButton() : LastMenuButton();
    return menu_button_after(m_nOpenMenu, direction);
}

int SECCustomToolBar::MenuButtonAround(int from, int direction) const {
    const int next = menu_button_after(from, direction);
    return next >= 0 ? next : direction ? FirstMenuButton() : LastMenuButton();
}

void SECCustomToolBar::MarkMenuButton(int index) {
    // The mark is set after set_hot, so later UpdateHotTracking calls from moves or the timer
    // leave it. Index -1 clears the mark and hands the hot button back to the mouse at once.
    marked_ = -1;
    set_hot(index);
    marked_ = index;
    if (index < 0) UpdateHotTracking();
}

BOOL SECCustomToolBar::MenuModeHitTest(const MSG* msg) {
    if (m_nOpenMenu < 0 || !msg) return FALSE;
    // Points are mapped from the message's window into this bar's client area.
    CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    if (msg->hwnd != m_hWnd) {
        ::MapWindowPoints(msg->hwnd, m_hWnd, &point, 1);
    }
    const int index = HitTest(point.x, point.y);
    SECStdBtn* open = GetButton(m_nOpenMenu);
    // Every mouse move is consumed. A move onto another menu title drops that title's popup, and a
    // move onto any other button closes the open popup.
    if (msg->message == WM_MOUSEMOVE) {
        if (index >= 0 && index != m_nOpenMenu) {
            if (is_menu_type(GetButton(index)))
                DropMenuAt(index);
            else if (open)
                open->SendToolbarNotify(SEC_TBN_CLOSEMENU);
        }
        return TRUE;
    }
    // A press on the open title closes its popup; other messages are left to their receiver.
    if (msg->message == WM_LBUTTONDOWN && index == m_nOpenMenu) {
        if (open) open->SendToolbarNotify(SEC_TBN_CLOSEMENU);
        return TRUE;
    }
    return FALSE;
}

void SECCustomToolBar::EndMenuMode() {
    // Cancels the open button's press and clears the open index, so hot tracking follows the
    // cursor again.
    if (SECStdBtn* open = GetButton(m_nOpenMenu)) open->BtnPressCancel();
    m_nOpenMenu = -1;
    UpdateHotTracking();
}
