# Sourced by the scripts that drive Corvel on a bare X server (Xvfb) with the
# SDL display as a person would, started as
#   <script> <Corvel> <sample workspace folder> <screenshot folder> [openbox]
# after they set `shot_name` (their screenshots' prefix, to which "-openbox" is
# added under the window manager); `xvfb_more_tools` names X tools they need
# besides xdotool, xwininfo, import and convert. The script is started
# again on an X server of its own, or skipped saying what is missing. It then works on a
# fresh copy of the sample ($work) with a profile of its own, which names only
# the session's simulator, and a runtime folder of its own (Corvel and the
# simulator it starts meet there), and has:
#   start_window_manager     openbox, up before Corvel starts
#   start_corvel [argument...] Corvel ($pid) on the copy's workspace and source (those
#                            of $project, $work unless the script moves them; the
#                            workspace alone when $workspace_only is set; then
#                            the files $also_open names, when set), waited for until its main window
#                            ($corvel_window) shows
#   wait_drawn               waits until the main window's status bar is drawn
#   pointer_on_source        the pointer over the source window, waited for until
#                            Corvel has X's keyboard
#   click_on_source          a click there, waited for in the same way
#   keyboard_in <title>      whether X's keyboard is with that dialog
#   breakpoint_marked        whether a breakpoint mark shows in the source's gutter
#   fail <reason>            says why, with the windows and Corvel's log, keeps
#                            a screenshot <shot_name>-failed.png and ends the test
#   shot <what>              keeps the screen as <shot_name>-<what>.png
#   shows <x> <y> <width> <height> <#RRGGBB>  whether the screen has the colour there
#   named_window <name>      the id of a shown window with that title (regular expression)
#   corvel_ended             whether Corvel has ended
#   start_debug_run          F5, built first, up to the simulator's "start it" hint
#   run_to_breakpoint        a first debug run by keys (and a click that gives the
#                            simulator the keyboard for F1), up to the stop at the
#                            first instruction ($simulator: the simulator's window)
#   stop_at_breakpoint       the end of it, once the simulator shows the start hint:
#                            start_program and the stop
#   start_program            the click that gives the simulator the keyboard, then F1
#   mark_on_line <line>      whether the current-line mark shows on that line
#   simulator_gone           whether the simulator's window has gone
#   message_box              the id of the message box shown now, empty when none is
#   bar_marked               whether the menu bar's first title is marked for the keyboard
#   keys_read                once Corvel has X's keyboard, Alt and Alt again, waited for until
#                            the menu bar has marked its first title and let it go: the main
#                            window has then read every key and click given before
corvel="$1"
sample="$2"
shots="$3"
with_wm="${4:-}"
shot_name="$shot_name${with_wm:+-$with_wm}"
[ -z "$with_wm" ] || xvfb_more_tools="${xvfb_more_tools:-} openbox xprop"
testing="$(dirname "$0")/../../../testing"
xvfb_tools="xdotool xwininfo import convert ${xvfb_more_tools:-}"
. "$testing/xvfb-session.sh"

work="$(mktemp -d)"
pid=""
wm=""
# The run's shared memory goes with the test (its own memory stem), also when the X server ends
# under a simulator still running or still ending after its Corvel.
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; [ -z "$wm" ] || kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$shots" "$work/profile/Marlowquin" "$work/simulator"
cp "$sample/HELLO.WSP" "$sample/HELLO.PRJ" "$sample/hello.asm" "$work/"
# The simulator keeps its RAM file beside itself, and a run refuses one another
# run holds: the session's debug runs start a simulator of its own ($simulator_folder,
# linked from the kit's, $kit), named first among the profile's executable
# folders, so that sessions run side by side never meet there.
kit="$(cd "$(dirname "$corvel")" && pwd)"
simulator_folder="$work/simulator"
ln "$kit/Talvask" "$simulator_folder/" 2>/dev/null || cp "$kit/Talvask" "$simulator_folder/" || exit 1
cp "$kit/QV4700.BIN" "$kit/QV4700.PID" "$kit/dl.ini" "$kit/qv4700.cfs" "$simulator_folder/" || exit 1
printf '[Environment\\Directories]\nExecutable files=str:%s\n' "$simulator_folder" >"$work/profile/Marlowquin/Corvel.profile"
project="$work"
workspace_only=""
also_open=""
# Made by the kit itself, closed to others as it wants it.
export QVKIT_RUNTIME_DIR="$work/run"

