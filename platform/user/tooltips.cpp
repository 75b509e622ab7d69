// The tooltip control ("tooltips_class32"). The owner relays its mouse
// messages; when the pointer rests on a tool for the initial delay the tip
// shows below it (sooner when moving on from a tip just shown), and it goes
// after the automatic-pop delay, on a click, or when the pointer leaves.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/resource_api.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_style.h"
#include "platform/user/window_extra.h"

namespace kit::user {

namespace {

// One registered tool, identified by its owner window and id together. Notifications go to that
// window with the id as wParam and idFrom. `rect` is in the owner's client coordinates and is not
// used for hit testing when TTF_IDISHWND makes `id` the tool window itself.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    const char* source = nullptr;  // LPSTR_TEXTCALLBACK or a string id; otherwise `text` holds a copy
    std::string text;
    LPARAM lParam = 0;
};

// The state of one tip window. `current` is an index into `tools`, so every erase from `tools`
// must adjust it. `shown` is true only from a completed show until the next hide.
struct TipState : WindowExtra {
    std::vector<Tool> tools;
    int current = -1;  // the tool under the pointer
    bool active = true;
    bool shown = false;
    bool clicked = false;  // a click hid the tip; it stays away until the pointer leaves the tool
    int initial = -1, reshow = -1, autopop = -1;  // -1: follow the double-click time
};

// kShowTimer fires once when the hover delay is over; kPopTimer ends the display after the
// automatic-pop delay.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// The text's inset inside the one-pixel frame. tip_size adds these amounts on each side and
// paint_tip shrinks by the same amounts, so the two must stay equal.
constexpr int kPaddingX = 3, kPaddingY = 1;
// The size of the notification's inline text array. It bounds a handler's unterminated text and
// caps copies into a caller's buffer.
constexpr std::size_t kTextBuffer = sizeof(NMTTDISPINFO::szText);

// Gives the delay in ms for a TTDT_ code; any code other than reshow or autopop gives the initial
// delay. Unset values follow the double-click time: at 500 ms the initial delay is 500, reshow is
// 100 and autopop is 5000.
int delay(const TipState& s, WPARAM which) {
    int automatic = int(GetDoubleClickTime());
    switch (which) {
        case TTDT_RESHOW: return s.reshow >= 0 ? s.reshow : automatic / 5;
        case TTDT_AUTOPOP: return s.autopop >= 0 ? s.autopop : automatic * 10;
        default: return s.initial >= 0 ? s.initial : automatic;
    }
}

// A negative ms puts the delay back under the double-click time. TTDT_AUTOMATIC sets all three
// with the same ratios: 400 gives initial 400, reshow 80 and autopop 4000. Unknown codes change
// nothing.
void set_delay(TipState& s, WPARAM which, int ms) {
    int value = ms < 0 ? -1 : ms;
    switch (which) {
        case TTDT_RESHOW: s.reshow = value; break;
        case TTDT_AUTOPOP: s.autopop = value; break;
        case TTDT_INITIAL: s.initial = value; break;
        case TTDT_AUTOMATIC:
            s.initial = value;
            s.reshow = value < 0 ? -1 : value / 5;
            s.autopop = value < 0 ? -1 : value * 10;
            break;
        default: break;
    }
}

// Returns the index for this owner and id, or -1. add_tool keeps at most one tool per pair, so the
// first match is the only one.
int find_tool(const TipState& s, HWND hwnd, UINT_PTR id) {
    for (std::size_t i = 0; i < s.tools.size(); ++i) {
        if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return int(i);
    }
    return -1;
}

// The tool under a point in the client coordinates of `hwnd`.
int tool_at(const TipState& s, HWND hwnd, POINT p) {
    // When rectangles overlap, the first match in list order wins.
    for (std::size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& t = s.tools[i];
        bool hit =
            (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == hwnd : t.hwnd == hwnd && PtInRect(&t.rect, p);
        if (hit) return int(i);
    }
    return -1;
}

// Takes the text part of a TOOLINFO: a copy of a string, or the callback or string id to use when showing.
void take_text(Tool& tool, const TOOLINFO& info) {
    tool.hinst = info.hinst;
    // Callbacks and string ids are kept as pointers and resolved at every show, so their text can
    // change. A null text becomes an empty copy, which show treats as nothing to display.
    bool deferred = info.lpszText == LPSTR_TEXTCALLBACK || (info.lpszText && IS_INTRESOURCE(info.lpszText));
    tool.source = deferred ? info.lpszText : nullptr;
    tool.text = !deferred && info.lpszText ? info.lpszText : "";
}

// `own_buffer` is the notification's inline array when `text` may point into it; pass nullptr
// otherwise.
std::string resolve_text(HINSTANCE hinst, const char* text, const char* own_buffer) {
    // Null, or a callback that was left unanswered, yields empty text, and empty text suppresses
    // the tip.
    if (!text || text == LPSTR_TEXTCALLBACK) return {};
    if (IS_INTRESOURCE(text)) {
        char loaded[256] = {};
        int length = LoadString(hinst, UINT(reinterpret_cast<std::uintptr_t>(text)), loaded, int(sizeof loaded));
        // A negative length from the load is clamped to zero, so a failed load gives an empty
        // string.
        return std::string(loaded, std::size_t(std::max(0, length)));
    }
    // A handler may fill the whole buffer it was given without a terminator.
    if (text == own_buffer) return std::string(text, strnlen(text, kTextBuffer));
    return text;
}

std::string tool_text(HWND tip, const Tool& tool) {
    // Stored text and string ids need no notification; only callback tools ask their owner at each
    // show.
    if (tool.source != LPSTR_TEXTCALLBACK)
        return tool.source ? resolve_text(tool.hinst, tool.source, nullptr) : tool.text;
    NMTTDISPINFO info{};
    info.hdr = NMHDR{tip, tool.id, TTN_NEEDTEXT};
    // The handler may fill szText, point lpszText at its own string, or give a string id with a
    // new hinst. resolve_text handles all three, and hinst is read back from the structure.
    info.lpszText = info.szText;
    info.hinst = tool.hinst;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    SendMessage(tool.hwnd, WM_NOTIFY, WPARAM(tool.id), reinterpret_cast<LPARAM>(&info));
    return resolve_text(info.hinst, info.lpszText, info.szText);
}

// The same flags are used for measuring and for painting, so the window size matches the drawn
// text.
UINT text_format(HWND tip) { return DT_LEFT | DT_EXPANDTABS | ((style_of(tip) & TTS_NOPREFIX) ? DT_NOPREFIX : 0); }

SIZE tip_size(HWND tip, const std::string& text) {
    HDC dc = GetDC(tip);
    HGDIOBJ old = select_control_font(tip, dc);
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), int(text.size()), &r, text_format(tip) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(tip, dc);
    // Adds the padding and the frame on each side: text measuring 40 by 13 gives a window of 48 by
    // 17.
    return SIZE{r.right + 2 * (kPaddingX + 1), r.bottom + 2 * (kPaddingY + 1)};
}

// Below the pointer, or centred below the tool with TTF_CENTERTIP; kept on the screen.
POINT tip_position(const Tool& tool, SIZE size) {
    POINT cursor{};
    GetCursorPos(&cursor);
    // With a cursor height of 32 pixels, the tip starts 20 pixels below the hot spot.
    int below = GetSystemMetrics(SM_CYCURSOR) * 5 / 8;  // clear of the arrow's tip
    POINT at{cursor.x, cursor.y + below};
    if (tool.flags & TTF_CENTERTIP) {
        RECT r = tool.rect;
        // A window tool's rectangle comes from that window's client area, because its stored rect
        // is not used.
        if (tool.flags & TTF_IDISHWND) GetClientRect(reinterpret_cast<HWND>(tool.id), &r);
        HWND holder = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
        MapWindowPoints(holder, nullptr, reinterpret_cast<POINT*>(&r), 2);
        at = POINT{(r.left + r.right - size.cx) / 2, r.bottom};
    }
    int screen_x = GetSystemMetrics(SM_CXSCREEN), screen_y = GetSystemMetrics(SM_CYSCREEN);
    // If the tip would run off the bottom of the screen, it goes above the cursor instead.
    if (at.y + size.cy > screen_y) at.y = cursor.y - size.cy;
    // On a screen 1024 pixels wide, a tip 48 wide gets an x between 0 and 976. A tip wider than
    // the screen starts at 0.
    at.x = std::clamp<LONG>(at.x, 0, std::max(0, screen_x - int(size.cx)));
    at.y = std::max<LONG>(at.y, 0);
    return at;
}

void notify(HWND tip, const Tool& tool, UINT code, LRESULT* answer = nullptr) {
    NMHDR header{tip, tool.id, code};
    LRESULT result = SendMessage(tool.hwnd, WM_NOTIFY, WPARAM(tool.id), reinterpret_cast<LPARAM>(&header));
    if (answer) *answer = result;
}

// Stopping the show timer also cancels a pending show, which is why relay hides before every
// change of tool. TTN_POP goes out only for a tip that was actually displayed.
void hide(HWND tip, TipState& s) {
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kPopTimer);
    if (!s.shown) return;
    s.shown = false;
    ShowWindow(tip, SW_HIDE);
    if (s.current >= 0) notify(tip, s.tools[std::size_t(s.current)], TTN_POP);
}

