#include "platform/user/window_table.h"

#include <algorithm>
#include <mutex>
#include <strings.h>
#include <unordered_map>

#include "platform/user/handles.h"

namespace kit::user {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> top_level;  // z-order, topmost first
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Window* find_window(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.windows.find(value_of(hwnd));
    return it == t.windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<MessageQueue> queue_of(HWND hwnd) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.windows.find(value_of(hwnd));
    return it == t.windows.end() ? nullptr : it->second->queue;
}

namespace {

// The owner chain of `hwnd` reaches `owner`; the caller holds the table's lock.
bool owned_locked(const Table& t, HWND hwnd, HWND owner) {
    for (;;) {
        auto it = t.windows.find(value_of(hwnd));
        if (it == t.windows.end() || !it->second->owner) return false;
        hwnd = it->second->owner;
        if (hwnd == owner) return true;
    }
}

}  // namespace

bool is_owned_by(HWND hwnd, HWND owner) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    return owner && owned_locked(t, hwnd, owner);
}

bool is_descendant(HWND ancestor, HWND hwnd) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    while (hwnd) {
        auto it = t.windows.find(value_of(hwnd));
        if (it == t.windows.end()) return false;
        hwnd = it->second->parent;
        if (hwnd == ancestor) return true;
    }
    return false;
}

Window& add_window(std::unique_ptr<Window> window) {
    auto& t = table();
    Window& w = *window;
    // The record holds its shared handle, so no process is given it while the window lives.
    if (!w.parent) w.shared_handle = ipc::allocate_window_handle();
    w.handle = w.shared_handle ? hwnd_from_value(w.shared_handle.value()) : allocate_private_window_handle();
    std::lock_guard lock(t.mutex);
    t.windows.emplace(value_of(w.handle), std::move(window));
    if (!w.parent) t.top_level.insert(t.top_level.begin(), w.handle);
    return w;
}

void remove_window(HWND hwnd) {
    std::unique_ptr<Window> doomed;
    auto& t = table();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.windows.find(value_of(hwnd));
        if (it == t.windows.end()) return;
        doomed = std::move(it->second);
        t.windows.erase(it);
        std::erase(t.top_level, hwnd);
    }
}

std::vector<HWND> top_level_windows() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    return t.top_level;
}

}  // namespace kit::user

namespace kit::user {

void restack_top_level(HWND hwnd, HWND after) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto& list = t.top_level;
    const auto found = std::find(list.begin(), list.end(), hwnd);
    if (found == list.end() || hwnd == after) return;
    // The window moves with the windows it owns, which keep their order above it.
    std::vector<HWND> group;
    for (HWND top : list)
        if (top != hwnd && owned_locked(t, top, hwnd)) group.push_back(top);
    group.push_back(hwnd);
    const auto in_group = [&](HWND top) { return std::find(group.begin(), group.end(), top) != group.end(); };
    std::size_t at = std::size_t(std::find_if(list.begin(), list.end(), in_group) - list.begin());
    std::erase_if(list, in_group);
    if (after == HWND_TOP || after == HWND_TOPMOST) {
        at = 0;
    } else if (after == HWND_BOTTOM || after == HWND_NOTOPMOST) {
        at = list.size();
    } else if (auto below = std::find(list.begin(), list.end(), after); below != list.end()) {
        at = std::size_t(below - list.begin()) + 1;
    } else if (!in_group(after)) {
        at = 0;  // an unknown window to go below: the top, as for a child
    }
    // An owned window never goes below its owner.
    const auto record = t.windows.find(value_of(hwnd));
    const HWND owner = record == t.windows.end() ? nullptr : record->second->owner;
    if (auto o = std::find(list.begin(), list.end(), owner); o != list.end())
        at = std::min(at, std::size_t(o - list.begin()));
    list.insert(list.begin() + std::ptrdiff_t(at), group.begin(), group.end());
}

void restack(std::vector<HWND>& list, HWND hwnd, HWND after) {
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end() || hwnd == after) return;
    list.erase(it);
    if (after == HWND_TOP || after == HWND_TOPMOST) {
        list.insert(list.begin(), hwnd);
    } else if (after == HWND_BOTTOM || after == HWND_NOTOPMOST) {
        list.push_back(hwnd);
    } else {
        auto at = std::find(list.begin(), list.end(), after);
        list.insert(at == list.end() ? list.begin() : at + 1, hwnd);
    }
}

}  // namespace kit::user
