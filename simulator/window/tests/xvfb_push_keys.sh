#!/bin/sh
# The simulator on an X server, bare or with a window manager (openbox), with
# the SDL display: a skin key pressed with the mouse shows pressed, shows up
# again while the pointer is on another key with the button held, pressed
# again when the pointer comes back, up after the button; then Alt+F4 closes
# the simulator with exit code 0 and its RAM file written back. Screenshots of
# each step are kept beside <shots>.
# Usage: xvfb_push_keys.sh <Talvask> <kit bin folder> <screenshot folder> [openbox]
talvask="$1"
bin="$2"
shots="$3"
wm_name="${4:-}"
testing="$(dirname "$0")/../../../testing"
xvfb_tools="xwininfo xdotool import convert${wm_name:+ $wm_name xprop}"
. "$testing/xvfb-session.sh"

work="$(mktemp -d)"
trap 'kill -KILL "$pid" "$wm" 2>/dev/null; rm -rf "$work"' EXIT
for name in QV4700.BIN QV4700.PID dl.ini qv4700.cfs; do
  cp "$bin/$name" "$work/" || exit 1
done
mkdir -p "$shots" "$work/profile"
tag="push-keys${wm_name:+-$wm_name}"
fail() {
  echo "failed: $1"
  kill -0 "$pid" 2>/dev/null || echo "the simulator had ended: $(cat "$work/talvask.log")"
  import -window root "$shots/talvask-$tag-failed.png" 2>/dev/null
  exit 1
}
shot() { import -window root "$shots/talvask-$tag-$1.png" || fail "no screenshot of $1"; }

if [ -n "$wm_name" ]; then
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  wait_for "the window manager did not start: $(cat "$work/openbox.log")" \
    sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
fi

simulator() { xwininfo -root -tree | awk '/"VYRSim"/ {print $1; exit}'; }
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

cd "$work"
KIT_DISPLAY=sdl KIT_PROFILE_DIR="$work/profile" "$talvask" -o:QV4700.BIN -up -a:"$work/ram.mem" -eas:65536 \
  -if:qv4700.cfs >"$work/talvask.log" 2>&1 &
pid=$!
mapped() { [ -n "$(simulator)" ] && keyboard_with "$pid"; }
wait_for "the simulator's window never appeared or never took the keyboard: $(cat "$work/talvask.log")" mapped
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

# Alt+F4 closes the simulator as its Exit does, with or without a window manager.
wait_for "the keyboard is not with the simulator" keyboard_with "$pid"
xdotool key alt+F4
closed() { [ -z "$(simulator)" ]; }
wait_for "Alt+F4 did not close the simulator" closed
wait "$pid"
code=$?
pid=""
[ "$code" = 0 ] || fail "Alt+F4 ended the simulator with exit code $code: $(cat "$work/talvask.log")"
[ -s "$work/ram.mem" ] || fail "the RAM file was not written back at the end"
echo "passed: a mouse-pressed key let go off it and pressed again on it${wm_name:+ under $wm_name}; Alt+F4 closed it"
