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
trap 'exit 143' HUP INT TERM
# Others may pass through to a scratch folder a test hands to another user, but not list it.
chmod 0711 "$folder"
XDG_RUNTIME_DIR="$folder" QVKIT_MEMORY_STEM="$stem" TMPDIR="$folder" "$@"
