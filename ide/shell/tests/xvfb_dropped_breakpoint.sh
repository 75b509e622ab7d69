#!/bin/sh
# A breakpoint in a source that is in no module of the project, on a bare X
# server (Xvfb) with the SDL display, by keys: Corvel opens the sample's
# workspace and, last, notes.asm (a copy of its source the project does not
# hold); F9 marks a line of notes.asm, F5 asks to build, Enter builds, F5
# starts the simulator. Once the program is downloaded the breakpoint cannot
# be planted: its mark goes and a message box tells which file and line it
# was. Enter closes the box and no other follows; a click on the source window
# and Shift+F5 end the simulator
# and the status bar no longer says to start the program. With "openbox" as
# the fourth argument the same runs under a window manager. Screenshots kept
# for CI.
# Usage: xvfb_dropped_breakpoint.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-dropped-breakpoint
. "$(dirname "$0")/xvfb_corvel.sh"

# The breakpoint mark (a dark red disc) anywhere in the source windows' gutters.
told() { [ -n "$(message_box)" ]; }
start_hint_gone() { ! start_hint_shown; }

cp "$work/hello.asm" "$work/notes.asm"
also_open="$work/notes.asm"
[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
pointer_on_source
xdotool key F9
wait_for "F9 put no breakpoint mark in notes.asm" breakpoint_marked
start_debug_run
wait_for "nothing was told of the breakpoint in no module" told
shot told
wait_for "the dropped breakpoint's mark stayed" not breakpoint_marked
xdotool key Return
wait_for "Enter did not close the message" no_message_box
# The simulator may have the keyboard back: a click on the source window, beside it, gives it to Corvel.
xdotool mousemove 900 400 click 1
wait_for "a click on the source window did not give Corvel the keyboard" keyboard_with "$pid"
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
no_message_box || fail "the dropped breakpoint was told more than once"
wait_for "the start hint stayed in the status bar after Shift+F5" start_hint_gone
shot ended
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the breakpoint in no module was told once as it was dropped, and the hint went with the run; screenshots in $shots"
