#include "platform/display/x11_presses.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace kit::display {

bool X11Presses::listen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    int opcode = 0, first_event = 0, first_error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error)) return false;
    // From XInput 2.1 on, raw events reach a client whatever grab another holds.
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1)) return false;
    const ::Window root = DefaultRootWindow(display);
    // One mask per client and window: what SDL selected on the root stays selected.
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    int count = 0;
    if (XIEventMask* selected = XIGetSelectedEvents(display, root, &count)) {
        for (int i = 0; i < count; ++i) {
            if (selected[i].deviceid != XIAllMasterDevices) continue;
            std::copy_n(selected[i].mask, std::min(std::size_t(selected[i].mask_len), bits.size()), bits.begin());
        }
        XFree(selected);
    }
    XISetMask(bits.data(), XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, int(bits.size()), bits.data()};
    if (XISelectEvents(display, root, &mask, 1) != Success) return false;
    XFlush(display);
    opcode_ = opcode;
    return true;
}

bool X11Presses::press_elsewhere(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // Crossings come for our own windows only; one that another program's grab causes counts
    // too, as the press then goes to that program.
    if (x.type == EnterNotify || x.type == LeaveNotify) pointer_ours_ = x.type == EnterNotify;
    return opcode_ >= 0 && !pointer_ours_ && x.type == GenericEvent && x.xcookie.extension == opcode_ &&
           x.xcookie.evtype == XI_RawButtonPress;
}

bool keyboard_leaving(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == FocusOut && x.xfocus.detail != NotifyInferior && x.xfocus.detail != NotifyPointer;
}

}  // namespace kit::display
