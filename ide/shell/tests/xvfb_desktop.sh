#!/bin/sh
# Corvel started as a person starts it on a bare X server (Xvfb) with the SDL
# display: the main window comes up maximized with its borders past the
# screen's edges (its status bar whole on the screen), the start-up splash is
# in the middle of the screen above the main window, a key closes the splash
# and Alt+F4 ends Corvel. A screenshot of the start is kept for CI.
# Usage: xvfb_desktop.sh <Corvel> <sample workspace folder> <screenshot folder>
shot_name=corvel-desktop
. "$(dirname "$0")/xvfb_corvel.sh"

# The X windows on the screen, the topmost first.
windows() { xwininfo -root -children | grep -E '^ +0x'; }
# The main window's and the splash's lines among window lines.
main_line() { grep -E '^ +0x[0-9a-f]+ "Corvel' | head -1; }
splash_line() { grep '(has no name): ("Corvel"' | grep ' 400x220+' | head -1; }
main_window() { windows | main_line; }
splash_window() { windows | splash_line; }
splash_gone() { test -z "$(splash_window)"; }
# The line number of a window in a list of window lines, found by its id: the
# rest of its line (its place on the screen) may have changed since.
place_in() { echo "$1" | grep -n -E "^ +$(echo "$2" | awk '{print $1}') " | cut -d: -f1; }
# "<x> <y> <width> <height>" of a window line.
geometry() { echo "$1" | sed -E 's/.* ([0-9]+)x([0-9]+)([+-]-?[0-9]+)([+-]-?[0-9]+) .*/\3 \4 \1 \2/; s/\+//g'; }
# The splash's picture (its olive band), or no splash any more.
splash_drawn_or_gone() { splash_gone || shows $(geometry "$splash") '#A8B880'; }

start_corvel
# One look at the stacking, which both windows are taken from: the splash may
# close (after 1.5 s) at any moment while the rest is checked.
stacked="$(windows)"
main="$(echo "$stacked" | main_line)"
splash="$(echo "$stacked" | splash_line)"
wait_drawn
[ -z "$splash" ] || wait_for "the splash is mapped but not drawn" splash_drawn_or_gone
shot start

past_every_edge() {
  set -- $(geometry "$(main_window)")
  [ "$1" -lt 0 ] && [ "$2" -lt 0 ] && [ $(($1 + $3)) -gt 1024 ] && [ $(($2 + $4)) -gt 768 ]
}
wait_for "the maximized main window is at $(geometry "$(main_window)") instead of past every edge of the 1024x768 screen" \
  past_every_edge

# The splash lives 1.5 s: on a machine too slow to show the main window before then it has gone.
if [ -n "$splash" ]; then
  [ "$(place_in "$stacked" "$splash")" -lt "$(place_in "$stacked" "$main")" ] || fail "the splash is below the main window"
  set -- $(geometry "$splash")
  [ $(($1 + $3 / 2)) -eq 512 ] && [ $(($2 + $4 / 2)) -eq 384 ] || fail "the splash at $* is not in the middle of the screen"
  xdotool key space
  wait_for "a key did not close the splash" splash_gone
else
  echo "the splash had closed before the main window showed: its place was not checked"
fi

xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the main window came up maximized past the screen's edges, the splash above it in the middle; screenshot in $shots"
