#!/bin/sh
# Tab and Shift+Tab round Corvel's dialogs pass over their radio groups and
# change no choice. Tools > Options: "Insert spaces" chosen and kept with OK;
# opened again, Tab and Shift+Tab thirty times each and Enter keep "Keep Tabs"
# in the profile as it was. File > New, on its Project page: "Lib" chosen by
# Right; the sheet looks the same after Tab and Shift+Tab round it. Edit >
# Find: Tab and Shift+Tab round it and Enter find forward, as "Down" says, and
# the profile keeps "Forward". With "openbox" as the fourth argument the same
# runs under a window manager. Screenshots kept for CI.
# Usage: xvfb_radio_tab.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-radio-tab
xvfb_more_tools="compare"
. "$(dirname "$0")/xvfb_corvel.sh"

shown() { test -n "$(named_window "$1")"; }
gone() { ! shown "$1"; }
# The profile's lines that hold a key, in a stable order.
profile_lines() { grep -rh "^$1=" "$work/profile" 2>/dev/null | sort; }
tab_round() {
  for i in $(seq 30); do xdotool key Tab; done
  for i in $(seq 30); do xdotool key shift+Tab; done
}
# The New sheet's picture kept in a file, or as <name>.
keep_sheet() { import -window "$new_sheet" "$1" 2>/dev/null; }
sheet_picture() { keep_sheet "$work/$1.png"; }
# The keys paint in their own time: the sheet is kept as <name> once it is at rest and, when
# <other> is given, it differs from <other> (what the keys change).
sheet_at_rest() { at_rest keep_sheet "$work/$1.png" && { [ -z "${2:-}" ] || ! same_picture "$work/$1.png" "$work/$2.png"; }; }
sheet_like() { sheet_picture "$1" && same_picture "$work/$1.png" "$work/$2.png"; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
xdotool mousemove 600 300
wait_for "Corvel came up without the keyboard" keyboard_with "$pid"

# Options, General page.
xdotool key alt+t o
wait_for "Alt+T, O opened no Options" shown '^Options$'
xdotool key alt+i Return
wait_for "OK left Options open" gone '^Options$'
keeps_spaces() { profile_lines 'Keep Tabs' | grep -q 'int:0'; }
wait_for "Insert spaces chosen with OK kept no Keep Tabs of 0 (right after OK: $(profile_lines 'Keep Tabs'))" keeps_spaces
kept="$(profile_lines 'Keep Tabs')"
xdotool key alt+t o
wait_for "Alt+T, O opened no Options again" shown '^Options$'
tab_round
shot options
xdotool key Return
wait_for "Enter left Options open" gone '^Options$'

# New, Project page: its first control is the Bin and Lib group.
xdotool key ctrl+n
wait_for "Ctrl+N opened no New sheet" shown '^New$'
new_sheet="$(named_window '^New$')"
wait_for "the New sheet never came to rest" sheet_at_rest new-shown
xdotool key ctrl+Tab Right
wait_for "Ctrl+Tab and Right never changed the New sheet, or it never came to rest" sheet_at_rest new-before new-shown
# The round ends with one Tab more, which moves the keyboard on (shown first, before the round,
# and back by Shift+Tab): once the sheet shows that, it has read the whole round.
xdotool key Tab
wait_for "Tab never moved the keyboard on in the New sheet, or it never came to rest" \
  sheet_at_rest new-tabbed new-before
xdotool key shift+Tab
wait_for "Shift+Tab did not bring the keyboard back in the New sheet" sheet_like new-back new-before
cp "$work/new-tabbed.png" "$shots/$shot_name-new-before.png"
tab_round
xdotool key Tab
wait_for "Tab round the New sheet changed it (the sheet before its last Tab: $shot_name-new-before.png)" \
  sheet_like new-after new-tabbed
cp "$work/new-after.png" "$shots/$shot_name-new.png"
xdotool key Escape
wait_for "Escape left the New sheet open" gone '^New$'

# Find, from the caret at the top of the source.
xdotool key ctrl+f
wait_for "Ctrl+F opened no Find" shown '^Find$'
xdotool type --delay 50 STA
tab_round
shot find
xdotool key Return
sleep 1
xdotool key Escape
wait_for "Escape left Find open" gone '^Find$'
# The profile is written out as Corvel ends: what it holds then is all the keys did.
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
[ "$(profile_lines 'Keep Tabs')" = "$kept" ] ||
  fail "Tab round Options changed the profile: $(profile_lines 'Keep Tabs') instead of $kept"
[ "$(profile_lines Forward)" = "Forward=int:1" ] ||
  fail "Tab round Find turned the search: $(profile_lines Forward; grep -rh -A5 'Find' "$work/profile")"
echo "Tab round Options, New and Find changed no choice${with_wm:+ under $with_wm}; screenshots in $shots"
