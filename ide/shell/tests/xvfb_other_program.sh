#!/bin/sh
# Corvel beside another program (xmessage) on a bare X server (Xvfb) with the
# SDL display. Alt marks the File title; a click on xmessage's button, where
# xmessage lies over Corvel's source, reaches xmessage (it ends with the
# button's exit code) and ends the mark, and the source beneath takes no click:
# the keys typed next land where the caret was. A source whose name the
# Workspace window cuts shows it whole in a tip under the pointer; with the tip
# up, a click on xmessage reaches it and the tip goes. With "openbox" as the
# fourth argument the same runs under a window manager, and there Alt+Tab with
# the tip up goes to xmessage and marks no title of Corvel's. Screenshots kept
# for CI.
# Usage: xvfb_other_program.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-other-program
xvfb_more_tools=xmessage
. "$(dirname "$0")/xvfb_corvel.sh"

# A second source whose name the Workspace window cannot show whole.
long_name=a_source_whose_name_is_cut_by_the_workspace_window.asm
sed -i "s/^#SOURCE = hello\.asm\r\$/&\n#SOURCE = $long_name\r/" "$work/HELLO.PRJ"
grep -q "$long_name" "$work/HELLO.PRJ" || fail "the project file names no second source"
printf '; empty\n' >"$work/$long_name"

message=""
message_code=""
# xmessage over the source, with one button that ends it with the exit code 7.
start_message() {
  xmessage -geometry +420+260 -buttons "Done:7" "another program" >/dev/null 2>&1 &
  message=$!
  wait_for "xmessage never showed" message_shown
}
message_shown() { test -n "$(named_window '^xmessage$')"; }
# xmessage names no process of its own on its window: X's keyboard is found with the window.
keyboard_in_message() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(named_window '^xmessage$')" ]; }
message_ended() { ! kill -0 "$message" 2>/dev/null; }
# The middle of xmessage's button on the screen (xwininfo tells where a framed window is).
message_button() {
  xwininfo -id "$(named_window '^xmessage$')" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x + 30, y + 51}'
}
# A click on xmessage's button, its exit code kept in message_code.
click_message_button() {
  xdotool mousemove $(message_button) click 1
  wait_for "the click on xmessage's button did not end it${1:+ ($1)}" message_ended
  wait "$message"
  message_code=$?
  [ "$message_code" -eq 7 ] || fail "xmessage ended with $message_code, not its button's 7${1:+ ($1)}"
}
keyboard_to_corvel() {
  xdotool mousemove 300 500
  xdotool windowfocus "$corvel_window"
  wait_for "Corvel did not get X's keyboard back" keyboard_with "$pid"
}
saved_with() { grep -q "$1" "$work/hello.asm"; }
# The tip: a window of Corvel's that bears no name.
tip_shown() { test -n "$(unnamed_windows)"; }
tip_gone() { ! tip_shown; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
keys_read

# Alt marks the File title; a click on xmessage's button over the source reaches xmessage.
start_message
keyboard_to_corvel
shot message
xdotool key alt
wait_for "Alt did not mark the File title" bar_marked
shot marked
click_message_button "after Alt"
wait_for "the click on xmessage left Corvel's File title marked" not bar_marked
shot after-click
keys_read
xdotool type --delay 100 ww
xdotool key ctrl+s
wait_for "the keys typed after the click on xmessage did not land where the caret was" saved_with '^ww; The kit'

# The tip of the cut name in the Workspace window, then a click on xmessage. Under a window
# manager, Alt+Tab with the tip up goes to xmessage first; once the pointer leaves the name and
# the tip goes, Corvel has read what came before, and no title of its menu bar is marked.
start_message
keyboard_to_corvel
xdotool mousemove 150 218
wait_for "the cut name in the Workspace window showed no tip" tip_shown
shot tip
if [ -n "$with_wm" ]; then
  xdotool key alt+Tab
  wait_for "Alt+Tab with the tip up did not go to xmessage" keyboard_in_message
  shot alt-tab
  xdotool mousemove 150 400
  wait_for "the tip stayed when the pointer left the name" tip_gone
  bar_marked && fail "Alt+Tab marked Corvel's File title"
  xdotool mousemove 150 218
  wait_for "the cut name in the Workspace window showed no tip again" tip_shown
fi
click_message_button "with the tip up"
wait_for "the tip stayed after the click on xmessage" tip_gone
shot tip-click
keys_read
echo "clicks on xmessage over Corvel reached it after Alt and with a tip up${with_wm:+ under $with_wm}; screenshots in $shots"
