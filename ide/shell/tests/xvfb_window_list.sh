#!/bin/sh
# Twelve documents open in Corvel on an X server (Xvfb) with the SDL display: Alt+W opens the
# Window menu, which lists nine of them with the active one (the last opened) among them, and
# "More Windows..." last. Chosen by keys, it opens "Select Window" with all twelve; Down and Enter
# there activate another document, a double click on a row a third, and Escape leaves the active
# one as it was. With "openbox" as the fourth argument the same runs under a window manager.
# Screenshots kept for CI.
# Usage: xvfb_window_list.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-window-list
. "$(dirname "$0")/xvfb_corvel.sh"

also_open=""
for n in 01 02 03 04 05 06 07 08 09 10 11; do
  printf '; document %s\n        nop\n' "$n" >"$work/doc$n.asm"
  also_open="$also_open $work/doc$n.asm"
done
title_has() { xdotool getwindowname "$corvel_window" 2>/dev/null | grep -q "$1"; }
open_window_list() {
  pointer_on_source
  xdotool key alt+w
  wait_for "Alt+W opened no menu" list_shown
  sleep 0.3
  shot "${1}menu"
  # The last item: More Windows...
  xdotool key Up Return
  wait_for "More Windows... opened no Select Window" sheet_shown "Select Window"
  wait_for "Select Window did not get the keyboard" keyboard_in "Select Window"
  sleep 0.3
  shot "${1}list"
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
wait_for "the last document opened is not the active one ($(xdotool getwindowname "$corvel_window"))" title_has doc11.asm

# Keys: the list starts at the active document; Home, then Down to the fifth row.
open_window_list keys-
xdotool key Home Down Down Down Down Return
wait_for "Select Window stayed after Enter" sheet_gone "Select Window"
wait_for "Enter on doc04.asm did not activate it ($(xdotool getwindowname "$corvel_window"))" title_has doc04.asm
shot keys-chosen

# The mouse: a double click on the third row (the list's rows, 11 pixels high, start 44 pixels
# below the dialog's top, under its caption and label).
row_x=40
row_y=$((44 + 2 * 11 + 5))
open_window_list mouse-
place_of "$(sheet "Select Window")"
xdotool mousemove $((X + row_x)) $((Y + row_y)) click --repeat 2 --delay 80 1
wait_for "Select Window stayed after a double click" sheet_gone "Select Window"
wait_for "a double click on doc02.asm did not activate it ($(xdotool getwindowname "$corvel_window"))" title_has doc02.asm
shot mouse-chosen

# Escape chooses none.
open_window_list escape-
xdotool key Down Escape
wait_for "Select Window stayed after Escape" sheet_gone "Select Window"
title_has doc02.asm || fail "Escape changed the active document ($(xdotool getwindowname "$corvel_window"))"

wait_for "X's keyboard did not come back to Corvel after Select Window closed" keyboard_with "$pid"
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the Window menu listed the active document and More Windows... reached the others; screenshots in $shots"