void show(HWND tip, TipState& s) {
    KillTimer(tip, kShowTimer);
    // The show timer is killed first, so a failed show is not retried; the tip returns only after
    // the pointer moves to another tool.
    if (s.current < 0 || !s.active) return;
    Tool tool = s.tools[std::size_t(s.current)];  // a copy: the notifications may change the tools
    bool owner_active = GetActiveWindow() == GetAncestorTopLevel(tool.hwnd);
    // Without TTS_ALWAYSTIP, tips appear only while the owner's top-level window is active.
    if (!(style_of(tip) & TTS_ALWAYSTIP) && !owner_active) return;
    std::string text = tool_text(tip, tool);
    // The owner's TTN_NEEDTEXT handler may destroy the tip, so the window is checked before it is
    // used again.
    if (text.empty() || !IsWindow(tip)) return;
    SetWindowText(tip, text.c_str());  // the tip shows its window text
    SIZE size = tip_size(tip, text);
    // The size is set before TTN_SHOW, so an owner that positions the tip itself sees its final
    // size.
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOACTIVATE);
    LRESULT placed = 0;
    notify(tip, tool, TTN_SHOW, &placed);  // non-zero: the owner has placed the tip itself
    if (!IsWindow(tip)) return;
    if (!placed) {
        POINT at = tip_position(tool, size);
        SetWindowPos(tip, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tip, nullptr, TRUE);
    s.shown = true;
    // The pop timer starts only once the tip is up, and hide cancels it.
    SetTimer(tip, kPopTimer, UINT(delay(s, TTDT_AUTOPOP)), nullptr);
}

