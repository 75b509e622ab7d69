#!/bin/sh
# Runs a command on an X server (Xvfb, 1024x768) of its own and exits with the
# command's code. Usage: xvfb-own-server.sh <command> [argument...]
# The server takes the first display number no other server holds, itself,
# and says which once it listens: tests started together never share a server.
# (Choosing a free number first and starting the server on it afterwards lets
# two tests pick the same one; the second then runs on the first one's server,
# where its window manager cannot start and its windows meet the other's.)
# -noreset: a server resets itself whenever its last client leaves, and a
# client connecting meanwhile is refused; a test's X tools come and go while
# the program under test may be opening its display.
# -ardelay: a key a test holds down (xdotool keydown ... keyup) is one press,
# however long a loaded machine keeps the test from letting it go; the server's
# own repeat would press it again, into whichever window has the keyboard by then.
# Exits 125 when no server starts.
ready="$(mktemp)"
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -f "$ready" "$ready.log"' EXIT
trap 'exit 143' HUP INT TERM
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset -ardelay 60000 9>"$ready" >"$ready.log" 2>&1 &
server=$!
# A machine busy with other servers' starts may keep one from listening for a
# good while: it is given as long as the tests give any program.
deadline=$(($(date +%s) + 120))
until [ -s "$ready" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
    echo "Xvfb did not start: $(cat "$ready.log")" >&2
    exit 125
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$ready")" "$@"
code=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
server=""
exit "$code"
