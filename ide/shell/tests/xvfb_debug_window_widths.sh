#!/bin/sh
# The debug windows as the user sized them, kept from run to run, on an X server (Xvfb) with the
# SDL display: the first debug run stops at its breakpoint, Alt+3, Alt+5 and Alt+6 open the watch,
# register and memory windows beside the Output pane, and two drags of the splitters between them
# give the four uneven widths. Shift+F5 ends the run (the debug windows go with it), and two more
# runs each stop at the breakpoint (F5, F1 on the simulator) and open the same windows, the last
# after Alt+F4 and a new start of Corvel: they come back at the widths the user gave, read from the
# splitters on the screen. With "openbox" as the fourth argument the same runs under a window
# manager. Screenshots kept for CI.
# Usage: xvfb_debug_window_widths.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-debug-window-widths
. "$(dirname "$0")/xvfb_corvel.sh"

. "$(dirname "$0")/xvfb_dock_row.sh"

start_with_debug_windows
shot docked
size_debug_windows
sized="$(widths)"
shot sized
echo "sized by the user: $sized"
set -- $sized
[ "$1" -ne "$2" ] && [ "$2" -ne "$3" ] && [ "$3" -ne "$4" ] || fail "the drags left even widths: $sized"

for run in 2 3; do
  end_run
  if [ "$run" -eq 3 ]; then
    # Corvel closed with the debug windows hidden and started again before the third run.
    xdotool key alt+F4
    wait_for "Alt+F4 did not end Corvel" corvel_ended
    start_corvel --nosplash
    wait_drawn
  fi
  next_run
  open_debug_windows
  wait_for "run $run did not show the debug windows at $sized (it showed $(widths) first)" widths_are "$sized"
  shot "run$run"
done
end_run
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the debug windows kept the widths the user gave ($sized) over three runs and a restart; screenshots in $shots"
