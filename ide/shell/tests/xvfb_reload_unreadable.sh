#!/bin/sh
# Corvel on a bare X server (Xvfb) with the SDL display: "zz" typed at the
# start of the sample's source, then the file replaced on disk by a folder,
# and then by a FIFO. Each time Corvel asks whether to reload it, saying the
# changes would be lost; Y (Yes) is answered with one message naming the file
# and the reason, and the editor keeps its text: with the FIFO gone, Ctrl+S
# writes that text, "zz" first, into a new file. Screenshots of the boxes
# kept for CI.
# Usage: xvfb_reload_unreadable.sh <Corvel> <sample workspace folder> <screenshot folder>
shot_name=corvel-reload-unreadable
. "$(dirname "$0")/xvfb_corvel.sh"

# The source's first line, a green comment, at the top of the window area.
source_shows() { shows 300 92 400 12 '#008000'; }
saved_with_edit() { [ -f "$work/hello.asm" ] && head -c 3 "$work/hello.asm" | grep -q '^zz;'; }

start_corvel --nosplash
wait_drawn
wait_for "the source's first line is not on the screen" source_shows
# Without a window manager the keyboard goes to the window under the pointer.
click_on_source
xdotool key ctrl+Home
xdotool type zz
keys_read

# The file replaced by something that is no text file, changed later than
# the editor read it; back in Corvel, the pointer moves over it, and its idle
# work looks at the files. Y answers the question, Enter the message.
unreadable_reload() {
  rm -rf "$work/hello.asm"
  $1 "$work/hello.asm"
  touch -d "@$(($(date +%s) + 10 * $2))" "$work/hello.asm"
  xdotool mousemove 620 320 mousemove 600 300
  wait_for "no question to reload the source that became $3" message_box_other_than ""
  question="$(message_box)"
  shot "$3-question"
  xdotool key y
  wait_for "Yes to the reload of $3 told nothing" message_box_other_than "$question"
  shot "$3-failed"
  xdotool key Return
  wait_for "the message stays after Enter" no_message_box
  source_shows || fail "the source's text went from the window after reloading $3"
}
unreadable_reload mkdir 1 folder
# A FIFO, which no reader may wait on.
unreadable_reload mkfifo 2 fifo

rm "$work/hello.asm"
pointer_on_source
xdotool key ctrl+s
wait_for "Ctrl+S did not write the kept text with its edit" saved_with_edit
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the reload that could not read kept the text and said why; screenshots in $shots"
