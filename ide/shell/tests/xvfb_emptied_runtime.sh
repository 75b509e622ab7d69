#!/bin/sh
# The runtime folder, where Corvel and the simulator meet, emptied under a
# running Corvel, on an X server (Xvfb) with the SDL display, by keys and
# clicks. First before any debug run, while Corvel's main window serves no
# socket yet: a simulator then started by hand takes a window handle of its
# own, not Corvel's, and F5 (with the build it asks for) debugs to the
# breakpoint. Then during a debug run: the simulator, its IDE's socket gone,
# ends; Corvel says so in a message box, the start hint gone from the status
# bar; Enter closes it and the next F5 debugs to the breakpoint again. With "openbox" as the fourth argument the
# same runs under a window manager. Screenshots kept for CI.
# Usage: xvfb_emptied_runtime.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-emptied-runtime
. "$(dirname "$0")/xvfb_corvel.sh"

runtime="$QVKIT_RUNTIME_DIR"
by_hand=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; [ -z "$by_hand" ] || kill -KILL "$by_hand" 2>/dev/null
  [ -z "$wm" ] || kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

empty_runtime() { find "$runtime" -mindepth 1 -delete; }
simulators() { xdotool search --onlyvisible --name '^VYRSim$' 2>/dev/null; }
# The simulator window of the debug run: the one that is not the simulator started by hand.
debug_simulator() { simulators | grep -vx "${by_hand_window:-none}" | head -1; }
debug_simulator_shown() { [ -n "$(debug_simulator)" ]; }
debug_simulator_gone() { [ -z "$(debug_simulator)" ]; }
told() { [ -n "$(message_box)" ]; }
start_hint_gone() { ! start_hint_shown; }
alive() { kill -0 "$1" 2>/dev/null; }
# A click on Corvel's project tree, which no simulator covers, gives Corvel the keyboard.
keyboard_to_corvel() {
  xdotool mousemove 100 300 click 1
  wait_for "a click on the project tree did not give Corvel the keyboard" keyboard_with "$pid"
}
# F1 on the debug run's simulator starts the program, which stops at the breakpoint.
to_the_breakpoint() {
  wait_for "$1: F5 started no simulator" debug_simulator_shown
  wait_for "$1: the simulator never reported the download" start_hint_shown
  simulator="$(debug_simulator)"
  eval "$(xdotool getwindowgeometry --shell "$simulator")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1
  wait_for "$1: X's keyboard did not come to the simulator" keyboard_with "$(xdotool getwindowpid "$simulator")"
  xdotool keydown F1
  sleep 0.3
  xdotool keyup F1
  wait_for "$1: no current-line mark at the breakpoint" mark_on_line 16
}
stop_debugging() {
  keyboard_to_corvel
  xdotool key shift+F5
  wait_for "Shift+F5 did not end the debug run's simulator" debug_simulator_gone
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
pointer_on_source
xdotool key F9
wait_for "F9 put no breakpoint mark in the source" breakpoint_marked

# Before any debug run: the folder emptied, and a simulator started by hand beside Corvel.
empty_runtime
mkdir -p "$work/by-hand"
(cd "$kit" && KIT_DISPLAY=sdl KIT_PROFILE_DIR="$work/by-hand" exec ./Talvask -o:QV4700.BIN -up \
  -a:"$work/by-hand/ram.mem" -eas:65536 -if:qv4700.cfs >"$work/by-hand/talvask.log" 2>&1) &
by_hand=$!
wait_for "the simulator started by hand never showed: $(cat "$work/by-hand/talvask.log")" \
  sh -c '[ -n "$(xdotool search --onlyvisible --name "^VYRSim\$" 2>/dev/null)" ]'
by_hand_window="$(simulators | head -1)"
shot by-hand
keyboard_to_corvel
xdotool key F5
wait_for "F5 on a program never built did not ask to build it" question_shown
xdotool key Return
wait_for "Yes to the question built nothing" built
wait_for "the build did not end" build_enabled
keyboard_to_corvel
xdotool key F5
to_the_breakpoint "beside the simulator started by hand"
no_message_box || fail "the first debug run was told something: $(xdotool getwindowname "$(message_box)")"
shot first-run
stop_debugging
alive "$by_hand" || fail "the simulator started by hand ended"
kill "$by_hand"
wait "$by_hand" 2>/dev/null
# X may give its window's id to the next simulator.
by_hand=""
by_hand_window=""

# During a debug run: the folder emptied ends the run with a message, and the next F5 debugs.
keyboard_to_corvel
xdotool key F5
wait_for "the second F5 started no simulator" debug_simulator_shown
wait_for "the second run never reported the download" start_hint_shown
empty_runtime
wait_for "the end of the run whose runtime folder was emptied was not told" told
wait_for "the simulator outlived its emptied runtime folder" debug_simulator_gone
wait_for "the start hint outlived the run" start_hint_gone
shot told
xdotool key Return
wait_for "Enter did not close the message" no_message_box
keyboard_to_corvel
xdotool key F5
to_the_breakpoint "after the emptied runtime folder"
no_message_box || fail "the run after the emptied folder was told something"
shot next-run
stop_debugging
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "a simulator started by hand beside an emptied runtime folder and a run whose folder was emptied" \
  "left F5 debugging; screenshots in $shots"
