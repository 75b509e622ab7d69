#!/bin/sh
# Drop-down lists used by the mouse alone, on a bare X server (Xvfb) with the
# SDL display. Project > New File: the "File Type" list, dropped by a click,
# shows all five types although the page gives it room for two; a click on
# "(.asm)" chooses it, and the name other.asm typed with it makes other.asm in
# the workspace's folder, not other.c. Tools > Options, Syntax Format: the
# "Size" list holds more sizes than it shows and has a scroll bar; "48" is
# reached once by the wheel and "8" once by clicks on the bar's upper arrow,
# each chosen by a click and kept by OK. With "openbox" as the fourth argument
# the same runs under a window manager. Screenshots kept for CI.
# Usage: xvfb_file_type.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-file-type
. "$(dirname "$0")/xvfb_corvel.sh"

# Rows of the lists in the dialogs' font, as this screen draws it.
row=11
# Drops a list by a click on its button, and waits for it.
drop() {
  click_in "$1" "$2" "$3"
  wait_for "a click on the button of $4 dropped no list" list_shown
  sleep 0.3
  list="$(dropped_list)"
  place_of "$list"
}
# The dropped list's height compared (-ge, -eq) with pixels, read again each time.
list_height() { place_of "$list" && [ "$HEIGHT" "$1" "$2" ]; }
choose_row() {
  place_of "$list"
  xdotool mousemove $((X + 20)) $((Y + 1 + $1 * row + row / 2))
  sleep 0.2
  xdotool click 1
  wait_for "a click on an item left the list open" list_gone
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn

# Project > New File; the sheet is 409 by 301 pixels, its type list's button at (372, 131).
menu_item 141 170 71
wait_for "Project > New File showed no sheet" sheet_shown New
sleep 0.5
drop New 372 131 '"File Type"'
shot file-types
wait_for "the dropped list of five file types is $HEIGHT pixels high" list_height -ge $((5 * row + 2))
choose_row 2
click_in New 250 86
sleep 0.3
xdotool type --delay 50 other.asm
sleep 0.3
shot file-named
click_in New 280 278
wait_for "OK left the New sheet open" sheet_gone New
wait_for "no other.asm was made in the workspace's folder" test -f "$work/other.asm"
[ ! -e "$work/other.c" ] || fail "other.c was made besides other.asm"

# Tools > Options, Syntax Format: the list of sizes holds 16 and shows 8, with a scroll bar.
open_sizes() {
  menu_item 255 275 52
  wait_for "Tools > Options showed no sheet" sheet_shown Options
  sleep 0.5
  click_in Options 166 40
  sleep 0.5
  drop Options 371 158 '"Size"'
  wait_for "the dropped list of sizes is $HEIGHT pixels high, not 8 rows" list_height -eq $((8 * row + 2))
}
ok_options() {
  click_in Options 198 278
  wait_for "OK left the Options sheet open" sheet_gone Options
}
# Dropped with 10 chosen, the list shows 10 to 22; three notches of the wheel scroll it 9 rows,
# as far as it goes (20 to 72), and 48 is then its seventh row.
open_sizes
xdotool mousemove $((X + 20)) $((Y + 20))
sleep 0.2
for notch in 1 2 3; do
  xdotool click 5
  sleep 0.3
done
list_shown || fail "the wheel closed the list"
shot sizes-by-wheel
choose_row 6
ok_options
wait_for "the size reached by the wheel (48) was not kept" font_size_kept 48

# Dropped with 48 chosen, the list shows 20 to 72; its upper arrow, clicked eight times (each
# click scrolls a row), brings the first size, 8, back into view.
open_sizes
for click in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((X + WIDTH - 9)) $((Y + 9)) click 1
  sleep 0.3
  list_shown || fail "click $click on the list's scroll bar closed it"
done
shot sizes-by-scroll-bar
choose_row 0
ok_options
wait_for "the size reached by the scroll bar (8) was not kept" font_size_kept 8
echo "by the mouse alone${with_wm:+ under $with_wm}: other.asm made with its type chosen, sizes reached" \
  "by the scroll bar and by the wheel; screenshots in $shots"
