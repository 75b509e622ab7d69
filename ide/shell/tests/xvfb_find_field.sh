#!/bin/sh
# Corvel on an X server (Xvfb) with the SDL display: the gestures of an edit field, made
# by xdotool in the Find dialog's "Find what" field. Each round edits the field into the
# text to find; Enter finds it, a key typed over the match and Ctrl+S show in the file
# that it was found (Ctrl+Z and Ctrl+S then put the file back):
#   Ctrl+Left, Ctrl+Shift+Left, Delete and End make "beta gamma" of "gamma beta";
#   a double click on the first word selects it, to be typed over;
#   Ctrl+Z takes back what was typed after a caret move;
#   the right click's Select All (its menu greying what cannot act) selects the field's
#   text, to be typed over.
# Without and with a window manager; screenshots kept for CI.
# Usage: xvfb_find_field.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-find-field
. "$(dirname "$0")/xvfb_corvel.sh"

text() { printf '%s\r\n' "$@"; }
original() { text "alpha beta gamma" "second line here" "third line" "fourth line"; }
original >"$work/g.txt"
workspace_only=1

saved_as() { cmp -s "$work/g.txt" "$work/expected"; }
find_shown() { test -n "$(named_window '^Find$')"; }
find_gone() { ! find_shown; }
# Ctrl+F on the text opens the Find dialog with the keyboard in its field; the field's
# text starts 75 pixels right of the dialog's left edge and its middle lies 39 below its top.
open_find() {
  xdotool key ctrl+f
  wait_for "Ctrl+F showed no Find dialog" find_shown
  eval "$(xdotool getwindowgeometry --shell "$(named_window '^Find$')")"
  field_x=$((X + 75))
  field_y=$((Y + 39))
  wait_for "the Find dialog does not have X's keyboard" keyboard_with "$pid"
  sleep 0.3
}
# Enter finds what the field holds (and the dialog closes); the key typed over the match
# and Ctrl+S must leave the file as given.
find_and_type() {
  round="$1"
  key="$2"
  shift 2
  xdotool key Return
  wait_for "$round: the Find dialog stayed (nothing found?)" find_gone
  text "$@" >"$work/expected"
  xdotool key "$key" ctrl+s
  wait_for "$round: the file does not read as expected" saved_as
  xdotool key ctrl+z ctrl+s
  original >"$work/expected"
  wait_for "$round: Ctrl+Z did not take the key back" saved_as
  xdotool key ctrl+Home
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash "$work/g.txt"
wait_drawn
click_on_source

open_find
xdotool type "gamma beta"
xdotool key ctrl+Left ctrl+shift+Left Delete End
xdotool type " gamma"
shot words
find_and_type "word moves" F "alpha F" "second line here" "third line" "fourth line"

open_find
xdotool type "sekond line here"
xdotool mousemove $((field_x + 2)) "$field_y" click --repeat 2 --delay 80 1
sleep 0.3
xdotool type "second"
shot double-click
find_and_type "double click" G "alpha beta gamma" "G" "third line" "fourth line"

open_find
xdotool type "third"
xdotool key Home
xdotool type "zz"
xdotool key ctrl+z
shot undo
find_and_type "undo" H "alpha beta gamma" "second line here" "H line" "fourth line"

open_find
xdotool type "xyz"
xdotool mousemove $((field_x + 60)) "$field_y" click 3
# The menu opens right of and below the pointer, grey over the white field.
menu_shown() { shows $((field_x + 70)) $((field_y + 2)) 60 4 '#C0C0C0'; }
wait_for "the right click showed no menu" menu_shown
shot menu
xdotool key a
sleep 0.3
xdotool type "fourth"
find_and_type "Select All" K "alpha beta gamma" "second line here" "third line" "K line"
corvel_ended && fail "Corvel ended"
echo "word moves, a double click, Ctrl+Z and the right click's Select All edited the Find field as a hand expects; screenshots in $shots"
