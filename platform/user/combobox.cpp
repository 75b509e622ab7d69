// The COMBOBOX class: a drop-down list (CBS_DROPDOWNLIST) or an edit with a
// drop-down list (CBS_DROPDOWN). The items live in a popup LISTBOX that the
// drop-down loop shows under the control.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/controls.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/modal_loop.h"
#include "platform/user/paint_api.h"
#include "platform/user/scroll_api.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_extra.h"

namespace kit::user {

namespace {

constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr int kEditId = 1001;
constexpr int kLeastRowsShown = 8;

struct ComboState : WindowExtra {
    HWND list = nullptr;
    HWND edit = nullptr;
    bool dropped = false;
    // While dropped: the item chosen before, which Escape chooses again. It follows the
    // owner's inserts and deletes, so that it stays the same item.
    int chosen_before_drop = -1;
    int drop_height = 0;  // the height asked at creation: field and list together
    ItemDecoration decorate = nullptr;
};

// Carried by a combo box's list, naming the combo box it drops down for.
struct ComboListLink : WindowExtra {
    explicit ComboListLink(HWND combo) : combo(combo) {}
    HWND combo;
};

DWORD combo_kind(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)) & 3; }

int button_width() { return GetSystemMetrics(SM_CXVSCROLL); }

// The closed control is one line of its font high; the rest of the height asked for is the list's.
int field_height(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = select_control_font(hwnd, dc);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return int(tm.tmHeight) + 8;
}

void fit_field(HWND hwnd, const ComboState& s) {
    RECT r;
    GetClientRect(hwnd, &r);
    int height = field_height(hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND edit = s.edit) MoveWindow(edit, 3, 3, r.right - 6 - button_width(), height - 6, TRUE);
}

LRESULT list(const ComboState& s, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(s.list, message, wParam, lParam);
}

void show_selection_text(HWND hwnd, const ComboState& s) {
    if (!s.edit) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    int index = int(list(s, LB_GETCURSEL));
    std::string text;
    if (index >= 0) {
        text.resize(size_t(list(s, LB_GETTEXTLEN, WPARAM(index))) + 1);
        list(s, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.size() - 1);
    }
    SetWindowText(s.edit, text.c_str());
}

void choose(HWND hwnd, const ComboState& s, int index) {
    if (index == int(list(s, LB_GETCURSEL))) return;
    list(s, LB_SETCURSEL, WPARAM(index));
    show_selection_text(hwnd, s);
    notify_parent(hwnd, CBN_SELCHANGE);
}

// Where the list drops and how high it is. The height the owner gave is the least it shows;
// a longer list shows at least kLeastRowsShown rows however little it was given. It goes under
// the field, or above it when the rows do not fit below and there is more room above, and it
// keeps to the work area, showing fewer rows where there is less room.
RECT dropped_list_place(HWND hwnd, const ComboState& s) {
    RECT field;
    GetWindowRect(hwnd, &field);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int border = 2;  // WS_BORDER, a pixel on each side
    const int item = std::max(1, int(list(s, LB_GETITEMHEIGHT)));
    const int asked = (s.drop_height - (field.bottom - field.top) - border) / item;
    const int count = int(list(s, LB_GETCOUNT));
    const int wanted = std::max({1, asked, std::min(count, kLeastRowsShown)});
    const int below = (work.bottom - field.bottom - border) / item;
    const int above = (field.top - work.top - border) / item;
    const bool up = wanted > below && above > below;
    const int height = std::max(1, std::min(wanted, up ? above : below)) * item + border;
    return up ? RECT{field.left, field.top - height, field.right, field.top}
              : RECT{field.left, field.bottom, field.right, field.bottom + height};
}

// Keeps `index` on its item across an insert or delete of the list's items (`result` is what the
// list answered); -1 once the item is gone.
void follow_item(int& index, UINT message, WPARAM wParam, LRESULT result) {
    if (index < 0 || result < 0) return;
    switch (message) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
            if (int(result) <= index) ++index;
            break;
        case LB_DELETESTRING:
            if (int(wParam) == index) index = -1;
            else if (int(wParam) < index) --index;
            break;
        case LB_RESETCONTENT: index = -1; break;
        default: break;
    }
}

