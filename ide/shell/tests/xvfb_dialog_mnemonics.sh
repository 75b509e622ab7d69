#!/bin/sh
# Alt and a letter in Corvel's dialogs reach the label's or button's control, never a field
# whose text holds '&' and that letter. File > Page Setup on a fresh profile: the header
# holds "&f %c"; Alt+F, Z and Enter change the footer to "Z" and keep the header. Edit >
# Find: "a&u" typed, Alt+U checks "Up" and Enter searches backwards. The profile Corvel
# writes as it ends holds exactly that. Tools > Options, Directories: Alt+D gives the
# keyboard to the folder list (Include files), where Insert, a folder typed and Enter add it.
# With "openbox" as the fourth argument the same runs under a window manager. Screenshots
# kept for CI.
# Usage: xvfb_dialog_mnemonics.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-dialog-mnemonics
. "$(dirname "$0")/xvfb_corvel.sh"

profile_lines() { grep -rh "^$1=" "$work/profile" 2>/dev/null | sort; }
find_done() { sheet_gone Find || [ -n "$(message_box)" ]; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
pointer_on_source

# Page Setup: Alt+F is the footer's, whatever the header's text.
xdotool key alt+f u
wait_for "File, Page Setup opened no Page Setup" sheet_shown 'Page Setup'
wait_for "Page Setup does not have X's keyboard" keyboard_in 'Page Setup'
xdotool key alt+f
xdotool type Z
sleep 0.3
shot page-setup
xdotool key Return
wait_for "Enter left Page Setup open" sheet_gone 'Page Setup'

# Find: Alt+U is the "Up" button's, whatever the text typed.
xdotool key ctrl+f
wait_for "Ctrl+F opened no Find" sheet_shown Find
wait_for "Find does not have X's keyboard" keyboard_in Find
xdotool type --delay 50 'a&u'
xdotool key alt+u
sleep 0.3
shot find
xdotool key Return
wait_for "Enter in Find searched nothing" find_done
# Not found: the box says so and Find stays for another try.
[ -z "$(message_box)" ] || {
  xdotool key Return
  wait_for "Enter left the not-found box open" no_message_box
  wait_for "Find did not get X's keyboard back from the box" keyboard_in Find
}
sheet_gone Find || xdotool key Escape
wait_for "Escape left Find open" sheet_gone Find

# Options, Directories: Alt+D is the folder list's, whose strip shows "&Directories:"; Insert
# there starts a new row.
xdotool key alt+t o
wait_for "Alt+T, O opened no Options" sheet_shown Options
wait_for "Options does not have X's keyboard" keyboard_in Options
xdotool key ctrl+Tab alt+d Insert
xdotool type --delay 50 keysdir
xdotool key Return
sleep 0.3
shot directories
xdotool key Return
wait_for "Enter left Options open" sheet_gone Options

# The profile is written out as Corvel ends.
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
# The profile writes "%" as "%25".
[ "$(profile_lines Header)" = "Header=str:&f %25c" ] || fail "the header changed: $(profile_lines Header)"
[ "$(profile_lines Footer)" = "Footer=str:Z" ] || fail "Alt+F, Z did not make the footer Z: $(profile_lines Footer)"
[ "$(profile_lines Forward)" = "Forward=int:0" ] || fail "Alt+U did not turn the search up: $(profile_lines Forward)"
[ "$(profile_lines Find1)" = "Find1=str:a&u" ] || fail "the text to find is not as typed: $(profile_lines Find1)"
profile_lines 'Include files' | grep -q keysdir ||
  fail "Alt+D, Insert and a folder typed added no folder: $(profile_lines 'Include files')"
echo "Alt+F reached the footer, Alt+U the Up button and Alt+D the folder list${with_wm:+ under $with_wm}; screenshots in $shots"
