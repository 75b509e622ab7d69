#!/bin/sh
# F7 in Corvel with the project on a full disk, on a bare X server (Xvfb) with
# the SDL display, with or without a window manager. The project lies on a
# small file system (tmpfs) of its own, filled up once Corvel shows it: the
# assembler cannot write its object, nor "output.msg", the one place its
# message would go. The Build pane says that the assembler failed, with its
# exit code, and the build ends before linking; with the disk freed, F7
# builds the program. Screenshots kept for CI.
#
# The file system is mounted in a mount namespace of the test's own (so it
# goes with the test, however the test ends), which needs root: CI and the
# kit's machines run as root. Elsewhere the test is skipped, saying so (and
# under KIT_SKIPS_FAIL=1 that skip fails the run).
# Usage: xvfb_full_disk_build.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
testing="$(dirname "$0")/../../../testing"
if [ -z "${KIT_OWN_MOUNT_NAMESPACE:-}" ]; then
  . "$testing/skip.sh"
  command -v unshare >/dev/null 2>&1 || skip "unshare is not installed (util-linux)"
  unshare --mount --propagation private true 2>/dev/null ||
    skip "a test's own file system needs a mount namespace, which needs root"
  # Everything the test makes lies below a folder of this outer run, which
  # the namespace's mount never covers: it is removed whole at the end.
  scratch="$(mktemp -d)"
  TMPDIR="$scratch" KIT_OWN_MOUNT_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
  code=$?
  rm -rf "$scratch"
  exit "$code"
fi
shot_name=corvel-full-disk-build
. "$(dirname "$0")/xvfb_corvel.sh"

project="$work/disk"
mkdir "$project"
mount -t tmpfs -o size=256k,mode=0700 kit-test-disk "$project" || fail "no file system could be mounted for the project"
mv "$work/HELLO.WSP" "$work/HELLO.PRJ" "$work/hello.asm" "$project/"

fill_disk() { dd if=/dev/zero of="$project/filler" bs=4096 >/dev/null 2>&1; }
disk_full() { ! printf x >"$project/probe" 2>/dev/null; }
built() { [ -f "$project/DEBUG/HELLO.BIN" ]; }
# The Build pane at the bottom, above the status bar, 16 pixels a line: its
# second line ("Compile ..."), and five lines in all once the build ended:
# the banners, "Compile ...", "hello.asm" and the assembler's failure (a
# failure told nowhere leaves four). The pane paints its last line in its own
# time, after the toolbar may already show the build's end.
line_shown() { shows 10 $((538 + 16 * ($1 - 1))) 500 12 '#000000'; }
build_pane_drawn() { line_shown 2; }
failure_told() { line_shown 5 && ! line_shown 6; }

[ -n "$with_wm" ] && start_window_manager
start_corvel --nosplash
wait_drawn
fill_disk
rm -f "$project/probe"
disk_full || fail "the project's disk still takes a byte"

pointer_on_source
xdotool key F7
wait_for "F7 showed no Build pane" build_pane_drawn
wait_for "the build did not end" build_enabled
wait_for "the Build pane does not tell the assembler's failure" failure_told
shot failed
[ -e "$project/hello.obj" ] || [ -e "$project/DEBUG/HELLO.OBJ" ] && fail "an object was left on the full disk"
built && fail "a program was built on the full disk"
corvel_ended && fail "Corvel ended"

rm "$project/filler"
xdotool key F7
wait_for "with the disk freed, F7 built no program" built
wait_for "the build did not end" build_enabled
shot built
# The namespace's mount would keep the test's folder from being removed.
umount -l "$project"
echo "F7 on a full disk told the assembler's failure in the Build pane, and built once the disk was freed; screenshots in $shots"
