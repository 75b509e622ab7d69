// The menu loop: TrackPopupMenu and the menu bar, driven by mouse and
// keyboard, with the notifications the owner relies on. Popups are real
// windows of a private class so that they show on every display.
#include <algorithm>
#include <cctype>

#include "platform/gdi/gdi.h"
#include "platform/user/input_api.h"
#include "platform/user/internal.h"
#include "platform/user/menu_bar.h"
#include "platform/user/menu_model.h"
#include "platform/user/message_api.h"
#include "platform/user/modal_loop.h"
#include "platform/user/nonclient.h"
#include "platform/user/paint_api.h"
#include "platform/user/rects.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

using namespace kit::user;

namespace {

// Class name registered once by register_popup_class and given to CreateWindowEx for every popup
// this loop opens.
constexpr const char* kPopupClass = "#32768";

// One open popup in the cascade: levels_[0] is the outermost, and each later entry is the submenu
// of the item selected in the one before. selected is -1 while no item is highlighted. layout
// holds item rectangles in the popup's client coordinates and serves both painting and hit
// testing.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int selected = -1;
    PopupLayout layout;
};

class MenuTracker;
// The menu loop running on this thread, if any: each thread runs its own.
thread_local MenuTracker* active_tracker = nullptr;

// Makes a tracker the one its popups paint from, from before its first popup shows.
struct ActiveTracker {
    // The tracker that was active before this scope; the destructor puts it back, so scopes unwind
    // in order.
    MenuTracker* outer;
    explicit ActiveTracker(MenuTracker* tracker) : outer(active_tracker) { active_tracker = tracker; }
    ~ActiveTracker() { active_tracker = outer; }
};

// Holds the state of one menu loop: the stack of open popups, the highlighted bar item and the
// chosen command. It lives on the stack of track_menu_bar or TrackPopupMenuEx, and its destructor
// closes any popup still open.
class MenuTracker {
public:
    // The cursor position is recorded at start so that a first WM_MOUSEMOVE to the same place
    // counts as no move (see pointer_).
    MenuTracker(HWND owner, UINT flags, HMENU bar) : owner_(owner), flags_(flags), bar_(bar) {
        GetCursorPos(&pointer_);
    }
    ~MenuTracker() { close_to(0); }

    UINT run_popup(HMENU menu, POINT at, const RECT* exclude);
    UINT run_bar(POINT screen, int key);

    // Linear search over the open levels; popup_proc uses it to find what to paint, and a window
    // no longer on the stack gets null.
    const Level* level_of(HWND popup) const {
        for (const auto& level : levels_) {
            if (level.window == popup) return &level;
        }
        return nullptr;
    }
    HWND owner() const { return owner_; }
    HMENU bar() const { return bar_; }
    int bar_hot() const { return bar_hot_; }
    // True while at least one popup is open, which in a bar loop means a bar item's menu is
    // dropped down rather than only highlighted.
    bool bar_open() const { return !levels_.empty(); }

private:
    HWND owner_;
    UINT flags_;
    HMENU bar_;
    // Index of the highlighted bar item, -1 for none; it only means something when bar_ is set.
    int bar_hot_ = -1;
    std::vector<Level> levels_;
    // Command id handed back to the caller; loop resets it to 0 when the loop ends other than by a
    // choice.
    UINT chosen_ = 0;
    // Set by a real pointer move or any button press. A button release picks an item only once
    // this is set, so the release of the click that opened a popup picks nothing.
    bool mouse_moved_ = false;
    // Where the pointer was last seen: a popup shown under a pointer at rest hears a move to
    // where it already was, which must not highlight the item beneath it.
    POINT pointer_{};

    // TPM_NONOTIFY suppresses WM_INITMENU, WM_INITMENUPOPUP and WM_MENUSELECT; WM_ENTERMENULOOP
    // and WM_EXITMENULOOP are sent either way.
    bool notify() const { return !(flags_ & TPM_NONOTIFY); }
    UINT loop();
    void finish();
    void open_popup(HMENU menu, int position, POINT at, const RECT* exclude, bool from_bar,
                    const RECT* parent = nullptr);
    void open_bar_item(int index, bool select_first);
    void open_submenu(size_t depth);
    void close_to(size_t depth);
    void select(size_t depth, int index);
    void set_bar_hot(int index);
    LoopStep execute(size_t depth, int index, bool by_keyboard);
    LoopStep on_key(const MSG& msg);
    LoopStep on_char(int ch);
    LoopStep on_mouse(const MSG& msg);
    bool item_at(POINT screen, size_t* depth, int* index) const;
    int bar_item_at(POINT screen) const;
    std::vector<RECT> bar_rects_on_screen() const;
    int step_selection(size_t depth, int from, int direction) const;
};

