#!/bin/sh
# Tools > Customize... on a bare X server (Xvfb) with the SDL display, opened
# by the mouse and closed with Escape, then with its Cancel button, then with
# OK: after each the main window answers the mouse (a click on the menu bar's
# File item opens its menu, a click on Tools opens the next sheet). With
# "openbox" as the fourth argument the same runs under a window manager.
# Screenshots kept for CI.
# Usage: xvfb_customize_cancel.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-customize
. "$(dirname "$0")/xvfb_corvel.sh"

# Corvel's windows X shows: the main window, and a popup menu or the sheet while one is open.
corvel_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
menu_open() { [ "$(corvel_windows)" -gt 1 ]; }
menu_closed() { [ "$(corvel_windows)" -eq 1 ]; }
sheet_shown() { test -n "$(named_window '^Customize$')"; }
sheet_gone() { ! sheet_shown; }

# Tools on the menu bar (the main window is maximized past the screen's edges), then its
# Customize... item, both by the mouse.
open_customize() {
  xdotool mousemove 255 32 click 1
  wait_for "$1: a click on Tools opened no menu" menu_open
  sleep 0.3
  xdotool mousemove 293 71 click 1
  wait_for "$1: a click on Customize... showed no sheet" sheet_shown
  sleep 0.5
}
# A sheet button by its place from the sheet's bottom right corner: the buttons are 75 by 23
# pixels, 7 apart from the frame's 3-pixel border and from each other.
click_sheet_button() {
  eval "$(xdotool getwindowgeometry --shell "$(named_window '^Customize$')")"
  xdotool mousemove $((X + WIDTH - 3 - 7 - 37 - $1 * 81)) $((Y + HEIGHT - 3 - 7 - 11)) click 1
}
# The File menu opened by a click and closed again by one on the same item.
file_menu_by_mouse() {
  xdotool mousemove 45 32 click 1
  wait_for "after $1 a click on the File item opened no menu: Corvel ignores the mouse" menu_open
  shot "$2"
  xdotool mousemove 45 32 click 1
  wait_for "after $1 a second click on the File item left its menu open" menu_closed
  sleep 0.3
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn

open_customize "first"
shot sheet
xdotool key Escape
wait_for "Escape left the sheet open" sheet_gone
file_menu_by_mouse "Escape" after-escape

open_customize "after Escape"
click_sheet_button 0
wait_for "the Cancel button left the sheet open" sheet_gone
file_menu_by_mouse "the Cancel button" after-cancel

open_customize "after Cancel"
click_sheet_button 1
wait_for "the OK button left the sheet open" sheet_gone
file_menu_by_mouse "the OK button" after-ok
echo "after Customize's Escape, Cancel and OK the main window answers the mouse" \
  "${with_wm:+under $with_wm}; screenshots in $shots"