void relay(HWND tip, TipState& s, const MSG& msg) {
    if (!s.active) return;
    switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            hide(tip, s);
            // `clicked` is set only when a tool is under the pointer. The tip does not come back
            // because moves within the same tool return early below.
            s.clicked = s.current >= 0;
            return;
        case WM_MOUSEMOVE: break;
        default: return;
    }
    int tool = tool_at(s, msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    // Moves within the same tool leave the running timer or the visible tip untouched.
    if (tool == s.current) return;
    bool was_shown = s.shown;
    hide(tip, s);
    s.current = tool;
    s.clicked = false;
    // Moving on from a visible tip uses the shorter reshow delay. Leaving all tools (tool -1)
    // starts no timer.
    if (tool >= 0) SetTimer(tip, kShowTimer, UINT(delay(s, was_shown ? TTDT_RESHOW : TTDT_INITIAL)), nullptr);
}

BOOL add_tool(TipState& s, const TOOLINFO* info) {
    // lParam is read only when cbSize covers the whole structure.
    if (!info || info->cbSize < TTTOOLINFO_V1_SIZE) return FALSE;
    Tool tool;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.lParam = info->cbSize >= sizeof(TOOLINFO) ? info->lParam : 0;
    take_text(tool, *info);
    // Adding a tool again replaces it, so that owners that add on each hover do not pile up copies.
    int existing = find_tool(s, tool.hwnd, tool.id);
    if (existing >= 0) {
        s.tools[std::size_t(existing)] = std::move(tool);
    } else {
        s.tools.push_back(std::move(tool));
    }
    return TRUE;
}

void delete_tool(HWND tip, TipState& s, const TOOLINFO* info) {
    if (!info || info->cbSize < TTTOOLINFO_V1_SIZE) return;
    int index = find_tool(s, info->hwnd, info->uId);
    if (index < 0) return;
    // Hiding before the erase lets TTN_POP still reach the deleted tool's owner.
    if (index == s.current) hide(tip, s);
    s.tools.erase(s.tools.begin() + index);
    // Keeps `current` naming the same tool after the erase: if current is 3 and index 1 is erased,
    // current becomes 2.
    if (s.current == index) {
        s.current = -1;
    } else if (s.current > index) {
        --s.current;
    }
}

// Looks a tool up by the owner window and id in a TOOLINFO, with add_tool's size check; returns
// nullptr when either fails.
Tool* tool_named(TipState& s, const TOOLINFO* info) {
    if (!info || info->cbSize < TTTOOLINFO_V1_SIZE) return nullptr;
    int index = find_tool(s, info->hwnd, info->uId);
    return index < 0 ? nullptr : &s.tools[std::size_t(index)];
}

