#!/bin/sh
# Runs a test's command with what the kit keeps on the machine kept apart for
# this run, as the test programs keep theirs: a folder of its own in $TMPDIR,
# named as theirs are, that holds the runtime folder and the scratch files of
# the command (its $TMPDIR), and a shared-memory stem of its own. Both go when
# the command ends; what a run killed part-way left goes when the next test
# program starts, once nothing of the run is left: run by run_in_own_group (as
# ctest runs it), this script leads the process group of everything the
# command starts, which ends with the script or its starter, and names both
# after that group. Usage: private-machine-state.sh <command> [argument...]
folder="$(mktemp -d "${TMPDIR:-/tmp}/kit-test-$$-XXXXXX")" || exit 125
stem="kittest$$x$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')"
trap 'rm -rf "$folder"; rm -f /dev/shm/"$stem"-*' EXIT
# A hang-up, an interrupt or a termination ends the run at once: it goes on to
# everything the run started (the script's process group, when the script
# leads one, as under run_in_own_group, whose watcher then ends what is left;
# else the command alone), and the script ends with it.
pass_on() {
  trap '' HUP INT TERM
  kill -s "$1" -- "-$$" 2>/dev/null || kill -s "$1" "$command" 2>/dev/null
  exit "$2"
}
trap 'pass_on HUP 129' HUP
trap 'pass_on INT 130' INT
trap 'pass_on TERM 143' TERM
# Others may pass through to a scratch folder a test hands to another user, but not list it.
chmod 0711 "$folder"
# The shell runs a trap only once a command in the foreground has ended, so
# the command runs in the background while the script waits for it. There
# the shell would ignore interrupts and quits in it, and read its input from
# /dev/null: it gets both as in the foreground.
exec 3<&0
XDG_RUNTIME_DIR="$folder" QVKIT_MEMORY_STEM="$stem" TMPDIR="$folder" env --default-signal=INT,QUIT "$@" <&3 3<&- &
command=$!
exec 3<&-
wait "$command"
