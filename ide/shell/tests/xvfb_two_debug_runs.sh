#!/bin/sh
# Two Corvels of one kit debugging at once on an X server (Xvfb) under a window
# manager, as two people (or one with two workspaces) would: the first runs to
# its breakpoint; the second, on a copy of the workspace, builds and presses F5,
# and its simulator, which would take the same RAM file beside the session's
# simulator, stops at once: the second Corvel shows why in a message box, and
# no second simulator window comes up. The first run is not disturbed: its
# simulator runs on, its RAM file is untouched, and F10 steps a line. Then a
# Corvel of a second kit (its programs in a folder of their own) debugs the
# second workspace while the first run goes on: both simulators run at once.
# Screenshots kept for CI.
# Usage: xvfb_two_debug_runs.sh <Corvel> <sample workspace folder> <screenshot folder> openbox
shot_name=corvel-two-debug-runs
. "$(dirname "$0")/xvfb_corvel.sh"

ram="$simulator_folder/ram.mem"
others=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; for p in $others; do kill -KILL "$p" 2>/dev/null; done
  [ -z "$wm" ] || kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

# start_other <Corvel> <name>: another Corvel on the copy of the workspace, with a profile of its own
# (which names the session's simulator for the Corvel of the session's kit);
# its process is $other and its main window $other_window once it shows.
start_other() {
  mkdir -p "$work/$2-profile"
  [ "$1" != "$corvel" ] || cp -r "$work/profile/." "$work/$2-profile/"
  KIT_DISPLAY=sdl KIT_PROFILE_DIR="$work/$2-profile" "$1" --nosplash "$work/second/HELLO.WSP" \
    "$work/second/hello.asm" >"$work/$2.log" 2>&1 &
  other=$!
  others="$others $other"
  wait_for "the $2 Corvel's main window never showed" has_main "$other"
  other_window="$(main_of "$other")"
  xdotool windowactivate --sync "$other_window" 2>/dev/null
  wait_for "the $2 Corvel did not get the keyboard" keyboard_with "$other"
}
main_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Corvel' 2>/dev/null | head -1; }
has_main() { [ -n "$(main_of "$1")" ]; }
# box_of <pid> <main window>: a message box of that Corvel (it bears the program's name).
box_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Corvel$' 2>/dev/null | grep -vx "$2"; }
has_box() { [ -n "$(box_of "$1" "$2")" ]; }
simulators() { xdotool search --onlyvisible --name '^VYRSim$' 2>/dev/null | wc -l; }
alive() { kill -0 "$1" 2>/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }
focus_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
gone_window() { ! xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
second_built() { test -f "$work/second/DEBUG/HELLO.BIN"; }
built_since() { [ -n "$(find "$work/second/DEBUG/HELLO.BIN" -newer "$1" 2>/dev/null)" ]; }
two_simulators() { [ "$(simulators)" -eq 2 ]; }
asked_or_started() { has_box "$other" "$other_window" || two_simulators; }

mkdir -p "$work/second"
cp "$sample/HELLO.WSP" "$sample/HELLO.PRJ" "$sample/hello.asm" "$work/second/"
start_window_manager
start_corvel --nosplash
wait_drawn
run_to_breakpoint
first_simulator="$(xdotool getwindowpid "$simulator")"
ram_before="$(cksum <"$ram")"
shot first-stopped

# The second Corvel of the same kit: F5 builds its copy of the program, F5 again starts a simulator.
start_other "$corvel" second
second="$other"
second_window="$other_window"
xdotool key F5
wait_for "F5 on the second workspace did not ask to build it" has_box "$second" "$second_window"
xdotool key Return
wait_for "Yes to the second Corvel's question built nothing" second_built
wait_for "the second Corvel's build did not end" build_enabled
xdotool key F5
wait_for "the second run's failed start was not told" has_box "$second" "$second_window"
shot second-told
[ "$(simulators)" -eq 1 ] || fail "a second simulator window came up on the same RAM file"
alive "$first_simulator" || fail "the first run's simulator ended when the second run started"
[ "$(cksum <"$ram")" = "$ram_before" ] || fail "the second run changed the first run's RAM file"
# The box has the keyboard, in front of its Corvel: Return is its OK.
box="$(box_of "$second" "$second_window")"
wait_for "the second Corvel's message does not have the keyboard" focus_on "$box"
xdotool key Return
wait_for "the second Corvel's message did not close" gone_window "$box"
xdotool key alt+F4
wait_for "Alt+F4 did not end the second Corvel" ended "$second"

# The first run goes on: F10 steps a line.
xdotool windowactivate --sync "$corvel_window" 2>/dev/null
wait_for "the first Corvel did not get the keyboard back" keyboard_with "$pid"
xdotool key F10
wait_for "F10 in the first run did not step to the next line" mark_on_line 17
alive "$first_simulator" || fail "the first run's simulator ended"
shot first-stepped

# A second kit: Corvel and the simulator copied into a folder of their own (they find their
# tools and files beside themselves), the rest linked. Its run takes its own RAM file.
mkdir -p "$work/kit2"
for file in "$kit"/*; do ln -s "$file" "$work/kit2/"; done
rm -f "$work/kit2/Corvel" "$work/kit2/Talvask" "$work/kit2/ram.mem"
cp "$kit/Corvel" "$kit/Talvask" "$work/kit2/"
start_other "$work/kit2/Corvel" kit2
: >"$work/kit2-f5"
xdotool key F5
# Another kit's tools may find the program out of date: Yes builds it, and F5 runs it.
wait_for "F5 in the second kit's Corvel neither asked to build nor started a simulator" asked_or_started
if has_box "$other" "$other_window"; then
  xdotool key Return
  wait_for "Yes to the second kit's question built nothing" built_since "$work/kit2-f5"
  wait_for "the second kit's build did not end" build_enabled
  xdotool key F5
fi
wait_for "F5 in the second kit's Corvel started no simulator" two_simulators
wait_for "the second kit's run never reported the download" start_hint_shown
wait_for "the second kit's simulator took no RAM file of its own" test -f "$work/kit2/ram.mem"
alive "$first_simulator" || fail "the first run's simulator ended when the second kit's run started"
shot two-kits
xdotool windowactivate --sync "$other_window" 2>/dev/null
wait_for "the second kit's Corvel did not get the keyboard back from its simulator" keyboard_with "$other"
xdotool key shift+F5
wait_for "Shift+F5 did not end the second kit's simulator" sh -c '[ "$(xdotool search --onlyvisible --name "^VYRSim\$" | wc -l)" -eq 1 ]'
xdotool key alt+F4
wait_for "Alt+F4 did not end the second kit's Corvel" ended "$other"

xdotool windowactivate --sync "$corvel_window" 2>/dev/null
wait_for "the first Corvel did not get the keyboard back" keyboard_with "$pid"
xdotool key shift+F5
wait_for "Shift+F5 did not end the first run's simulator" simulator_gone
xdotool key alt+F4
wait_for "Alt+F4 did not end the first Corvel" corvel_ended
echo "the second Corvel of one kit was told its simulator's RAM file is in use and the first run went on;" \
  "two kits ran at once; screenshots in $shots"
