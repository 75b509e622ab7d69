#!/bin/sh
# Corvel on a bare X server (Xvfb) with the SDL display: Replace All of 3,000 matches
# by keys (Ctrl+H, "cat", "dog", Alt+A), then one Ctrl+Z and one Ctrl+Y, the file
# saved after each: the Replace All writes every match replaced, the one Undo gives
# back the file's bytes as they were and the one Redo replaces every match again.
# Without and with a window manager; screenshots kept for CI.
# Usage: xvfb_replace_all_undo.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-replace-all-undo
. "$(dirname "$0")/xvfb_corvel.sh"

awk 'BEGIN { for (i = 1; i <= 3000; ++i) printf "cat %d\r\n", i }' >"$work/cats.txt"
cp "$work/cats.txt" "$work/cats.before"
sed 's/cat/dog/' "$work/cats.before" >"$work/cats.replaced"

same_as() { cmp -s "$work/cats.txt" "$1"; }
replace_shown() { test -n "$(named_window '^Replace$')"; }
replace_gone() { ! replace_shown; }
# Ctrl+S; the file is then checked against what the editor should hold.
save_as_expected() {
  xdotool key ctrl+s
  wait_for "$1" same_as "$2"
}

[ -z "$with_wm" ] || start_window_manager
workspace_only=1
also_open="$work/cats.txt"
start_corvel --nosplash
wait_drawn
# Without a window manager the keyboard goes to the window under the pointer.
click_on_source
shot opened

xdotool key ctrl+h
wait_for "Ctrl+H showed no Replace dialog" replace_shown
sleep 0.5
xdotool type cat
xdotool key alt+p
xdotool type dog
shot asked
xdotool key alt+a
wait_for "Replace All left its dialog open" replace_gone
sleep 0.5
corvel_ended && fail "Corvel ended"
pointer_on_source
shot replaced
save_as_expected "the saved file does not hold all 3,000 matches replaced" "$work/cats.replaced"

xdotool key ctrl+z
sleep 0.5
shot undone
save_as_expected "one Undo did not give back the file as it was" "$work/cats.before"

xdotool key ctrl+y
sleep 0.5
shot redone
save_as_expected "one Redo did not replace all 3,000 matches again" "$work/cats.replaced"
corvel_ended && fail "Corvel ended"
echo "Replace All of 3,000 matches, one Undo and one Redo each saved as expected; screenshots in $shots"