fail() {
  echo "failed: $1"
  xwininfo -root -children 2>/dev/null
  [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || echo "Corvel had ended: $(cat "$work/corvel.log")"
  [ -z "$wm" ] || kill -0 "$wm" 2>/dev/null || echo "the window manager had ended: $(cat "$work/openbox.log")"
  import -window root "$shots/$shot_name-failed.png" 2>/dev/null
  exit 1
}
shot() { import -window root "$shots/$shot_name-$1.png" || fail "no screenshot ($1)"; }
shows() {
  import -window root -crop "${3}x$4+$1+$2" +repage "$work/part.png" 2>/dev/null &&
    convert "$work/part.png" txt:- 2>/dev/null | grep -qi "$5"
}
# A window manager puts the programs' windows into frames of its own, so
# windows are found by their titles rather than among the root's children.
named_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# A dialog or sheet by its whole title.
sheet() { named_window "^$1\$"; }
sheet_shown() { test -n "$(sheet "$1")"; }
sheet_gone() { ! sheet_shown "$1"; }
# Whether X's keyboard is with the sheet itself (keys typed while it is still with the
# window under it would go there).
keyboard_in() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(sheet "$1")" ]; }
# Corvel's windows that X shows and that bear no name: a dropped list (or a popup menu).
unnamed_windows() {
  for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ -n "$(xdotool getwindowname "$window" 2>/dev/null)" ] || echo "$window"
  done
}
dropped_list() { unnamed_windows | head -1; }
list_shown() { test -n "$(dropped_list)"; }
list_gone() { ! list_shown; }
# X, Y, WIDTH and HEIGHT of a window.
place_of() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
# A click (button 1 unless a fourth argument names another) at a point of the sheet, from its top left corner.
click_in() {
  place_of "$(sheet "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click "${4:-1}"
}
# A click on the menu bar's title at X, then on the item at the point given.
menu_item() {
  xdotool mousemove "$1" 32 click 1
  wait_for "a click on the menu bar opened no menu" list_shown
  sleep 0.3
  xdotool mousemove "$2" "$3" click 1
}
# The saved profile holds the font size given.
font_size_kept() { grep -rqx "Font Size=int:$1" "$work/profile"; }
main_shown() { test -n "$(named_window '^Corvel')"; }
# The main window's status bar, whole at the bottom of the screen, in its face grey.
status_bar_drawn() { shows 0 744 1024 24 '#C0C0C0'; }
corvel_ended() { ! kill -0 "$pid" 2>/dev/null; }
# The menu bar held by the keyboard: its first title, File, raised (a white edge along its top).
bar_marked() { shows 33 22 25 1 '#FFFFFF'; }
keys_read() {
  wait_for "X's keyboard is not with Corvel" keyboard_with "$pid"
  xdotool key alt
  wait_for "Alt marked no title of the menu bar: the main window reads no keys" bar_marked
  xdotool key alt
  wait_for "Alt again left the menu bar's title marked" not bar_marked
}

wm_started() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
start_window_manager() {
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  wait_for "the window manager did not start" wm_started
}
start_corvel() {
  set -- "$@" "$project/HELLO.WSP"
  [ -n "$workspace_only" ] || set -- "$@" "$project/hello.asm"
  # One path or more, in the work folder (no spaces).
  [ -z "$also_open" ] || set -- "$@" $also_open
  KIT_DISPLAY=sdl KIT_PROFILE_DIR="$work/profile" "$corvel" "$@" >"$work/corvel.log" 2>&1 &
  pid=$!
  wait_for "the main window never showed" main_shown
  corvel_window="$(named_window '^Corvel')"
}
wait_drawn() { wait_for "the main window is mapped but not drawn (no status bar at the bottom of the screen)" status_bar_drawn; }
# Without a window manager the keyboard goes to the window under the pointer.
pointer_on_source() {
  xdotool mousemove 600 300
  wait_for "with the pointer over the source window X's keyboard is not with Corvel" keyboard_with "$pid"
}
# A window manager hands X's keyboard over after the click, in its own time.
click_on_source() {
  xdotool mousemove 600 300 click 1
  wait_for "a click on the source window did not give Corvel X's keyboard" keyboard_with "$pid"
}

