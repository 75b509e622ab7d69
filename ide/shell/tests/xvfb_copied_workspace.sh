#!/bin/sh
# A user's copy of the sample, made after it was built where it was first put,
# debugged on a bare X server (Xvfb) with the SDL display by keys: F7 builds
# the sample in its first folder and Alt+F4 ends Corvel; the folder is copied
# elsewhere as it stands (its objects and debug map name the first folder's
# files, and its workspace file names the first folder's source as the one
# open) and Corvel opens the copy's workspace. F9 on the first line puts a breakpoint
# there, F5 asks to rebuild, Enter (Yes) assembles and links the copy's own
# source, F5 starts the simulator, F1 on the simulator starts the program, and
# the run stops at the breakpoint with the current-line mark in the gutter.
# With "openbox" as the fourth argument the same runs under a window manager.
# Screenshots kept for CI.
# Usage: xvfb_copied_workspace.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-copied-workspace
. "$(dirname "$0")/xvfb_corvel.sh"

# The build is done once the debug map names the objects of this folder and
# the program was packed after it.
built() {
  grep -qF "$project/DEBUG" "$project/DEBUG/HELLO.DEB" 2>/dev/null &&
    [ -n "$(find "$project/DEBUG/HELLO.BIN" -newer "$project/DEBUG/HELLO.DEB" 2>/dev/null)" ]
}

mkdir "$work/first"
mv "$work/HELLO.WSP" "$work/HELLO.PRJ" "$work/hello.asm" "$work/first/"
project="$work/first"
[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
pointer_on_source
xdotool key F7
wait_for "F7 built nothing in the first folder" built
wait_for "the build in the first folder did not end" build_enabled
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended

cp -r "$work/first" "$work/copy"
project="$work/copy"
# The copy's workspace alone, as Open Workspace opens it: the source window it
# had open is the copy's own.
workspace_only=1
start_corvel --nosplash
wait_drawn
run_to_breakpoint
grep -qF "$work/first" "$project/DEBUG/HELLO.DEB" && fail "the copy's debug map still names the first folder"
wait_for "the stop left X's keyboard away from Corvel" keyboard_with "$pid"
shot stopped
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the copied workspace was rebuilt after Yes and its run stopped at the breakpoint; screenshots in $shots"
