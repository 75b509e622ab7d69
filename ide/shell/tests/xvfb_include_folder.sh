#!/bin/sh
# An include file found through an include folder, on a bare X server (Xvfb)
# with the SDL display, by keys: the profile's "Include files" is "inc\", and
# the sample's source includes defs.inc, which lies there and says what the
# program clears the LCD with. F7 builds; defs.inc is then changed (the LCD
# cleared dark) and F7 assembles the source again; F5 starts the simulator
# without a question, F1 on the simulator starts the program, and the LCD
# shows the new code's dark screen. With "openbox" as the fourth argument the
# same runs under a window manager. Screenshots kept for CI.
# Usage: xvfb_include_folder.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-include-folder
. "$(dirname "$0")/xvfb_corvel.sh"

mkdir -p "$work/inc"
# Into the section of the executable folders, which the session's profile ends with.
printf 'Include files=str:inc\\\n' >>"$work/profile/Marlowquin/Corvel.profile"
# The first comment line becomes the include, so the lines keep their numbers.
sed -i -e '1s/.*/#INCLUDE "defs.inc"/' -e 's/^clear:  LDA #0/clear:  LDA #FILL/' "$work/hello.asm"
grep -q 'LDA #FILL' "$work/hello.asm" || fail "the sample's clearing loop was not found"
printf 'FILL EQU 0\n' >"$work/inc/defs.inc"

object_after_include() { [ -n "$(find "$work/DEBUG" -iname hello.obj -newer "$work/inc/defs.inc" 2>/dev/null)" ]; }
# The simulator's LCD above and right of the text, dark (cleared with 0FFH), not its light green.
lcd_dark() { shows $((X + WIDTH / 2 + 90)) $((Y + HEIGHT / 4 - 80)) 20 10 '#000000'; }

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
# Without a window manager the keyboard goes to the window under the pointer.
pointer_on_source
xdotool key F7
wait_for "F7 built no program" built
wait_for "the build did not end" build_enabled
object_after_include || fail "the first build left no object"

sleep 1
printf 'FILL EQU 0FFH\n' >"$work/inc/defs.inc"
xdotool key F7
wait_for "F7 did not assemble the source again after its include changed" object_after_include
wait_for "the second build did not end" build_enabled
shot built
xdotool key F5
wait_for "F5 started no simulator" simulator_or_question
question_shown && fail "F5 after the build asked to build again"
wait_for "the status bar never said to start the downloaded program" start_hint_shown
start_program
wait_for "the LCD does not show the new code's dark screen" lcd_dark
shot running
# A click on the project tree, beside the simulator, gives Corvel the keyboard back.
xdotool mousemove 100 150 click 1
wait_for "a click on the project tree did not give Corvel the keyboard" keyboard_with "$pid"
xdotool key shift+F5
wait_for "Shift+F5 did not end the simulator" simulator_gone
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
echo "the changed include in inc\\ was assembled by F7 and F5 ran its code; screenshots in $shots"
