#!/bin/sh
# Letters typed into lists, on a bare X server (Xvfb) with the SDL display. In
# the Workspace window's tree, "h" typed on the project moves to hello.asm and
# "o" then to "Other files". Tools > Options, Syntax Format: the "Size" list,
# dropped, moves to 48 when "4" is typed, and Alt+Up closes it choosing 48,
# which OK keeps; dropped again, a right click beside it closes it and chooses
# nothing. With "openbox" as the fourth argument the same runs
# under a window manager. Screenshots kept for CI.
# Usage: xvfb_list_keys.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-list-keys
. "$(dirname "$0")/xvfb_corvel.sh"

# The tree's selected item shows in the selection's navy on its row (rows 16 pixels apart from
# the project's at y 105).
tree_row_selected() { shows 100 $((101 + 16 * $1)) 30 8 '#000080'; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn

# A click on the project's name gives the tree the keyboard.
xdotool mousemove 70 105 click 1
wait_for "a click on the project did not select it" tree_row_selected 0
xdotool type h
wait_for "\"h\" typed on the project did not move to hello.asm" tree_row_selected 6
shot tree-h
xdotool type o
wait_for "\"o\" typed on hello.asm did not move to \"Other files\"" tree_row_selected 8
shot tree-o

# Tools > Options, Syntax Format: the "Size" list dropped, then keys.
open_syntax_format() {
  menu_item 255 275 52
  wait_for "Tools > Options showed no sheet" sheet_shown Options
  sleep 0.5
  click_in Options 166 40
  sleep 0.5
}
open_syntax_format
click_in Options 371 158
wait_for "a click on the button of \"Size\" dropped no list" list_shown
sleep 0.3
xdotool type 4
sleep 0.5
shot sizes-4-typed
xdotool key alt+Up
wait_for "Alt+Up left the \"Size\" list dropped" list_gone
click_in Options 198 278
wait_for "OK left the Options sheet open" sheet_gone Options
wait_for "the size reached by \"4\" (48) was not kept" font_size_kept 48

# Dropped by a click on its button, a right click on the sheet beside it closes it.
open_syntax_format
click_in Options 371 158
wait_for "a click on the button of \"Size\" dropped no list" list_shown
sleep 0.3
click_in Options 60 100 3
wait_for "a right click beside the dropped list left it open" list_gone
shot sizes-right-click
click_in Options 198 278
wait_for "OK left the Options sheet open" sheet_gone Options
# Corvel writes its profile out as it ends: what the profile holds then is all the click did.
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
font_size_kept 48 || fail "the right click beside the list changed the size"
echo "letters typed${with_wm:+ under $with_wm}: the tree and the \"Size\" list move to the items" \
  "that start with them, Alt+Up and a right click close the list; screenshots in $shots"
