#!/bin/sh
# Kills test runs at random moments and checks that nothing of theirs is left:
# `ctest -R <pattern>` in the build folder is started, and after a random
# delay either the ctest or the test's private-machine-state.sh is killed
# (SIGKILL). While the test runs, and again at once after the kill, a test
# program is started, whose start sweeps the folders of ended runs: the run's
# folder must stay while a process of the run is still there. 10 seconds after
# the kill no process of the run may be left: none in its process group and
# none whose $TMPDIR is its folder (Xvfb, Corvel, Talvask, the session script).
# Prints a line per run and the counts; exits 1 when a run left anything.
# Usage: killed-run-check.sh <build folder> ctest|wrapper <runs> <most seconds before the kill> <ctest pattern>
build="$(cd "$1" && pwd)" || exit 2
victim="$2"
runs="$3"
most="$4"
pattern="$5"
sweeper="$build/tests/testing_kit_test"
[ -x "$sweeper" ] || { echo "no $sweeper: build the tree first" >&2; exit 2; }
case "$victim" in ctest | wrapper) ;; *) echo "kill ctest or wrapper, not '$victim'" >&2; exit 2 ;; esac
# The runs and the sweeping test programs keep their folders in a $TMPDIR of
# this check's own, where test programs of other checkouts never look.
tmp="$(mktemp -d)"
export TMPDIR="$tmp"
log="$tmp.log"
trap 'rm -rf "$tmp" "$log"' EXIT

# The test's private-machine-state.sh under the ctest `$1`: its pid, which names its group and folder.
wrapper_of() {
  ps -eo pid=,ppid=,args= | awk -v ctest="$1" '$2 == ctest && /private-machine-state\.sh/ { print $1; exit }'
}
# The processes of the run whose group and folder `$1` and `$2` name, one "pid name" a line.
left_of() {
  ps -eo pid=,pgid=,comm= | while read -r pid group name; do
    if [ "$group" = "$1" ] || { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "TMPDIR=$2"; then
      echo "$pid $name"
    fi
  done
}
# Whether the test's command still runs under its private-machine-state.sh `$1` (its group's watcher aside).
command_runs() { ps -o comm= --ppid "$1" | grep -qv '^run_in_own_grou'; }
sweep() { "$sweeper" --gtest_filter=NoTestHasThisName >/dev/null 2>&1; }

left_runs=0
removed_runs=0
clean_runs=0
run=1
while [ "$run" -le "$runs" ]; do
  (cd "$build" && exec ctest -R "$pattern" >"$log" 2>&1) &
  ctest=$!
  # A random delay of at most `most` seconds, in tenths.
  tenths=$(($(od -An -N2 -tu2 /dev/urandom | tr -d ' ') % (most * 10) + 1))
  deadline=$(($(date +%s%N) / 100000000 + tenths))
  wrapper=""
  folder=""
  removed=""
  while [ "$(($(date +%s%N) / 100000000))" -lt "$deadline" ]; do
    # The pattern may pick several tests, which ctest runs one after another.
    now="$(wrapper_of "$ctest")"
    if [ -n "$now" ] && [ "$now" != "$wrapper" ]; then
      wrapper="$now"
      folder=""
    fi
    if [ -n "$wrapper" ] && [ -z "$folder" ]; then folder="$(ls -d "$tmp/kit-test-$wrapper-"* 2>/dev/null | head -n 1)"; fi
    if [ -n "$folder" ]; then
      sweep
      [ -d "$folder" ] || ! command_runs "$wrapper" || removed="during the run"
    fi
    sleep 0.1
  done
  if [ -z "$wrapper" ] || [ -z "$folder" ] || ! kill -0 "$wrapper" 2>/dev/null; then
    # Killed before the test started, or after it ended: nothing to look at.
    kill -KILL "$ctest" 2>/dev/null
    wait "$ctest" 2>/dev/null
    echo "run $run: the test was not running at the kill; again"
    continue
  fi
  # A script killed while it removes its folder at its end has removed it itself.
  command_runs "$wrapper" && running=yes || running=""
  if [ "$victim" = ctest ]; then kill -KILL "$ctest"; else kill -KILL "$wrapper"; fi
  sweep
  if [ -n "$running" ] && [ ! -d "$folder" ] && [ -n "$(left_of "$wrapper" "$folder")" ]; then
    removed="${removed:-at the kill, under $(left_of "$wrapper" "$folder" | tr '\n' ' ')}"
  fi
  sleep 10
  left="$(left_of "$wrapper" "$folder" | tr '\n' ' ')"
  kill -KILL "$ctest" 2>/dev/null
  wait "$ctest" 2>/dev/null
  if [ -n "$left" ]; then
    left_runs=$((left_runs + 1))
    echo "run $run: killed the $victim after $tenths tenths: left running: $left"
    for entry in $left; do case "$entry" in *[!0-9]*) ;; *) kill -KILL "$entry" 2>/dev/null ;; esac; done
  fi
  if [ -n "$removed" ]; then
    removed_runs=$((removed_runs + 1))
    echo "run $run: killed the $victim after $tenths tenths: its folder was removed $removed while it ran"
  fi
  if [ -z "$left" ] && [ -z "$removed" ]; then
    clean_runs=$((clean_runs + 1))
    echo "run $run: killed the $victim after $tenths tenths: nothing left"
  fi
  run=$((run + 1))
done
echo "$runs runs of '$pattern', the $victim killed: $clean_runs left nothing," \
  "$left_runs left processes running 10 s later, $removed_runs had their folder removed while running"
[ "$left_runs" = 0 ] && [ "$removed_runs" = 0 ]