bool on_scroll_bar(HWND list_window, POINT screen) {
    return SendMessage(list_window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTVSCROLL;
}

// One mouse or key message of the drop-down loop. Moving over an item marks it, letting the
// button go over one chooses it; the wheel and the scroll bar scroll the list and leave it open;
// a press of any button outside closes it. Keys move in the list as on the closed control;
// Enter, F4, Alt+Up and Alt+Down choose, Escape does not.
LoopStep dropped_list_input(const ComboState& s, const MSG& msg) {
    HWND list_window = s.list;
    RECT client;
    GetClientRect(list_window, &client);
    POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    bool inside = p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom;
    int row = int(list(s, LB_GETTOPINDEX)) + p.y / std::max(1, int(list(s, LB_GETITEMHEIGHT)));
    switch (msg.message) {
        case WM_MOUSEMOVE:
            if (inside && row < int(list(s, LB_GETCOUNT))) list(s, LB_SETCURSEL, WPARAM(row));
            return LoopStep::keep_going;
        case WM_MOUSEWHEEL: list(s, WM_MOUSEWHEEL, msg.wParam, msg.lParam); return LoopStep::keep_going;
        case WM_LBUTTONUP: return inside ? LoopStep::finished : LoopStep::keep_going;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (on_scroll_bar(list_window, msg.pt)) {
                // Tracked until the button goes up; the capture stays with this loop.
                track_window_scroll_bar(list_window, SB_VERT, msg.pt);
                return LoopStep::keep_going;
            }
            return inside ? LoopStep::keep_going : LoopStep::cancelled;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: return inside ? LoopStep::keep_going : LoopStep::cancelled;
        case WM_KEYDOWN: {
            if (msg.wParam == WPARAM(VK_ESCAPE)) return LoopStep::cancelled;
            if (msg.wParam == WPARAM(VK_RETURN) || msg.wParam == WPARAM(VK_F4)) return LoopStep::finished;
            SendMessage(list_window, WM_KEYDOWN, msg.wParam, msg.lParam);
            MSG key = msg;
            TranslateMessage(&key);  // a letter comes back as WM_CHAR
            return LoopStep::keep_going;
        }
        case WM_SYSKEYDOWN:
            return msg.wParam == WPARAM(VK_DOWN) || msg.wParam == WPARAM(VK_UP) ? LoopStep::finished
                                                                                : LoopStep::keep_going;
        case WM_CHAR:
            // Typed into the edit of a combo box that has one, as when it is closed.
            if (s.edit) {
                DispatchMessage(&msg);
            } else {
                SendMessage(list_window, WM_CHAR, msg.wParam, msg.lParam);
            }
            return LoopStep::keep_going;
        default: return LoopStep::keep_going;
    }
}

// Shows the list by the control and runs its loop until a choice, Escape, a click elsewhere,
// a lost capture, WM_QUIT or a close request.
void drop_down(HWND hwnd, ComboState& s) {
    if (s.dropped) return;
    notify_parent(hwnd, CBN_DROPDOWN);
    RECT place = dropped_list_place(hwnd, s);
    SetWindowPos(s.list, HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    s.dropped = true;
    s.chosen_before_drop = int(list(s, LB_GETCURSEL));
    HWND list_window = s.list;
    LoopStep end = run_capture_loop(list_window, [&](const MSG& msg) { return dropped_list_input(s, msg); });
    ShowWindow(list_window, SW_HIDE);
    s.dropped = false;
    int chosen = int(list(s, LB_GETCURSEL));
    list(s, LB_SETCURSEL, WPARAM(s.chosen_before_drop));
    if (end == LoopStep::finished) {
        choose(hwnd, s, chosen);
        notify_parent(hwnd, CBN_SELENDOK);
    }
    notify_parent(hwnd, CBN_CLOSEUP);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The keyboard went elsewhere (the program moved it, a box came up): the list closes as for a
// click outside. Hidden at once, for the loop ends only once whatever took the keyboard returns.
void close_for_lost_focus(HWND hwnd, const ComboState& s, HWND focus) {
    if (!s.dropped || focus == hwnd || (focus && IsChild(hwnd, focus))) return;
    ShowWindow(s.list, SW_HIDE);
    if (GetCapture() == s.list) ReleaseCapture();
}

void paint(HWND hwnd, const ComboState& s, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH background = control_colours(hwnd, dc, WM_CTLCOLOREDIT);
    FillRect(dc, &r, background);
    RECT edge = r;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    RECT button{r.right - 2 - button_width(), r.top + 2, r.right - 2, r.bottom - 2};
    DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE));
    if (s.edit) return;
    int index = int(list(s, LB_GETCURSEL));
    RECT text{r.left + 3, r.top + 3, button.left - 1, r.bottom - 3};
    bool focused = GetFocus() == hwnd;
    if (focused) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (index >= 0) {
        std::string item(size_t(list(s, LB_GETTEXTLEN, WPARAM(index))) + 1, '\0');
        list(s, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(item.data()));
        HGDIOBJ old = select_control_font(hwnd, dc);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT label = text;
        label.left += 2;
        if (ItemDecoration decorate = s.decorate) label.left += decorate(hwnd, dc, index, label);
        DrawText(dc, item.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    if (focused) DrawFocusRect(dc, &text);
}

// CB_ messages that are LB_ messages of the list under another number.
UINT list_message(UINT message) {
    switch (message) {
        case CB_ADDSTRING: return LB_ADDSTRING;
        case CB_INSERTSTRING: return LB_INSERTSTRING;
        case CB_DELETESTRING: return LB_DELETESTRING;
        case CB_RESETCONTENT: return LB_RESETCONTENT;
        case CB_GETCOUNT: return LB_GETCOUNT;
        case CB_GETCURSEL: return LB_GETCURSEL;
        case CB_GETLBTEXT: return LB_GETTEXT;
        case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
        case CB_FINDSTRING: return LB_FINDSTRING;
        case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
        case CB_GETITEMDATA: return LB_GETITEMDATA;
        case CB_SETITEMDATA: return LB_SETITEMDATA;
        default: return 0;
    }
}

}  // namespace

void set_combo_decoration(HWND combo, ItemDecoration decoration) {
    auto s = window_extra<ComboState>(combo);
    if (!s) return;
    s->decorate = decoration;
    if (s->list) set_list_decoration(s->list, decoration);
    InvalidateRect(combo, nullptr, TRUE);
}

HWND combo_of_list(HWND list) {
    auto link = window_extra<ComboListLink>(list);
    return link ? link->combo : nullptr;
}

namespace {

void create(HWND hwnd, ComboState& s, const CREATESTRUCT& cs) {
    s.drop_height = cs.cy;
    DWORD sort = (GetWindowLong(hwnd, GWL_STYLE) & CBS_SORT) ? LBS_SORT : 0;
    s.list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LISTBOX", "", WS_POPUP | WS_BORDER | WS_VSCROLL | sort,
                            0, 0, 10, 10, hwnd, nullptr, nullptr, nullptr);
    create_window_extra<ComboListLink>(s.list, hwnd);
    if (combo_kind(hwnd) == CBS_DROPDOWN) {
        RECT r;
        GetClientRect(hwnd, &r);
        s.edit =
            CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3, r.right - 6 - button_width(),
                           r.bottom - 6, hwnd, reinterpret_cast<HMENU>(std::uintptr_t(kEditId)), nullptr, nullptr);
    }
    fit_field(hwnd, s);
}

// False for a key the combo box leaves to DefWindowProc.
bool key_down(HWND hwnd, ComboState& s, bool alt, int vk) {
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        drop_down(hwnd, s);
        return true;
    }
    int count = int(list(s, LB_GETCOUNT));
    int current = int(list(s, LB_GETCURSEL));
    if (alt || count == 0) return false;
    if (vk == VK_DOWN) choose(hwnd, s, std::min(count - 1, current + 1));
    if (vk == VK_UP) choose(hwnd, s, std::max(0, current - 1));
    if (vk == VK_HOME) choose(hwnd, s, 0);
    if (vk == VK_END) choose(hwnd, s, count - 1);
    return true;
}

