#!/bin/sh
# The sample's source kept in a subfolder, as projects made elsewhere keep
# theirs (the project file records "sub\hello.asm"), on a bare X server (Xvfb)
# with the SDL display: Corvel opens the workspace alone, a double click on
# the source in the Workspace window opens it, F9 on its first line puts a
# breakpoint there, F7 builds, F5 starts the simulator without asking to
# build again, F1 on the simulator starts the program and the run stops at
# the breakpoint in that source. With "openbox" as the fourth argument the
# same runs under a window manager. Screenshots kept for CI.
# Usage: xvfb_subfolder_source.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-subfolder-source
. "$(dirname "$0")/xvfb_corvel.sh"

mkdir "$work/sub"
mv "$work/hello.asm" "$work/sub/"
sed -i 's/^#SOURCE = hello\.asm/#SOURCE = sub\\hello.asm/' "$work/HELLO.PRJ"
grep -q 'sub\\hello.asm' "$work/HELLO.PRJ" || fail "the project file records no source in a subfolder"
workspace_only=1


[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
source_open && fail "the source was open before the double click"
# The Workspace window's tree, expanded: HELLO, Library files, MAIN, its
# "Asm Source files" and, below it, the source.
xdotool mousemove 140 202
sleep 0.3
shot tree
xdotool click --repeat 2 --delay 80 1
wait_for "a double click on sub\\hello.asm in the Workspace window opened nothing" source_open
no_message_box || fail "the double click told a failure"
shot opened

# Without a window manager the keyboard goes to the window under the pointer.
pointer_on_source
xdotool key F9
wait_for "F9 put no breakpoint mark in the source" breakpoint_marked
xdotool key F7
wait_for "F7 built no program" built
wait_for "the build did not end" build_enabled
xdotool key F5
wait_for "F5 started no simulator" simulator_or_question
question_shown && fail "F5 after the build asked to build again"
wait_for "the status bar never said to start the downloaded program" start_hint_shown
stop_at_breakpoint
wait_for "the stop left X's keyboard away from Corvel" keyboard_with "$pid"
shot stopped
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the source in a subfolder opened from the Workspace window, F5 after F7 asked nothing and the run stopped at its breakpoint; screenshots in $shots"
