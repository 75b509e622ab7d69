// Spin buttons: range and position, the buddy's text, steps by click, hold,
// and the buddy's arrow keys, with the parent's notifications.
#include <string>
#include <vector>

#include "platform/user/tests/user_fixture.h"

namespace user_test {
namespace {

std::vector<std::string> notices;
// When set, the hook returns nonzero from UDN_DELTAPOS, and the control then leaves its position
// as it was: the "refused" case keeps 5 and hears no position notice.
bool refuse_steps = false;
// When set, the hook destroys the control from inside its own UDN_DELTAPOS notification, so the
// test can check that the control does nothing more with itself afterwards.
bool destroy_on_step = false;

// Turns what the parent hears into strings in notices: "delta <pos> <delta>" for UDN_DELTAPOS, and
// "v " or "h " followed by "position N" or "end" for the scroll messages. A step up from 5 is
// logged as "delta 5 1", "v position 6", "v end".
LRESULT parent_hook(HWND, UINT m, WPARAM w, LPARAM l, bool* handled) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS) {
        auto* change = reinterpret_cast<NMUPDOWN*>(l);
        notices.push_back("delta " + std::to_string(change->iPos) + " " + std::to_string(change->iDelta));
        // hdr.hwndFrom is the spin control itself, so this destroys the control while it is still
        // sending its notification.
        if (destroy_on_step) DestroyWindow(change->hdr.hwndFrom);
        *handled = true;
        return refuse_steps;
    }
    if (m == WM_VSCROLL || m == WM_HSCROLL) {
        // HIWORD is cast to short so that a negative position reads as negative. Every code other
        // than SB_THUMBPOSITION is logged as "end".
        std::string code = LOWORD(w) == SB_THUMBPOSITION ? "position " + std::to_string(short(HIWORD(w))) : "end";
        notices.push_back(std::string(m == WM_VSCROLL ? "v " : "h ") + code);
        *handled = true;
    }
    return 0;
}

class UpDownTest : public UserTest {
protected:
    // The shared globals are reset and the hook is installed before the top window is made, so
    // each test starts with an empty log and the hook sees the parent's messages from the
    // beginning.
    void SetUp() override {
        UserTest::SetUp();
        notices.clear();
        refuse_steps = false;
        destroy_on_step = false;
        set_proc_hook(parent_hook);
        top = make_top();
    }
    HWND make_spin(DWORD style, HWND buddy = nullptr) {
        // The spin is a 16x24 child of top with control id 4. Its buddy, if any, is attached only
        // after creation.
        HWND spin = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | style, 150, 10, 16, 24, top,
                                   reinterpret_cast<HMENU>(std::uintptr_t(4)), nullptr, nullptr);
        if (buddy) SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
        return spin;
    }
    HWND make_edit() {
        return CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 80, 24, top, nullptr, nullptr,
                              nullptr);
    }
    static std::string text_of(HWND hwnd) {
        // The 64-byte buffer cuts any longer text, and the zero fill keeps it terminated.
        char text[64] = {};
        GetWindowText(hwnd, text, int(sizeof text));
        return text;
    }
    HWND top = nullptr;
};

TEST_F(UpDownTest, RangeAndPosition) {
    HWND spin = make_spin(0);
    // The low word is the upper end and the high word the lower end, so MAKELPARAM(10, 0) below
    // sets the range 0..10.
    EXPECT_EQ(SendMessage(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100)) << "upper 0, lower 100";
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(10, 0));

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        int pos_after;
    };
    // Each row lists the return value and then the position. SETPOS returns the previous position
    // and clamps: 15 becomes 10, -3 becomes 0. The 32-bit range -500..70000 keeps position 0,
    // 65000 fits that range, and -900 clamps to -500. SETBASE rejects 8 and returns 0; for 16 it
    // returns the old base, 10.
    const Case cases[] = {
        {UDM_SETPOS, 0, MAKELPARAM(7, 0), 0, 7},
        {UDM_SETPOS, 0, MAKELPARAM(15, 0), 7, 10},  // clamped to the upper end
        {UDM_SETPOS, 0, MAKELPARAM(-3, 0), 10, 0},
        {UDM_SETRANGE32, WPARAM(-500), 70000, 0, 0},
        {UDM_SETPOS32, 0, 65000, 0, 65000},
        {UDM_SETPOS32, 0, -900, 65000, -500},
        {UDM_SETBASE, 8, 0, 0, -500},  // only 10 and 16
        {UDM_SETBASE, 16, 0, 10, -500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(spin, c.message, c.wParam, c.lParam), c.result) << c.message << " " << c.lParam;
        EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), c.pos_after) << c.message << " " << c.lParam;
    }
    int lower = 0, upper = 0;
    // The 32-bit range is returned through the two pointers, lower first.
    SendMessage(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, -500);
    EXPECT_EQ(upper, 70000);
    EXPECT_EQ(SendMessage(spin, UDM_GETBASE, 0, 0), 16);
}

