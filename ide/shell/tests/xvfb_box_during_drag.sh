#!/bin/sh
# A box that comes up while the Workspace window's tree has its thumb dragged,
# on a bare X server (Xvfb) with the SDL display. The project lists 60 include
# files besides the sample's source, so that the tree scrolls. A debug run waits in the
# simulator for its start; the tree's thumb is pressed and dragged down, and
# while the button is held the simulator ends (killed, as a crash ends it):
# Corvel's box says the run is over. The button let go, one click on the box's
# OK closes it; the tree then shows the rows it showed when the box came up
# while the mouse moves on 40 pixels with no button held. With "openbox" as
# the fourth argument the same runs under a window manager. Screenshots kept
# for CI.
# Usage: xvfb_box_during_drag.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-box-during-drag
xvfb_more_tools=compare
. "$(dirname "$0")/xvfb_corvel.sh"

# Sixty include files in the project's bank, each a comment alone (listed, never assembled, so the
# build takes no longer).
i=1
while [ "$i" -le 60 ]; do
  printf '; part %d of the long project\r\n' "$i" >"$work/part$i.inc"
  i=$((i + 1))
done
awk '{ print } /^#SOURCE = hello\.asm/ { for (i = 1; i <= 60; i++) printf "#SOURCE = part%d.inc\r\n", i }' \
  "$work/HELLO.PRJ" >"$work/HELLO.PRJ.new" && mv "$work/HELLO.PRJ.new" "$work/HELLO.PRJ"

# The tree's rows (left of its vertical bar), kept as <name>.png; a tree at rest is kept once two
# pictures of it a moment apart agree, and when <other> is given it differs from that one.
tree_x=12 tree_y=97 tree_width=185 tree_height=390
keep_tree() { keep_part "$work/$1.png" "$tree_x" "$tree_y" "$tree_width" "$tree_height"; }
tree_differing() { pixels_differing "$work/$1.png" "$work/$2.png"; }
tree_at_rest() {
  keep_tree "$1" && sleep 0.3 && keep_tree "$1-again" && [ "$(tree_differing "$1" "$1-again")" = 0 ] &&
    { [ -z "${2:-}" ] || [ "$(tree_differing "$1" "$2")" != 0 ]; }
}
keep_tree_at_rest() { wait_for "the tree never came to rest for the picture \"$1\"" tree_at_rest "$@"; }

# The tree's vertical bar: x, and from y to y (arrows 16 pixels high at each end).
bar_x=203 bar_top=97 bar_bottom=487
# The middle of the thumb: the first run of three pixels or more of face grey down the bar's column
# between its arrows (the track's half-tone never has two grey pixels in a row).
thumb_middle() {
  import -window root -crop "1x$((bar_bottom - bar_top))+$bar_x+$bar_top" +repage "$work/bar.png" 2>/dev/null || return 1
  convert "$work/bar.png" txt:- 2>/dev/null | awk -F'[,:]' -v from="$bar_top" -v span="$((bar_bottom - bar_top))" '
    /^[0-9]/ {
      y = $2 + 0
      grey = index(toupper($0), "#C0C0C0") > 0 && y >= 16 && y < span - 16
      if (grey) { if (run == 0) start = y; run++ } else { if (run >= 3) { print from + start + int(run / 2); found = 1; exit } run = 0 }
    }
    END { if (!found && run >= 3) print from + start + int(run / 2) }'
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
pointer_on_source
start_debug_run
simulator_pid="$(xdotool getwindowpid "$(named_window '^VYRSim$')")"
[ -n "$simulator_pid" ] || fail "the simulator's window names no process"
shot run-waiting

thumb="$(thumb_middle)"
[ -n "$thumb" ] || fail "no thumb on the Workspace window's vertical scroll bar"
keep_tree_at_rest before
# Pressed on the thumb and dragged 30 pixels down: the rows follow.
xdotool mousemove "$bar_x" "$thumb" mousedown 1
sleep 0.3
xdotool mousemove "$bar_x" $((thumb + 30))
keep_tree_at_rest dragged before
# The simulator ends while the button is held: Corvel says so.
kill -KILL "$simulator_pid"
wait_for "the simulator's end during the drag showed no box" question_shown
box="$(message_box)"
shot box-up
keep_tree_at_rest under-box
# Let go, then one click on OK, in the middle of the box 37 pixels above its foot.
xdotool mouseup 1
sleep 0.3
place_of "$box"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 37)) click 1
wait_for "one click on the box's OK left it open" no_message_box
shot box-gone
# The mouse moves on 40 pixels with no button held: once Corvel has read it, the rows are those
# shown when the box came up.
xdotool mousemove "$bar_x" $((thumb + 70))
sleep 0.3
keys_read
keep_tree_at_rest after
shot after-move
[ "$(tree_differing under-box after)" = 0 ] || fail "a move with no button held after the box scrolled the tree"
echo "a box that came up during a drag of the tree's thumb${with_wm:+ under $with_wm} closed at one click on OK," \
  "and the tree stayed still after it; screenshots in $shots"
