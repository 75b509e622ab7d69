#!/bin/sh
# Corvel on a bare X server (Xvfb) with the SDL display, tabs kept as a new user has
# them (tab 4): lines "abc", "x", "0123456789"; a column block over rows 2-3, columns
# 5-8 ("567"), selected by an Alt+drag of the mouse and dragged onto line 1, column 10.
# Saved, the file shows what the same move with spaces shows: no character outside the
# block lost ("0123489"), "567" on row 2 at column 7, padding written with tabs. Then
# Undo gives back the file's bytes. Without and with a window manager; screenshots
# kept for CI.
# Usage: xvfb_column_block_move.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-column-block-move
. "$(dirname "$0")/xvfb_corvel.sh"

printf 'abc\r\nx\r\n0123456789\r\n' >"$work/block.txt"
cp "$work/block.txt" "$work/block.before"
# The same move made with spaces, as shown: row 1 padded to column 10 takes the block's
# blank top row, row 2 its "567" where the block's columns went.
printf 'abc          \r\nx      567\r\n0123489\r\n' >"$work/block.shown"

# The source window's text cells, 7 by 14 pixels, column 0 of line 1 at x 257, y 89.
edge_x() { echo $((257 + 7 * $1 + 1)); }
cell_y() { echo $((89 + 14 * ($1 - 1) + 7)); }
shown_as_spaces() { expand -t 4 "$work/block.txt" | cmp -s - "$work/block.shown"; }
same_as_before() { cmp -s "$work/block.txt" "$work/block.before"; }
# The selection's highlight (black) over the block's empty cells on line 2, past "x".
block_selected() { shows "$(edge_x 5)" "$(cell_y 2)" 21 4 '#000000'; }

# Openbox moves windows by Alt+drag; here it leaves Alt+drag to the programs, where it
# selects a column block.
start_window_manager() {
  awk '/<mousebind button="A-Left"/ { skip = 1 } !skip { print } /<\/mousebind>/ { skip = 0 }' \
    /etc/xdg/openbox/rc.xml >"$work/openbox.xml"
  openbox --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
  wm=$!
  wait_for "the window manager did not start" wm_started
}

[ -z "$with_wm" ] || start_window_manager
workspace_only=1
also_open="$work/block.txt"
start_corvel --nosplash
wait_drawn
# Without a window manager the keyboard goes to the window under the pointer.
click_on_source

# Alt held, the mouse selects the block from line 3, column 8 up to line 2, column 5.
xdotool mousemove "$(edge_x 8)" "$(cell_y 3)"
sleep 0.2
xdotool keydown alt
sleep 0.2
xdotool mousedown 1
sleep 0.2
for column in 7 6 5; do
  xdotool mousemove "$(edge_x "$column")" "$(cell_y 2)"
  sleep 0.2
done
xdotool mouseup 1
sleep 0.2
xdotool keyup alt
wait_for "the Alt+drag selected no column block" block_selected
shot selected

# Pressed inside the block and dragged onto line 1, column 10.
xdotool mousemove "$(edge_x 6)" "$(cell_y 3)" mousedown 1
sleep 0.3
for column in 7 8 9 10; do
  xdotool mousemove "$(edge_x "$column")" "$(cell_y 2)"
  sleep 0.2
done
xdotool mousemove "$(edge_x 10)" "$(cell_y 1)"
sleep 0.3
xdotool mouseup 1
sleep 0.5
corvel_ended && fail "Corvel ended"
shot moved

xdotool key ctrl+s
wait_for "the saved file does not show what the move shows with spaces" shown_as_spaces
grep -q "$(printf '\t')" "$work/block.txt" || fail "the padding was not written with tabs"

xdotool key ctrl+z ctrl+s
wait_for "Undo did not give back the file's bytes" same_as_before
shot undone
corvel_ended && fail "Corvel ended"
echo "the column block moved with tabs kept shows what spaces show, and Undo gives back the file; screenshots in $shots"