// MA_NOACTIVATE keeps activation with the owner while popups are clicked. Background erasing is
// skipped and drawing is left to WM_PAINT.
LRESULT popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // A popup with no level in this thread's tracker is only validated by the
            // BeginPaint/EndPaint pair, not drawn.
            const Level* level = active_tracker ? active_tracker->level_of(hwnd) : nullptr;
            if (level && dc) paint_popup(dc, level->menu, level->layout, level->selected, active_tracker->owner());
            EndPaint(hwnd, &ps);
            return 0;
        }
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The static flag makes every call after the first return at once.
void register_popup_class() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = popup_proc;
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
    registered = true;
}

// `parent` (a submenu's): the popup opens beside its item over the parent's
// border, or before the parent where the screen has no room after it.
POINT place_popup(POINT at, SIZE size, UINT flags, const RECT* exclude, const RECT* parent) {
    // Alignment flags move the anchor so the point becomes the right edge, centre or bottom. For
    // example, TPM_RIGHTALIGN with at.x 500 and width 120 puts the left edge at 380.
    if (flags & TPM_RIGHTALIGN) at.x -= size.cx;
    if (flags & TPM_CENTERALIGN) at.x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) at.y -= size.cy;
    if (flags & TPM_VCENTERALIGN) at.y -= size.cy / 2;
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    RECT r{at.x, at.y, at.x + size.cx, at.y + size.cy};
    // The popup moves only when its rectangle overlaps exclude. For example, with screen height
    // 768 and popup height 200: exclude bottom 400 gives y 400, because 600 fits; exclude bottom
    // 700 gives y = exclude top - 200.
    if (exclude && !rect_empty(rect_intersection(r, *exclude))) {
        // Keep clear of the rectangle: below it (or beside it with TPM_VERTICAL), else above (or before).
        if (flags & TPM_VERTICAL) {
            at.x = exclude->right + size.cx <= screen_w ? exclude->right : exclude->left - size.cx;
        } else {
            at.y = exclude->bottom + size.cy <= screen_h ? exclude->bottom : exclude->top - size.cy;
        }
    }
    // A submenu that overflows the right edge flips to the left of its parent popup. For example,
    // parent left 300 and width 150 give x 150.
    if (parent && at.x + size.cx > screen_w) at.x = parent->left - size.cx;
    // Any remaining overflow is clamped to the right edge. A popup that runs off the bottom moves
    // up by its own height, flipping it above the anchor. Both coordinates are then clamped at 0.
    if (at.x + size.cx > screen_w) at.x = screen_w - size.cx;
    if (at.y + size.cy > screen_h) at.y = std::max(0, int(at.y - size.cy));
    at.x = std::max(0, int(at.x));
    at.y = std::max(0, int(at.y));
    return at;
}

// Only separators are skipped by keyboard stepping; grayed items can still be highlighted, though
// execute refuses them.
bool selectable(const MenuItem& item) { return !item.separator(); }

}  // namespace

// `position` is the popup's place in the menu that holds it (0 for TrackPopupMenu's own).
void MenuTracker::open_popup(HMENU menu, int position, POINT at, const RECT* exclude, bool from_bar,
                             const RECT* parent) {
    // WM_INITMENUPOPUP goes out first so the owner can fill or change the menu. The handle is
    // looked up only after it, so a menu gone by then opens nothing and levels_ is left unchanged.
    if (notify()) {
        SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(position, 0));
    }
    if (!find_menu(menu)) return;
    register_popup_class();
    Level level;
    level.menu = menu;
    level.layout = layout_popup(menu, owner_);
    // Alignment and TPM_VERTICAL apply only to TrackPopupMenu's own top popup; bar menus and
    // submenus are placed with no flags.
    POINT where = place_popup(at, level.layout.size, from_bar || parent ? 0 : flags_, exclude, parent);
    level.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, where.x, where.y,
                                  level.layout.size.cx, level.layout.size.cy, owner_, nullptr, nullptr, nullptr);
    levels_.push_back(level);
    // SW_SHOWNA shows the popup without activating it. UpdateWindow paints it at once, which needs
    // the level already pushed so popup_proc finds it.
    ShowWindow(level.window, SW_SHOWNA);
    UpdateWindow(level.window);
}

