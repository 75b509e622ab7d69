#!/bin/sh
# Scroll bars' thumbs clicked and dragged by the mouse, on a bare X server (Xvfb)
# with the SDL display. A source of 1,000 lines scrolled to about line 400: a
# click on the editor's vertical thumb leaves the same lines shown, and a drag
# of the thumb ended by Escape brings them back, painted whole; after Up, the
# wheel, the arrows and Down on the last row (each scrolling by lines of an odd
# height) the source, its half-tone margin included, shows what that whole
# repaint shows; a press held on the track pages until the thumb is under the
# pointer. Tools > Options, Syntax Format:
# the "Size" list, scrolled by the wheel to its last sizes (20 to 72), shows the
# same rows after a click on its thumb, and a click on its first row then
# chooses 20. With "openbox" as the fourth argument the same runs under a window
# manager. Screenshots kept for CI.
# Usage: xvfb_thumb_click.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-thumb-click
xvfb_more_tools=compare
. "$(dirname "$0")/xvfb_corvel.sh"

# Rows of the lists in the dialogs' font, as this screen draws it.
row=11

# The middle of a scroll bar's thumb: the first run of three pixels or more of face grey down
# the column at x from y_from to y_to, between the arrows (`arrow` pixels high at each end),
# where the track's half-tone never has two grey pixels in a row.
thumb_middle() {
  x="$1" from="$2" to="$3" arrow="$4"
  import -window root -crop "1x$((to - from))+$x+$from" +repage "$work/bar.png" 2>/dev/null || return 1
  convert "$work/bar.png" txt:- 2>/dev/null | awk -F'[,:]' -v from="$from" -v arrow="$arrow" -v span="$((to - from))" '
    /^[0-9]/ {
      y = $2 + 0
      grey = index(toupper($0), "#C0C0C0") > 0 && y >= arrow && y < span - arrow
      if (grey) { if (run == 0) start = y; run++ } else { if (run >= 3) { print from + start + int(run / 2); found = 1; exit } run = 0 }
    }
    END { if (!found && run >= 3) print from + start + int(run / 2) }'
}
# The screen's pixels in a rectangle, kept as <name>.png; and how many differ between two such.
keep() { keep_part "$work/$5.png" "$1" "$2" "$3" "$4"; }
differing() { pixels_differing "$work/$1.png" "$work/$2.png"; }

# A source of 1,000 numbered lines, opened last and so in front.
i=1
while [ "$i" -le 1000 ]; do
  printf '; line %d of the long source\r\n' "$i"
  i=$((i + 1))
done >"$work/long.asm"
also_open="$work/long.asm"

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
# The keyboard goes to the source with a click in it; Ctrl+Home, then 16 pages of 25 lines down
# to line 401, and Up takes the caret, and the first line shown, to line 400.
click_on_source
xdotool key ctrl+Home
sleep 0.3
for page in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
  xdotool key Next
  sleep 0.1
done
xdotool key Up
sleep 0.5
shot source-scrolled

# The source's margin (x 243 to 257, its half-tone included) and its text from its second column
# (the caret, at the start of a line, stays out between them), kept as <name>-margin.png and
# <name>-text.png; how many pixels of the two differ between two such, and where.
keep_source() {
  keep 243 89 15 384 "$1-margin"
  keep 266 90 720 380 "$1-text"
}
source_differing() { echo $(($(differing "$1-margin" "$2-margin") + $(differing "$1-text" "$2-text"))); }
where_differing() { echo "$(differing "$1-margin" "$2-margin") pixels of the margin, $(differing "$1-text" "$2-text") of the text"; }
# A scroll paints in its own time: the source is kept as <name> once two pictures of it a moment
# apart agree and, when <other> is given, it differs from <other> (what the scroll must change).
source_at_rest() {
  keep_source "$1" && sleep 0.3 && keep_source "$1-again" && [ "$(source_differing "$1" "$1-again")" -eq 0 ] &&
    { [ -z "${2:-}" ] || [ "$(source_differing "$1" "$2")" -gt 0 ]; }
}
keep_source_at_rest() { wait_for "the source never came to rest for the picture \"$1\"" source_at_rest "$@"; }
source_like() { keep_source "$1" && [ "$(source_differing "$1" "$2")" -eq 0 ]; }
source_scrolled_from() { keep_source "$1" && [ "$(source_differing "$2" "$1")" -gt 1000 ]; }
# Its vertical bar down its right edge (x 995 to 1010, y 89 to 472), arrows 16 pixels high.
bar_x=1000
find_thumb() {
  thumb="$(thumb_middle $bar_x 89 473 16)"
  [ -n "$thumb" ] || fail "no thumb on the source's vertical scroll bar"
}
drag_thumb_down() {
  xdotool mousemove "$bar_x" "$thumb" mousedown 1
  sleep 0.3
  xdotool mousemove "$bar_x" $((thumb + 60))
  sleep 0.5
}
end_drag_by_escape() {
  xdotool key Escape
  sleep 0.5
  xdotool mouseup 1
  sleep 0.5
}

