#!/bin/sh
# Corvel under a user's file-size limit (ulimit -f) smaller than the sample's
# source, on a bare X server (Xvfb) with the SDL display. The limit is set for
# Corvel alone, and SIGXFSZ reaches it at its default, as from a user's shell:
# Ctrl+S after a change is told once in a message box, and Corvel goes on with
# the text kept; the file on disk is the old one, whole, and no temporary file
# is left beside it or beside the profile. With the limit lifted (prlimit),
# Ctrl+S saves the text typed before. Screenshots kept for CI.
# Usage: xvfb_file_size_limit.sh <Corvel> <sample workspace folder> <screenshot folder>
shot_name=corvel-file-size-limit
xvfb_more_tools=prlimit
. "$(dirname "$0")/xvfb_corvel.sh"

# Corvel inherits an ignored SIGXFSZ: the test would then prove nothing.
ignored="$(awk '/^SigIgn:/ { print $2 }' /proc/$$/status)"
[ $((0x$ignored >> 24 & 1)) -eq 0 ] || fail "this shell ignores SIGXFSZ (signal 25), so Corvel would too"

# Two blocks of 512 bytes: the profile and the logs fit, the sample's source does not.
real_corvel="$corvel"
corvel="$work/corvel-limited"
printf '#!/bin/sh\nulimit -S -f 2 && exec "%s" "$@"\n' "$real_corvel" >"$corvel"
chmod +x "$corvel"
cp "$work/hello.asm" "$work/hello.asm.before"
[ "$(wc -c <"$work/hello.asm")" -gt 1024 ] || fail "the sample's source fits under the limit"

temporaries() { find "$work" -name '*.tmp-*'; }
box_count() { xdotool search --onlyvisible --name '^Corvel$' 2>/dev/null | grep -cvx "$corvel_window"; }
no_box() { [ "$(box_count)" -eq 0 ]; }
saved_typed() { grep -q zz "$work/hello.asm"; }

start_corvel --nosplash
wait_drawn
# Two letters typed into the source window, then Ctrl+S.
click_on_source
xdotool type zz
xdotool key ctrl+s
wait_for "Ctrl+S past the file-size limit told nothing" question_shown
shot told
corvel_ended && fail "Corvel ended"
[ "$(box_count)" -eq 1 ] || fail "$(box_count) message boxes at once"
xdotool key Return
wait_for "the message box did not close" no_box
keys_read
no_box || fail "told more than once"
corvel_ended && fail "Corvel ended after the message"
cmp -s "$work/hello.asm" "$work/hello.asm.before" || fail "the source on disk changed"
[ -z "$(temporaries)" ] || fail "temporary files left: $(temporaries)"

prlimit --pid "$pid" --fsize=unlimited || fail "prlimit could not lift Corvel's limit"
wait_for "after the message X's keyboard did not come back to Corvel" keyboard_with "$pid"
xdotool key ctrl+s
wait_for "with the limit lifted, Ctrl+S did not save the text typed before" saved_typed
no_box || fail "with the limit lifted, Ctrl+S told something"
[ -z "$(temporaries)" ] || fail "temporary files left: $(temporaries)"
shot saved
echo "Ctrl+S past the file-size limit was told once, the source and the typed text kept; screenshots in $shots"
