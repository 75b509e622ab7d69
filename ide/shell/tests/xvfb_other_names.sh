#!/bin/sh
# One project's files under other names, on a bare X server (Xvfb) with the
# SDL display. The sample's source kept beside the project folder (the project
# file records "..\common\hello.asm"): opened from the Workspace window, Build
# > Compile is enabled for it and Ctrl+F7 compiles it, the Build pane naming
# it; F9 on its first line, F7, and F5 starts the simulator without asking to
# build again or telling that the breakpoint was removed, and the run stops at
# the breakpoint. Then the project built in its folder is opened through a
# symbolic link to that folder, and then moved to another folder: each time F5
# asks nothing (nothing changed) and the run stops at the breakpoint. With
# "openbox" as the fourth argument the same runs under a window manager.
# Screenshots kept for CI.
# Usage: xvfb_other_names.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-other-names
. "$(dirname "$0")/xvfb_corvel.sh"

project="$work/proj"
mkdir "$project" "$work/common"
mv "$work/HELLO.WSP" "$work/HELLO.PRJ" "$project/"
mv "$work/hello.asm" "$work/common/"
sed -i 's/^#SOURCE = hello\.asm/#SOURCE = ..\\common\\hello.asm/' "$project/HELLO.PRJ"
grep -q '\.\.\\common\\hello.asm' "$project/HELLO.PRJ" || fail "the project file records no source beside its folder"
workspace_only=1

compiled() { [ -n "$(find "$project/DEBUG" -iname hello.obj 2>/dev/null)" ]; }
# The Build pane at the bottom, above the status bar, 16 pixels a line: "Compile ..." and the file's name.
line_shown() { shows 10 $((538 + 16 * ($1 - 1))) 500 12 '#000000'; }
compile_told() { line_shown 2 && line_shown 3; }
# The Build menu's first item, "Compile hello.asm", its text black while it is enabled (grey when not).
compile_enabled() { shows 185 46 85 12 '#000000'; }

# F5 on a program built and unchanged starts the simulator asking nothing,
# and the run stops at the breakpoint with no box telling it was dropped.
run_asking_nothing() {
  pointer_on_source
  xdotool key F5
  wait_for "F5 started no simulator ($1)" simulator_or_question
  question_shown && { shot "$1-question"; fail "F5 asked or told something ($1)"; }
  wait_for "the status bar never said to start the downloaded program ($1)" start_hint_shown
  stop_at_breakpoint
  no_message_box || { shot "$1-box"; fail "a box was shown at the stop ($1)"; }
  shot "$1-stopped"
  # The click that started the program gave the simulator the keyboard.
  xdotool windowactivate --sync "$corvel_window" 2>/dev/null
  wait_for "Corvel did not get the keyboard back from the simulator ($1)" keyboard_with "$pid"
  xdotool key shift+F5
  wait_for "Shift+F5 did not end the simulator ($1)" simulator_gone
  xdotool key alt+F4
  wait_for "Alt+F4 did not end Corvel ($1)" corvel_ended
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
# The Workspace window's tree, expanded: HELLO, Library files, MAIN, its
# "Asm Source files" and, below it, the source.
xdotool mousemove 140 202
sleep 0.3
xdotool click --repeat 2 --delay 80 1
wait_for "a double click on ..\\common\\hello.asm in the Workspace window opened nothing" source_open
keys_read
no_message_box || fail "the double click told a failure"

pointer_on_source
xdotool mousemove 190 32 click 1
wait_for "a click on Build opened no menu" list_shown
wait_for "Build > Compile is disabled for the project's source" compile_enabled
shot build-menu
xdotool key Escape
wait_for "Escape left the Build menu open" list_gone
xdotool key Escape
pointer_on_source
xdotool key ctrl+F7
wait_for "Ctrl+F7 compiled nothing" compiled
wait_for "the compile did not end" build_enabled
wait_for "the Build pane does not name the file compiled" compile_told
shot compiled

xdotool key F9
wait_for "F9 put no breakpoint mark in the source" breakpoint_marked
xdotool key F7
wait_for "F7 built no program" built
wait_for "the build did not end" build_enabled
run_asking_nothing beside

# The project built in its folder, opened through a link to that folder.
ln -s "$project" "$work/link"
built_in="$project"
project="$work/link"
start_corvel --nosplash
wait_drawn
run_asking_nothing link

# The project folder moved after the build.
mv "$built_in" "$work/moved"
project="$work/moved"
start_corvel --nosplash
wait_drawn
run_asking_nothing moved
echo "a source beside the project folder compiled and stopped at its breakpoint; the project opened through a link and moved after its build ran unbuilt and stopped there too; screenshots in $shots"
