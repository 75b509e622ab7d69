#!/bin/sh
# Corvel on an X server (Xvfb) with the SDL display: Find in Files by keys (Alt+E, I) over
# 25 files that hold the string 100,000 times (4,000 each, a file lists at most 4,095),
# more than the Find in Files pane's 65,536 lines. The pane's last line, copied from the pane (Ctrl+End, Ctrl+C) into the source and
# saved, says that the listing was cut and how many were found; the line above it is the
# 65,534th hit. Without and with a window manager; screenshots kept for CI.
# Usage: xvfb_find_many_hits.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-find-many-hits
. "$(dirname "$0")/xvfb_corvel.sh"

mkdir "$work/hits"
awk 'BEGIN { for (i = 0; i < 4000; ++i) print "  jsr PlotSprite" }' >"$work/hits/f10.txt"
for file in 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34; do
  cp "$work/hits/f10.txt" "$work/hits/f$file.txt"
done

find_dialog_shown() { test -n "$(named_window '^Find In Files$')"; }
find_dialog_gone() { ! find_dialog_shown; }
# A point in the Find in Files pane, at the bottom above the status bar.
pane_x=300
pane_y=560
# The pane's line the keys given reach, copied into the source (in place of its text) and
# saved; whether the saved source is that line.
copied_line_is() {
  line="$1"
  shift
  xdotool mousemove "$pane_x" "$pane_y" click 1
  xdotool key ctrl+End "$@" ctrl+c
  xdotool mousemove 600 300 click 1
  xdotool key ctrl+a ctrl+v ctrl+s
  tr -d '\r' <"$work/hello.asm" | grep -qxF "$line"
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
click_on_source

xdotool key alt+e i
wait_for "Alt+E, I opened no Find in Files" find_dialog_shown
wait_for "Find in Files came up without the keyboard" keyboard_in "Find In Files"
xdotool type PlotSprite
xdotool key alt+f
xdotool type '*.txt'
xdotool key alt+i End shift+Home
xdotool type "$work/hits/"
shot asked
xdotool key Return
wait_for "Enter left Find in Files open" find_dialog_gone
started=$(date +%s)
# The listing ends when the last line copied is the count. The pane takes 65,536 lines,
# repainted every 20: under a sanitizer on a busy machine that takes a while.
patience=120
wait_for "the Find in Files pane's last line does not tell the count and that the listing was cut" \
  copied_line_is "Listing cut: 100000 occurrence(s) have been found."
unset patience
echo "the listing ended within $(($(date +%s) - started)) s"
wait_for "the line above the last is not the 65,534th hit" \
  copied_line_is "$work/hits/f26.txt(1534):   jsr PlotSprite" Up
shot cut
corvel_ended && fail "Corvel ended"
echo "Find in Files of 100,000 hits ended its pane with the count, the listing said to be cut; screenshots in $shots"
