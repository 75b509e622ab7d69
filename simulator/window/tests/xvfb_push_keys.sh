#!/bin/sh
# The simulator on an X server, bare or with a window manager (openbox), with
# the SDL display: a skin key pressed with the mouse shows pressed, shows up
# again while the pointer is on another key with the button held, pressed
# again when the pointer comes back, up after the button; then Alt+F4 closes
# the simulator with exit code 0 and its RAM file written back. Screenshots of
# each step are kept beside <shots>.
# Usage: xvfb_push_keys.sh <Talvask> <kit bin folder> <screenshot folder> [openbox]
tag=push-keys
. "$(dirname "$0")/xvfb_talvask.sh"

origin() { xwininfo -id "$(simulator)" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
# The kit skin's keys Q (22,292) and W (62,292), 36x32 each, upright.
key_q_x=22 key_q_y=292 key_w_x=62
# key_look: a signature of what the screen shows over key Q.
key_look() {
  set -- $(origin)
  import -window root -crop "36x32+$(($1 + key_q_x))+$(($2 + key_q_y))" +repage "$work/key.png" 2>/dev/null &&
    convert "$work/key.png" -format %# info: 2>/dev/null
}
key_looks() { [ "$(key_look)" = "$1" ]; }
key_looks_not() { [ "$(key_look)" != "$1" ]; }
pointer_to() {
  set -- $(origin) "$1"
  xdotool mousemove "$(($1 + $3 + 18))" "$(($2 + key_q_y + 16))"
}

start_talvask
# The skin drawn: the key's place shows more than one colour.
drawn() { key_look >/dev/null && [ "$(convert "$work/key.png" -format %k info: 2>/dev/null || echo 0)" -gt 1 ]; }
wait_for "the skin is not drawn" drawn
up="$(key_look)"
shot up

pointer_to "$key_q_x"
xdotool mousedown 1
wait_for "a press with the mouse did not show the key pressed" key_looks_not "$up"
down="$(key_look)"
shot pressed
pointer_to "$key_w_x"
wait_for "the key stayed pressed with the pointer on another key" key_looks "$up"
shot slid-off
pointer_to "$key_q_x"
wait_for "the key was not pressed again when the pointer came back" key_looks "$down"
xdotool mouseup 1
wait_for "the key stayed pressed after the button" key_looks "$up"
shot released

close_by_alt_f4
[ -s "$work/ram.mem" ] || fail "the RAM file was not written back at the end"
echo "passed: a mouse-pressed key let go off it and pressed again on it${wm_name:+ under $wm_name}; Alt+F4 closed it"
