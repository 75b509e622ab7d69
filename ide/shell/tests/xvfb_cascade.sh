#!/bin/sh
# Corvel on a bare X server (Xvfb) with the SDL display, five documents open: Window > Cascade
# lays them out, the last one opened in front with the active caption. Ctrl+F6 brings the one
# behind it to the front: it is drawn over the one that was in front, whose active caption no
# longer shows across it, and its own caption is the active one. A click on the caption of the
# document at the back brings it to the front over all the others' captions. With "openbox" as
# the fourth argument the same runs under a window manager. Screenshots kept for CI.
# Usage: xvfb_cascade.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-cascade
. "$(dirname "$0")/xvfb_corvel.sh"

also_open=""
for n in 1 2 3 4; do
  printf '; document %s\r\n        nop\r\n' "$n" >"$work/doc$n.asm"
  also_open="$also_open $work/doc$n.asm"
done
title_has() { xdotool getwindowname "$corvel_window" 2>/dev/null | grep -q "$1"; }
# The cascade steps 23 pixels down and right from hello.asm's caption (from y 102) to doc4.asm's
# (y 194); each caption runs from its document's left edge (x 243 for hello.asm) 500 pixels on.
# A caption's row, in the part right of the text where nothing but the caption's colour shows:
# navy while its document is active, grey while not.
caption_row() { echo $((102 + 23 * $1)); }
caption_active() { shows 600 "$(caption_row "$1")" 100 1 '#000080'; }
caption_shown() { caption_active "$1" || shows 600 "$(caption_row "$1")" 100 1 '#808080'; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
wait_for "the last document opened is not the active one ($(xdotool getwindowname "$corvel_window"))" title_has doc4.asm
click_on_source
xdotool mousemove 297 31 click 1
wait_for "a click on the Window item opened no menu" list_shown
xdotool key c
wait_for "Window > Cascade laid out no cascade with doc4.asm in front" caption_active 4
for n in 0 1 2 3; do
  caption_shown "$n" || fail "the cascade shows no caption of the document $n steps behind doc4.asm"
done
shot cascaded

# Ctrl+F6: doc3.asm in front, its caption active; doc4.asm's caption, which ran across doc3.asm's
# top lines, shows there no more.
xdotool key ctrl+F6
wait_for "Ctrl+F6 did not activate doc3.asm ($(xdotool getwindowname "$corvel_window"))" title_has doc3.asm
wait_for "doc3.asm, activated by Ctrl+F6, shows no active caption" caption_active 3
wait_for "doc4.asm's caption stays drawn across doc3.asm, which Ctrl+F6 brought to the front" not caption_shown 4
shot next

# A click on hello.asm's caption at the back: it comes in front of every other caption.
xdotool mousemove 300 "$(caption_row 0)" click 1
wait_for "a click on its caption did not activate hello.asm ($(xdotool getwindowname "$corvel_window"))" title_has hello.asm
wait_for "hello.asm, activated by a click on its caption, shows no active caption" caption_active 0
for n in 1 2 3; do
  wait_for "the caption of the document $n steps in front of hello.asm stays drawn across it" not caption_shown "$n"
done
shot caption-click

xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the document Ctrl+F6 and a click on its caption brought to the front was drawn in front; screenshots in $shots"