void MenuTracker::close_to(size_t depth) {
    // Levels are popped from the innermost out until depth remain, and depth 0 closes all of them.
    // Each level leaves the stack before its window is destroyed, so messages during destruction
    // find no level for it.
    while (levels_.size() > depth) {
        HWND window = levels_.back().window;
        levels_.pop_back();
        DestroyWindow(window);
    }
    // The bar is redrawn because its look depends on whether a popup is open (bar_open).
    if (bar_) DrawMenuBar(owner_);
}

// Highlights index at depth (-1 clears it) and tells the owner with WM_MENUSELECT. A repeated
// selection returns early, so the owner hears each change only once.
void MenuTracker::select(size_t depth, int index) {
    if (depth >= levels_.size()) return;
    Level& level = levels_[depth];
    if (level.selected == index) return;
    level.selected = index;
    InvalidateRect(level.window, nullptr, FALSE);
    Menu* m = find_menu(level.menu);
    if (!notify() || !m) return;
    // An out-of-range index, including -1, is reported as a selection of nothing: id 0 with no
    // flags.
    if (index < 0 || size_t(index) >= m->items.size()) {
        SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(level.menu));
        return;
    }
    const MenuItem& item = m->items[size_t(index)];
    UINT flags = item.type | item.state | MF_HILITE | (item.submenu ? MF_POPUP : 0);
    // A submenu item is reported by its position rather than its id, with MF_POPUP in the flags; a
    // submenu at index 2 sends 2 in the low word.
    WPARAM id = item.submenu ? WPARAM(index) : WPARAM(item.id);
    SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(int(id), int(flags)), reinterpret_cast<LPARAM>(level.menu));
}

// Works like select, but for the bar. Clearing to -1 redraws the bar but sends no WM_MENUSELECT.
void MenuTracker::set_bar_hot(int index) {
    if (bar_hot_ == index) return;
    bar_hot_ = index;
    DrawMenuBar(owner_);
    Menu* m = find_menu(bar_);
    if (notify() && m && index >= 0 && size_t(index) < m->items.size()) {
        const MenuItem& item = m->items[size_t(index)];
        UINT flags = item.type | item.state | MF_HILITE | (item.submenu ? MF_POPUP : 0);
        WPARAM id = item.submenu ? WPARAM(index) : WPARAM(item.id);
        SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(int(id), int(flags)), reinterpret_cast<LPARAM>(bar_));
    }
}

// Lays the bar out at the width of the frame's menu-bar area, then moves each rectangle to the
// screen by adding the window's screen origin and the bar's offset in the window. The result has
// one rectangle per bar item, in item order.
std::vector<RECT> MenuTracker::bar_rects_on_screen() const {
    NonClientLayout l = nonclient_layout(owner_);
    auto rects = layout_menu_bar(bar_, l.menu_bar.right - l.menu_bar.left, nullptr);
    POINT origin = window_origin_on_screen(owner_);
    for (RECT& r : rects) r = rect_offset(r, origin.x + l.menu_bar.left, origin.y + l.menu_bar.top);
    return rects;
}

int MenuTracker::bar_item_at(POINT screen) const {
    if (!bar_) return -1;
    auto rects = bar_rects_on_screen();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rect_contains(rects[i], screen)) return int(i);
    }
    return -1;
}

// Closes any open popup, then highlights the item even when it is grayed or has no submenu, so the
// bar still shows the hot item. The popup drops from the item's bottom-left corner with index as
// its position. select_first highlights the first selectable item, as keyboard opening needs.
void MenuTracker::open_bar_item(int index, bool select_first) {
    close_to(0);
    set_bar_hot(index);
    Menu* m = find_menu(bar_);
    if (!m || index < 0 || size_t(index) >= m->items.size()) return;
    HMENU submenu = m->items[size_t(index)].submenu;
    if (!submenu || m->items[size_t(index)].grayed()) return;
    RECT r = bar_rects_on_screen()[size_t(index)];
    open_popup(submenu, index, POINT{r.left, r.bottom}, nullptr, true);
    if (select_first && !levels_.empty()) select(0, step_selection(0, -1, 1));
    DrawMenuBar(owner_);
}