# A message box bears the program's name, which the main window's name starts with.
question_shown() { xdotool search --onlyvisible --name '^Corvel$' | grep -qvx "$corvel_window"; }
# The message box shown now (empty when none is); whether one other than the given one is.
message_box() { xdotool search --onlyvisible --name '^Corvel$' 2>/dev/null | grep -vx "$corvel_window" | head -1; }
message_box_other_than() { set -- "$1" "$(message_box)"; [ -n "$2" ] && [ "$2" != "$1" ]; }
no_message_box() { [ -z "$(message_box)" ]; }
simulator_shown() { test -n "$(named_window '^VYRSim$')"; }
simulator_gone() { ! simulator_shown; }
# F5 may ask first (a build, a question): either answer ends the wait.
simulator_or_question() { simulator_shown || question_shown; }
# The sample's source window: its title shows the file's name once it is open.
source_open() { test -n "$(named_window 'hello\.asm')"; }
built() { test -f "$project/DEBUG/HELLO.BIN"; }
# The build buttons of the toolbar, dark red while enabled (no build runs).
build_enabled() { shows 214 50 56 16 '#800000'; }
# The step buttons of the toolbar, navy while enabled (the run is stopped).
steps_enabled() { shows 740 50 60 16 '#000080'; }
# A breakpoint mark (a red dot) anywhere in the source window's gutter.
breakpoint_marked() { shows 236 90 30 380 '#AF0000'; }
# The current-line mark (a yellow arrow) in the source window's gutter, in the
# band of one line: the first instruction (line 16) or one below it.
mark_on_line() { shows 242 $((314 + 15 * ($1 - 16))) 16 14 '#FFFF00'; }

# A long text in the status bar's message pane ("Ready" ends far to the left of
# it): once the program is in the simulator, how to start it.
start_hint_shown() { shows 100 752 400 14 '#000000'; }

# "<x> <y> <width> <height>" of the main window on the screen.
place() {
  xwininfo -id "$corvel_window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}
maximized_past_the_edges() { [ "$(place)" = "-4 -4 1032 776" ]; }
restored() { set -- $(place); [ "$3" -lt 1024 ]; }

# F5 asks to build the program that was never built, Enter builds it, F5
# starts the simulator and, once the program is downloaded, the status bar says
# to start it there.
start_debug_run() {
  xdotool key F5
  wait_for "F5 on a program never built did not ask to build it" question_shown
  xdotool key Return
  wait_for "Yes to the question built nothing" built
  wait_for "the build did not end" build_enabled
  xdotool key F5
  wait_for "F5 started no simulator" simulator_shown
  wait_for "the status bar never said to start the downloaded program" start_hint_shown
}

# F9 on the first line puts a breakpoint there and the debug run starts; F1 on
# the simulator starts the program, and the run stops at the first instruction
# below the comment, where the breakpoint moved.
run_to_breakpoint() {
  # Over the source window, where the simulator will come up too.
  pointer_on_source
  xdotool key F9
  wait_for "F9 put no breakpoint mark in the source" breakpoint_marked
  start_debug_run
  stop_at_breakpoint
}

# F1 on the simulator ($simulator) starts the downloaded program.
start_program() {
  simulator="$(named_window '^VYRSim$')"
  eval "$(xdotool getwindowgeometry --shell "$simulator")"
  # F1 is for the simulator, but a window manager may have left the keyboard with Corvel: a
  # click on the LCD (no key there) gives it to the simulator, and F1 waits until it has it.
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1
  wait_for "X's keyboard did not come to the simulator" keyboard_with "$(xdotool getwindowpid "$simulator")"
  xdotool keydown F1
  sleep 0.3
  xdotool keyup F1
}

# The simulator shows the start hint of a run with a breakpoint on the first
# line: F1 on it starts the program, which stops at the first instruction.
stop_at_breakpoint() {
  shot waiting
  start_program
  wait_for "no current-line mark at the breakpoint" mark_on_line 16
  wait_for "the step buttons stay disabled at the stop" steps_enabled
}
