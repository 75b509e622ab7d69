#!/bin/sh
# A project whose files are shared with others through links, driven by keys
# and the mouse on an X server (Xvfb) with the SDL display. In the project
# folder, hello.asm is a symbolic link to ../common/hello.asm, two.asm a hard
# link to ../common/two.asm (a second name of one file), and the workspace and
# project files symbolic links to ../store/HELLO.WSP and ../store/HELLO.PRJ.
# - ";z" typed at the start of hello.asm (its first line stays a comment) and
#   Ctrl+S: the shared file begins with it and hello.asm is still a link to it.
# - The same with ";y" in two.asm: both names show it, still one file.
# - two.asm deleted in the Workspace window (a click on it, Delete, Enter for
#   Yes) and Corvel ended: the project file in ../store no longer names it,
#   and the project and workspace files are still links to ../store. Started
#   again, F7 builds the program without it and the links stay.
# With "openbox" as the fourth argument the same runs under a window manager.
# Screenshots kept for CI.
# Usage: xvfb_linked_files.sh <Corvel> <sample workspace folder> <screenshot folder> [openbox]
shot_name=corvel-linked-files
. "$(dirname "$0")/xvfb_corvel.sh"

project="$work/proj"
mkdir "$project" "$work/common" "$work/store"
mv "$work/hello.asm" "$work/common/"
cat >"$work/common/two.asm" <<'EOF'
; A second module, shared with other projects.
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
sed 's/^#SOURCE = hello\.asm\r$/&\n#SOURCE = two.asm\r/' "$work/HELLO.PRJ" >"$work/store/HELLO.PRJ"
grep -q '^#SOURCE = two\.asm' "$work/store/HELLO.PRJ" || fail "the project file was not made: $(cat "$work/store/HELLO.PRJ")"
mv "$work/HELLO.WSP" "$work/store/"
rm "$work/HELLO.PRJ"
ln -s ../common/hello.asm "$project/hello.asm"
ln "$work/common/two.asm" "$project/two.asm"
ln -s ../store/HELLO.PRJ "$project/HELLO.PRJ"
ln -s ../store/HELLO.WSP "$project/HELLO.WSP"

# Whether every name is still what it was made: the symbolic links links to
# the shared files, and two.asm one file under both names.
links_kept() {
  for name in hello.asm HELLO.PRJ HELLO.WSP; do
    [ -L "$project/$name" ] || fail "$name is no longer a link: $(ls -l "$project")"
  done
  [ "$(stat -c %i "$project/two.asm")" = "$(stat -c %i "$work/common/two.asm")" ] &&
    [ "$(stat -c %h "$work/common/two.asm")" = 2 ] ||
    fail "two.asm is no longer one file under two names: $(ls -li "$project" "$work/common")"
}
project_file() { cat "$work/store/HELLO.PRJ"; }
starts_with() { [ "$(head -c 2 "$1")" = "$2" ]; }
two_open() { test -n "$(named_window 'two\.asm')"; }
# two.asm's row in the Workspace window, selected (navy).
two_selected() { shows 120 212 60 8 '#000080'; }

# "$1" typed at the start of the open source and Ctrl+S: the shared file
# "$2" begins with it; screenshot saved-$3.
type_and_save() {
  click_on_source
  xdotool key ctrl+Home
  xdotool type "$1"
  keys_read
  xdotool key ctrl+s
  wait_for "Ctrl+S did not write $1 into $2" starts_with "$2" "$1"
  shot "saved-$3"
  links_kept
}

[ -z "$with_wm" ] || start_window_manager
start_corvel --nosplash
wait_drawn
wait_for "hello.asm did not open through its link" source_open
type_and_save ";z" "$work/common/hello.asm" hello
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
links_kept
grep -q '^#OPENEDFILE=.*hello\.asm' "$work/store/HELLO.WSP" ||
  fail "the shared workspace file does not record the open source: $(cat "$work/store/HELLO.WSP")"

workspace_only=1
also_open="$project/two.asm"
start_corvel --nosplash
wait_drawn
wait_for "two.asm did not open" two_open
type_and_save ";y" "$work/common/two.asm" two
starts_with "$project/two.asm" ";y" || fail "two.asm in the project does not show the change"
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
links_kept

also_open=""
start_corvel --nosplash
wait_drawn
xdotool mousemove 140 217 click 1
wait_for "a click on two.asm did not select it" two_selected
wait_for "a click on the Workspace window did not give Corvel the keyboard" keyboard_with "$pid"
shot selected
xdotool key Delete
wait_for "Delete in the Workspace window asked nothing" question_shown
xdotool key Return
wait_for "Yes left the question up" no_message_box
shot deleted
pointer_on_source
xdotool key alt+F4
wait_for "Alt+F4 did not end Corvel" corvel_ended
project_file | grep -q 'two\.asm' && fail "the shared project file still names two.asm: $(project_file)"
project_file | grep -q '^#SOURCE = hello\.asm' || fail "the shared project file lost hello.asm: $(project_file)"
links_kept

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
links_kept
echo "saves through a symbolic and a hard link changed the shared sources and kept the links; two.asm deleted reached the shared project file, the project and workspace files stayed links and F7 built without it; screenshots in $shots"
