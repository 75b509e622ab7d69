#!/bin/sh
# The project folder p10 renamed to p10r while Corvel has its workspace open,
# driven by keys on an X server (Xvfb) with the SDL display: F9 sets a
# breakpoint, the folder is renamed, and F7 tells in one message that the
# folder cannot be entered. Alt+F X tells in one message that the folder is
# gone and nothing was saved, asking whether to close without saving; Y ends
# Corvel with exit code 0. Nothing is made at the old path, and p10r is as the
# rename left it. With "openbox" as the fourth argument the same runs under a
# window manager. Screenshots kept for CI.
# Usage: xvfb_renamed_folder.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-renamed-folder
. "$(dirname "$0")/xvfb_corvel.sh"

project="$work/p10"
mkdir "$project"
mv "$work/HELLO.WSP" "$work/HELLO.PRJ" "$work/hello.asm" "$project/"

# Every entry below the folder with its bytes' sum, and every folder.
listing() { (cd "$1" && find . | sort | while read -r name; do
  if [ -f "$name" ]; then echo "$name $(cksum <"$name")"; else echo "$name/"; fi
done); }
# The message box shown now, drawn: its left margin, halfway down, in the face
# grey (behind it lies the source's white).
box_drawn() {
  place_of "$(message_box)" || return 1
  shows $((X + 4)) $((Y + HEIGHT / 2)) 8 4 '#C0C0C0'
}
old_path_empty() { [ ! -e "$project" ] || fail "made again at the old path: $(ls -laR "$project")"; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
click_on_source
xdotool key F9
wait_for "F9 set no breakpoint" breakpoint_marked
mv "$project" "$work/p10r"
as_renamed="$(listing "$work/p10r")"
shot renamed

xdotool key F7
wait_for "F7 in the renamed folder told nothing" message_box_other_than ""
wait_for "the message box was not drawn" box_drawn
shot build-told
xdotool key Return
wait_for "the message stays after Enter" no_message_box
# A second message would now hold the keyboard, and the menu bar would take no Alt.
keys_read
old_path_empty

xdotool key alt+f x
wait_for "ending Corvel with its folder renamed told nothing" message_box_other_than ""
wait_for "the message box was not drawn" box_drawn
shot exit-told
old_path_empty
xdotool key y
# A second message would keep Corvel from ending.
wait_for "Yes to closing without saving did not end Corvel" corvel_ended
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "Corvel ended with exit code $code"
old_path_empty
[ "$(listing "$work/p10r")" = "$as_renamed" ] ||
  fail "the renamed folder changed: $(printf '%s\n' "$as_renamed" "---" "$(listing "$work/p10r")")"
echo "the renamed project folder was not made again${with_wm:+ under $with_wm}, each failure told once; screenshots in $shots"
