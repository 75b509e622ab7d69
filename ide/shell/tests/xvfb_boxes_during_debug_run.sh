#!/bin/sh
# The keyboard after boxes and dialogs close during a debug run stopped at its
# breakpoint, with the simulator's window beside Corvel's. Ten times: Find in
# Files (Alt+E, I) with its text cleared and Enter says "Null string
# specified."; Enter closes the box and the keyboard is in the dialog again,
# Escape closes the dialog and the keyboard is Corvel's, not the simulator's.
# Then F10 steps a line in Corvel. With "openbox" as the fourth argument the
# same runs under a window manager, which picks a window for the keyboard
# whenever one that had it goes. Screenshots kept for CI.
# Usage: xvfb_boxes_during_debug_run.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-boxes-during-debug-run
. "$(dirname "$0")/xvfb_corvel.sh"

find_dialog_shown() { test -n "$(named_window '^Find In Files$')"; }
find_dialog_gone() { ! find_dialog_shown; }
keyboard_holder() { xdotool getwindowfocus getwindowname 2>/dev/null || echo "no window"; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
run_to_breakpoint
wait_for "the stop left X's keyboard away from Corvel" keyboard_with "$pid"
shot stopped

for round in 1 2 3 4 5 6 7 8 9 10; do
  xdotool key alt+e i
  wait_for "round $round: Alt+E, I opened no Find in Files" find_dialog_shown
  wait_for "round $round: Find in Files came up without the keyboard ($(keyboard_holder) has it)" keyboard_with "$pid"
  xdotool key Delete Return
  wait_for "round $round: Enter with no text showed no box" question_shown
  [ "$round" != 1 ] || shot box
  xdotool key Return
  wait_for "round $round: Enter left the box open" no_message_box
  wait_for "round $round: after the box the keyboard is with $(keyboard_holder), not Corvel's dialog" \
    keyboard_with "$pid"
  xdotool key Escape
  wait_for "round $round: Escape left Find in Files open" find_dialog_gone
  wait_for "round $round: after the dialog the keyboard is with $(keyboard_holder), not Corvel" keyboard_with "$pid"
done
xdotool key F10
wait_for "F10 after the boxes did not step to line 17" mark_on_line 17
shot stepped
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
echo "after ten boxes and dialogs closed during the debug run the keyboard was Corvel's each time${with_wm:+ under $with_wm};" \
  "screenshots in $shots"
