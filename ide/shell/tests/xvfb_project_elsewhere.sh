#!/bin/sh
# A workspace file that names its project file in another folder
# (#PROJECT=..\prj\HELLO.PRJ), its sources hello.asm and two.asm beside the
# workspace file, driven by keys and the mouse on an X server (Xvfb) with the
# SDL display:
# - Corvel started and ended with no change writes nothing: every file is as
#   it was and none is made.
# - two.asm deleted in the Workspace window (a click on it, Delete, Enter for
#   Yes) and Corvel ended: the project file in the other folder no longer
#   names it, and none is made beside the workspace file. Started again, the
#   Workspace window does not show it, and F7 builds the program without it.
# With "openbox" as the fourth argument the same runs under a window manager.
# Screenshots kept for CI.
# Usage: xvfb_project_elsewhere.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-project-elsewhere
. "$(dirname "$0")/xvfb_corvel.sh"

project="$work/ws"
mkdir "$project" "$work/prj"
mv "$work/hello.asm" "$project/"
cat >"$project/two.asm" <<'EOF'
; A second module, once part of the program.
code SECTION BASEADDRESS:4000H LENGTH:8000H BANKNUMBER:0
text SEGMENT
two PROC
        RTS
two ENDP
text ENDSG
code ENDSC

PUBLIC two
END
EOF
sed 's/^#SOURCE = hello\.asm\r$/&\n#SOURCE = two.asm\r/' "$work/HELLO.PRJ" >"$work/prj/HELLO.PRJ"
grep -q '^#SOURCE = two\.asm' "$work/prj/HELLO.PRJ" || fail "the project file was not made: $(cat "$work/prj/HELLO.PRJ")"
printf '/*   Vyr workspace file 1.0   */\r\n#PROJECT=..\\prj\\HELLO.PRJ\r\n' >"$project/HELLO.WSP"
rm "$work/HELLO.WSP" "$work/HELLO.PRJ"

# Every file of the two folders with its bytes' sum, and every folder.
listing() { (cd "$work" && find ws prj | sort | while read -r name; do
  if [ -f "$name" ]; then echo "$name $(cksum <"$name")"; else echo "$name/"; fi
done); }
project_file() { cat "$work/prj/HELLO.PRJ"; }

# What the kit keeps beside any workspace, made by its first session: the
# breakpoint and version files and the build's folder.
without_companions() { grep -v -e '^ws/HELLO\.EXW ' -e '^ws/HELLO\.VER ' -e '^ws/DEBUG/$'; }
# two.asm's row in the Workspace window, selected (navy).
two_selected() { shows 120 212 60 8 '#000080'; }
as_made="$(listing)"

[ -z "$with_wm" ] || start_window_manager
workspace_only=1
start_corvel --nosplash
wait_drawn
pointer_on_source
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
as_left="$(listing)"
[ "$(echo "$as_left" | without_companions)" = "$as_made" ] ||
  fail "opening and ending with no change wrote files: $(printf '%s\n' "$as_made" "---" "$as_left")"

start_corvel --nosplash
wait_drawn
shot opened
pointer_on_source
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
[ "$(listing)" = "$as_left" ] ||
  fail "opening and ending with no change wrote files: $(printf '%s\n' "$as_left" "---" "$(listing)")"
[ -e "$project/HELLO.PRJ" ] && fail "a project file was made beside the workspace file"

# two.asm, the second source of the assembler files.
start_corvel --nosplash
wait_drawn
xdotool mousemove 140 217 click 1
wait_for "a click on two.asm did not select it" two_selected
wait_for "a click on the Workspace window did not give Corvel the keyboard" keyboard_with "$pid"
shot selected
xdotool key Delete
wait_for "Delete in the Workspace window asked nothing" question_shown
shot asked
xdotool key Return
wait_for "Yes left the question up" no_message_box
shot deleted
pointer_on_source
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
project_file | grep -q 'two\.asm' && fail "the project file still names two.asm: $(project_file)"
project_file | grep -q '^#SOURCE = hello\.asm' || fail "the project file lost hello.asm: $(project_file)"
[ -e "$project/HELLO.PRJ" ] && fail "a project file was made beside the workspace file"
grep -qx '#PROJECT=..\\prj\\HELLO.PRJ.\?' "$project/HELLO.WSP" ||
  fail "the workspace file names another project file: $(cat "$project/HELLO.WSP")"

start_corvel --nosplash
wait_drawn
pointer_on_source
xdotool key F7
wait_for "F7 built nothing" built
wait_for "the build did not end" build_enabled
shot built
[ -z "$(find "$project/DEBUG" -iname 'two.*')" ] || fail "F7 assembled two.asm: $(ls "$project/DEBUG")"
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
project_file | grep -q 'two\.asm' && fail "the build brought two.asm back: $(project_file)"
echo "the project file in the other folder was left as it was with no change, two.asm deleted stayed deleted and F7 built without it; screenshots in $shots"