// Replaces anything deeper than depth with the submenu of the item selected at depth. The anchor
// is the item's top-right corner in screen coordinates, raised 3 pixels. The parent's window
// rectangle lets place_popup flip the submenu left when the right has no room.
void MenuTracker::open_submenu(size_t depth) {
    Level& level = levels_[depth];
    Menu* m = find_menu(level.menu);
    if (!m || level.selected < 0) return;
    HMENU submenu = m->items[size_t(level.selected)].submenu;
    if (!submenu || m->items[size_t(level.selected)].grayed()) return;
    RECT r = level.layout.items[size_t(level.selected)];
    POINT at{r.right, r.top - 3};
    ClientToScreen(level.window, &at);
    RECT parent;
    GetWindowRect(level.window, &parent);
    int position = level.selected;
    close_to(depth + 1);
    open_popup(submenu, position, at, nullptr, false, &parent);
}

// Returns the next selectable index from `from`, wrapping around. With from -1 the search starts
// before the first item going down, or after the last going up. For example, with 4 items, from 3
// and direction +1 gives (3+1)%4 = 0. After count tries, a menu of only separators gives -1.
int MenuTracker::step_selection(size_t depth, int from, int direction) const {
    Menu* m = find_menu(levels_[depth].menu);
    if (!m || m->items.empty()) return -1;
    int count = int(m->items.size());
    int index = from < 0 ? (direction > 0 ? -1 : count) : from;
    for (int tries = 0; tries < count; ++tries) {
        index = (index + direction + count) % count;
        if (selectable(m->items[size_t(index)])) return index;
    }
    return -1;
}

bool MenuTracker::item_at(POINT screen, size_t* depth, int* index) const {
    // Searches from the innermost popup outwards, so a submenu lying over its parent wins. True
    // means the point is over some popup; over a border the index stays -1.
    for (size_t d = levels_.size(); d-- > 0;) {
        const Level& level = levels_[d];
        POINT p = screen;
        ScreenToClient(level.window, &p);
        RECT client{0, 0, level.layout.size.cx, level.layout.size.cy};
        if (!rect_contains(client, p)) continue;
        *depth = d;
        *index = -1;
        for (size_t i = 0; i < level.layout.items.size(); ++i) {
            // If item rectangles overlap, the last match wins.
            if (rect_contains(level.layout.items[i], p)) *index = int(i);
        }
        return true;
    }
    return false;
}

// Acts on an item as a click or Enter would. Out-of-range, separator and grayed items are ignored.
// A submenu item opens its submenu, and by keyboard its first item is highlighted too. Any other
// item records its id and ends the loop.
LoopStep MenuTracker::execute(size_t depth, int index, bool by_keyboard) {
    Menu* m = find_menu(levels_[depth].menu);
    if (!m || index < 0 || size_t(index) >= m->items.size()) return LoopStep::keep_going;
    const MenuItem item = m->items[size_t(index)];  // a copy: the owner may change the menu when told
    if (item.separator() || item.grayed()) return LoopStep::keep_going;
    select(depth, index);
    if (item.submenu) {
        open_submenu(depth);
        if (by_keyboard && levels_.size() > depth + 1) select(depth + 1, step_selection(depth + 1, -1, 1));
        return LoopStep::keep_going;
    }
    chosen_ = item.id;
    return LoopStep::finished;
}

