#pragma once
// Input that went to other programs. Holding X's pointer with no button down
// would take every other program's clicks, so the display holds it only while a
// button is down; a press elsewhere then goes to the window under the pointer,
// and X tells this program of it only through XInput's raw events. Keys typed
// while another program, or a window manager's grab, has the keyboard never come
// here; X only tells when the keyboard leaves.
union SDL_Event;
struct SDL_Window;

namespace kit::display {

class X11Presses {
public:
    // Asks X for the raw presses on the connection of `window`, keeping what SDL
    // asked for there; false where X cannot report them.
    bool listen(SDL_Window* window);
    bool listening() const { return opcode_ >= 0; }
    // Given every event SDL passes on, in order: whether this one is X's raw report of a press
    // that went to a window not of this program (another program's, the window manager's).
    bool press_elsewhere(const SDL_Event& event);

private:
    int opcode_ = -1;  // XInput's
    // X gives the pointer's input to one of our windows now: the pointer is in it and no other
    // program holds it. The raw report of a press comes before the press itself, and after the
    // crossings that led the pointer where it was, so this says where the press went.
    bool pointer_ours_ = false;
};

// Whether `event` passes on X taking the keyboard from a window of ours: to another window,
// or for a grab (a window manager's Alt+Tab). It comes before SDL lets go of the keys it
// counted held.
bool keyboard_leaving(const SDL_Event& event);

}  // namespace kit::display