TEST_F(UpDownTest, TheBuddyShowsAndGivesThePosition) {
    struct Case {
        DWORD style;
        WPARAM base;
        int pos;
        const char* text;
    };
    // Decimal text gets comma separators unless UDS_NOTHOUSANDS is set. Base 16 gives "0x" and
    // four upper-case digits, so 1234 shows as "0x04D2". Without UDS_SETBUDDYINT the edit stays
    // empty.
    const Case cases[] = {
        {UDS_SETBUDDYINT, 10, 1234567, "1,234,567"}, {UDS_SETBUDDYINT, 10, -1234, "-1,234"},
        {UDS_SETBUDDYINT, 10, 999, "999"},           {UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 10, 1234, "1234"},
        {UDS_SETBUDDYINT, 16, 1234, "0x04D2"},       {0, 10, 1234, ""},  // the buddy's text is its own
    };
    for (const Case& c : cases) {
        HWND edit = make_edit();
        HWND spin = make_spin(c.style, edit);
        // The wide range keeps every case's position from being clamped.
        SendMessage(spin, UDM_SETRANGE32, WPARAM(-2000000), 2000000);
        SendMessage(spin, UDM_SETBASE, c.base, 0);
        SendMessage(spin, UDM_SETPOS32, 0, c.pos);
        EXPECT_EQ(text_of(edit), c.text) << c.pos;
        EXPECT_EQ(SendMessage(spin, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(edit));
        // Both windows are destroyed so the next case starts with a fresh pair.
        DestroyWindow(spin);
        DestroyWindow(edit);
    }

    // Typed text is read back; text that is no number is reported in the high word.
    HWND edit = make_edit();
    HWND spin = make_spin(UDS_SETBUDDYINT, edit);
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(100, 0));
    // Separators are ignored when the text is read back, so "4,2" reads as 42.
    SetWindowText(edit, "4,2");
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS, 0, 0), MAKELONG(42, 0));
    SetWindowText(edit, "250");
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS, 0, 0), MAKELONG(100, 0)) << "clamped to the range";
    SetWindowText(edit, "forty");
    // A high word of 1 marks text that is no number. The position stays at the 100 clamped from
    // "250", and GETPOS32 reports the error through its pointer.
    EXPECT_EQ(HIWORD(std::uintptr_t(SendMessage(spin, UDM_GETPOS, 0, 0))), 1);
    BOOL error = FALSE;
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 100);
    EXPECT_TRUE(error);
}

TEST_F(UpDownTest, AlignedToTheBuddyItTakesRoomFromIt) {
    HWND edit = make_edit();  // 10..90 across
    HWND spin = make_spin(UDS_ALIGNRIGHT, edit);
    RECT e, s;
    GetWindowRect(edit, &e);
    GetWindowRect(spin, &s);
    // The 80-wide edit gives up the spin's 16 pixels; the spin sits against the edit's new right
    // edge and keeps its own height of 24.
    EXPECT_EQ(e.right - e.left, 80 - 16);
    EXPECT_EQ(s.left, e.right);
    EXPECT_EQ(s.bottom - s.top, 24);
}