// Matches a character against the mnemonics of the innermost popup, or of the bar when no popup is
// open. A single match acts at once, several matches move the highlight, and no match asks the
// owner with WM_MENUCHAR.
LoopStep MenuTracker::on_char(int ch) {
    // Only the low byte is used, lowercased to compare with mnemonic_of's lowercase result.
    ch = std::tolower(ch & 0xFF);
    bool in_bar = levels_.empty();
    HMENU menu = in_bar ? bar_ : levels_.back().menu;
    Menu* m = find_menu(menu);
    if (!m) return LoopStep::cancelled;
    int current = in_bar ? bar_hot_ : levels_.back().selected;
    std::vector<int> matches;
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (!m->items[i].separator() && mnemonic_of(m->items[i].text) == ch) matches.push_back(int(i));
    }
    if (matches.size() == 1) {
        if (in_bar) {
            open_bar_item(matches[0], true);
            return LoopStep::keep_going;
        }
        return execute(levels_.size() - 1, matches[0], true);
    }
    if (matches.size() > 1) {
        // matches is ascending, so upper_bound finds the first match after current. For example,
        // with matches 1,4,6: current 4 gives 6, current 6 wraps to 1, and current -1 gives 1.
        auto next = std::upper_bound(matches.begin(), matches.end(), current);
        int index = next == matches.end() ? matches.front() : *next;
        if (in_bar) {
            set_bar_hot(index);
        } else {
            select(levels_.size() - 1, index);
        }
        return LoopStep::keep_going;
    }
    LRESULT answer =
        SendMessage(owner_, WM_MENUCHAR, MAKEWPARAM(ch, in_bar ? 0 : int(MF_POPUP)), reinterpret_cast<LPARAM>(menu));
    // The answer packs the item index in its low word and the action in its high word; an unknown
    // action leaves the menu open.
    int index = LOWORD(std::uintptr_t(answer));
    switch (HIWORD(std::uintptr_t(answer))) {
        case MNC_CLOSE: return LoopStep::cancelled;
        case MNC_EXECUTE:
            if (in_bar) {
                open_bar_item(index, true);
                return LoopStep::keep_going;
            }
            return execute(levels_.size() - 1, index, true);
        case MNC_SELECT:
            if (in_bar) {
                set_bar_hot(index);
            } else {
                select(levels_.size() - 1, index);
            }
            return LoopStep::keep_going;
        default: return LoopStep::keep_going;
    }
}

LoopStep MenuTracker::on_key(const MSG& msg) {
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) return on_char(int(msg.wParam));
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return LoopStep::keep_going;
    // depth counts the open popups, so 0 means only the bar is being tracked.
    size_t depth = levels_.size();
    switch (int(msg.wParam)) {
        case VK_ESCAPE:
            // Escape closes one level at a time. In a popup loop, closing the only popup ends the
            // loop; in a bar loop it falls back to the highlighted bar.
            if (depth == 0) return LoopStep::cancelled;
            if (depth == 1 && !bar_) return LoopStep::cancelled;
            close_to(depth - 1);
            return LoopStep::keep_going;
        case VK_MENU:
        case VK_F10:
            // Pressed again, they close the menu; the repeats of the press that opened it do not.
            if (msg.lParam & (LPARAM(1) << 30)) return LoopStep::keep_going;
            // Alt let go after it closed the menu marks no title again.
            forget_menu_key_press();
            return LoopStep::cancelled;
        case VK_UP:
        case VK_DOWN:
            // Up or Down with only the bar tracked drops the hot item's menu with its first item
            // selected.
            if (depth == 0) {
                if (bar_) open_bar_item(bar_hot_, true);
                return LoopStep::keep_going;
            }
            // Otherwise the highlight moves within the innermost popup, wrapping past either end.
            select(depth - 1, step_selection(depth - 1, levels_.back().selected, msg.wParam == WPARAM(VK_UP) ? -1 : 1));
            return LoopStep::keep_going;
        case VK_RIGHT: {
            // Right on a submenu item opens that submenu. Otherwise it moves to the next bar item,
            // keeping a menu dropped down if one was open.
            if (depth > 0) {
                const Level& level = levels_.back();
                Menu* m = find_menu(level.menu);
                if (m && level.selected >= 0 && m->items[size_t(level.selected)].submenu) {
                    return execute(depth - 1, level.selected, true);
                }
            }
            if (bar_) {
                int count = GetMenuItemCount(bar_);
                // For example, 5 items with bar_hot_ 4 give 0, and bar_hot_ -1 also gives 0.
                int next = count > 0 ? (bar_hot_ + 1) % count : -1;
                if (depth > 0) {
                    open_bar_item(next, true);
                } else {
                    set_bar_hot(next);
                }
            }
            return LoopStep::keep_going;
        }
        case VK_LEFT:
            // Left closes an open submenu. From the first popup, or from the bar alone, it moves
            // to the previous bar item: bar_hot_ 0 of 5 gives 4.
            if (depth > 1) {
                close_to(depth - 1);
                return LoopStep::keep_going;
            }
            if (bar_) {
                int count = GetMenuItemCount(bar_);
                int prev = count > 0 ? (bar_hot_ - 1 + count) % count : -1;
                if (depth > 0) {
                    open_bar_item(prev, true);
                } else {
                    set_bar_hot(prev);
                }
            }
            return LoopStep::keep_going;
        case VK_RETURN:
            if (depth == 0) {
                if (bar_) open_bar_item(bar_hot_, true);
                return LoopStep::keep_going;
            }
            // Acts on the innermost popup's highlighted item; with none (-1), execute does
            // nothing.
            return execute(depth - 1, levels_.back().selected, true);
        default: {
            // Translated from a copy because msg is const; the resulting WM_CHAR is then matched
            // by on_char as a mnemonic.
            MSG copy = msg;
            TranslateMessage(&copy);  // the character comes back as WM_CHAR
            return LoopStep::keep_going;
        }
    }
}

