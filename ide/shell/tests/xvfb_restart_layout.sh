#!/bin/sh
# Corvel closed and started again shows what it showed, on an X server (Xvfb) with the SDL
# display: a first debug run stops at its breakpoint, Alt+3, Alt+5 and Alt+6 open the watch,
# register and memory windows beside the Output pane, and two drags of the splitters between
# them size the windows, the memory window wider than it opened. Shift+F5 ends the run (the debug
# windows go with it), and Alt+F4 closes Corvel. Started again, the screen above the status bar
# is the one Corvel closed with, pixel for pixel, but for the texts of the source and the Output
# pane (the bottom row as high, the bars and panes in their places); the next run stops at the breakpoint, the same keys open the debug windows, and their
# row of tab strips is the one the first run showed (each window as wide, each strip with the
# room it had and the same tabs in view). With "openbox" as the fourth argument the same runs
# under a window manager. Screenshots kept for CI.
# Usage: xvfb_restart_layout.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-restart-layout
xvfb_more_tools=compare
. "$(dirname "$0")/xvfb_corvel.sh"
. "$(dirname "$0")/xvfb_dock_row.sh"

# The parts of the screen compared, each kept in the picture file given. The frame: all above the
# status bar (whose clock moves), less the source's text, whose caret no start keeps, and the
# Output pane's text, the last build's messages, which no start keeps either. The tab strips: the
# row of the docked windows' strips, below their panes' texts and registers.
frame_part() {
  keep_part "$1" 0 0 1024 744 &&
    convert "$1" -fill black -draw 'rectangle 256,88 995,473' -draw 'rectangle 14,530 1005,727' "$1"
}
tab_strips_part() { keep_part "$1" 0 724 1024 20; }
# Whether the screen shows the part (its function, first) as it was kept as <name>.png; while it
# does not, where it differs is kept as <shot_name>-<name>-differing.png for the failure.
shows_as() {
  "$1" "$work/now.png" || return 1
  differing="$shots/$shot_name-$2-differing.png"
  pixels="$(compare -metric AE "$work/$2.png" "$work/now.png" "$differing" 2>&1)"
  [ "$pixels" = 0 ] && rm -f "$differing"
}
# The screen settles before a part is kept as <name>.png.
keep_settled() { wait_for "the screen did not settle before it was kept as $2" at_rest "$1" "$work/$2.png"; }

start_with_debug_windows
size_debug_windows
sized="$(widths)"
keep_settled tab_strips_part strips
shot sized
end_run
keep_settled frame_part closed
shot closed
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended

start_corvel --nosplash
wait_drawn
wait_for "started again, Corvel did not show what it closed with (see $shot_name-closed-differing.png)" \
  shows_as frame_part closed
shot started
next_run
open_debug_windows
wait_for "the debug windows came back at $(widths), not at $sized" widths_are "$sized"
wait_for "the tab strips did not come back as the first run showed them (see $shot_name-strips-differing.png)" \
  shows_as tab_strips_part strips
shot reopened
end_run
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "Corvel came back as it closed, and its debug windows' tab strips as the first run showed them; screenshots in $shots"
