#!/bin/sh
# The exception dialog of a debug run ("Suspend and Watch") on an X server,
# bare or with a window manager (openbox), with the SDL display, by keys only:
# Tab reaches the listing's address field, Enter there moves the listing and
# leaves the dialog open, Tab on to the list and the tab strip keeps the
# listing on the screen, Enter ends the dialog with Continue and gives the
# keyboard back to the simulator, and Alt+F4 ends it with exit code 0.
# Screenshots of each step are kept beside <shots>.
# Usage: xvfb_exception_keys.sh <Talvask> <kit bin folder> <screenshot folder> [openbox]
tag=exception-keys
. "$(dirname "$0")/xvfb_talvask.sh"

# The popup menu: a window of the program's beside its own.
menu_shown() { xwininfo -root -children | grep '"Talvask"' | grep -qv '"VYRSim"'; }
dialog() { xwininfo -root -tree | awk '/"Exception Handler"/ {print $1; exit}'; }
dialog_shown() { [ -n "$(dialog)" ] && keyboard_with "$pid"; }
dialog_gone() { [ -z "$(dialog)" ]; }
# keep_in_dialog <file> <x> <y> <width> <height>: that part of the dialog, from its top left corner.
keep_in_dialog() {
  set -- "$@" $(xwininfo -id "$(dialog)" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  [ -n "$7" ] && keep_part "$1" $(($6 + $2)) $(($7 + $3)) "$4" "$5"
}
# The listing's rows, and the tab strip's tabs (where the keyboard's dotted frame shows).
keep_rows() { keep_in_dialog "$1" 20 178 440 120; }
keep_tabs() { keep_in_dialog "$1" 12 122 80 20; }
# Whether the part shows other than it was kept: <keep> <file>.
changed_from() { "$1" "$work/now.png" && [ "$(pixels_differing "$2" "$work/now.png")" -gt 0 ]; }
# The listing's blank right-hand part: white while the page is on the screen, the
# dialog's grey where the tab strip has painted over it.
listing_shown() {
  keep_in_dialog "$work/listing.png" 360 240 100 40 &&
    [ "$(convert "$work/listing.png" -format '%[fx:mean]' info: 2>/dev/null)" = 1 ]
}

start_talvask -d

# "Suspend and Watch" from the menu by its mnemonic; the skin's body holds no key there.
eval "$(xdotool getwindowgeometry --shell "$(simulator)")"
xdotool mousemove $((X + 30)) $((Y + HEIGHT - 40)) click 3
wait_for "a right click on the skin showed no menu" menu_shown
xdotool key w
wait_for "Suspend and Watch showed no exception dialog" dialog_shown
wait_for "the exception dialog shows no listing" listing_shown
shot dialog

# The condition has the keyboard; Tab, Tab: the registers, then the listing's address field.
wait_for "the exception dialog's listing never came to rest" at_rest keep_rows "$work/rows.png"
xdotool key Tab Tab
xdotool type 0xe000
xdotool key Return
wait_for "Enter in the address field did not move the listing" changed_from keep_rows "$work/rows.png"
[ -n "$(dialog)" ] || fail "Enter in the address field ended the dialog instead of moving the listing"
shot address
# On to the list and the tab strip, whose tab then shows the keyboard's frame: the listing stays
# on the screen.
keep_tabs "$work/tabs.png" || fail "no picture of the tab strip"
xdotool key Tab Tab
wait_for "Tab, Tab did not bring the keyboard to the tab strip" changed_from keep_tabs "$work/tabs.png"
listing_shown || fail "the listing went from the screen when the tab strip took the keyboard"
shot tab-strip
keep_tabs "$work/tabs.png" || fail "no picture of the tab strip"
xdotool key Tab
wait_for "Tab left the keyboard on the tab strip" changed_from keep_tabs "$work/tabs.png"
listing_shown || fail "the listing went from the screen after the tab strip gave up the keyboard"
# The keyboard is on Continue now: Enter ends the dialog and the simulator has the keyboard again.
xdotool key Return
wait_for "Enter on Continue did not end the dialog" dialog_gone
wait_for "the keyboard did not come back to the simulator after the dialog" mapped
shot continued

close_by_alt_f4
echo "passed: the exception dialog by keys${wm_name:+ under $wm_name}: its listing reached, moved and kept in sight"
