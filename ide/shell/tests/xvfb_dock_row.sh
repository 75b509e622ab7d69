# Sourced after xvfb_corvel.sh by the sessions that look at the bottom row of docked windows
# during a debug run: the splitters between its windows read from the screen, their drags by
# the mouse, the watch, register and memory windows opened by their keys, a watch made and
# selected by keys, the end of a run and the next one stopped at its breakpoint.
# The bottom row of docked windows: the splitters between them span its height.
row_top=530
row_bottom=745
# The x of each splitter between two windows of the row, one a line: a column of the
# splitter's edges (white, face grey three times, grey, black) at three heights of the row, all
# above the panes' scroll arrows, whose edges look the same.
splitters_at() {
  import -window root -crop "1024x1+0+$1" +repage "$work/line.png" 2>/dev/null &&
    convert "$work/line.png" txt:- 2>/dev/null | awk -F'[,:]' 'NR > 1 {
      split($0, parts, "#"); colour[$1] = substr(parts[2], 1, 6); last = $1 }
      END { for (x = 0; x + 5 <= last; ++x)
              if (colour[x] == "FFFFFF" && colour[x + 1] == "C0C0C0" && colour[x + 2] == "C0C0C0" &&
                  colour[x + 3] == "C0C0C0" && colour[x + 4] == "808080" && colour[x + 5] == "000000") print x }'
}
splitters() {
  a="$(splitters_at $((row_top + 10)))"
  b="$(splitters_at $(((row_top + row_bottom) / 2)))"
  c="$(splitters_at $((row_bottom - 60)))"
  [ "$a" = "$b" ] && [ "$b" = "$c" ] && echo $a
}
three_splitters() { [ "$(splitters | wc -w)" -eq 3 ]; }
one_splitter() { [ "$(splitters | wc -w)" -eq 1 ]; }
no_splitters() { [ -z "$(splitters)" ]; }
# The four windows' widths, from the row's left edge to its right edge, the splitters between.
widths() {
  set -- $(splitters)
  echo "$1 $(($2 - $1 - 6)) $(($3 - $2 - 6)) $((1024 - $3 - 6))"
}
# A drag of the splitter at x by dx pixels, in steps as a hand makes it.
drag_splitter() {
  y=$(((row_top + row_bottom) / 2))
  xdotool mousemove $(($1 + 3)) "$y"
  sleep 0.3
  xdotool mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove $(($1 + 3 + $2 * step / 4)) "$y"
    sleep 0.1
  done
  xdotool mouseup 1
}
# A splitter within a few pixels of x: where a drag let it go, past the steps before (a quarter of it).
splitter_near() { for x in $(splitters); do [ $((x - $1)) -le 3 ] && [ $(($1 - x)) -le 3 ] && return 0; done; return 1; }
# The drag of the n-th splitter by dx, checked to have moved it there: <n> <dx> <its name in a message>.
drag_splitter_by() {
  set -- "$1" "$2" "$3" $(splitters)
  before="$4 $5 $6"
  eval "x=\${$(($1 + 3))}"
  drag_splitter "$x" "$2"
  wait_for "the drag of the $3 splitter moved nothing" moved_from "$before"
  wait_for "the $3 splitter did not stop where the drag let it go ($((x + $2)))" splitter_near $((x + $2))
}
# The Output pane narrowed, the register window widened: four uneven widths.
size_debug_windows() {
  drag_splitter_by 1 -120 first
  drag_splitter_by 3 90 third
}
widths_are() { [ "$(widths)" = "$1" ]; }
moved_from() { set -- "$1" "$(splitters)"; [ -n "$2" ] && [ "$2" != "$1" ]; }
open_debug_windows() {
  xdotool key alt+3 alt+5 alt+6
  wait_for "Alt+3, Alt+5 and Alt+6 did not put three windows beside the Output pane ($(splitters))" three_splitters
}
# Corvel started (under the window manager when asked) and run to its breakpoint, with the
# keyboard back from the simulator and the three debug windows beside the Output pane.
start_with_debug_windows() {
  [ -z "$with_wm" ] || start_window_manager
  start_corvel --nosplash
  wait_drawn
  run_to_breakpoint
  xdotool windowactivate --sync "$corvel_window" 2>/dev/null
  wait_for "Corvel did not get the keyboard back from the simulator" keyboard_with "$pid"
  open_debug_windows
}
# The watch window, opened alone, at the left of the row: its first watch selected, with a value
# (white text on the selection's navy in the Value column).
watch_valued() { shows 390 551 60 9 '#000080' && shows 390 551 60 9 '#FFFFFF'; }
# Alt+3 opens the watch window with the keyboard in it, beside the Output pane; the expression
# typed into its empty row and Enter make a watch, selected, and Up keeps it selected (once the
# main window has read it, nothing of the row changes any more).
select_new_watch() {
  xdotool key alt+3
  wait_for "Alt+3 put no watch window beside the Output pane ($(splitters))" one_splitter
  xdotool type --delay 100 "$1"
  xdotool key Return
  wait_for "Enter in the watch window made no watch of $1" watch_valued
  xdotool key Up
  keys_read
}
end_run() {
  xdotool key shift+F5
  wait_for "Shift+F5 did not end the simulator" simulator_gone
  wait_for "the debug windows stayed after the run ($(splitters))" no_splitters
}
next_run() {
  pointer_on_source
  xdotool key F5
  wait_for "F5 started no simulator" simulator_shown
  wait_for "the status bar never said to start the downloaded program" start_hint_shown
  stop_at_breakpoint
  xdotool windowactivate --sync "$corvel_window" 2>/dev/null
  wait_for "Corvel did not get the keyboard back from the simulator" keyboard_with "$pid"
}
