#!/bin/sh
# Corvel on a bare X server (Xvfb) with the SDL display, its workspace's
# project file and breakpoint file without a write bit: F9 sets a breakpoint
# in the source, and Alt+F4 tells in one message that the breakpoint file
# cannot be written and why, asking whether to close without saving. Enter
# keeps the default, No: Corvel stays with its workspace and the breakpoint.
# The project file, which the breakpoint does not change, is not asked about.
# Once the breakpoint file may be written, Alt+F4 saves the workspace with its
# breakpoint, leaving the read-only project file as it was, and Corvel ends
# with exit code 0. Screenshots kept for CI.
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

# Its inode, time and mode: a save would give it another inode.
prj_state() { stat -c '%i %y %a' "$work/HELLO.PRJ"; }
project_file="$(prj_state)"
xdotool key alt+F4
wait_for "closing Corvel with HELLO.EXW read-only told nothing" message_box_other_than ""
shot told-HELLO.EXW
xdotool key Return
wait_for "the message stays after Enter" no_message_box
keys_read
corvel_ended && fail "Corvel ended without saving its workspace (HELLO.EXW read-only)"
main_shown || fail "the main window went (HELLO.EXW read-only)"
breakpoint_shown || fail "the breakpoint went (HELLO.EXW read-only)"
chmod 644 "$work/HELLO.EXW"
shot kept
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel once its workspace could be saved" corvel_ended
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "Corvel ended with exit code $code"
[ "$(wc -c <"$work/HELLO.EXW")" -eq 268 ] || fail "the breakpoint was not saved: $(wc -c <"$work/HELLO.EXW") bytes"
[ "$(prj_state)" = "$project_file" ] || fail "the read-only project file was written: $(prj_state), was $project_file"
echo "the workspace that could not be saved kept Corvel open until it could; screenshots in $shots"
