// The BUTTON class: push buttons (default or not), check boxes, radio
// buttons and group boxes, with BN_CLICKED to the parent.
#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/controls.h"
#include "platform/user/dialog_api.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace kit::user {

namespace {

// Kept in the window's extra bytes: check state, pushed and focus bits.
constexpr int kStateSlot = 0;
// The pushed and focus bits use the BST_ values and share the slot with the check state in the low
// two bits, so BM_GETSTATE can return the slot as it is.
constexpr LONG_PTR kPushed = BST_PUSHED;
constexpr LONG_PTR kFocus = BST_FOCUS;

// The kind is the style's BS_TYPEMASK bits.
DWORD kind_of(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
LONG_PTR state_of(HWND hwnd) { return GetWindowLongPtr(hwnd, kStateSlot); }

// Writing the same state is a no-op. Any change invalidates the whole button with erase.
void set_state(HWND hwnd, LONG_PTR state) {
    if (state == state_of(hwnd)) return;
    SetWindowLongPtr(hwnd, kStateSlot, state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

bool is_radio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool is_push(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool is_check(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// Only the automatic kinds change their check here. Every other kind only notifies, and its parent
// must set the check.
void click(HWND hwnd) {
    DWORD kind = kind_of(hwnd);
    LONG_PTR state = state_of(hwnd);
    if (kind == BS_AUTOCHECKBOX) {
        // Anything but checked becomes checked, so an indeterminate 2 goes to 1. Checked goes to
        // 0, and the pushed and focus bits are kept.
        set_state(hwnd, (state & ~LONG_PTR(3)) | ((state & 3) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED));
    } else if (kind == BS_AUTO3STATE) {
        // Cycles the check 0 → 1 → 2 → 0 and keeps the upper bits.
        set_state(hwnd, (state & ~LONG_PTR(3)) | (((state & 3) + 1) % 3));
    } else if (kind == BS_AUTORADIOBUTTON) {
        // Checks itself and clears the other automatic radio buttons of its group.
        HWND parent = GetParent(hwnd);
        // Walks the dialog group from this button until it comes back to it or gets null. Only
        // automatic radio buttons are cleared, through BM_SETCHECK so that each one repaints.
        for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
             other = GetNextDlgGroupItem(parent, other, FALSE)) {
            if (kind_of(other) == BS_AUTORADIOBUTTON) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        set_state(hwnd, (state & ~LONG_PTR(3)) | BST_CHECKED);
    }
    // BN_CLICKED goes to the parent for every kind that reaches click, plain push buttons
    // included.
    notify_parent(hwnd, BN_CLICKED);
}

void paint(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    DWORD kind = style & BS_TYPEMASK;
    LONG_PTR state = state_of(hwnd);
    bool enabled = IsWindowEnabled(hwnd);
    HBRUSH background = control_colours(hwnd, dc, WM_CTLCOLORBTN);
    HGDIOBJ old_font = select_control_font(hwnd, dc);
    SetBkMode(dc, TRANSPARENT);
    char text[256];
    // The text is cut to what fits in 256 bytes, terminator included.
    int length = GetWindowText(hwnd, text, sizeof text);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));

    if (kind == BS_GROUPBOX) {
        FillRect(dc, &r, background);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // The frame starts half a text line down, so the caption sits across its top edge.
        RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        SIZE extent{};
        GetTextExtentPoint32(dc, text, length, &extent);
        // The label box starts 8 px in and is the text's width plus 4. Filling it with the
        // background blanks the frame line behind the caption. For text 40 px wide, it spans
        // left+8 to left+52.
        RECT label{r.left + 8, r.top, r.left + 8 + extent.cx + 4, r.top + tm.tmHeight};
        if (length) {
            FillRect(dc, &label, background);
            OffsetRect(&label, 2, 0);
            DrawText(dc, text, length, &label, DT_SINGLELINE | DT_LEFT);
        }
    } else if (is_check(kind) || is_radio(kind)) {
        FillRect(dc, &r, background);
        int box = GetSystemMetrics(SM_CXMENUCHECK);
        // The box is centred vertically: in a client 20 px high with a 13 px box, its top is at 3.
        RECT mark{r.left, r.top + (r.bottom - r.top - box) / 2, r.left + box,
                  r.top + (r.bottom - r.top - box) / 2 + box};
        // Any nonzero check state, including indeterminate, draws as checked.
        UINT how = (is_radio(kind) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | ((state & 3) ? DFCS_CHECKED : 0) |
                   ((state & kPushed) ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
        DrawFrameControl(dc, &mark, DFC_BUTTON, how);
        RECT label{mark.right + 4, r.top, r.right, r.bottom};
        DrawText(dc, text, length, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (state & kFocus) {
            RECT focus{};
            // DT_CALCRECT measures the text into a rectangle at 0,0. That rectangle is then moved
            // to the label's left and vertical centre and grown by a pixel.
            DrawText(dc, text, length, &focus, DT_SINGLELINE | DT_CALCRECT);
            OffsetRect(&focus, label.left, label.top + (label.bottom - label.top - focus.bottom) / 2);
            InflateRect(&focus, 1, 1);
            DrawFocusRect(dc, &focus);
        }
    } else {
        RECT face = r;
        bool is_default = kind == BS_DEFPUSHBUTTON;
        // A default push button gets a 1 px window-frame border, and its face is drawn inside it.
        if (is_default) {
            FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&face, -1, -1);
        }
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | ((state & kPushed) ? DFCS_PUSHED : 0));
        RECT label = face;
        // While pressed, the caption moves 1 px down and right.
        if (state & kPushed) OffsetRect(&label, 1, 1);
        DrawText(dc, text, length, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        if (state & kFocus) {
            RECT focus = face;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
    }
    SelectObject(dc, old_font);
}

LRESULT button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD kind = kind_of(hwnd);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // EndPaint runs even when BeginPaint gave no DC.
            if (dc) paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Reports the background as erased and leaves it to the WM_PAINT drawing.
        case WM_ERASEBKGND: return 1;
        case WM_NCHITTEST:
            // A group box frames other controls: the mouse goes through it to them.
            if (kind == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_GETDLGCODE:
            if (kind == BS_GROUPBOX) return DLGC_STATIC;
            if (is_radio(kind)) return DLGC_RADIOBUTTON | DLGC_BUTTON;
            if (kind == BS_DEFPUSHBUTTON) return DLGC_DEFPUSHBUTTON | DLGC_BUTTON;
            if (kind == BS_PUSHBUTTON) return DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON;
            return DLGC_BUTTON;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Group boxes ignore presses; they also return HTTRANSPARENT to hit tests.
            if (kind == BS_GROUPBOX) return 0;
            SetFocus(hwnd);
            // With the capture held, moves and the release reach the button even off it.
            SetCapture(hwnd);
            set_state(hwnd, state_of(hwnd) | kPushed);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) {
                RECT r;
                GetClientRect(hwnd, &r);
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Inside is tested in client coordinates: dragging off clears the pushed look, and
                // dragging back on restores it.
                bool inside = p.x >= 0 && p.y >= 0 && p.x < r.right && p.y < r.bottom;
                set_state(hwnd, inside ? (state_of(hwnd) | kPushed) : (state_of(hwnd) & ~kPushed));
            }
            return 0;
        case WM_LBUTTONUP:
            // A release without an earlier press on this button is ignored.
            if (GetCapture() != hwnd) return 0;
            {
                // Pushed is read before it is cleared, so only a release over the button clicks.
                // The capture is released before click runs.
                bool pushed = state_of(hwnd) & kPushed;
                set_state(hwnd, state_of(hwnd) & ~kPushed);
                ReleaseCapture();
                if (pushed) click(hwnd);
            }
            return 0;
        // Losing the capture any other way cancels the press without a click.
        case WM_CAPTURECHANGED: set_state(hwnd, state_of(hwnd) & ~kPushed); return 0;
        case WM_KEYDOWN:
            if (wParam == WPARAM(VK_SPACE) && kind != BS_GROUPBOX) set_state(hwnd, state_of(hwnd) | kPushed);
            return 0;
        case WM_KEYUP:
            // Space clicks on key-up only if the button is still pushed, so losing focus between
            // down and up cancels it.
            if (wParam == WPARAM(VK_SPACE) && (state_of(hwnd) & kPushed)) {
                set_state(hwnd, state_of(hwnd) & ~kPushed);
                click(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
            // The focus alone never checks a radio button: the dialog's arrow keys click it.
            set_state(hwnd, state_of(hwnd) | kFocus);
            // Push buttons also call push_button_focus_changed each time they gain or lose the
            // focus.
            if (is_push(kind)) push_button_focus_changed(hwnd);
            return 0;
        case WM_KILLFOCUS:
            // Both the focus and pushed bits go, along with any capture, so a press that was in
            // progress never clicks.
            set_state(hwnd, state_of(hwnd) & ~(kFocus | kPushed));
            if (GetCapture() == hwnd) ReleaseCapture();
            if (is_push(kind)) push_button_focus_changed(hwnd);
            return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case BM_GETCHECK: return state_of(hwnd) & 3;
        case BM_SETCHECK:
            // Only check boxes and radio buttons take a check; wParam is masked to two bits.
            if (is_check(kind) || is_radio(kind))
                set_state(hwnd, (state_of(hwnd) & ~LONG_PTR(3)) | LONG_PTR(wParam & 3));
            return 0;
        case BM_GETSTATE: return state_of(hwnd);
        // Changes only the pushed look and never clicks.
        case BM_SETSTATE: set_state(hwnd, wParam ? (state_of(hwnd) | kPushed) : (state_of(hwnd) & ~kPushed)); return 0;
        case BM_SETSTYLE: {
            const LONG style = GetWindowLong(hwnd, GWL_STYLE);
            // Only the type bits are replaced; the other style bits stay.
            const LONG now = LONG((DWORD(style) & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK));
            if (now == style) return 0;  // each focus change asks again: a button that looks so already stays
            SetWindowLong(hwnd, GWL_STYLE, now);
            // A nonzero lParam asks for a redraw.
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            // A disabled button ignores BM_CLICK; an enabled one clicks whether or not it was
            // pushed.
            if (IsWindowEnabled(hwnd)) click(hwnd);
            return 0;
        case WM_SETTEXT: {
            LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
            // The caption is drawn from the window text, so a new text needs a repaint.
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void register_button_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = button_proc;
    // One LONG_PTR of extra bytes, at slot 0, holds the state.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = "BUTTON";
    RegisterClass(&wc);
}

}  // namespace kit::user