BOOL get_tool_info(TipState& s, TOOLINFO* info) {
    Tool* tool = tool_named(s, info);
    if (!tool) return FALSE;
    info->uFlags = tool->flags;
    info->rect = tool->rect;
    info->hinst = tool->hinst;
    if (info->cbSize >= sizeof(TOOLINFO)) info->lParam = tool->lParam;
    // A text buffer, when given, is taken to be as large as the notification's.
    if (tool->source) {
        // Callback and string-id tools give back their stored pointer instead of text.
        info->lpszText = const_cast<char*>(tool->source);
    } else if (info->lpszText) {
        // At most kTextBuffer - 1 characters are copied plus a terminator, so longer text is cut.
        std::size_t n = std::min(tool->text.size(), kTextBuffer - 1);
        std::memcpy(info->lpszText, tool->text.data(), n);
        info->lpszText[n] = '\0';
    }
    return TRUE;
}

void paint_tip(HWND tip, HDC dc) {
    RECT r;
    GetClientRect(tip, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_INFOTEXT));
    HGDIOBJ old = select_control_font(tip, dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    InflateRect(&r, -(kPaddingX + 1), -(kPaddingY + 1));
    // The window text, which show sets, is the only source of what is drawn.
    std::string text(std::size_t(GetWindowTextLength(tip)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(tip, text.data(), int(text.size()))));
    DrawText(dc, text.c_str(), int(text.size()), &r, text_format(tip));
    SelectObject(dc, old);
}

LRESULT tooltip_proc(HWND hwnd, TipState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) paint_tip(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CREATE:
            // A tip floats above every window, whoever made it; no window manager places it or
            // gives it the keyboard.
            SetWindowLong(hwnd, GWL_EXSTYLE, GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_TOPMOST);
            return 0;
        // A non-zero return skips erasing, because WM_PAINT fills the whole client area itself.
        case WM_ERASEBKGND: return 1;
        // Clicking the tip must not take activation away from the owner's window.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: hide(hwnd, s); return 0;
        case WM_TIMER:
            if (wParam == kShowTimer) show(hwnd, s);
            if (wParam == kPopTimer) hide(hwnd, s);
            return 0;
        case TTM_ACTIVATE:
            // Clearing `current` means the first relayed move after reactivation starts the
            // initial delay again, even over the same tool.
            s.active = wParam != 0;
            if (!s.active) {
                hide(hwnd, s);
                s.current = -1;
            }
            return 0;
        case TTM_ADDTOOL: return add_tool(s, reinterpret_cast<const TOOLINFO*>(lParam));
        case TTM_DELTOOL: delete_tool(hwnd, s, reinterpret_cast<const TOOLINFO*>(lParam)); return 0;
        case TTM_NEWTOOLRECT:
            if (Tool* tool = tool_named(s, reinterpret_cast<const TOOLINFO*>(lParam))) {
                tool->rect = reinterpret_cast<const TOOLINFO*>(lParam)->rect;
            }
            return 0;
        case TTM_UPDATETIPTEXT:
            if (Tool* tool = tool_named(s, reinterpret_cast<const TOOLINFO*>(lParam))) {
                take_text(*tool, *reinterpret_cast<const TOOLINFO*>(lParam));
                // A visible tip for this tool is shown again at once with the new text and size,
                // and its pop timer restarts.
                if (s.shown && tool == &s.tools[std::size_t(s.current)]) show(hwnd, s);
            }
            return 0;
        case TTM_GETTOOLINFO: return get_tool_info(s, reinterpret_cast<TOOLINFO*>(lParam));
        case TTM_GETTOOLCOUNT: return LRESULT(s.tools.size());
        case TTM_RELAYEVENT:
            if (const auto* msg = reinterpret_cast<const MSG*>(lParam)) relay(hwnd, s, *msg);
            return 0;
        // The low word is read as a signed short, so 0xFFFF becomes -1 and returns the delay to
        // the double-click time.
        case TTM_SETDELAYTIME: set_delay(s, wParam, short(LOWORD(std::uintptr_t(lParam)))); return 0;
        case TTM_GETDELAYTIME: return delay(s, wParam);
        case TTM_POP: hide(hwnd, s); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void register_tooltip_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = window_proc_with<TipState, tooltip_proc>;
    wc.lpszClassName = TOOLTIPS_CLASS;
    RegisterClass(&wc);
}

}  // namespace kit::user
