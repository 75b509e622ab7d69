#!/bin/sh
# A workspace made by hand as users bring them from elsewhere, driven by keys
# and the mouse on an X server (Xvfb) with the SDL display: the project names
# its source HELLO.ASM (the file on disk is hello.asm), the workspace file
# records it open by the relative path hello.asm, and the breakpoint file
# holds a breakpoint recorded by another machine's path.
# - Corvel started and ended with no change leaves every file of the
#   workspace byte for byte as it was.
# - The recorded source opens: F9 on its first line, F5 and Enter build, F5
#   starts the simulator and F1 the program, and the run stops at the
#   breakpoint with the current-line mark in the gutter.
# - With an error put in the source, F7 names it in the Build pane: a double
#   click there opens the source, a double click on HELLO.ASM in the Workspace
#   window brings back that one window, and the workspace file then names it
#   once.
# With "openbox" as the fourth argument the same runs under a window manager.
# Screenshots kept for CI.
# Usage: xvfb_recorded_spelling.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-recorded-spelling
. "$(dirname "$0")/xvfb_corvel.sh"

sed 's/hello\.asm/HELLO.ASM/' "$work/HELLO.PRJ" >"$work/made.PRJ" && mv "$work/made.PRJ" "$work/HELLO.PRJ"
printf '#OPENEDFILE=hello.asm\r\n' >>"$work/HELLO.WSP"
# One 268-byte record: line 40, the path, zeros to the end.
record_path='C:\OLDPC\PROJ\HELLO.ASM'
{
  printf '\050\000%s' "$record_path"
  head -c $((262 - ${#record_path} + 4)) /dev/zero
} >"$work/HELLO.EXW"
mkdir "$work/as-made"
cp -p "$work/HELLO.WSP" "$work/HELLO.PRJ" "$work/HELLO.EXW" "$work/as-made/"
unchanged() {
  for file in HELLO.WSP HELLO.PRJ HELLO.EXW; do
    cmp -s "$work/as-made/$file" "$work/$file" || fail "$1 changed $file: $(od -c "$work/$file" | head -20)"
  done
}

[ -z "$with_wm" ] || start_window_manager
workspace_only=1
start_corvel --nosplash
wait_drawn
shot opened
pointer_on_source
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
unchanged "opening and ending with no change"

start_corvel --nosplash
wait_drawn
run_to_breakpoint
wait_for "the stop left X's keyboard away from Corvel" keyboard_with "$pid"
shot stopped
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended

# An error in the source, and no source open.
sed -i '/^#OPENEDFILE/d' "$work/HELLO.WSP"
printf '        NOSUCH 1\n' >>"$work/hello.asm"
start_corvel --nosplash
wait_drawn
pointer_on_source
xdotool key F7
# The Build pane's fourth line names the source at the error.
error_line() { shows 16 580 200 12 '#000000'; }
wait_for "F7 named no error in the Build pane" error_line
wait_for "the build did not end" build_enabled
# No source window yet: the MDI area is grey where the source's text would be.
source_shown() { shows 300 150 400 200 '#FFFFFF'; }
source_shown && fail "a source window was open before the double click"
xdotool mousemove 200 586 click --repeat 2 1
wait_for "a double click on the error line opened no source" source_shown
no_message_box || fail "the source named by the Build pane could not be opened"
shot from-build-pane
# HELLO.ASM in the Workspace window.
xdotool mousemove 140 201 click --repeat 2 1
keys_read
no_message_box || fail "HELLO.ASM could not be opened from the Workspace window"
shot from-workspace
pointer_on_source
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
[ "$(grep -c '^#OPENEDFILE=' "$work/HELLO.WSP")" = 1 ] ||
  fail "the source was opened as more than one document: $(cat "$work/HELLO.WSP")"
grep -qx "#OPENEDFILE=$work/hello.asm.\?" "$work/HELLO.WSP" ||
  fail "the workspace file does not name the file on disk: $(cat "$work/HELLO.WSP")"
echo "the hand-made workspace was left as it was, its source stopped at its breakpoint and opened as one window; screenshots in $shots"
