/*
 * Accelerator tables live in one process-wide registry, keyed by handle values from a counter and
 * guarded by a mutex. Creating a table copies the entries in. Each lookup copies a table out under
 * the lock, so matching runs without holding it. TranslateAccelerator takes the first entry that
 * matches a key message under the current modifier states. It sends WM_COMMAND unless the window's
 * menu bar grays that command, and in either case it reports the key as taken.
 */
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/user/accelerator_api.h"
#include "platform/user/input_api.h"
#include "platform/user/menu_model.h"
#include "platform/user/message_api.h"
#include "platform/user/window_api.h"

using namespace kit::user;

namespace {

struct AcceleratorTables {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::vector<ACCEL>> tables;
    // Each new handle comes from this counter, which only grows, so a destroyed table's handle is
    // not handed out again.
    std::uintptr_t next = 0x50000;
};

AcceleratorTables& accelerator_tables() {
    // A function-local static, built on first use; since C++11 that construction is thread-safe.
    static AcceleratorTables t;
    return t;
}

// Returns a copy, so a table destroyed by another thread during matching does not disturb the
// caller.
bool copy_of(HACCEL table, std::vector<ACCEL>& out) {
    auto& t = accelerator_tables();
    std::lock_guard lock(t.mutex);
    auto it = t.tables.find(reinterpret_cast<std::uintptr_t>(table));
    if (it == t.tables.end()) return false;
    out = it->second;
    return true;
}

// GetKeyState sets the high bit while the key is down.
bool down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// A virtual-key entry needs a key-down message and Shift, Ctrl and Alt exactly as flagged, so
// Ctrl+S does not match while Shift is also held. A character entry compares only Alt.
bool matches(const ACCEL& a, const MSG& msg) {
    bool alt = down(VK_MENU);
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (msg.wParam != a.key) return false;
        return bool(a.fVirt & FSHIFT) == down(VK_SHIFT) && bool(a.fVirt & FCONTROL) == down(VK_CONTROL) &&
               bool(a.fVirt & FALT) == alt;
    }
    // Character entries match the character itself, case and all.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    return msg.wParam == a.key && bool(a.fVirt & FALT) == alt;
}

// A command whose item in the window's menu bar is grayed does not fire.
bool command_enabled(HWND hwnd, WORD command) {
    // The menu bar belongs to the top-level ancestor; a window without one treats every command as
    // enabled.
    HMENU menu = GetMenu(GetAncestorTopLevel(hwnd));
    if (!menu) return true;
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    // UINT(-1) means no menu item has this command, which counts as enabled.
    return state == UINT(-1) || !(state & MF_GRAYED);
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    // A null array or a count of zero or less returns null and registers nothing.
    if (!entries || count <= 0) return nullptr;
    auto& t = accelerator_tables();
    std::lock_guard lock(t.mutex);
    std::uintptr_t handle = t.next;
    t.next += 4;
    t.tables.emplace(handle, std::vector<ACCEL>(entries, entries + count));
    return reinterpret_cast<HACCEL>(handle);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    auto& t = accelerator_tables();
    std::lock_guard lock(t.mutex);
    return t.tables.erase(reinterpret_cast<std::uintptr_t>(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count) {
    std::vector<ACCEL> entries;
    if (!copy_of(table, entries)) return 0;
    // A null buffer asks for the entry count, so the caller can size one.
    if (!out) return int(entries.size());
    int n = std::min(count, int(entries.size()));
    for (int i = 0; i < n; ++i) out[i] = entries[size_t(i)];
    return n;
}

WORD AcceleratorCommand(HACCEL table, const MSG& msg) {
    std::vector<ACCEL> entries;
    if (!copy_of(table, entries)) return 0;
    // Entries are tried in table order, and the first match wins.
    for (const ACCEL& a : entries)
        if (matches(a, msg)) return a.cmd;
    return 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    if (!msg || !IsWindow(hwnd)) return 0;
    const WORD command = AcceleratorCommand(table, *msg);
    if (command == 0) return 0;
    // A high word of 1 in wParam marks the WM_COMMAND as coming from an accelerator. SendMessage
    // runs the handler before this returns.
    if (command_enabled(hwnd, command)) SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;  // a grayed command's key is taken, with nothing to do
}
