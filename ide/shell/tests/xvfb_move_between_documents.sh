#!/bin/sh
# Corvel on a bare X server (Xvfb) with the SDL display, two documents tiled: a
# selection in the first whose removal would join a line wider than a line holds
# (16,384 columns with its line end) is dragged with the mouse onto the second.
# The move is refused with the width message, told once: neither document
# changes (Save All writes neither file) and the source keeps its selection.
# Without and with a window manager; screenshots kept for CI.
# Usage: xvfb_move_between_documents.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-move-between-documents
. "$(dirname "$0")/xvfb_corvel.sh"

# "abcdefgh", then a line as wide as a CR LF line holds: "abcde" joined to all but two
# of its columns would be three columns too wide.
printf 'abcdefgh\r\n%s\r\nend\r\n' "$(head -c 16382 /dev/zero | tr '\0' w)" >"$work/wide.txt"
printf 'one\r\ntwo\r\n' >"$work/plain.txt"
cp "$work/wide.txt" "$work/wide.before"
cp "$work/plain.txt" "$work/plain.before"

box_count() { xdotool search --onlyvisible --name '^Corvel$' 2>/dev/null | grep -cvx "$corvel_window"; }
no_box() { [ "$(box_count)" -eq 0 ]; }
# The tiled panes: plain.txt above, wide.txt below, whose text starts at x 261 in
# cells 7 pixels wide, its first line at y 318 and its second at 332.
tiled() { shows 250 300 300 10 '#808080' || shows 250 300 300 10 '#000080'; }
column_x() { echo $((261 + 7 * $1 + 3)); }
# "fgh" on wide.txt's first line, selected: the bottom row of its cells is black.
fgh_selected() {
  import -window root -crop 20x1+297+325 +repage "$work/row.png" 2>/dev/null &&
    [ "$(convert "$work/row.png" txt:- | grep -c '#000000')" -ge 18 ]
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash "$work/wide.txt" "$work/plain.txt"
wait_drawn
# hello.asm, opened last and in front, closes; Window > Tile puts the two others side by side.
click_on_source
xdotool key ctrl+F4
sleep 0.5
xdotool mousemove 297 31 click 1
wait_for "a click on the Window item opened no menu" list_shown
xdotool key t
wait_for "Window > Tile did not tile the documents" tiled
shot tiled

# A selection by the mouse from column 5 of the first line to column 2 of the second.
xdotool mousemove "$(column_x 5)" 318 mousedown 1
sleep 0.3
xdotool mousemove "$(column_x 3)" 325
sleep 0.2
xdotool mousemove "$(column_x 2)" 332
sleep 0.3
xdotool mouseup 1
sleep 0.5
wait_for "the mouse selected nothing in wide.txt" fgh_selected
shot selected

# Pressed on the selection and dragged onto plain.txt, after "one".
xdotool mousemove "$(column_x 6)" 318 mousedown 1
sleep 0.3
for y in 300 250 200 150 118; do
  xdotool mousemove 300 "$y"
  sleep 0.2
done
xdotool mouseup 1
wait_for "the refused move told nothing" question_shown
shot told
[ "$(box_count)" -eq 1 ] || fail "$(box_count) message boxes at once"
xdotool key Return
wait_for "the message box did not close" no_box
keys_read
no_box || fail "told more than once"
corvel_ended && fail "Corvel ended"

# The source, brought forward by a click on its caption, still shows its selection.
xdotool mousemove 600 301 click 1
sleep 0.5
wait_for "wide.txt lost its selection" fgh_selected
shot after

# File > Save All writes the documents that changed: wide.txt is never written. Then a
# letter typed into plain.txt shows that Save All does write what changed, and nothing else
# had changed there; once it has, the first Save All has been done too.
save_all() {
  menu_item 28 62 241
  wait_for "a click on Save All left the File menu open" list_gone
}
written() { stat -c '%i %y' "$work/$1"; }
wide_written="$(written wide.txt)"
save_all
plain_typed() { [ "$(head -c 4 "$work/plain.txt")" = "zone" ]; }
xdotool mousemove 262 118 click 1
wait_for "a click on plain.txt did not give Corvel X's keyboard" keyboard_with "$pid"
xdotool key Home z
save_all
wait_for "Save All did not write plain.txt after a letter was typed there" plain_typed
printf z | cat - "$work/plain.before" | cmp -s - "$work/plain.txt" ||
  fail "plain.txt changed besides the letter typed: $(head -c 200 "$work/plain.txt")"
[ "$(written wide.txt)" = "$wide_written" ] || fail "Save All wrote wide.txt, which had not changed"
cmp -s "$work/wide.txt" "$work/wide.before" || fail "wide.txt changed"
shot saved
echo "the move that would join too wide a line was refused and told once, both documents and the selection kept; screenshots in $shots"
