#!/bin/sh
# Corvel on an X server (Xvfb) with the SDL display: the editor's mouse gestures made by
# xdotool on a text of its own, each checked by what a key typed over the selection
# leaves in the file saved with Ctrl+S (then taken back with Ctrl+Z):
#   three clicks select the line; a drag in the margin to the middle of a line selects
#   through that line; a drag begun from the second press of a double click selects on
#   from the word; a selected word dragged away and back to where it was pressed stays
#   selected (a drop onto itself, no click); Shift+wheel scrolls sideways; Ctrl+Tab and
#   Ctrl+Shift+Tab switch documents as Ctrl+F6 does.
# Without and with a window manager; screenshots kept for CI.
# Usage: xvfb_editor_gestures.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-editor-gestures
. "$(dirname "$0")/xvfb_corvel.sh"

long_line="$(head -c 150 /dev/zero | tr '\0' w)END"
text() { printf '%s\r\n' "$@"; }
original() { text "alpha beta gamma" "second line here" "third line" "fourth line" "$long_line"; }
original >"$work/g.txt"
text "other" >"$work/h.txt"
workspace_only=1

# The text's cells are 7 pixels wide from x 258 (a point just right of a cell's left edge
# stands for the place before it) and its lines 14 pixels apart from y 89;
# the margin lies left of them.
column_x() { echo $((258 + 7 * $1 + 1)); }
line_y() { echo $((89 + 14 * ($1 - 1) + 6)); }
margin_x=249
title_is() { [ "$(xdotool getwindowname "$corvel_window" 2>/dev/null)" = "Corvel - $1" ]; }

# A key typed over what the gesture selected, then Ctrl+S: the file must read as expected.
# Ctrl+Z takes the key back and Ctrl+S saves the text as it was.
saved_as() { cmp -s "$work/g.txt" "$work/expected"; }
check_typed() {
  gesture="$1"
  key="$2"
  shift 2
  text "$@" >"$work/expected"
  sleep 0.3
  xdotool key "$key" ctrl+s
  wait_for "$gesture: the file does not read as expected" saved_as
  shot "$(echo "$gesture" | tr ' ' -)"
  xdotool key ctrl+z ctrl+s
  original >"$work/expected"
  wait_for "$gesture: Ctrl+Z did not take the key back" saved_as
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash "$work/h.txt" "$work/g.txt"
wait_drawn
wait_for "g.txt is not in front" title_is g.txt
shot start

# Three clicks on "beta": the line with its line end.
xdotool mousemove "$(column_x 7)" "$(line_y 1)" click --repeat 3 --delay 80 1
check_typed "three clicks" Z "Zsecond line here" "third line" "fourth line" "$long_line"

# From the margin at line 2 to the middle of line 3: both lines whole.
xdotool mousemove "$margin_x" "$(line_y 2)" mousedown 1
sleep 0.2
xdotool mousemove "$(column_x 2)" "$(line_y 2)"
sleep 0.2
xdotool mousemove "$(column_x 4)" "$(line_y 3)"
sleep 0.2
xdotool mouseup 1
check_typed "margin drag" Y "alpha beta gamma" "Yfourth line" "$long_line"

# A click on "beta" and at once a second press, dragged to the end of "gamma".
xdotool mousemove "$(column_x 7)" "$(line_y 1)" click 1 mousedown 1
xdotool mousemove "$(column_x 10)" "$(line_y 1)"
sleep 0.2
xdotool mousemove "$(column_x 16)" "$(line_y 1)"
sleep 0.2
xdotool mouseup 1
check_typed "drag after a double click" W "alpha W" "second line here" "third line" "fourth line" "$long_line"

# "gamma" selected by a double click; pressed on again later, dragged away over the text
# and back to where it was pressed: still selected.
xdotool mousemove "$(column_x 13)" "$(line_y 1)" click --repeat 2 --delay 80 1
sleep 1
xdotool mousedown 1
for step in "20 2" "25 4" "30 5" "20 3" "14 1" "13 1"; do
  set -- $step
  xdotool mousemove "$(column_x "$1")" "$(line_y "$2")"
  sleep 0.2
done
xdotool mouseup 1
check_typed "drag back onto the selection" Q "alpha beta Q" "second line here" "third line" "fourth line" "$long_line"

# Shift and two notches of the wheel: six columns to the right, so a click on the first
# cell shown puts the caret before "beta".
xdotool keydown shift click 5 click 5 keyup shift
sleep 0.5
shot sideways
xdotool mousemove "$(column_x 0)" "$(line_y 1)" click 1
check_typed "Shift+wheel" S "alpha Sbeta gamma" "second line here" "third line" "fourth line" "$long_line"

# Ctrl+Tab and Ctrl+Shift+Tab go round the documents.
xdotool key ctrl+Tab
wait_for "Ctrl+Tab did not bring h.txt forward" title_is h.txt
shot ctrl-tab
xdotool key ctrl+Tab
wait_for "Ctrl+Tab did not bring g.txt back" title_is g.txt
xdotool key ctrl+shift+Tab
wait_for "Ctrl+Shift+Tab did not bring h.txt forward" title_is h.txt
corvel_ended && fail "Corvel ended"
echo "three clicks, a margin drag, a drag after a double click, a drag back onto the selection, Shift+wheel and Ctrl+Tab did what a hand expects; screenshots in $shots"