// Popups are hit-tested first, and the bar only outside them. With TPM_RIGHTBUTTON the right
// button acts like the left. Without it, a right press outside the popups cancels the loop, and
// right presses inside them are ignored.
LoopStep MenuTracker::on_mouse(const MSG& msg) {
    POINT screen = msg.pt;
    size_t depth = 0;
    int index = -1;
    bool in_popup = item_at(screen, &depth, &index);
    int bar_index = in_popup ? -1 : bar_item_at(screen);
    bool right_ok = (flags_ & TPM_RIGHTBUTTON) != 0;
    bool down =
        msg.message == WM_LBUTTONDOWN || (right_ok && msg.message == WM_RBUTTONDOWN) || msg.message == WM_LBUTTONDBLCLK;
    bool up = msg.message == WM_LBUTTONUP || (right_ok && msg.message == WM_RBUTTONUP);
    if (msg.message == WM_RBUTTONDOWN && !right_ok && !in_popup) return LoopStep::cancelled;

    // Every message updates pointer_, but only a WM_MOUSEMOVE with no change in position is
    // ignored.
    const bool pointer_moved = screen.x != pointer_.x || screen.y != pointer_.y;
    pointer_ = screen;
    if (msg.message == WM_MOUSEMOVE) {
        if (!pointer_moved) return LoopStep::keep_going;
        mouse_moved_ = true;
        if (in_popup) {
            // Hovering a different item at a level whose submenu is open closes that submenu;
            // hovering the same item keeps it open.
            if (levels_.size() > depth + 1 && levels_[depth].selected != index) close_to(depth + 1);
            select(depth, index);
            Menu* m = find_menu(levels_[depth].menu);
            // A hovered submenu item opens its submenu when nothing deeper is open.
            if (m && index >= 0 && m->items[size_t(index)].submenu && levels_.size() == depth + 1) open_submenu(depth);
        } else if (bar_index >= 0 && bar_index != bar_hot_ && (!levels_.empty() || bar_hot_ >= 0)) {
            open_bar_item(bar_index, false);
        }
        return LoopStep::keep_going;
    }
    // A press counts as movement, so a later release can choose. Inside a popup the press waits
    // for the release. On the open bar item it closes the menu, on another bar item it switches
    // menus, and anywhere else it cancels.
    if (down) {
        mouse_moved_ = true;
        if (in_popup) return LoopStep::keep_going;
        if (bar_index >= 0) {
            // A click on the open item closes the menu; on another item opens that one.
            if (bar_index == bar_hot_ && !levels_.empty()) return LoopStep::cancelled;
            open_bar_item(bar_index, false);
            return LoopStep::keep_going;
        }
        return LoopStep::cancelled;
    }
    // A release outside the popups, or before any movement, does nothing.
    if (up && in_popup && mouse_moved_) return execute(depth, index, false);
    return LoopStep::keep_going;
}

UINT MenuTracker::loop() {
    LoopStep end = run_capture_loop(
        owner_,
        [&](const MSG& msg) {
            MSG copy = msg;
            // Message filter hooks see each message first with MSGF_MENU; a nonzero result
            // swallows it.
            if (CallMsgFilter(&copy, MSGF_MENU)) return LoopStep::keep_going;
            // Key-up messages go to on_key too, which ignores them, so they never reach the mouse
            // branch.
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR ||
                msg.message == WM_SYSCHAR || msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
                return on_key(msg);
            }
            if (is_mouse_message(msg.message)) return on_mouse(msg);
            return LoopStep::keep_going;
        },
        [&] {
            // While the queue is idle, the owner hears WM_ENTERIDLE with the innermost popup, or
            // null when only the bar is tracked.
            HWND shown = levels_.empty() ? nullptr : levels_.back().window;
            SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(shown));
        },
        // The popups stay above every window: taken the mouse by a box that came up, they hide
        // at once, and go once the loop gets to end.
        [&] {
            for (const Level& level : levels_) ShowWindow(level.window, SW_HIDE);
        });
    // Any end other than a choice returns 0.
    if (end != LoopStep::finished) chosen_ = 0;
    finish();
    return chosen_;
}

