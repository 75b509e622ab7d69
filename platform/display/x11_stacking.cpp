/*
 * Raises or lowers an SDL window in the X stacking order directly through Xlib. Windows that SDL
 * does not report as X11 ones are left alone.
 */
#include "platform/display/x11_stacking.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit::display {

namespace {

bool on_x(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in before it answers.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void raise_without_keyboard(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!on_x(window, info)) return;
    XRaiseWindow(info.info.x11.display, info.info.x11.window);
    // Flushing sends the request now, instead of leaving it queued until the next read or write on
    // the connection.
    XFlush(info.info.x11.display);
}

void lower_on_screen(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!on_x(window, info)) return;
    XLowerWindow(info.info.x11.display, info.info.x11.window);
    // Flushed for the same reason as the raise above.
    XFlush(info.info.x11.display);
}

}  // namespace kit::display
