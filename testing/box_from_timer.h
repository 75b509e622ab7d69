#pragma once
// A message box (or a modal dialog) its owner brings up from a timer, as a program's notice of its
// own work does, while the mouse is held in one of the program's windows (a
// drag, a label tip). Once the box waits, the script notes who has the mouse,
// lets the button go and clicks the box's OK; a box that click did not end is
// ended by the next step, so that the test goes on and says what went wrong.
#include <functional>
#include <utility>

#include "platform/display/headless.h"
#include "platform/user/user.h"

namespace testing_kit {

class BoxFromTimer {
public:
    // What comes up: a message box by default, or what `show` brings up (a modal dialog with
    // an OK button) over the owner it is given, returning its answer.
    explicit BoxFromTimer(std::function<int(HWND owner)> show = {}) : show_(std::move(show)) {}

    // Sets the timer and moves the clock to it: the box comes up at the next retrieval.
    // `under_box` runs while the box waits, before the click.
    void bring_up(kit::display::Headless& display, HWND owner, std::function<void()> under_box = {}) {
        current() = this;
        owner_ = owner;
        answer_ = 0;
        box_ = nullptr;
        held_mouse_ = nullptr;
        ::SetTimer(owner, kTimer, 10, &BoxFromTimer::fire);
        display.advance(10);
        display.then([this, &display, under_box = std::move(under_box)] {
            box_ = ::GetActiveWindow();
            held_mouse_ = ::GetCapture();
            if (under_box) under_box();
            display.button(nullptr, POINT{1, 1}, false);
            RECT ok{};
            if (const HWND button = ::GetDlgItem(box_, IDOK)) ::GetWindowRect(button, &ok);
            display.click(nullptr, POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
            display.then([box = box_, owner = owner_] {
                if (box != owner && ::IsWindow(box)) ::EndDialog(box, IDCANCEL);
            });
        });
    }
    // IDOK once the click on OK ended the box.
    int answer() const { return answer_; }
    // The window that had the mouse while the box waited.
    HWND held_mouse() const { return held_mouse_; }
    HWND box() const { return box_; }

private:
    static constexpr UINT_PTR kTimer = 0xB0C5;
    static BoxFromTimer*& current() {
        static BoxFromTimer* box = nullptr;
        return box;
    }
    static void fire(HWND owner, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(owner, id);
        BoxFromTimer* self = current();
        self->answer_ = self->show_
                            ? self->show_(owner)
                            : ::MessageBox(owner, "The simulator has ended.", "Corvel", MB_OK | MB_ICONEXCLAMATION);
    }

    std::function<int(HWND)> show_;
    HWND owner_ = nullptr;
    HWND box_ = nullptr;
    HWND held_mouse_ = nullptr;
    int answer_ = 0;
};

}  // namespace testing_kit