// Tears down the popups and the bar highlight. It then sends WM_MENUSELECT with flags 0xFFFF and
// no menu, and WM_EXITMENULOOP with TRUE for a popup loop or FALSE for a bar loop.
void MenuTracker::finish() {
    close_to(0);
    bar_hot_ = -1;
    if (bar_) DrawMenuBar(owner_);
    if (notify()) SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(owner_, WM_EXITMENULOOP, bar_ ? FALSE : TRUE, 0);
}

UINT MenuTracker::run_popup(HMENU menu, POINT at, const RECT* exclude) {
    ActiveTracker scope(this);
    // WM_ENTERMENULOOP carries TRUE for a popup loop.
    SendMessage(owner_, WM_ENTERMENULOOP, TRUE, 0);
    if (notify()) SendMessage(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // The loop takes the mouse; a later button release is a choice only after the mouse moved.
    open_popup(menu, 0, at, exclude, false);
    // If the first popup could not open, the loop is skipped, but the closing messages are still
    // sent.
    if (levels_.empty()) {
        finish();
        return 0;
    }
    return loop();
}

// A bar loop starts in one of three ways. A screen point (-1,-1 means none) opens the item under
// it, and a point off every item ends at once. A key is run as a mnemonic, ending unless it leaves
// an item hot or a menu open. With neither, the first bar item is highlighted for keyboard use.
UINT MenuTracker::run_bar(POINT screen, int key) {
    ActiveTracker scope(this);
    SendMessage(owner_, WM_ENTERMENULOOP, FALSE, 0);
    SendMessage(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(bar_), 0);
    if (screen.x != -1 || screen.y != -1) {
        int index = bar_item_at(screen);
        if (index < 0) {
            finish();
            return 0;
        }
        // Set so that a release over a popup item can choose without a further move.
        mouse_moved_ = true;
        open_bar_item(index, false);
    } else if (key) {
        // Cleared first so that several matches start cycling from the first matching item.
        set_bar_hot(-1);
        if (on_char(key) != LoopStep::keep_going || (bar_hot_ < 0 && levels_.empty())) {
            finish();
            return chosen_;
        }
    } else {
        set_bar_hot(0);
    }
    return loop();
}

namespace kit::user {

// Gives the hot bar item of this thread's bar loop on hwnd. It gives -1 when no loop runs, in a
// popup loop (no bar), or for another window.
int menu_bar_hot_item(HWND hwnd) {
    return active_tracker && active_tracker->bar() && active_tracker->owner() == hwnd ? active_tracker->bar_hot() : -1;
}

// The short-circuit makes sure active_tracker is non-null before bar_open is read.
bool menu_bar_item_open(HWND hwnd) { return menu_bar_hot_item(hwnd) >= 0 && active_tracker->bar_open(); }

void track_menu_bar(HWND hwnd, POINT screen, int key) {
    HMENU bar = GetMenu(hwnd);
    // Tracking does not nest: with no bar, or while this thread already runs a menu loop, it
    // returns at once.
    if (!bar || active_tracker) return;
    MenuTracker tracker(hwnd, 0, bar);
    UINT chosen = tracker.run_bar(screen, key);
    // The command is posted, so the owner handles it from its queue after tracking has returned.
    if (chosen) PostMessage(hwnd, WM_COMMAND, chosen, 0);
}

}  // namespace kit::user

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
    // Returns FALSE for an unknown menu, a dead owner, or a menu loop already running on this
    // thread.
    if (!find_menu(menu) || !IsWindow(owner) || active_tracker) return FALSE;
    MenuTracker tracker(owner, flags, nullptr);
    UINT chosen = tracker.run_popup(menu, POINT{x, y}, params ? &params->rcExclude : nullptr);
    // With TPM_RETURNCMD the chosen id (0 for none) is returned and nothing is posted. Otherwise
    // TRUE is returned even when nothing was chosen.
    if (flags & TPM_RETURNCMD) return BOOL(chosen);
    if (chosen) PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

// The reserved argument and the rectangle are ignored.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Returns FALSE when this thread runs no menu loop. Capture held by another window is left alone,
// yet TRUE is still returned.
BOOL EndMenu() {
    if (!active_tracker) return FALSE;
    // Taking the capture away ends the loop at its next step.
    if (GetCapture() == active_tracker->owner()) ReleaseCapture();
    return TRUE;
}
