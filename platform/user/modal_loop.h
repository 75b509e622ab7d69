#pragma once
// The loop under every mouse-driven modal operation (scroll-bar tracking,
// menus, drags). It ends when the handler says so, when the capture is lost,
// on WM_QUIT, which is posted again for the outer loop, or on a close request.
#include <functional>
#include <utility>

#include "platform/user/user_types.h"

namespace kit::user {

// passed_on ends the loop as a cancel would, and the mouse message that ended it goes on,
// once the capture is gone, to the window under the pointer as if no loop had taken it.
enum class LoopStep { keep_going, finished, cancelled, passed_on };

// A timer id a loop may set on its capture window; its WM_TIMER goes to the
// loop's handler instead of the window.
constexpr UINT_PTR kLoopTimerId = 0xFFF0;

// Sets the capture to `capture` and hands every mouse and keyboard message,
// and the loop timer, to `handle` (other messages are dispatched as usual). Returns the step that
// ended the loop: cancelled for a lost capture or WM_QUIT. A loop run from the
// handler of one that holds the capture for the same window (a click on a
// dropped list's scroll bar) leaves the capture to that loop when it ends.
// `on_idle` runs each time the queue is found empty, before the loop waits.
// Every modal loop (dialogs, message boxes, property sheets, capture loops)
// runs inside one of these. A close request (WM_CLOSE) for a window beneath
// running loops (one that contains or owns their windows) ends those loops
// as a Cancel and is posted again, so that it is carried out once the
// handlers that opened them have returned and nothing on their stack
// outlives the window.
class ModalLoopScope {
public:
    // `window` is the loop's dialog when `closes_itself` (a close for it is
    // its own Cancel, not held back), otherwise its capture window.
    ModalLoopScope(HWND window, bool closes_itself);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

    // A close request ended the loop, or its capture was taken: it should leave as cancelled.
    bool cancelled() const { return cancelled_; }
    // The loop holds the capture for `window`.
    bool captures_for(HWND window) const { return !closes_itself_ && window_ == window; }
    // What goes at once when the capture is taken, before the loop gets to leave.
    void when_capture_lost(std::function<void()> act) { on_capture_lost_ = std::move(act); }

private:
    friend bool hold_close_for_modal_loops(HWND, WPARAM, LPARAM);
    friend HWND modal_owner(HWND);
    friend void capture_lost(HWND);
    HWND window_;
    bool closes_itself_;
    bool cancelled_ = false;
    std::function<void()> on_capture_lost_;
    ModalLoopScope* outer_;
};

// Told by the capture's bookkeeping that `window` lost the mouse (another window took it, it was
// released, a box disabled the window it lies in): each capture loop for it ends at its next step,
// even should the window take the mouse again before then, and what such a loop shows over other
// windows goes at once, so that nothing of it stays over a box that came up.
void capture_lost(HWND window);

// Offered each WM_CLOSE before its window sees it: true when the close was
// held back (and posted again) for modal loops running over that window.
bool hold_close_for_modal_loops(HWND hwnd, WPARAM wParam, LPARAM lParam);

// The window a modal box or dialog asked to be owned by `requested` gets as
// owner: its top-level window or, when a modal dialog already runs over that
// one (which it disabled), the innermost such dialog, so that the box
// disables and gives the keyboard back to the window the person works in.
HWND modal_owner(HWND requested);

// What a modal box, dialog or sheet takes from the window it runs over and
// gives back however it ends. Made before the box is (making it may move the
// keyboard), it notes which window has the keyboard. `disable_owner` takes the
// owner out of use while the box runs, and the mouse from whatever window held
// it (a drag's loop waits beneath the box, and would take the box's clicks), be
// it in the owner, owned by it (a floating bar) or elsewhere. `give_back` (on
// destruction at the latest; nothing when the owner was never taken) enables
// the owner again if it was enabled, activates it and returns the keyboard to
// the window that had it, when that one can still take it; otherwise the
// keyboard stays where activating the owner put it (a frame hands it to its
// view, which need not be where the person was typing).
class ModalOwnerHold {
public:
    explicit ModalOwnerHold(HWND owner);
    ~ModalOwnerHold() { give_back(); }
    ModalOwnerHold(const ModalOwnerHold&) = delete;
    ModalOwnerHold& operator=(const ModalOwnerHold&) = delete;

    HWND owner() const { return owner_; }
    void disable_owner();
    void give_back();

private:
    HWND owner_;
    HWND focus_;
    bool held_ = false;
    bool enable_again_ = false;
};

// `on_capture_lost` runs as the capture is taken, while the loop may be waiting under a box: it
// hides what the loop shows (it must free nothing the loop goes on to use).
LoopStep run_capture_loop(HWND capture, const std::function<LoopStep(const MSG&)>& handle,
                          const std::function<void()>& on_idle = {}, std::function<void()> on_capture_lost = {});

bool is_mouse_message(UINT message);
bool is_key_message(UINT message);

}  // namespace kit::user
