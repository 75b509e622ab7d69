#!/bin/sh
# The keyboard after a message box, during a debug run stopped at its
# breakpoint on a bare X server (Xvfb) with the SDL display: Alt+3 opens the
# watch window with the keyboard in it, a watch of a name the program does not
# have is typed and selected, and Set Memory from its menu (Shift+F10, Up,
# Enter) says "Not a valid Address!". Once Enter has closed the box, the keys
# typed next go to the watch window, where they start editing the watch,
# not into the source window: Escape drops the edit, and Ctrl+S leaves the
# source file as it was. With "openbox" as the fourth argument the same runs
# under a window manager. Screenshots kept for CI.
# Usage: xvfb_box_keyboard.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-box-keyboard
. "$(dirname "$0")/xvfb_corvel.sh"
. "$(dirname "$0")/xvfb_dock_row.sh"

# Corvel's windows X shows: the main window, and a popup menu or a box while one is open.
corvel_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
more_windows() { [ "$(corvel_windows)" -gt "$windows_before" ]; }
as_before() { [ "$(corvel_windows)" -eq "$windows_before" ]; }
box_gone() { ! question_shown; }
# The watch's name being edited: a white field over its selected (navy) cell, right of the
# two letters typed.
watch_edited() { shows 62 552 30 8 '#FFFFFF' && not shows 62 552 30 8 '#000080'; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
run_to_breakpoint
wait_for "the stop left X's keyboard away from Corvel" keyboard_with "$pid"
select_new_watch nowhere
windows_before="$(corvel_windows)"
xdotool key shift+F10
wait_for "Shift+F10 in the watch window opened no menu" more_windows
xdotool key Up
sleep 0.3
xdotool key Return
wait_for "Set Memory on a watch of no address showed no box" question_shown
shot box
xdotool key Return
wait_for "Enter left the box open" box_gone
wait_for "Enter on the box left a window of Corvel's open" as_before
wait_for "after the box X's keyboard is away from Corvel" keyboard_with "$pid"
xdotool type --delay 100 zz
wait_for "the keys typed after the box did not start editing the watch" watch_edited
shot typed
xdotool key Escape
wait_for "Escape did not end the edit of the watch" not watch_edited
xdotool key ctrl+s
# Shift+F5 comes after Ctrl+S: once the simulator has gone, Ctrl+S has been read.
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
cmp -s "$work/hello.asm" "$sample/hello.asm" ||
  fail "the keys typed after the box went into the source window: $(diff "$sample/hello.asm" "$work/hello.asm")"
echo "after the box the keys went back to the watch window${with_wm:+ under $with_wm}; screenshots in $shots"
