#!/bin/sh
# Runs one of the display's test programs that need a real X server, on a bare
# X server (Xvfb) with the SDL display, without a window manager or, with
# "openbox" as the third argument, under one. The program finds the screenshot
# folder in KIT_SHOTS and the window manager's name in KIT_WM.
# Usage: xvfb_display_test.sh <test program> <screenshot folder> [openbox]
testing="$(dirname "$0")/../../../testing"
xvfb_tools="xdotool xprop ${3:-}"
. "$testing/xvfb-session.sh"

work="$(mktemp -d)"
wm=""
trap '[ -z "$wm" ] || kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "failed: $1"
  exit 1
}
wm_started() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
mkdir -p "$2"
if [ "${3:-}" = openbox ]; then
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  wait_for "the window manager did not start" wm_started
fi
KIT_SHOTS="$2" KIT_WM="${3:-}" "$1" || fail "$(basename "$1")${3:+ under $3}; screenshots in $2${wm:+; openbox's log: $(cat "$work/openbox.log")}"