// The text of a drop-down list combo box is its chosen item's.
LRESULT chosen_text_length(const ComboState& s) {
    int index = int(list(s, LB_GETCURSEL));
    return index < 0 ? 0 : list(s, LB_GETTEXTLEN, WPARAM(index));
}

LRESULT copy_chosen_text(const ComboState& s, char* buffer, WPARAM size) {
    int index = int(list(s, LB_GETCURSEL));
    if (index < 0 || !buffer || size == 0) return 0;
    std::string item(size_t(list(s, LB_GETTEXTLEN, WPARAM(index))) + 1, '\0');
    list(s, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(item.data()));
    size_t n = std::min(item.size() - 1, size_t(size) - 1);
    std::copy_n(item.data(), n, buffer);
    buffer[n] = 0;
    return LRESULT(n);
}

LRESULT combo_proc(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (UINT forwarded = list_message(message)) {
        LRESULT result = list(s, forwarded, wParam, lParam);
        if (s.dropped) follow_item(s.chosen_before_drop, forwarded, wParam, result);
        return result;
    }
    switch (message) {
        case WM_NCCREATE:
            // Scroll bars asked of a combo box are its list's (which always has one), never
            // its own: they would take the place of the drop button.
            SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL));
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_CREATE: create(hwnd, s, *reinterpret_cast<CREATESTRUCT*>(lParam)); return 0;
        case WM_DESTROY: DestroyWindow(s.list); return 0;
        case WM_SETFONT:
            list(s, WM_SETFONT, wParam, lParam);
            if (HWND edit = s.edit) SendMessage(edit, WM_SETFONT, wParam, lParam);
            DefWindowProc(hwnd, message, wParam, lParam);
            fit_field(hwnd, s);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) paint(hwnd, s, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            // Coming to the combo box (Tab, Alt+letter, the dialog's first focus) selects its
            // text, so what is typed replaces it.
            if (HWND edit = s.edit) {
                SendMessage(edit, EM_SETSEL, 0, -1);
                SetFocus(edit);
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_KILLFOCUS:
            close_for_lost_focus(hwnd, s, reinterpret_cast<HWND>(wParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(hwnd);
            drop_down(hwnd, s);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return key_down(hwnd, s, message == WM_SYSKEYDOWN, int(wParam))
                       ? 0
                       : DefWindowProc(hwnd, message, wParam, lParam);
        case WM_CHAR: {
            char text[2] = {char(wParam), 0};
            int found = int(list(s, LB_FINDSTRING, WPARAM(list(s, LB_GETCURSEL)), reinterpret_cast<LPARAM>(text)));
            if (found >= 0) choose(hwnd, s, found);
            return 0;
        }
        case WM_COMMAND:
            // The edit's changes are the combo box's.
            if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) notify_parent(hwnd, 5 /* CBN_EDITCHANGE */);
            if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_KILLFOCUS) close_for_lost_focus(hwnd, s, GetFocus());
            return 0;
        case CB_SETCURSEL:
        case CB_SELECTSTRING: {
            // Chosen by the owner while the list is dropped, it is what Escape comes back to.
            LRESULT result = message == CB_SETCURSEL ? list(s, LB_SETCURSEL, wParam)
                                                     : list(s, LB_SELECTSTRING, wParam, lParam);
            if (s.dropped) s.chosen_before_drop = int(list(s, LB_GETCURSEL));
            show_selection_text(hwnd, s);
            return result;
        }
        case CB_SHOWDROPDOWN:
            if (wParam) drop_down(hwnd, s);
            return TRUE;
        case CB_GETDROPPEDSTATE: return s.dropped;
        case CB_LIMITTEXT:
            // The limit is the edit's; a drop-down list has no text to type.
            if (HWND edit = s.edit) SendMessage(edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            if (s.edit) return SendMessage(s.edit, message, wParam, lParam);
            if (message == WM_GETTEXTLENGTH) return chosen_text_length(s);
            if (message == WM_GETTEXT) return copy_chosen_text(s, reinterpret_cast<char*>(lParam), wParam);
            return DefWindowProc(hwnd, message, wParam, lParam);
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT combobox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return window_proc_with<ComboState, combo_proc>(hwnd, message, wParam, lParam);
}

void register_combobox_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = combobox_proc;
    wc.lpszClassName = "COMBOBOX";
    RegisterClass(&wc);
}

}  // namespace kit::user