TEST_F(UpDownTest, ClicksStepAndTellTheParent) {
    struct Case {
        const char* name;
        DWORD style;
        int lower, upper, pos;
        bool upper_arrow;
        bool refuse;
        int pos_after;
        std::vector<std::string> heard;
    };
    // The reversed range (lower 100, upper 0) turns the up arrow into a delta of -1. At the end,
    // the step is still notified and reports the same position. With UDS_WRAP, 10 + 1 becomes 0. A
    // refused step sends no position notice, only the end.
    const Case cases[] = {
        {"up", 0, 0, 10, 5, true, false, 6, {"delta 5 1", "v position 6", "v end"}},
        {"down", 0, 0, 10, 5, false, false, 4, {"delta 5 -1", "v position 4", "v end"}},
        {"up on a reversed range", 0, 100, 0, 50, true, false, 49, {"delta 50 -1", "v position 49", "v end"}},
        {"held at the end", 0, 0, 10, 10, true, false, 10, {"delta 10 1", "v position 10", "v end"}},
        {"wrapping", UDS_WRAP, 0, 10, 10, true, false, 0, {"delta 10 1", "v position 0", "v end"}},
        {"refused", 0, 0, 10, 5, true, true, 5, {"delta 5 1", "v end"}},
        {"horizontal", UDS_HORZ, 0, 10, 5, true, false, 6, {"delta 5 1", "h position 6", "h end"}},
    };
    for (const Case& c : cases) {
        HWND spin = make_spin(c.style);
        SendMessage(spin, UDM_SETRANGE32, WPARAM(c.lower), c.upper);
        SendMessage(spin, UDM_SETPOS32, 0, c.pos);
        refuse_steps = c.refuse;
        notices.clear();
        bool horizontal = c.style & UDS_HORZ;
        // The points are in the spin's own coordinates. A vertical 16x24 spin has its up arrow in
        // the top half, at (8,4). A horizontal spin has its "upper" arrow on the right, at
        // (12,12), and the other on the left, at (3,12).
        POINT at =
            c.upper_arrow ? (horizontal ? POINT{12, 12} : POINT{8, 4}) : (horizontal ? POINT{3, 12} : POINT{8, 20});
        display.click(spin, at);
        pump();
        EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), c.pos_after) << c.name;
        EXPECT_EQ(notices, c.heard) << c.name;
        DestroyWindow(spin);
    }
}

TEST_F(UpDownTest, HoldingRepeatsAndSpeedsUp) {
    HWND spin = make_spin(0);
    SendMessage(spin, UDM_SETRANGE32, 0, 1000);
    // Steps are 1 from the start of a hold and 10 once the hold has lasted one second. GETACCEL is
    // given room for three entries and returns the count it filled, 2.
    const UDACCEL accels[] = {{0, 1}, {1, 10}};
    EXPECT_TRUE(SendMessage(spin, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accels)));
    UDACCEL read[3] = {};
    EXPECT_EQ(SendMessage(spin, UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(read)), 2);
    EXPECT_EQ(read[1].nInc, 10u);

    // The press steps once at once (to 1). Repeats begin at 500 ms (to 2), and at 1000 ms the step
    // is 10, which gives 12.
    display.button(spin, POINT{8, 4}, true);
    pump();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 1);
    display.advance(499);
    pump();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 1) << "not before the repeat delay";
    display.advance(1);
    pump();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 2);
    display.advance(500);  // a second held: steps of ten
    pump();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 12);
    // After the release, a further second passes without a step, and the last notice is the end of
    // scrolling.
    display.button(spin, POINT{8, 4}, false);
    pump();
    display.advance(1000);
    pump();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 12) << "released: no more steps";
    EXPECT_EQ(notices.back(), "v end");
}

TEST_F(UpDownTest, AParentMayDestroyTheControlWhenAsked) {
    HWND edit = make_edit();
    // With the default range (upper 0, lower 100), the up arrow steps by -1 from 0, hence "delta 0
    // -1". Only one delta is logged during the hold because the hook destroys the control on that
    // first step.
    HWND spin = make_spin(UDS_SETBUDDYINT | UDS_ARROWKEYS, edit);
    destroy_on_step = true;
    display.button(spin, POINT{8, 4}, true);
    display.advance(1000);
    display.button(spin, POINT{8, 4}, false);
    pump();
    EXPECT_FALSE(IsWindow(spin));
    EXPECT_EQ(notices, (std::vector<std::string>{"delta 0 -1", "v end"})) << "the capture went with it";
    // The buddy is its own again.
    SetFocus(edit);
    // With the control gone, the edit's arrow key reaches no spin, so the log stays at its two
    // entries.
    inject_key_press(VK_UP);
    pump();
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(UpDownTest, TheBuddysArrowKeysStepIt) {
    HWND edit = make_edit();
    HWND spin = make_spin(UDS_SETBUDDYINT | UDS_ARROWKEYS, edit);
    SendMessage(spin, UDM_SETRANGE32, 0, 10);
    SendMessage(spin, UDM_SETPOS32, 0, 3);
    SetFocus(edit);
    // Starting from 3, up, up, down gives 4, which the buddy shows as text.
    inject_key_press(VK_UP);
    inject_key_press(VK_UP);
    inject_key_press(VK_DOWN);
    pump();
    EXPECT_EQ(text_of(edit), "4");
    // Once the buddy changes, the old one's keys are its own again.
    HWND other = make_edit();
    // After the buddy changes, the old edit's VK_UP must not step the control, so the position
    // stays at 4.
    SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(other), 0);
    SetFocus(edit);
    inject_key_press(VK_UP);
    pump();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 4);
}

}  // namespace
}  // namespace user_test