# Up scrolled the rows by one line of 15 pixels. A click on the thumb leaves them as they are
# (looked at once Corvel has read the click).
find_thumb
keep_source_at_rest before
xdotool mousemove "$bar_x" "$thumb" click 1
keys_read
keep_source_at_rest clicked
shot source-thumb-clicked
[ "$(source_differing before clicked)" -eq 0 ] || fail "a click on the thumb changed the source ($(where_differing before clicked))"

# Dragged down, the text follows; Escape puts it back where the drag began, painting the whole
# source again: the rows Up moved and the row it painted show what that repaint shows.
drag_thumb_down
wait_for "the dragged thumb did not scroll the source" source_scrolled_from dragged before
end_drag_by_escape
wait_for "Escape left the source other than before the drag" source_like escaped before
shot source-drag-escaped

# Each way of scrolling by lines moves rows and paints the lines scrolled in; the source must
# then show what painting it whole (a drag of the thumb ended by Escape) shows.
rest=escaped
for way in wheel-down arrow-down wheel-up arrow-up down-on-the-last-row; do
  case "$way" in
    wheel-down) xdotool mousemove 600 300 click 5 ;;
    wheel-up) xdotool mousemove 600 300 click 4 ;;
    arrow-down) xdotool mousemove "$bar_x" 465 click 1 ;;
    arrow-up) xdotool mousemove "$bar_x" 97 click 1 ;;
    # From the first row (line 400, where the arrows and the wheel brought it back) to the last
    # full row, and one more.
    down-on-the-last-row) xdotool key --delay 50 --repeat 25 Down ;;
  esac
  keep_source_at_rest "$way" "$rest"
  shot "source-$way"
  find_thumb
  drag_thumb_down
  end_drag_by_escape
  wait_for "after $way the source differed from its repaint" source_like "$way-repainted" "$way"
  rest="$way-repainted"
done

# Held on the track below the thumb, the bar pages until the thumb is under the pointer, and stops.
thumb_under_pointer() {
  thumb="$(thumb_middle $bar_x 89 473 16)"
  [ -n "$thumb" ] && [ "$thumb" -ge 392 ] && [ "$thumb" -le 408 ]
}
xdotool mousemove "$bar_x" 400 mousedown 1
wait_for "held on the track at y 400, the bar never paged its thumb under the pointer" thumb_under_pointer
# Held on, it pages no further.
sleep 1
xdotool mouseup 1
shot source-track-held
thumb_under_pointer || fail "held on the track at y 400, the bar paged its thumb on to y ${thumb:-(none)}"

# Tools > Options, Syntax Format; the "Size" list dropped and scrolled by the wheel to its end.
menu_item 255 275 52
wait_for "Tools > Options showed no sheet" sheet_shown Options
sleep 0.5
click_in Options 166 40
sleep 0.5
click_in Options 371 158
wait_for "a click on the button of \"Size\" dropped no list" list_shown
sleep 0.3
place_of "$(dropped_list)"
xdotool mousemove $((X + 20)) $((Y + 20))
sleep 0.2
for notch in 1 2 3; do
  xdotool click 5
  sleep 0.3
done
list_x=$X list_y=$Y list_width=$WIDTH list_height=$HEIGHT
keep_rows() { keep $((list_x + 1)) $((list_y + 1)) $((list_width - 18)) $((list_height - 2)) "$1"; }
rows_at_rest() { keep_rows "$1" && sleep 0.3 && keep_rows "$1-again" && [ "$(differing "$1" "$1-again")" -eq 0 ]; }
wait_for "the \"Size\" list's rows never came to rest after the wheel" rows_at_rest rows_before
thumb="$(thumb_middle $((list_x + list_width - 5)) $((list_y + 1)) $((list_y + list_height - 1)) 16)"
[ -n "$thumb" ] || fail "no thumb on the \"Size\" list's scroll bar"
xdotool mousemove $((list_x + list_width - 5)) "$thumb" click 1
sleep 0.5
list_shown || fail "a click on the list's thumb closed it"
wait_for "the \"Size\" list's rows never came to rest after the click on its thumb" rows_at_rest rows_after
shot sizes-thumb-clicked
[ "$(differing rows_before rows_after)" -eq 0 ] || fail "a click on the list's thumb scrolled its rows"
xdotool mousemove $((list_x + 20)) $((list_y + 1 + row / 2))
sleep 0.2
xdotool click 1
wait_for "a click on an item left the list open" list_gone
click_in Options 198 278
wait_for "OK left the Options sheet open" sheet_gone Options
wait_for "the first row shown after the click on the thumb was not 20" font_size_kept 20
echo "thumbs clicked${with_wm:+ under $with_wm}: the source and the \"Size\" list keep their rows," \
  "Escape ends a drag where it began, and the source scrolled by lines, margin included, shows its" \
  "whole repaint; screenshots in $shots"
