// The window tree: creation and destruction order, relations, positions and
// their notifications, non-client layout and hit-testing.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/gdi/gdi.h"
#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/window_handles.h"
#include "platform/user/context_menu_key.h"
#include "platform/user/tests/user_fixture.h"
#include "testing/painted_picture.h"
#include "testing/temp_dir.h"

namespace user_test {
namespace {

using Log = std::vector<std::string>;

// The fixture adds nothing to UserTest; it only groups these tests.
class WindowTest : public UserTest {};

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
    HWND child_parent = make_top();
    // Discards what the parent's creation logged, so only the child's messages are compared.
    take_log();
    HWND child = make_child(child_parent, 7, RECT{0, 0, 50, 20});
    ASSERT_TRUE(child);
    EXPECT_EQ(take_log(), (Log{"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE", "WM_SHOWWINDOW",
                               "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), child_parent);
}

TEST_F(WindowTest, CreateReturningMinusOneFailsAndCleansUp) {
    // Only WM_CREATE is marked handled, and it returns -1, so creation fails after WM_CREATE.
    // Every other message goes on as usual.
    set_proc_hook([](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        *handled = m == WM_CREATE;
        return -1;
    });
    HWND hwnd = CreateWindowEx(0, kLogClass, "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hwnd, nullptr);
    Log log = take_log();
    // Only the tail of the log is compared. A failed creation must still end with the destroy pair
    // and leave no top-level window behind.
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"WM_DESTROY", "WM_NCDESTROY"}));
    EXPECT_TRUE(kit::user::top_level_windows().empty());
}

TEST_F(WindowTest, UnknownClassOrMissingParentFails) {
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // A WS_CHILD window with no parent is refused.
    EXPECT_EQ(CreateWindowEx(0, kLogClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, DestroyReachesParentFirstAndFreesChildrenFirst) {
    HWND top = make_top();
    HWND a = make_child(top, 1, RECT{0, 0, 10, 10});
    HWND b = make_child(top, 2, RECT{10, 0, 20, 10});
    // The hook lambda has no captures, so it records into a static vector.
    static std::vector<std::pair<HWND, std::string>> order;
    order.clear();
    set_proc_hook([](HWND hwnd, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        if (m == WM_DESTROY || m == WM_NCDESTROY) order.emplace_back(hwnd, message_name(m));
        return 0;
    });
    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY reaches the parent first and then its children in creation order. WM_NCDESTROY
    // frees the children first and the parent last.
    std::vector<std::pair<HWND, std::string>> expected = {{top, "WM_DESTROY"}, {a, "WM_DESTROY"},
                                                          {b, "WM_DESTROY"},   {a, "WM_NCDESTROY"},
                                                          {b, "WM_NCDESTROY"}, {top, "WM_NCDESTROY"}};
    EXPECT_EQ(order, expected);
    // Stale handles fail softly.
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(DestroyWindow(a));
    RECT r;
    EXPECT_FALSE(GetClientRect(top, &r));
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(top, WM_USER, 0, 0));
}

TEST_F(WindowTest, SiblingsFollowCreationOrder) {
    HWND top = make_top();
    HWND a = make_child(top, 10, RECT{0, 0, 5, 5});
    HWND b = make_child(top, 11, RECT{0, 0, 5, 5});
    HWND c = make_child(top, 12, RECT{0, 0, 5, 5});
    // Children are listed in creation order, so a comes first. HWND_TOP moves c to the front, and
    // inserting after a places c right behind a.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
    EXPECT_EQ(GetDlgItem(top, 12), c);
    EXPECT_EQ(GetDlgItem(top, 13), nullptr);
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
}

struct PosCase {
    const char* name;
    UINT flags;
    Log expected;
};

TEST_F(WindowTest, SetWindowPosNotifiesWhatChanged) {
    // A move alone adds WM_MOVE, and a size adds WM_NCCALCSIZE and WM_SIZE. A call that changes
    // nothing still sends the changing/changed pair. A frame change recomputes the non-client area
    // and sends WM_MOVE but not WM_SIZE, and hiding adds nothing.
    const PosCase cases[] = {
        {"move", SWP_NOSIZE | SWP_NOZORDER, {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_MOVE"}},
        {"size",
         SWP_NOMOVE | SWP_NOZORDER,
         {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_SIZE"}},
        {"both", SWP_NOZORDER, {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_MOVE", "WM_SIZE"}},
        {"nothing", SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER, {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}},
        {"frame",
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
         {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_MOVE"}},
        {"hide",
         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW,
         {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}},
    };
    HWND top = make_top();
    int step = 0;
    for (const auto& c : cases) {
        // Each case gets a fresh bordered 20x20 child at the origin. step grows by one each round,
        // so the first call aims at x 6, width 31, and always differs from the start.
        HWND child = make_child(top, 1, RECT{0, 0, 20, 20}, WS_CHILD | WS_VISIBLE | WS_BORDER);
        take_log();
        ++step;
        SetWindowPos(child, nullptr, 5 + step, 5, 30 + step, 30, c.flags | SWP_NOACTIVATE);
        EXPECT_EQ(take_log(), c.expected) << c.name;
        DestroyWindow(child);
    }
}

TEST_F(WindowTest, PositionsAtTheIntegerLimitsAreBoundedBeforeAnyEdgeIsComputed) {
    HWND top = make_top();
    HWND child = make_child(top, 1, RECT{0, 0, 20, 20}, WS_CHILD | WS_VISIBLE);
    // INT_MAX and INT_MIN for both position and size must not yield an inverted or empty
    // rectangle. The top stays negative.
    SetWindowPos(child, nullptr, INT_MAX, INT_MIN, INT_MAX, INT_MAX, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_GT(r.right, r.left);
    EXPECT_GT(r.bottom, r.top);
    EXPECT_LT(r.top, 0);
    // Only the size changes: the far edges follow the kept corner.
    SetWindowPos(child, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT sized{};
    GetWindowRect(child, &sized);
    EXPECT_EQ(sized.left, r.left);
    EXPECT_EQ(sized.right - sized.left, 40);
}

TEST_F(WindowTest, DeferredMovesApplyTogetherAndABadWindowDropsTheBatch) {
    HWND top = make_top();
    HWND a = make_child(top, 1, RECT{0, 0, 10, 10});
    HWND b = make_child(top, 2, RECT{0, 0, 10, 10});
    // Nothing moves until EndDeferWindowPos. After it, a is 30x40 and b's origin is at 50,60 in
    // top's client coordinates.
    HDWP batch = BeginDeferWindowPos(2);
    batch = DeferWindowPos(batch, a, nullptr, 1, 2, 30, 40, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, nullptr, 50, 60, 10, 10, SWP_NOZORDER);
    RECT r;
    GetClientRect(a, &r);
    EXPECT_EQ(r.right, 10);  // nothing moved yet
    ASSERT_TRUE(EndDeferWindowPos(batch));
    GetClientRect(a, &r);
    EXPECT_EQ(r, (RECT{0, 0, 30, 40}));
    POINT p{0, 0};
    MapWindowPoints(b, top, &p, 1);
    EXPECT_EQ(p, (POINT{50, 60}));

    batch = BeginDeferWindowPos(1);
    DestroyWindow(b);
    // A window destroyed before it is deferred makes DeferWindowPos return null, which drops the
    // whole batch.
    EXPECT_EQ(DeferWindowPos(batch, b, nullptr, 0, 0, 1, 1, 0), nullptr);
}

struct FrameCase {
    const char* name;
    DWORD style;
    DWORD ex_style;
    // The client rectangle is given in screen coordinates, and the window is created at 0,0.
    RECT client;  // of a 200x100 window
};

TEST_F(WindowTest, ClientAreaFollowsStylesAndMetrics) {
    // Overlapped: a 4-pixel frame and a caption ending at 23. Dialog frame: 3 pixels plus a
    // 19-pixel caption (22). Border: 1. Client edge: 2. A tool window's caption is 4 pixels
    // shorter (18). Each scroll bar takes 16 pixels, so 200 - 16 = 184.
    const FrameCase cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, 0, {4, 23, 196, 96}},
        {"dialog frame", WS_POPUP | WS_CAPTION, 0, {3, 22, 197, 97}},
        {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
        {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
        {"tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 18, 197, 97}},
        {"scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 184, 84}},
    };
    for (const auto& c : cases) {
        HWND hwnd =
            CreateWindowEx(c.ex_style, kLogClass, "", c.style, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        RECT client;
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        // The client rectangle is moved to the screen by adding its screen origin to its size.
        RECT placed{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        EXPECT_EQ(placed, c.client) << c.name;
        RECT adjusted = c.client;
        // AdjustWindowRectEx must turn each client rectangle back into the 200x100 window. The
        // scroll-bar case is skipped because AdjustWindowRectEx adds no room for scroll bars.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            AdjustWindowRectEx(&adjusted, c.style, FALSE, c.ex_style);
            EXPECT_EQ(adjusted, (RECT{0, 0, 200, 100})) << c.name;
        }
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, HitTestNamesEachPartOfTheFrame) {
    // At 0,0 the window's screen and window coordinates agree, so the points below are read
    // directly against the 300x200 frame and its one-item menu bar.
    HWND hwnd = CreateWindowEx(0, kLogClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               CreateMenu(), nullptr, nullptr);
    AppendMenu(GetMenu(hwnd), MF_STRING, 1, "&File");
    DrawMenuBar(hwnd);
    struct Case {
        POINT p;
        LRESULT hit;
    } cases[] = {
        {{150, 10}, HTCAPTION},   {{5, 10}, HTSYSMENU},        {{290, 10}, HTCLOSE},   {{150, 30}, HTMENU},
        {{270, 10}, HTMAXBUTTON}, {{255, 10}, HTMINBUTTON},    {{245, 10}, HTCAPTION}, {{150, 100}, HTCLIENT},
        {{1, 100}, HTLEFT},       {{298, 100}, HTRIGHT},       {{150, 1}, HTTOP},      {{150, 198}, HTBOTTOM},
        {{1, 1}, HTTOPLEFT},      {{298, 198}, HTBOTTOMRIGHT}, {{400, 10}, HTNOWHERE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.p.x, c.p.y)), c.hit) << c.p.x << "," << c.p.y;
    }
}

TEST_F(WindowTest, WindowFromPointSkipsHiddenAndDisabledChildrenAndHonoursRegions) {
    HWND top = make_top();
    HWND hidden = make_child(top, 1, RECT{0, 0, 50, 50}, WS_CHILD);
    HWND disabled = make_child(top, 2, RECT{50, 0, 100, 50}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    HWND plain = make_child(top, 3, RECT{100, 0, 150, 50});
    (void)hidden;
    (void)disabled;
    // The three points cross, in turn, the hidden child, the disabled child and the plain child.
    // Only the plain one is returned; for the other two the top window is.
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), top);
    EXPECT_EQ(WindowFromPoint(POINT{160, 110}), top);
    EXPECT_EQ(WindowFromPoint(POINT{210, 110}), plain);
    // A triangle leaves the top-right corner of the window outside it.
    RECT frame;
    GetWindowRect(top, &frame);
    int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // In window-relative coordinates, the triangle covers the lower-left half. A point 3 pixels
    // inside the top-right corner falls outside it, and one near the bottom-left falls inside.
    POINT triangle[] = {{0, 0}, {0, h}, {w, h}};
    SetWindowRgn(top, CreatePolygonRgn(triangle, 3, ALTERNATE), TRUE);
    EXPECT_EQ(WindowFromPoint(POINT{frame.right - 3, frame.top + 3}), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{frame.left + 3, frame.bottom - 3}), top);
}

TEST_F(WindowTest, TextLongsAndPropertiesRoundTrip) {
    HWND top = make_top("first");
    char buffer[4];
    // A 4-byte buffer holds three characters and the terminator, and the call returns 3.
    EXPECT_EQ(GetWindowText(top, buffer, sizeof buffer), 3);  // cut to fit, terminated
    EXPECT_STREQ(buffer, "fir");
    SetWindowText(top, "second");
    EXPECT_EQ(GetWindowTextLength(top), 6);
    SetWindowLongPtr(top, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtr(top, GWL_USERDATA), 1234);
    // An index past the window's extra bytes reads as 0.
    EXPECT_EQ(GetWindowLongPtr(top, 4096), 0);  // beyond the extra bytes
    SetProp(top, "Key", reinterpret_cast<HANDLE>(5));
    // Property names match without regard to case: "Key", "KEY" and "key" name the same entry.
    EXPECT_EQ(GetProp(top, "KEY"), reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(RemoveProp(top, "key"), reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(GetProp(top, "Key"), nullptr);
}

TEST_F(WindowTest, TopLevelHandlesFitInThirtyOneBitsAndChildHandlesDoNotCollide) {
    HWND top = make_top();
    HWND child = make_child(top, 1, RECT{0, 0, 5, 5});
    // Below 0x80000000 means the value fits in 31 bits.
    EXPECT_LT(value_of(top), 0x80000000u);
    EXPECT_NE(value_of(top), value_of(child));
}

// The handle counter gives again a handle a live window holds when it starts
// afresh (the runtime folder emptied, as a user clearing it would) or wraps:
// the new window passes over it, and both windows live and work.
TEST_F(WindowTest, AHandleCounterStartedAgainGivesNoHandleAWindowHolds) {
    struct Restart {
        const char* how;
        std::function<void(const std::filesystem::path& counter)> restart;
    };
    // One restart removes the counter file. The other writes kSharedHandleLimit - 1 as raw bytes,
    // so the next handle wraps back to the start.
    const Restart restarts[] = {
        {"the runtime folder emptied", [](const std::filesystem::path& counter) { std::filesystem::remove(counter); }},
        {"the counter at its limit",
         [](const std::filesystem::path& counter) {
             const ipc::WindowHandle last = ipc::kSharedHandleLimit - 1;
             std::ofstream(counter, std::ios::binary).write(reinterpret_cast<const char*>(&last), sizeof last);
         }},
    };
    for (const Restart& r : restarts) {
        SCOPED_TRACE(r.how);
        // Each restart gets a fresh owner-only runtime folder, named through the environment
        // variable for both creations. The variable is unset after the second window so later
        // tests do not use it.
        testing_kit::TempDir runtime;
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        setenv(ipc::kRuntimeDirVariable, runtime.path().c_str(), 1);
        HWND first = make_top("first");
        // On a fresh folder the first window takes kFirstSharedHandle. After the restart the
        // counter would give that handle again, and the second window has to pass over it.
        ASSERT_EQ(value_of(first), ipc::kFirstSharedHandle);
        r.restart(runtime / "window-handles");
        HWND second = make_top("second");
        unsetenv(ipc::kRuntimeDirVariable);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        // Top-level windows are listed newest first.
        EXPECT_EQ(kit::user::top_level_windows(), (std::vector<HWND>{second, first}));
        for (HWND top : {first, second}) {
            EXPECT_TRUE(IsWindow(top));
            SetWindowText(top, top == first ? "first again" : "second again");
        }
        char text[32] = {};
        GetWindowText(first, text, sizeof text);
        EXPECT_STREQ(text, "first again");
        // Destroying the second window must leave the first one's handle and text untouched.
        EXPECT_TRUE(DestroyWindow(second));
        EXPECT_FALSE(IsWindow(second));
        GetWindowText(first, text, sizeof text);
        EXPECT_STREQ(text, "first again") << "the first window outlives the second";
        EXPECT_TRUE(DestroyWindow(first));
    }
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(WindowTest, DraggingTheCaptionMovesAndEscapePutsBack) {
    HWND top = make_top("drag");
    pump();
    RECT start;
    GetWindowRect(top, &start);
    struct Case {
        const char* name;
        int end_key;  // 0: release the button
        POINT expected_origin;
    } cases[] = {
        {"released", 0, {start.left + 30, start.top + 30}},
        {"escaped", VK_ESCAPE, {start.left + 30, start.top + 30}},  // back where the second drag began
    };
    for (const auto& c : cases) {
        RECT before;
        GetWindowRect(top, &before);
        // Each drag grabs the caption 60 pixels from the frame's left and 10 from its top, and
        // moves 30,30.
        POINT from{before.left + 60, before.top + 10};
        display.move(nullptr, from);
        display.button(nullptr, from, true);
        display.move(nullptr, POINT{from.x + 30, from.y + 30});
        if (c.end_key) {
            inject_key_press(c.end_key);
        } else {
            display.button(nullptr, POINT{from.x + 30, from.y + 30}, false);
        }
        pump();
        RECT after;
        GetWindowRect(top, &after);
        EXPECT_EQ((POINT{after.left, after.top}), c.expected_origin) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        // After Escape the button is still down; this raw release clears it before the next round.
        kit::user::inject_mouse_button(kit::user::MouseButton::left, false, from);
        pump();
    }
}

// The system menu greys what cannot act on the window as it is; its Move and
// Size take the arrow keys, Enter keeps the place and Escape puts it back.
TEST_F(WindowTest, TheSystemMenuGreysWhatCannotActAndMovesAndSizesByKeys) {
    struct States {
        const char* name;
        DWORD style;
        bool maximized;
        std::vector<WPARAM> enabled;
    } states[] = {
        {"sizable", WS_OVERLAPPEDWINDOW, false, {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}},
        {"maximized", WS_OVERLAPPEDWINDOW, true, {SC_RESTORE, SC_MINIMIZE, SC_CLOSE}},
        {"fixed frame", WS_CAPTION | WS_SYSMENU, false, {SC_MOVE, SC_CLOSE}},
    };
    for (const auto& c : states) {
        HWND top = make_top(c.name, c.style);
        if (c.maximized) ShowWindow(top, SW_SHOWMAXIMIZED);
        pump();
        HMENU menu = GetSystemMenu(top, FALSE);
        std::vector<WPARAM> enabled;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT id = GetMenuItemID(menu, i);
            // Items with id 0 are skipped, so only commands are compared, in menu order.
            if (id && !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED)) enabled.push_back(id);
        }
        EXPECT_EQ(enabled, c.enabled) << c.name;
        DestroyWindow(top);
    }

    HWND top = make_top("keys");
    pump();
    RECT start;
    GetWindowRect(top, &start);
    struct Keys {
        const char* name;
        WPARAM command;
        std::vector<int> keys;
        RECT expected;
    } cases[] = {
        {"move",
         SC_MOVE,
         {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN},
         {start.left + 16, start.top + 8, start.right + 16, start.bottom + 8}},
        {"move escaped", SC_MOVE, {VK_RIGHT, VK_DOWN, VK_ESCAPE}, start},
        {"size right and bottom",
         SC_SIZE,
         {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
         {start.left, start.top, start.right + 8, start.bottom + 16}},
        {"size left, back and forth",
         SC_SIZE,
         {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RETURN},
         {start.left - 8, start.top, start.right, start.bottom}},
        {"size escaped", SC_SIZE, {VK_UP, VK_ESCAPE}, start},
    };
    // Each case begins from the same rectangle. The keys are queued first and then consumed by the
    // move or size mode that WM_SYSCOMMAND enters.
    for (const auto& c : cases) {
        SetWindowPos(top, nullptr, start.left, start.top, start.right - start.left, start.bottom - start.top,
                     SWP_NOZORDER);
        for (int key : c.keys) inject_key_press(key);
        SendMessage(top, WM_SYSCOMMAND, c.command, 0);
        pump();
        RECT after;
        GetWindowRect(top, &after);
        EXPECT_TRUE(EqualRect(&after, &c.expected))
            << c.name << ": " << after.left << "," << after.top << " " << after.right << "," << after.bottom;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
    // Maximized, Move does nothing: the keys reach the window as keys.
    ShowWindow(top, SW_SHOWMAXIMIZED);
    pump();
    RECT maximized;
    GetWindowRect(top, &maximized);
    // While maximized, Move starts nothing, so the arrow key goes to the window as a key and the
    // rectangle stays the same.
    inject_key_press(VK_RIGHT);
    SendMessage(top, WM_SYSCOMMAND, SC_MOVE, 0);
    pump();
    RECT after;
    GetWindowRect(top, &after);
    EXPECT_TRUE(EqualRect(&after, &maximized));
}

// A double click on the caption maximizes a window with a maximize box and restores it the
// next time; a window without one keeps its place.
TEST_F(WindowTest, ADoubleClickOnTheCaptionMaximizesAndRestores) {
    auto double_click_caption = [this](HWND top) {
        RECT r;
        GetWindowRect(top, &r);
        POINT at{r.left + 60, r.top + 10};
        // Two press/release pairs at the same point with no time advanced between them count as a
        // double click.
        for (int i = 0; i < 2; ++i) {
            display.button(nullptr, at, true);
            display.button(nullptr, at, false);
        }
        pump();
    };
    HWND top = make_top("boxes");
    pump();
    RECT normal;
    GetWindowRect(top, &normal);
    double_click_caption(top);
    EXPECT_TRUE(IsZoomed(top));
    double_click_caption(top);
    EXPECT_FALSE(IsZoomed(top));
    RECT restored;
    GetWindowRect(top, &restored);
    EXPECT_TRUE(EqualRect(&restored, &normal));

    // Without a maximize box, a double click on the caption leaves the window as it is.
    HWND fixed = make_top("no boxes", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    pump();
    double_click_caption(fixed);
    EXPECT_FALSE(IsZoomed(fixed));
}

// The caption's boxes act when the button goes up over them: maximize, then restore in its
// place, minimize, close. A release off the box, Escape or a box the style leaves without
// effect change nothing; a box held down shows sunken and comes back up when the pointer
// leaves it.
TEST_F(WindowTest, TheCaptionBoxesMaximizeRestoreMinimizeAndClose) {
    // The boxes by their distance from the window's right edge, and a point on the caption's
    // text by its distance from the left.
    const POINT close_box{-13, 12}, maximize_box{-29, 12}, minimize_box{-43, 12}, title{60, 12};
    // A negative x is measured from the window's right edge and a positive x from its left; y is
    // measured from the top.
    auto on_screen = [](HWND top, POINT p) {
        RECT r;
        GetWindowRect(top, &r);
        return POINT{p.x < 0 ? r.right + p.x : r.left + p.x, r.top + p.y};
    };
    // The button goes down on the box, and the pointer moves to the release point before the
    // button goes up there.
    auto click = [&](HWND top, POINT box, POINT release) {
        display.button(nullptr, on_screen(top, box), true);
        display.move(nullptr, on_screen(top, release));
        display.button(nullptr, on_screen(top, release), false);
        pump();
    };
    HWND top = make_top("boxes");
    pump();
    click(top, maximize_box, maximize_box);
    ASSERT_TRUE(IsZoomed(top));
    click(top, maximize_box, maximize_box);  // the restore box now
    EXPECT_FALSE(IsZoomed(top));
    click(top, maximize_box, title);
    EXPECT_FALSE(IsZoomed(top)) << "released off the box";
    // Escape cancels while the button is held. The raw release afterwards must not act, and
    // capture must already be gone.
    display.button(nullptr, on_screen(top, maximize_box), true);
    inject_key_press(VK_ESCAPE);
    pump();
    kit::user::inject_mouse_button(kit::user::MouseButton::left, false, on_screen(top, maximize_box));
    pump();
    EXPECT_FALSE(IsZoomed(top)) << "Escape while held";
    EXPECT_EQ(GetCapture(), nullptr);
    click(top, minimize_box, minimize_box);
    EXPECT_TRUE(IsIconic(top));
    ShowWindow(top, SW_RESTORE);

    HWND no_maximize = make_top("no maximize", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX);
    pump();
    // At the place where the maximize box would be, the click has no effect. The minimize box at
    // -43 still works.
    click(no_maximize, maximize_box, maximize_box);
    EXPECT_FALSE(IsZoomed(no_maximize));
    click(no_maximize, minimize_box, minimize_box);
    EXPECT_TRUE(IsIconic(no_maximize));

    // Held down, the box is drawn sunken (its face moves), and raised again off it.
    auto box_pixels = [&] {
        // Samples a fixed 14x14 square of the painted picture at x 172..185, y 6..19.
        gdi::Surface picture;
        EXPECT_TRUE(testing_kit::painted_picture(top, &picture));
        std::vector<gdi::Pixel> pixels;
        for (int y = 6; y < 20; ++y)
            for (int x = 172; x < 186; ++x) pixels.push_back(picture.at(x, y));
        return pixels;
    };
    const auto raised = box_pixels();
    std::vector<gdi::Pixel> held, left;
    // The two steps are queued to run in turn during the pump after the press. The first samples
    // the held box and moves off it; the second samples again and releases over the title, so no
    // command fires.
    display.then([&] {
        held = box_pixels();
        display.move(nullptr, on_screen(top, title));
    });
    display.then([&] {
        left = box_pixels();
        display.button(nullptr, on_screen(top, title), false);
    });
    display.button(nullptr, on_screen(top, maximize_box), true);
    pump();
    EXPECT_NE(held, raised);
    EXPECT_EQ(left, raised);

    // Releasing over the close box destroys the window.
    click(top, close_box, close_box);
    EXPECT_FALSE(IsWindow(top));
}

// Minimized from maximized, a window comes back maximized and keeps its normal place for the
// restore after; shown normal instead, it goes straight to that place.
TEST_F(WindowTest, AWindowMinimizedFromMaximizedIsRestoredMaximized) {
    HWND top = make_top("boxes");
    pump();
    RECT normal, maximized, now;
    GetWindowRect(top, &normal);
    ShowWindow(top, SW_SHOWMAXIMIZED);
    GetWindowRect(top, &maximized);
    // Minimized from maximized, the placement records RESTORETOMAXIMIZED and keeps the normal
    // rectangle. SW_RESTORE then brings back the maximized frame and SW_SHOWNORMAL the normal one.
    // The second SW_RESTORE always ends at normal.
    for (int restore_command : {SW_RESTORE, SW_SHOWNORMAL}) {
        ShowWindow(top, SW_SHOWMAXIMIZED);
        ShowWindow(top, SW_MINIMIZE);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(top, &placement);
        EXPECT_EQ(placement.showCmd, UINT(SW_SHOWMINIMIZED));
        EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
        EXPECT_TRUE(EqualRect(&placement.rcNormalPosition, &normal));
        ShowWindow(top, restore_command);
        GetWindowRect(top, &now);
        EXPECT_EQ(bool(IsZoomed(top)), restore_command == SW_RESTORE) << restore_command;
        EXPECT_TRUE(EqualRect(&now, restore_command == SW_RESTORE ? &maximized : &normal)) << restore_command;
        ShowWindow(top, SW_RESTORE);
        GetWindowRect(top, &now);
        EXPECT_FALSE(IsZoomed(top));
        EXPECT_TRUE(EqualRect(&now, &normal)) << restore_command;
    }
    // Minimized from its normal place, it comes back there.
    ShowWindow(top, SW_MINIMIZE);
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(top));
    GetWindowRect(top, &now);
    EXPECT_TRUE(EqualRect(&now, &normal));
}

// Every change of state repaints the caption's boxes for the new state, also where the window
// keeps its place (minimized by its box and brought back maximized, maximized again from
// minimized, minimized from normal), and tells the window its kind of size.
TEST_F(WindowTest, TheCaptionBoxesAndTheSizeKindFollowEveryChangeOfState) {
    // The hook lambda has no captures, so it records each WM_SIZE kind into a static vector.
    static std::vector<WPARAM> kinds;
    kinds.clear();
    set_proc_hook([](HWND, UINT message, WPARAM wParam, LPARAM, bool*) -> LRESULT {
        if (message == WM_SIZE) kinds.push_back(wParam);
        return 0;
    });
    HWND top = make_top("states");
    pump();
    // No ShowWindow command is -1, so this value can mark a step that clicks the box instead.
    constexpr int kMinimizeBox = -1;  // a click on the caption's minimize box
    const struct {
        int command;
        WPARAM kind;
    } steps[] = {
        {SW_SHOWMAXIMIZED, SIZE_MAXIMIZED}, {kMinimizeBox, SIZE_MINIMIZED},     {SW_RESTORE, SIZE_MAXIMIZED},
        {kMinimizeBox, SIZE_MINIMIZED},     {SW_SHOWMAXIMIZED, SIZE_MAXIMIZED}, {SW_RESTORE, SIZE_RESTORED},
        {SW_MINIMIZE, SIZE_MINIMIZED},      {SW_RESTORE, SIZE_RESTORED},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].command == kMinimizeBox) {
            RECT r;
            GetWindowRect(top, &r);
            // The minimize box lies 43 pixels from the right edge and 12 from the top, as in the
            // caption-box test.
            const POINT box{r.right - 43, r.top + 12};
            display.button(nullptr, box, true);
            display.button(nullptr, box, false);
        } else {
            ShowWindow(top, steps[i].command);
        }
        pump();
        gdi::Surface picture;
        // Each step must still paint, and the last size kind and the minimized/maximized state
        // must agree with the step.
        EXPECT_TRUE(testing_kit::painted_picture(top, &picture)) << "step " << i;
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.back(), steps[i].kind) << "step " << i;
        EXPECT_EQ(bool(IsIconic(top)), steps[i].kind == SIZE_MINIMIZED) << "step " << i;
        EXPECT_EQ(bool(IsZoomed(top)), steps[i].kind == SIZE_MAXIMIZED) << "step " << i;
    }
}

// A drag faster than the window can follow puts the pointer over another
// window: the capture holds through the drag, so the frame still follows and
// the other window hears nothing.
TEST_F(WindowTest, AFastCaptionDragKeepsThePointer) {
    HWND other = make_top("other");
    // The other window is moved well away, to 600,300, so the single jump below lands on it. The
    // hook counts any mouse message it receives.
    SetWindowPos(other, nullptr, 600, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND top = make_top("drag");
    pump();
    static HWND heard_for = nullptr;
    static int heard = 0;
    heard_for = other;
    heard = 0;
    set_proc_hook([](HWND hwnd, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        if (hwnd == heard_for && m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ++heard;
        return 0;
    });
    RECT start;
    GetWindowRect(top, &start);
    const POINT from{start.left + 60, start.top + 10};
    RECT far_window;
    GetWindowRect(other, &far_window);
    const POINT over_other{far_window.left + 50, far_window.top + 60};
    HWND held_by = nullptr;
    display.move(nullptr, from);
    display.button(nullptr, from, true);
    display.move(nullptr, over_other);  // one jump, well past the frame's edge
    // While the drag is under way, this step records who holds capture and then finishes the drag
    // 5,5 further on.
    display.then([&] {
        held_by = GetCapture();
        display.move(nullptr, POINT{over_other.x + 5, over_other.y + 5});
        display.button(nullptr, POINT{over_other.x + 5, over_other.y + 5}, false);
    });
    pump();
    EXPECT_EQ(held_by, top) << "the drag held the capture while the pointer was elsewhere";
    RECT after;
    GetWindowRect(top, &after);
    // The frame moves by the pointer's whole travel: start plus (end - from) on each axis.
    EXPECT_EQ((POINT{after.left, after.top}),
              (POINT{start.left + over_other.x + 5 - from.x, start.top + over_other.y + 5 - from.y}));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, SizingByTheCornerStopsAtTheMinimum) {
    HWND top = make_top("size");
    pump();
    RECT r;
    GetWindowRect(top, &r);
    // The press lands 2 pixels inside the bottom-right corner. Dragging it 500 pixels past the
    // top-left must stop at SM_CXMIN by SM_CYMIN, with the top-left corner kept.
    POINT corner{r.right - 2, r.bottom - 2};
    display.move(nullptr, corner);
    display.button(nullptr, corner, true);
    display.move(nullptr, POINT{r.left - 500, r.top - 500});
    display.button(nullptr, POINT{r.left - 500, r.top - 500}, false);
    pump();
    RECT after;
    GetWindowRect(top, &after);
    EXPECT_EQ(after.right - after.left, GetSystemMetrics(SM_CXMIN));
    EXPECT_EQ(after.bottom - after.top, GetSystemMetrics(SM_CYMIN));
    EXPECT_EQ((POINT{after.left, after.top}), (POINT{r.left, r.top}));
}

TEST_F(WindowTest, ARightClickAsksTheParentForAContextMenu) {
    HWND top = make_top();
    HWND child = make_child(top, 1, RECT{10, 10, 50, 50});
    static std::vector<std::pair<HWND, POINT>> asked;
    asked.clear();
    set_proc_hook([](HWND hwnd, UINT m, WPARAM w, LPARAM l, bool*) -> LRESULT {
        if (m == WM_CONTEXTMENU) asked.emplace_back(reinterpret_cast<HWND>(w), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        (void)hwnd;
        return 0;
    });
    pump();
    display.click(child, POINT{5, 6}, kit::user::MouseButton::right);
    pump();
    // The child hears WM_CONTEXTMENU first and passes it up; the parent's copy still names the
    // child.
    ASSERT_EQ(asked.size(), 2u);  // child and parent
    EXPECT_EQ(asked[0].first, child);
    // 115,116 is the click at 5,6 in the child plus the child's offset of 10,10 in the top window,
    // so the top's client origin lies at 100,100.
    EXPECT_EQ(asked[0].second, (POINT{115, 116}));
    EXPECT_EQ(asked[1].first, child);  // the parent hears which window was clicked
}

// Shift+F10 and the context-menu key ask the window with the keyboard for its menu with
// no point: it places the menu itself. Shift may be let go before F10.
TEST_F(WindowTest, TheKeyboardAsksTheFocusForAContextMenuWithNoPoint) {
    HWND top = make_top();
    HWND child = make_child(top, 1, RECT{10, 10, 50, 50});
    static std::vector<std::pair<HWND, POINT>> asked;
    // The hook lambda has no captures, so it records into a static vector, which is cleared at the
    // start of each case.
    set_proc_hook([](HWND, UINT m, WPARAM w, LPARAM l, bool*) -> LRESULT {
        if (m == WM_CONTEXTMENU) asked.emplace_back(reinterpret_cast<HWND>(w), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        return 0;
    });
    pump();
    struct Key {
        int vk;
        bool down;
    };
    struct Case {
        const char* keys;
        std::vector<Key> events;
        bool asks;
    } cases[] = {
        {"Shift+F10", {{VK_SHIFT, true}, {VK_F10, true}, {VK_F10, false}, {VK_SHIFT, false}}, true},
        {"Shift+F10, Shift let go first", {{VK_SHIFT, true}, {VK_F10, true}, {VK_SHIFT, false}, {VK_F10, false}}, true},
        {"context-menu key", {{VK_APPS, true}, {VK_APPS, false}}, true},
        {"Shift+F9", {{VK_SHIFT, true}, {VK_F9, true}, {VK_F9, false}, {VK_SHIFT, false}}, false},
    };
    for (const Case& c : cases) {
        asked.clear();
        SetFocus(child);
        for (const Key& key : c.events) kit::user::inject_key(key.vk, key.down);
        pump();
        if (!c.asks) {
            EXPECT_TRUE(asked.empty()) << c.keys;
            continue;
        }
        ASSERT_EQ(asked.size(), 2u) << c.keys;  // the focus, then its parent
        EXPECT_EQ(asked[0].first, child) << c.keys;
        EXPECT_EQ(asked[1].first, child) << c.keys;
        // -1,-1 marks a request from the keyboard, which leaves the placing of the menu to the
        // window.
        EXPECT_EQ(asked[1].second, (POINT{-1, -1})) << c.keys;
    }
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(WindowTest, TheWindowOwnsItsRegionAndGivesCopies) {
    HWND top = make_top();
    HRGN shape = CreateRectRgn(0, 0, 50, 40);
    EXPECT_EQ(GetWindowRgn(top, shape), 0);  // none yet
    // After SetWindowRgn the window holds shape, so the test never deletes it. GetWindowRgn copies
    // into the caller's region and returns its kind.
    SetWindowRgn(top, shape, FALSE);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(top, copy), SIMPLEREGION);
    RECT box;
    GetRgnBox(copy, &box);
    EXPECT_EQ(box, (RECT{0, 0, 50, 40}));
    // The copy is the caller's, so the test deletes it.
    DeleteObject(copy);
    RECT frame;
    GetWindowRect(top, &frame);
    // 60 pixels in lies past the 50-wide region, so no window is found there.
    EXPECT_EQ(WindowFromPoint(POINT{frame.left + 60, frame.top + 5}), nullptr);
    // A null region restores the full rectangle, so the same point finds the window again.
    SetWindowRgn(top, nullptr, FALSE);  // back to the rectangle
    EXPECT_EQ(WindowFromPoint(POINT{frame.left + 60, frame.top + 5}), top);
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(WindowTest, TheDesktopCoversTheScreenAndNeverTakesTheMouse) {
    HWND desktop = GetDesktopWindow();
    // Every call returns the same desktop handle.
    EXPECT_EQ(GetDesktopWindow(), desktop);
    RECT r;
    GetWindowRect(desktop, &r);
    EXPECT_EQ(r, (RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    // A point that no other window covers finds nothing, rather than the desktop.
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
}

}  // namespace
}  // namespace user_test
