#!/bin/sh
# Corvel on a bare X server (Xvfb) with the SDL display, its workspace's
# project file and breakpoint file without a write bit: F9 sets a breakpoint
# in the source, and Alt+F4 tells in one message that the project file cannot
# be written and why, asking whether to close without saving. Enter keeps
# the default, No: Corvel stays with its workspace and the breakpoint. Once
# that file may be written, Alt+F4 tells the same of the breakpoint file; once
# that one may be written too, Alt+F4 saves the workspace with its breakpoint
# and Corvel ends with exit code 0. Screenshots kept for CI.
# Usage: xvfb_unsaved_workspace.sh <Corvel> <sample workspace folder> <screenshot folder>
shot_name=corvel-unsaved-workspace
. "$(dirname "$0")/xvfb_corvel.sh"

# The breakpoint mark, a dark red dot, in the source window's gutter.
breakpoint_shown() { shows 242 88 16 380 '#AF0000'; }

: >"$work/HELLO.EXW"
chmod 444 "$work/HELLO.PRJ" "$work/HELLO.EXW"
start_corvel --nosplash
wait_drawn
# Without a window manager the keyboard goes to the window under the pointer.
xdotool mousemove 600 300 click 1
wait_for "a click on the source did not give Corvel the keyboard" keyboard_with "$pid"
xdotool key F9
wait_for "F9 set no breakpoint" breakpoint_shown

# The save stops at the first file it cannot write: the project file, then,
# that one writable again, the breakpoint file.
for file in HELLO.PRJ HELLO.EXW; do
  xdotool key alt+F4
  wait_for "closing Corvel with $file read-only told nothing" message_box_other_than ""
  shot "told-$file"
  xdotool key Return
  wait_for "the message stays after Enter" no_message_box
  keys_read
  corvel_ended && fail "Corvel ended without saving its workspace ($file read-only)"
  main_shown || fail "the main window went ($file read-only)"
  breakpoint_shown || fail "the breakpoint went ($file read-only)"
  chmod 644 "$work/$file"
done
shot kept
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel once its workspace could be saved" corvel_ended
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "Corvel ended with exit code $code"
[ "$(wc -c <"$work/HELLO.EXW")" -eq 268 ] || fail "the breakpoint was not saved: $(wc -c <"$work/HELLO.EXW") bytes"
echo "the workspace that could not be saved kept Corvel open until it could; screenshots in $shots"
