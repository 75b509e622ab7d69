# Sourced by the tests that drive a program on a bare X server (Xvfb) as a
# person would, after they set `testing` (this folder) and `xvfb_tools` (the
# X tools they use). The test then runs on an X server of its own
# (xvfb-own-server.sh starts the script again there, with its arguments) or is
# skipped saying what is missing. The test defines fail <reason>; wait_for <what failed> <command...> polls the
# command for up to 30 seconds ($patience seconds while a test sets it, for a
# step known to take long) and calls fail when it never succeeds (a slow,
# loaded machine takes its time; a test that passes never waits that long).
# Every check of what a key, a click or a program's step brings about is such a
# wait for that very thing: the screen, the windows and the files catch up in
# their own time, so one look after waiting for something else fails by chance.
# not <command...> succeeds when the command fails: wait_for "<what>" not <check>
# waits until a mark, a window or a line has gone.
# keyboard_with <pid> says whether X's keyboard is with a window of that
# process: keys typed before it is (a click hands it over a moment later)
# would go elsewhere.
# A check that something did NOT happen (a window stayed, a file or a place did
# not change) first waits for what the same key or click does besides, or for a
# later step of the same program: a look after a fixed pause passes on a slow
# machine that has not read the key yet.
# keep_part <file> <x> <y> <width> <height> keeps that part of the screen as a
# picture; pixels_differing <picture> <picture> counts where two such differ;
# same_picture <picture> <picture> whether they agree pixel for pixel;
# at_rest <keep> <file> whether the part `<keep> <file>` keeps is at rest: of
# looks a second apart (a screen still painting changes between them), one
# agrees with one of the two before it, and is left in <file>. A blinking caret
# shows two pictures in turn, so of three looks two agree whenever they are taken.
. "$testing/skip.sh"
for tool in Xvfb $xvfb_tools; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup installs it)"
done
if [ -z "${KIT_ON_XVFB:-}" ]; then
  "$testing/xvfb-own-server.sh" true >/dev/null 2>&1 || skip "Xvfb cannot start an X server on this machine"
  # What AddressSanitizer reports (memory errors, leaks) in any program of the
  # session goes to a folder of its own and fails the test: a program the test
  # ends from outside, or one another program started, has no exit code it looks at.
  reports="$(mktemp -d)"
  KIT_ON_XVFB=1 KIT_SANITIZER_REPORTS="$reports" "$testing/xvfb-own-server.sh" "$0" "$@"
  code=$?
  if [ -n "$(ls -A "$reports")" ]; then
    cat "$reports"/*
    echo "failed: a program of the session reported the errors above"
    code=1
  fi
  rm -rf "$reports"
  exit "$code"
fi
# Now and then a session's X server does not answer its first clients (seen
# while other sessions start beside it: the programs find no display, the
# window manager cannot open it). The session then starts again on a new
# server, a few times at most, before the test's programs are started.
display_answers() { xprop -root >/dev/null 2>&1 || xdotool getdisplaygeometry >/dev/null 2>&1; }
if ! display_answers; then
  tries=$((${KIT_XVFB_TRIES:-0} + 1))
  [ "$tries" -le 3 ] || { echo "failed: the X server of this session never answered"; exit 1; }
  echo "the X server on $DISPLAY does not answer; starting the session again"
  KIT_XVFB_TRIES=$tries exec "$testing/xvfb-own-server.sh" "$0" "$@"
fi
. "$testing/sanitizer-display.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$KIT_SANITIZER_REPORTS/report"

wait_for() {
  what="$1"
  shift
  deadline=$(($(date +%s) + ${patience:-30}))
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "$what"
    sleep 0.1
  done
}

not() { ! "$@"; }

keep_part() { import -window root -crop "${4}x$5+$2+$3" +repage "$1" 2>/dev/null; }
# Nothing (no number) when the pictures cannot be compared.
pixels_differing() { compare -metric AE "$1" "$2" null: 2>&1 | awk '$1 ~ /^[0-9.e+]+$/ {print int($1)}'; }
same_picture() { [ "$(pixels_differing "$1" "$2")" = 0 ]; }
at_rest() {
  "$1" "$2.1.png" && sleep 1 && "$1" "$2.2.png" || return 1
  if same_picture "$2.1.png" "$2.2.png"; then
    mv "$2.2.png" "$2"
    return
  fi
  sleep 1
  "$1" "$2" && { same_picture "$2" "$2.1.png" || same_picture "$2" "$2.2.png"; }
}

keyboard_with() { [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$1" ]; }

