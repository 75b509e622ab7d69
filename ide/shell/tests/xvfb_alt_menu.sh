#!/bin/sh
# The keyboard's way into Corvel's menu bar: Alt pressed and released alone
# marks the first title (File); Down opens it with its first item selected and
# Enter chooses that item, New, whose sheet shows. Escape closes the sheet.
# Alt+Space shows the system menu, Move and Size greyed on the maximized window
# (without a window manager, which keeps Alt+Space);
# Alt and then Escape leave the bar, and the keys typed next go into the
# source ("zz"). Alt+F opens File, and Alt pressed and released closes it
# marking no title: the keys typed next go into the source too ("yy", which
# Ctrl+S saves with "zz"). Alt and then a click on the View title open View's menu; Alt and then
# a click in the source put the caret there, where the keys typed next ("ww") land.
# With "openbox" as the fourth argument
# the same runs under a window manager. Screenshots kept for CI.
# Usage: xvfb_alt_menu.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-alt-menu
. "$(dirname "$0")/xvfb_corvel.sh"

new_sheet_shown() { test -n "$(named_window '^New$')"; }
new_sheet_gone() { ! new_sheet_shown; }
# A popup menu of Corvel's: a window beside the main one and the boxes.
corvel_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
menu_open() { [ "$(corvel_windows)" -gt "$windows_before" ]; }
as_before() { [ "$(corvel_windows)" -eq "$windows_before" ]; }
saved_with() { grep -q "$1" "$work/hello.asm"; }
# The popup menu's left edge under the View title.
menu_under_view() { place_of "$(unnamed_windows | head -1)" && [ "$X" -ge 80 ] && [ "$X" -le 100 ]; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
xdotool mousemove 600 300
wait_for "Corvel came up without the keyboard" keyboard_with "$pid"
windows_before="$(corvel_windows)"

xdotool key alt
wait_for "Alt did not mark the File title" bar_marked
shot marked
xdotool key Down
wait_for "Down after Alt opened no menu" menu_open
shot file-menu
xdotool key Return
wait_for "Enter on File's first item did not open the New sheet" new_sheet_shown
shot new-sheet
xdotool key Escape
wait_for "Escape left the New sheet open" new_sheet_gone

# Alt+Space: the system menu of the maximized main window, its Move and Size greyed (a window
# manager keeps Alt+Space for its own menu).
if [ -z "$with_wm" ]; then
  xdotool key alt+space
  wait_for "Alt+Space opened no system menu" menu_open
  shot system-menu
  xdotool key Escape
  wait_for "Escape left the system menu open" as_before
fi

# Alt, then Escape: the bar lets go, and typing reaches the source again.
xdotool key alt
wait_for "Alt did not mark the File title" bar_marked
xdotool key Escape
wait_for "Escape left the File title marked" not bar_marked
[ "$(corvel_windows)" -eq "$windows_before" ] || fail "Alt and Escape left a menu open"
xdotool type --delay 100 zz
sleep 0.5
shot typed

# Alt+F, then Alt alone: the menu closes and no title stays marked for the keys that follow.
xdotool key alt+f
wait_for "Alt+F opened no menu" menu_open
shot alt-f
xdotool key alt
wait_for "Alt left the File menu open" as_before
sleep 0.5
shot alt-closed
xdotool type --delay 100 yy
sleep 0.5
xdotool key ctrl+s
wait_for "the keys typed after Alt, Escape did not reach the source" saved_with zz
wait_for "the keys typed after Alt closed the File menu did not reach the source" saved_with zzyy

# Alt, then a click on the View title: View's menu opens under it.
xdotool key alt
wait_for "Alt did not mark the File title" bar_marked
xdotool mousemove 102 31 click 1
wait_for "a click on View after Alt opened no menu" menu_open
wait_for "the menu did not open under View (x from 80 to 100)" menu_under_view
shot alt-click-title
xdotool key Escape
wait_for "Escape left View's menu open" as_before

# Alt, then a click at the start of the line "LCD  EQU 0400H": the keys typed next land there.
xdotool key alt
wait_for "Alt did not mark the File title" bar_marked
xdotool mousemove 259 155 click 1
wait_for "a click in the source after Alt left the File title marked" not bar_marked
wait_for "a click in the source did not leave X's keyboard with Corvel" keyboard_with "$pid"
xdotool type --delay 100 ww
sleep 0.5
shot alt-click-source
xdotool key ctrl+s
wait_for "the keys typed after Alt and a click did not land where the click was" saved_with '^wwLCD '
echo "Alt, Down, Enter chose New from the File menu${with_wm:+ under $with_wm}; screenshots in $shots"
