#!/bin/sh
# Corvel killed (kill -9) during a debug run, on an X server (Xvfb) with the
# SDL display: its simulator, whose IDE is gone, ends by itself, its window and
# process gone, and takes with it what the run had in the runtime folder (its
# socket, the mapping records and locks, the shared memory they name) and the
# dead Corvel's socket: the next Corvel starts on a runtime folder with nothing
# to clear, and debugs again. How long the end took is printed, not judged: a
# busy machine may take any time. Screenshots kept for CI.
# Usage: xvfb_killed_corvel.sh <Corvel> <sample workspace folder> <screenshot folder>
shot_name=corvel-killed
. "$(dirname "$0")/xvfb_corvel.sh"

runtime="$QVKIT_RUNTIME_DIR"
runtime_files() { ls -A "$runtime" | tr '\n' ' '; }
# The shared memory the run's mapping records name.
run_memory() { for record in "$runtime"/mapping-*-irom "$runtime"/mapping-*-eram; do tail -n 1 "$record"; echo; done; }
# Ended: no such process, or one ended and waiting to be reaped (its parent was the killed Corvel).
gone() { state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)"; [ -z "$state" ] || [ "$state" = Z ]; }

start_corvel --nosplash
wait_drawn
pointer_on_source
start_debug_run
simulator="$(named_window '^VYRSim$')"
simulator_pid="$(xdotool getwindowpid "$simulator")"
memory="$(run_memory)"
[ -n "$(echo "$memory" | grep '^/[^/]*$')" ] || fail "the run has no shared memory: $(runtime_files)"
shot running

kill -KILL "$pid"
killed_at=$(date +%s)
wait_for "the simulator still runs after its Corvel was killed" gone "$simulator_pid"
took=$(($(date +%s) - killed_at))
wait_for "the simulator's window stayed after its process ended" simulator_gone
shot simulator-ended
[ "$(runtime_files)" = "window-handles " ] || fail "the runtime folder still holds: $(runtime_files)"
for name in $memory; do
  [ ! -e "/dev/shm${name}" ] || fail "the run's shared memory $name was left"
done

# The next start finds nothing to clear, and runs.
start_corvel --nosplash
wait_drawn
pointer_on_source
xdotool key F5
wait_for "F5 after the restart started no simulator" simulator_shown
wait_for "the simulator after the restart never reported the download" start_hint_shown
shot restarted
# A click on Corvel's tree, beside the simulator, gives Corvel the keyboard back.
xdotool mousemove 100 300 click 1
wait_for "Corvel did not get the keyboard back from the simulator" keyboard_with "$pid"
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the simulator ended ${took}s after its Corvel was killed and left nothing; screenshots in $shots"
