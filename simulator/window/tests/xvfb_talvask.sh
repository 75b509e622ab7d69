# Sourced by the simulator's X tests: Talvask on an X server of the test's own,
# bare or with a window manager (openbox), with the SDL display, in a folder of
# the test's own holding the kit's demo ROM, skin and download settings.
# The test's arguments: <Talvask> <kit bin folder> <screenshot folder> [openbox];
# it names its screenshots by setting `tag` before sourcing this file.
talvask="$1"
bin="$2"
shots="$3"
wm_name="${4:-}"
testing="$(dirname "$0")/../../../testing"
xvfb_tools="xwininfo xdotool import convert compare${wm_name:+ $wm_name xprop}"
. "$testing/xvfb-session.sh"

work="$(mktemp -d)"
pid=""
wm=""
trap 'kill -KILL $pid $wm 2>/dev/null; rm -rf "$work"' EXIT
for name in QV4700.BIN QV4700.PID dl.ini qv4700.cfs; do
  cp "$bin/$name" "$work/" || exit 1
done
mkdir -p "$shots" "$work/profile"
tag="$tag${wm_name:+-$wm_name}"
fail() {
  echo "failed: $1"
  [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || echo "the simulator had ended: $(cat "$work/talvask.log")"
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

# The simulator's shown window: the program keeps hidden windows of the same name (its menus').
simulator() { xdotool search --onlyvisible --name '^VYRSim$' 2>/dev/null | head -n 1; }
mapped() { [ -n "$(simulator)" ] && keyboard_with "$pid"; }
# The window is where it shows: a window manager may still be placing it once it is mapped.
placed() {
  eval "$(xdotool getwindowgeometry --shell "$(simulator)" 2>/dev/null)"
  [ "${X:--1}" -ge 0 ] && [ "${Y:--1}" -ge 0 ]
}
# start_talvask [option...]: the simulator on the demo ROM and skin, with a RAM file in the
# test's folder, until its window shows and has the keyboard.
start_talvask() {
  cd "$work" || exit 1
  KIT_DISPLAY=sdl KIT_PROFILE_DIR="$work/profile" "$talvask" -o:QV4700.BIN -up -a:"$work/ram.mem" -eas:65536 \
    -if:qv4700.cfs "$@" >"$work/talvask.log" 2>&1 &
  pid=$!
  wait_for "the simulator's window never appeared or never took the keyboard: $(cat "$work/talvask.log")" mapped
  wait_for "the simulator's window was never placed on the screen" placed
}
# Alt+F4 closes the simulator as its Exit does, with or without a window manager, with exit code 0.
close_by_alt_f4() {
  wait_for "the keyboard is not with the simulator" keyboard_with "$pid"
  xdotool key alt+F4
  closed() { [ -z "$(simulator)" ]; }
  wait_for "Alt+F4 did not close the simulator" closed
  wait "$pid"
  code=$?
  pid=""
  [ "$code" = 0 ] || fail "Alt+F4 ended the simulator with exit code $code: $(cat "$work/talvask.log")"
}
