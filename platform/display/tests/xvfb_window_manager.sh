#!/bin/sh
# The display's tests that need a real X server and a window manager
# (display_desktop_test), run on a bare X server (Xvfb) under openbox.
# Usage: xvfb_window_manager.sh <display_desktop_test>
testing="$(dirname "$0")/../../../testing"
xvfb_tools="openbox xprop"
. "$testing/xvfb-session.sh"

work="$(mktemp -d)"
wm=""
trap '[ -z "$wm" ] || kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "failed: $1"
  exit 1
}
wm_started() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
openbox >"$work/openbox.log" 2>&1 &
wm=$!
wait_for "the window manager did not start" wm_started
"$1" || fail "the display's tests under the window manager (openbox's log: $(cat "$work/openbox.log"))"
