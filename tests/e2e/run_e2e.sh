#!/usr/bin/env bash
# End-to-end run of the real program.
#
#   run_e2e.sh PATH/TO/P_CALENDARIO [PATH/TO/drag_source]
#
# Without drag_source (tests/e2e/drag_source.cpp) the drop scenario is skipped.
#
# Each scenario copies the executable into a fresh folder, writes the data files
# it needs into the "CALEND" folder beside it (Windows-1252, cells followed by
# byte A6, lines ending in CR LF), starts it on a virtual X display managed by
# openbox, drives it with the mouse and the keyboard through xdotool, waits for
# it to end and compares the files it left byte for byte.
#
# Prints one PASS or FAIL line per scenario and then "N passed, M failed".
# Exit status: 0 when all pass, 1 when one fails, 77 when a tool is missing.
#
# E2E_ONLY=SCENARIO (a function name below) runs that scenario alone.
# E2E_MENU_BAR_HEIGHT overrides the menu bar height (pixels) used to find the
# toolbar; the default hits the buttons for any menu bar from 4 to 30 pixels.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# ---------------------------------------------------------------------------
# Outside the display: check the tools and start again under xvfb-run.
if [ "${1:-}" != "--inside" ]; then
    exe=${1:?usage: run_e2e.sh PATH/TO/P_CALENDARIO}
    if [ ! -x "$exe" ]; then
        echo "not an executable: $exe"
        exit 1
    fi
    for tool in xvfb-run xauth Xvfb openbox xdotool xwininfo xprop setsid timeout cmp od python3; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    exe="$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")"
    drag_source=${2:-}
    [ -n "$drag_source" ] && drag_source="$(cd "$(dirname "$drag_source")" && pwd)/$(basename "$drag_source")"

    # Everything below runs in a session of its own with its temporary files
    # (xvfb-run's included) in one folder, so that an interrupted run still
    # takes down the display, the window manager and the program, and leaves
    # no files behind.
    root=$(mktemp -d "${TMPDIR:-/tmp}/calend-e2e.XXXXXX")
    group=""
    finish() {
        if [ -n "$group" ]; then
            kill -TERM -- "-$group" 2>/dev/null
            wait "$group" 2>/dev/null
        fi
        rm -rf "$root"
    }
    trap finish EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    TMPDIR=$root setsid xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "${BASH_SOURCE[0]}" --inside "$exe" "$drag_source" &
    group=$!
    wait "$group"
    status=$?
    exit "$status"
fi

# ---------------------------------------------------------------------------
# Inside the display.
exe=$2
drag_source=${3:-}
export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb          # the real X11 platform, never offscreen
unset QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI

work=$(mktemp -d "${TMPDIR:-/tmp}/calend-e2e.XXXXXX")
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

wm_pid=""
prog_pid=""

cleanup() {
    if [ -n "$prog_pid" ]; then
        kill "$prog_pid" 2>/dev/null
        wait "$prog_pid" 2>/dev/null
    fi
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

. "$here/common.sh"

# ---------------------------------------------------------------------------
# The window manager.

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

openbox --sm-disable --config-file "$here/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
if ! poll 10 wm_ready; then
    echo "FAIL: openbox did not start"
    cat "$work/openbox.log"
    echo "0 passed, 1 failed"
    exit 1
fi

# ---------------------------------------------------------------------------
# The program.

start_program() {
    settings_stamp=$(settings_mtime)
    (cd "$scen_dir" && exec ./P_CALENDARIO) >"$scen_dir/program.log" 2>&1 &
    prog_pid=$!
}

settings_mtime() { stat -c %y "$data/CALENDARIO_SISTEMA.TXT" 2>/dev/null; }

settings_saved() {
    local now
    now=$(settings_mtime) && [ "$now" != "$settings_stamp" ]
}

# The first display of the window saves the settings (the page's show action);
# waits for that save.
wait_first_display() {
    if ! poll 10 settings_saved; then
        fail "the settings were not saved when the window was first shown"
        return 1
    fi
}

program_ended() {
    ! kill -0 "$prog_pid" 2>/dev/null ||
        grep -q '^State:[[:space:]]*Z' "/proc/$prog_pid/status" 2>/dev/null
}

# The main window, mapped or not: "F_CALENDARIO - V: 18/10/2021", to which the
# window manager may append the application title.
find_main_window() {
    xdotool search --all --pid "$prog_pid" --name '^F_CALENDARIO - V: 18/10/2021' 2>/dev/null | head -n1
}

# The state the window manager gave a window: Normal, Iconic, or empty while
# it does not manage it.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

main_window_managed() {
    WIN=$(find_main_window)
    [ -n "$WIN" ] && [ -n "$(wm_state "$WIN")" ]
}

# Waits until the main window is managed by the window manager; sets WIN.
wait_main_window() {
    WIN=""
    if ! poll 10 main_window_managed; then
        fail "the main window did not appear"
        return 1
    fi
}

activate() { timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1; }

# Outer place and size of a window, frame included: "left top width height".
outer_geometry() {
    local info ext x y w h l=0 r=0 t=0 b=0
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(sed -n 's/^[[:space:]]*Absolute upper-left X:[[:space:]]*//p' <<<"$info")
    y=$(sed -n 's/^[[:space:]]*Absolute upper-left Y:[[:space:]]*//p' <<<"$info")
    w=$(sed -n 's/^[[:space:]]*Width:[[:space:]]*//p' <<<"$info")
    h=$(sed -n 's/^[[:space:]]*Height:[[:space:]]*//p' <<<"$info")
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.*= *//p' | tr -d ' ')
    if [ -n "$ext" ]; then
        IFS=, read -r l r t b <<<"$ext"
    fi
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

outer_size_is() {
    local g
    g=$(outer_geometry "$WIN") || return 1
    set -- $g
    [ "$3" = "$want_w" ] && [ "$4" = "$want_h" ]
}

# expect_outer_size WIDTH HEIGHT WHAT
expect_outer_size() {
    want_w=$1 want_h=$2
    if ! poll 10 outer_size_is; then
        fail "$3: outer size $(outer_geometry "$WIN" | cut -d' ' -f3,4 | tr ' ' x), expected ${1}x$2"
        return 1
    fi
}

is_maximized() {
    local s
    s=$(xprop -id "$WIN" _NET_WM_STATE 2>/dev/null)
    [[ $s == *_NET_WM_STATE_MAXIMIZED_VERT* && $s == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

# Toolbar buttons, by the middle of each: the toolbar is the 33-pixel bar right
# under the menu bar, its buttons 26 pixels high at 3 pixels from its top.
menu_bar_height=${E2E_MENU_BAR_HEIGHT:-17}
toolbar_y=$((menu_bar_height + 3 + 13))
declare -A button_x=(
    [Diminuir]=$((4 + 12)) [Aumentar]=$((29 + 12)) [Calendario]=$((56 + 16))
    [Notas]=$((88 + 16)) [AbrirSite]=$((120 + 16)) [Executar]=$((152 + 16))
    [Anotacoes]=$((184 + 16)) [SalvaCadastros]=$((216 + 16))
)

click_toolbar() {
    xdotool mousemove --window "$WIN" "${button_x[$1]}" "$toolbar_y" click 1
}

# The close request a user makes: Alt+F4 is grabbed by openbox, whose Close
# action sends WM_DELETE_WINDOW to the focused window, as its close box does.
request_close() {
    activate "$WIN"
    xdotool key alt+F4
}

# The close request a taskbar makes for a window that may be minimized: the
# _NET_CLOSE_WINDOW message to the root window, which openbox passes on to the
# window as WM_DELETE_WINDOW.
taskbar_close() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)
event = Event()
event.message.type = 33  # ClientMessage
event.message.window = int(sys.argv[1], 0)
event.message.message_type = x.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
event.message.format = 32
event.message.data[0] = 0
event.message.data[1] = 2  # from a pager or taskbar
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(display, root, 0, (1 << 19) | (1 << 20), ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

# Asks the main window to close and waits for the program to end.
close_program() {
    request_close
    if ! poll 10 program_ended; then
        request_close
        if ! poll 10 program_ended; then
            fail "the program did not end after the close request"
            return 1
        fi
    fi
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
}

# ---------------------------------------------------------------------------
# Files.

FONT_ROW='8\xa68\xa6MS Sans Serif\xa6\xa6\xa6\xa6\r\n'
EMPTY_ROW='\xa6\xa6\xa6\xa6\xa6\xa6\r\n'

# file_has FILE PRINTF-PATTERN: the file holds those bytes (on one line).
file_has() {
    local pattern
    pattern=$(printf "$2")
    [ -f "$1" ] && LC_ALL=C grep -qF -- "$pattern" "$1"
}

# settings_cell COLUMN ROW: the text of one cell of the settings file.
settings_cell() {
    LC_ALL=C awk -F $'\xa6' -v row=$(($2 + 3)) -v col=$(($1 + 1)) \
        'NR == row { print $col }' "$data/CALENDARIO_SISTEMA.TXT" 2>/dev/null
}

dump() { od -An -c "$1" | tr -s ' \n' ' '; }

# expect_file FILE PRINTF-FORMAT [ARGUMENTS...]: the file holds exactly the
# bytes printf makes of the format and its arguments.
expect_file() {
    local file=$1
    shift
    local want
    want=$(mktemp "$scen_dir/expected.XXXXXX")
    # shellcheck disable=SC2059
    printf "$@" >"$want"
    if [ ! -f "$file" ]; then
        fail "$(basename "$file") was not written"
        return 1
    fi
    if ! cmp -s "$want" "$file"; then
        fail "$(basename "$file") is not as expected"
        fail "  expected:$(dump "$want")"
        fail "  found:   $(dump "$file")"
        return 1
    fi
}

# ---------------------------------------------------------------------------
# Scenarios.

# 1. First start in a folder without "CALEND", then close.
first_start_and_close() {
    start_program
    wait_main_window || return
    poll 10 test -d "$data" || fail "the CALEND folder was not created at start"
    wait_first_display
    [ "$(wm_state "$WIN")" = Normal ] || fail "the window did not start in the normal state"
    local left top width height
    read -r left top width height < <(outer_geometry "$WIN")
    close_program || return
    expect_file "$data/CALENDARIO_SISTEMA.TXT" \
        "6\r\n6\r\n%s\xa6%s\xa6%s\xa6%s\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}S\xa6N\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        "$top" "$left" "$width" "$height"
    local files
    files=$(ls -A "$data" | tr '\n' ' ')
    [ "$files" = "CALENDARIO_SISTEMA.TXT " ] || fail "CALEND holds: $files"
}

# 2. Settings naming the sites page: the program opens on it.
opens_on_the_sites_page() {
    mkdir -p "$data"
    printf "6\r\n6\r\n30\xa640\xa6400\xa6300\xa6SITES\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    printf '2\r\n2\r\nTitle\xa6URL\xa6\r\nNot\xedcias\xa6www.example.com\xa6\r\n' >"$data/CALENDARIO_SITES.TXT"
    start_program
    wait_main_window || return
    if wait_first_display; then
        local page
        page=$(settings_cell 4 0)
        [ "$page" = SITES ] || fail "the settings saved at first display name the page '$page'"
    fi
    # The page on show is the sites page: the toolbar's save-all saves its list,
    # which was loaded from the file and given its headings; the accented
    # title goes through the grid and back as the same single byte.
    activate "$WIN"
    click_toolbar SalvaCadastros
    poll 10 file_has "$data/CALENDARIO_SITES.TXT" 'T\xedtulo\xa6Sites\xa6'
    expect_file "$data/CALENDARIO_SITES.TXT" '2\r\n2\r\nT\xedtulo\xa6Sites\xa6\r\nNot\xedcias\xa6www.example.com\xa6\r\n'
    close_program || return
    local page
    page=$(settings_cell 4 0)
    [ "$page" = SITES ] || fail "the settings saved at close name the page '$page'"
}

# 3. Diminuir, then Aumentar three times.
size_steps() {
    start_program
    wait_main_window || return
    wait_first_display
    activate "$WIN"
    local left top width height
    read -r left top width height < <(outer_geometry "$WIN")
    click_toolbar Diminuir
    expect_outer_size 250 93 "Diminuir (from $left $top ${width}x$height)" || return
    # Diminuir saved the size from before shrinking.
    if [ "$(settings_cell 2 0)x$(settings_cell 3 0)" != "${width}x$height" ]; then
        fail "Diminuir saved the size $(settings_cell 2 0)x$(settings_cell 3 0), expected ${width}x$height"
    fi
    click_toolbar Aumentar
    expect_outer_size 230 288 "first Aumentar" || return
    click_toolbar Aumentar
    expect_outer_size 650 574 "second Aumentar" || return
    click_toolbar Aumentar
    poll 10 is_maximized || fail "third Aumentar: the window is not maximized"
    close_program
}

# 4. SALVA Cadastros on the sites page writes the list as typed.
save_all_on_the_sites_page() {
    start_program
    wait_main_window || return
    wait_first_display
    activate "$WIN"
    click_toolbar AbrirSite
    # First entry row, title column: under the toolbar, the page's 33-pixel
    # button bar and the heading row.
    xdotool mousemove --window "$WIN" 60 $((menu_bar_height + 33 + 33 + 17 + 9)) click 1
    xdotool type --delay 20 'Busca'
    xdotool key Tab
    xdotool type --delay 20 'example.org/a?b=1'
    xdotool key Return
    click_toolbar SalvaCadastros
    if ! poll 10 test -f "$data/CALENDARIO_SITES.TXT"; then
        fail "SALVA Cadastros did not write CALENDARIO_SITES.TXT"
    else
        poll 10 file_has "$data/CALENDARIO_SITES.TXT" 'example.org'
        expect_file "$data/CALENDARIO_SITES.TXT" \
            '2\r\n2\r\nT\xedtulo\xa6Sites\xa6\r\nBusca\xa6example.org/a?b=1\xa6\r\n'
    fi
    local page
    page=$(settings_cell 4 0)
    [ "$page" = SITES ] || fail "SALVA Cadastros saved settings naming the page '$page'"
    close_program
}

# 5. A settings file whose counts are not numbers.
corrupt_settings_file() {
    mkdir -p "$data"
    printf 'six\r\nsix\r\n' >"$data/CALENDARIO_SISTEMA.TXT"
    start_program
    local box=""
    find_box() {
        box=$(xdotool search --all --onlyvisible --pid "$prog_pid" --name 'QUORVAN$' 2>/dev/null | head -n1)
        [ -n "$box" ]
    }
    if ! poll 10 find_box; then
        fail "no error box appeared"
        return
    fi
    local title
    title=$(xprop -id "$box" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
    [ "$title" = "Calendário QUORVAN" ] || fail "the error box is titled '$title'"
    activate "$box"
    xdotool key Return
    box_gone() { ! is_viewable "$box"; }
    poll 10 box_gone || fail "the error box did not close on Return"
    wait_main_window || return
    local state
    state=$(wm_state "$WIN")
    [ "$state" = Iconic ] ||
        fail "after the error the window came up in the '$state' state, not as a taskbar button"
    activate "$WIN"
    poll 10 is_viewable "$WIN" || fail "the window could not be restored"
    local left top width height
    read -r left top width height < <(outer_geometry "$WIN")
    close_program || return
    # Replaced by the grid as it stood: a well-formed 6 x 6 table.
    local file=$data/CALENDARIO_SISTEMA.TXT
    if ! head -c 6 "$file" | cmp -s - <(printf '6\r\n6\r\n'); then
        fail "the settings file was not replaced: $(dump "$file")"
        return
    fi
    local shape
    shape=$(LC_ALL=C awk -F $'\xa6' 'NR > 2 { printf "%d%s ", NF - 1, ($0 ~ /\r$/ ? "" : "!") } END { print NR }' "$file")
    [ "$shape" = "6 6 6 6 6 6 8" ] || fail "the settings file is not a 6 x 6 table: $(dump "$file")"
    local row0
    row0=$(LC_ALL=C sed -n 3p "$file" | tr -d '\r')
    [ "$row0" = "$(printf '%s\xa6%s\xa6%s\xa6%s\xa6CALENDARIO\xa6\xa6' "$top" "$left" "$width" "$height")" ] ||
        fail "first settings row after close: $(dump <(printf '%s' "$row0"))"
}

# 6. Place and size read from the settings come back unchanged at close.
place_and_size_kept() {
    mkdir -p "$data"
    local settings="6\r\n6\r\n100\xa6120\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}S\xa6N\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}\xa6\xa6\xa6\xa6\xa6nota\xa6\r\n"
    printf "$settings" >"$data/CALENDARIO_SISTEMA.TXT"
    start_program
    wait_main_window || return
    wait_first_display
    local geometry
    placed() { geometry=$(outer_geometry "$WIN") && [ "$geometry" = "120 100 400 300" ]; }
    poll 5 placed ||
        fail "the window's outer place and size are '$geometry' (left top width height), expected '120 100 400 300'"
    close_program || return
    expect_file "$data/CALENDARIO_SISTEMA.TXT" "$settings"
}

# 7. The start-minimized option.
start_minimized_option() {
    mkdir -p "$data"
    local settings="6\r\n6\r\n100\xa6120\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}\xa6S\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}"
    printf "$settings" >"$data/CALENDARIO_SISTEMA.TXT"
    start_program
    wait_main_window || return
    local state
    state=$(wm_state "$WIN")
    if [ "$state" = Iconic ]; then
        # Not shown yet, so no page has been shown and nothing saved.
        expect_file "$data/CALENDARIO_SISTEMA.TXT" "$settings"
    else
        fail "the window came up in the '$state' state, not as a taskbar button"
    fi
    activate "$WIN"
    poll 10 is_viewable "$WIN" || fail "the window could not be restored"
    wait_first_display
    local left top width height
    read -r left top width height < <(outer_geometry "$WIN")
    close_program || return
    expect_file "$data/CALENDARIO_SISTEMA.TXT" \
        "6\r\n6\r\n%s\xa6%s\xa6%s\xa6%s\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}S\xa6S\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        "$top" "$left" "$width" "$height"
}

# The settings' first row as "top left width height".
stored_geometry() { echo "$(settings_cell 0 0) $(settings_cell 1 0) $(settings_cell 2 0) $(settings_cell 3 0)"; }

# The screen's size: "width height".
screen_size() { xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'; }

# 8. Sizes no screen can hold: the window fits the screen, the program keeps
# responding and stores the size it really had.
huge_stored_size() {
    local screen_w screen_h
    read -r screen_w screen_h < <(screen_size)
    local row
    for row in "30\xa640\xa6100000\xa6100000" "-1\xa6-1\xa6$((screen_w + 2))\xa6$((screen_h + 6))"; do
        mkdir -p "$data"
        printf "6\r\n6\r\n${row}\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}S\xa6N\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
            >"$data/CALENDARIO_SISTEMA.TXT"
        start_program
        wait_main_window || return
        wait_first_display || return
        local left top width height
        read -r left top width height < <(outer_geometry "$WIN")
        if [ "$width" -gt "$screen_w" ] || [ "$height" -gt "$screen_h" ]; then
            fail "stored $(printf "$row" | tr '\246' ' '): the window is ${width}x$height on a ${screen_w}x$screen_h screen"
        fi
        close_program || return
        read -r top left width height < <(stored_geometry)
        if [ "$width" -gt "$screen_w" ] || [ "$height" -gt "$screen_h" ]; then
            fail "stored $(printf "$row" | tr '\246' ' '): ${width}x$height saved back"
        fi
    done
}

# 9. Started minimized and closed without ever being restored, twice: the
# stored place and size do not change.
minimized_start_closed_twice() {
    mkdir -p "$data"
    local settings="6\r\n6\r\n100\xa6120\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}S\xa6S\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}"
    printf "$settings" >"$data/CALENDARIO_SISTEMA.TXT"
    local run
    for run in 1 2; do
        start_program
        wait_main_window || return
        [ "$(wm_state "$WIN")" = Iconic ] || fail "run $run: the window did not start as a taskbar button"
        # Closed from the taskbar: the window manager's close request, the window
        # still minimized.
        taskbar_close "$WIN"
        if ! poll 10 program_ended; then
            fail "run $run: the program did not end"
            return
        fi
        wait "$prog_pid" 2>/dev/null
        prog_pid=""
        [ "$(stored_geometry)" = "100 120 400 300" ] || fail "run $run: stored '$(stored_geometry)' (top left width height)"
    done
}

# 10. The size steps from a window the window manager maximized, and the place
# and size stored while maximized.
size_steps_after_maximize() {
    start_program
    wait_main_window || return
    wait_first_display
    activate "$WIN"
    xdotool key alt+F10
    poll 10 is_maximized || fail "the window manager did not maximize the window"
    click_toolbar Diminuir
    expect_outer_size 250 93 "Diminuir from maximized"
    activate "$WIN"
    xdotool key alt+F10
    poll 10 is_maximized || fail "the window manager did not maximize the window again"
    click_toolbar Aumentar
    expect_outer_size 230 288 "Aumentar from maximized"
    click_toolbar Aumentar
    expect_outer_size 650 574 "second Aumentar"
    click_toolbar Aumentar
    poll 10 is_maximized || fail "third Aumentar: the window is not maximized"
    local frame
    frame=$(outer_geometry "$WIN")
    close_program || return
    local left top width height
    read -r left top width height <<<"$frame"
    [ "$(stored_geometry)" = "$top $left $width $height" ] ||
        fail "closed maximized: stored '$(stored_geometry)', the frame was '$top $left $width $height' (top left width height)"
}

# The window that has the focus.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$WIN" ]; }

# 11. A second start on the same data folder brings the running copy's window
# back (restored from the taskbar) and ends.
second_start_shows_the_first() {
    mkdir -p "$data"
    printf "6\r\n6\r\n100\xa6120\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}S\xa6S\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    start_program
    wait_main_window || return
    [ "$(wm_state "$WIN")" = Iconic ] || fail "the first copy did not start as a taskbar button"
    local first=$prog_pid
    (cd "$scen_dir" && exec ./P_CALENDARIO) >"$scen_dir/second.log" 2>&1 &
    local second=$!
    second_ended() { ! kill -0 "$second" 2>/dev/null; }
    if ! poll 10 second_ended; then
        fail "the second copy is still running"
        kill "$second" 2>/dev/null
    fi
    wait "$second" 2>/dev/null
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    poll 10 is_viewable "$WIN" || fail "the first copy's window was not restored"
    [ "$(wm_state "$WIN")" = Normal ] || fail "the first copy's window is '$(wm_state "$WIN")', not Normal"
    poll 10 is_active || fail "the first copy's window did not get the focus"
    close_program
}

# 12. Copies with different data folders run side by side.
copies_side_by_side() {
    local other="$scen_dir/other"
    mkdir -p "$other"
    cp "$exe" "$other/P_CALENDARIO"
    start_program
    wait_main_window || return
    local first=$prog_pid first_win=$WIN
    (cd "$other" && exec ./P_CALENDARIO) >"$other/program.log" 2>&1 &
    prog_pid=$!
    wait_main_window || { kill "$first" 2>/dev/null; return; }
    [ -d "$other/CALEND" ] || fail "the second copy did not make its own data folder"
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    close_program
    prog_pid=$first WIN=$first_win
    close_program
}

passed=0
failed=0
count=0

# A box of the program's (error or question), titled with the application title.
find_program_box() {
    box=$(xdotool search --all --onlyvisible --pid "$prog_pid" --name 'QUORVAN$' 2>/dev/null | head -n1)
    [ -n "$box" ]
}

# Waits for a box of the program's and answers it with the keys KEYS ("$1");
# "$2" names the box when it does not come.
answer_box() {
    box=""
    if ! poll 10 find_program_box; then
        fail "no $2"
        return 1
    fi
    activate "$box"
    xdotool key $1 # one or more keys, split on purpose
}

# Waits for the program to end after what "$1" names.
wait_program_end() {
    if ! poll 10 program_ended; then
        fail "the program did not end after $1"
        return 1
    fi
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
}

# 13. A settings file that cannot be written: the first close is refused as it
# always was; the second offers to close without the settings.
close_refused_twice() {
    start_program
    wait_main_window || return
    wait_first_display
    rm -f "$data/CALENDARIO_SISTEMA.TXT"
    mkdir "$data/CALENDARIO_SISTEMA.TXT"
    local attempt box=""
    for attempt in 1 2; do
        request_close
        if ! poll 10 find_program_box; then
            fail "close $attempt: no error box"
            return
        fi
        activate "$box"
        xdotool key Return
        box_gone() { ! is_viewable "$box"; }
        poll 10 box_gone || fail "close $attempt: the error box did not close"
    done
    # Now the question, "Não" its default: the button before it is "Sim".
    answer_box "shift+Tab space" "question after the second refused close" || return
    wait_program_end "'Sim'" || return
    [ -d "$data/CALENDARIO_SISTEMA.TXT" ] || fail "the folder in the settings file's place was touched"
}

# Starts the program on notes that hold "stored" and types " typed" after them.
type_into_stored_notes() {
    mkdir -p "$data"
    printf 'stored' >"$data/CALENDARIO_NOTAS.TXT"
    start_program
    wait_main_window || return
    wait_first_display
    activate "$WIN"
    click_toolbar Notas
    sleep 0.3
    xdotool key ctrl+End
    xdotool type --delay 20 ' typed'
}

# 14. Closing with typed notes not saved asks first; Salvar (the default) saves them.
prompt_on_close() {
    type_into_stored_notes || return
    request_close
    local box=""
    answer_box Return "question on closing with unsaved notes" || return
    wait_program_end "'Salvar'" || return
    expect_file "$data/CALENDARIO_NOTAS.TXT" 'stored typed'
}

# 15. One whole session on the exec list by the keyboard alone: Insert adds a row,
# typing fills it, Ctrl+Up moves it, Ctrl+S saves, Return opens it; Shift+Tab reaches
# the open button, and space presses it; Ctrl+Delete and Ctrl+Z leave the list as saved,
# so closing asks nothing.
list_session_by_keyboard() {
    mkdir -p "$data"
    printf "6\r\n6\r\n30\xa640\xa6400\xa6300\xa6EXEC\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    printf '2\r\n2\r\nT\xedtulo\xa6Sites\xa6\r\nantes\xa6/bin/true\xa6\r\n' >"$data/CALENDARIO_EXEC.TXT"
    local mark="$scen_dir/mark.sh" opened="$scen_dir/opened"
    printf '#!/bin/sh\necho opened >>"%s"\n' "$opened" >"$mark"
    chmod +x "$mark"
    start_program
    wait_main_window || return
    wait_first_display
    activate "$WIN"
    sleep 0.3
    # The focus is in the grid, on the first entry.
    xdotool key Insert
    xdotool type --delay 20 'Marca'
    xdotool key Tab
    xdotool type --delay 20 "$mark"
    xdotool key Return
    xdotool key ctrl+Up
    xdotool key ctrl+s
    local want='2\r\n3\r\nT\xedtulo\xa6Sites\xa6\r\nMarca\xa6%s\xa6\r\nantes\xa6/bin/true\xa6\r\n'
    if ! poll 10 file_has "$data/CALENDARIO_EXEC.TXT" 'Marca'; then
        fail "Ctrl+S did not save the list"
    else
        expect_file "$data/CALENDARIO_EXEC.TXT" "$want" "$mark"
    fi
    xdotool key Return
    poll 10 test -f "$opened" || fail "Return on the moved row did not open it"
    xdotool key shift+Tab space
    opened_twice() { [ "$(grep -c opened "$opened" 2>/dev/null)" = 2 ]; }
    poll 10 opened_twice || fail "Shift+Tab and space did not reach and press the open button"
    xdotool key Tab ctrl+Delete ctrl+z
    close_program || return
    expect_file "$data/CALENDARIO_EXEC.TXT" "$want" "$mark"
}

# 16. Typing survives a kill: a moment after the typing stops, the notes' unsaved text
# is copied aside; killed then, the program offers it back at the next start.
# Escape keeps it for later (offered again at the following start), and Recuperar
# (the default) puts it in as an unsaved edit, which Salvar then stores.
typing_survives_a_kill() {
    type_into_stored_notes || return
    # The page's copy, or one set aside at a start for the start after it.
    copy_kept() { grep -qs 'stored typed' "$HOME"/.local/state/calendario/recovery/*/NOTAS*.txt; }
    if ! poll 10 copy_kept; then
        fail "the typed text was not copied aside"
        return
    fi
    kill -KILL "$prog_pid"
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
    expect_file "$data/CALENDARIO_NOTAS.TXT" 'stored'

    # Escape keeps the copy for later: nothing asked, nothing deleted, and the
    # start after a normal close offers it again.
    start_program
    wait_main_window || return
    local box=""
    answer_box Escape "offer of the copy at the next start" || return
    offer_gone() { ! is_viewable "$box"; }
    poll 10 offer_gone || fail "the offer did not close on Escape"
    copy_kept || fail "Escape deleted the copy"
    request_close
    wait_program_end "a close with nothing edited" || return
    copy_kept || fail "the copy kept for later did not outlive a normal close"
    expect_file "$data/CALENDARIO_NOTAS.TXT" 'stored'

    start_program
    wait_main_window || return
    answer_box Return "offer of the copy kept for later" || return
    poll 10 offer_gone || fail "the offer did not close"
    expect_file "$data/CALENDARIO_NOTAS.TXT" 'stored'
    request_close
    answer_box Return "question on closing with the recovered text" || return
    wait_program_end "'Salvar'" || return
    expect_file "$data/CALENDARIO_NOTAS.TXT" 'stored typed'
    ! copy_kept || fail "the copy outlived the save"
}

# 17. A data file deleted and written again a second later (what sync tools and
# editors do), on an unedited page: Ctrl+S must not replace the new file unasked.
# "$1": the toolbar button, "$2": the file, "$3": the old bytes, "$4": the new bytes,
# "$5": what the new bytes show (printf pattern).
recreated_file_not_replaced() {
    mkdir -p "$data"
    printf "$3" >"$data/$2"
    start_program
    wait_main_window || return
    wait_first_display
    activate "$WIN"
    click_toolbar "$1"
    sleep 0.5
    rm "$data/$2"
    sleep 1
    printf "$4" >"$data/$2"
    sleep 2
    activate "$WIN"
    xdotool key ctrl+s
    sleep 1
    # Saved as shown, or left alone: either way the new text is there.
    file_has "$data/$2" "$5" || fail "Ctrl+S replaced the new $2: $(dump "$data/$2")"
    close_program
}

recreated_list_not_replaced() {
    recreated_file_not_replaced AbrirSite CALENDARIO_SITES.TXT \
        '2\r\n2\r\nT\xedtulo\xa6Sites\xa6\r\nBanco\xa6old.example\xa6\r\n' \
        '2\r\n3\r\nT\xedtulo\xa6Sites\xa6\r\nBanco\xa6new.example\xa6\r\nBusca\xa6busca.example\xa6\r\n' \
        'Busca\xa6busca.example\xa6'
}

recreated_notes_not_replaced() {
    recreated_file_not_replaced Notas CALENDARIO_NOTAS.TXT 'stored' 'written elsewhere' 'written elsewhere'
}

# 18. A notes file of one 2 MB line with no space, the notes page as the start page: the
# window shows it and takes keys at once (a key typed at its end is saved by Ctrl+S, the
# line otherwise as it was stored), and answers the toolbar (a page change saves the
# settings, closing ends the program).
one_long_notes_line() {
    mkdir -p "$data"
    printf "6\r\n6\r\n30\xa640\xa6400\xa6300\xa6NOTAS\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    head -c 1500000 /dev/urandom | base64 -w 0 | head -c 2000000 >"$data/CALENDARIO_NOTAS.TXT"
    cp "$data/CALENDARIO_NOTAS.TXT" "$scen_dir/notes.orig"
    start_program
    wait_main_window || return
    wait_first_display || return
    activate "$WIN"
    # The focus is in the notes.
    xdotool key ctrl+End
    xdotool type Z
    xdotool key ctrl+s
    { cat "$scen_dir/notes.orig"; printf Z; } >"$scen_dir/notes.typed"
    typed_saved() { cmp -s "$data/CALENDARIO_NOTAS.TXT" "$scen_dir/notes.typed"; }
    poll 10 typed_saved || fail "a key typed at the end of the line was not saved by Ctrl+S within 10 s"
    settings_stamp=$(settings_mtime)
    click_toolbar Calendario
    poll 10 settings_saved || fail "the calendar button got no answer within 10 s"
    close_program || return
    cmp -s "$data/CALENDARIO_NOTAS.TXT" "$scen_dir/notes.typed" || fail "the notes file changed after its save"
}

# 19. "Diminuir" on a window the window manager maximized puts the strip where the window
# was before, not in the screen's corner, and closing stores that place.
diminuir_from_maximized() {
    mkdir -p "$data"
    printf "6\r\n6\r\n150\xa6200\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    start_program
    wait_main_window || return
    wait_first_display
    local before left top width height
    before=$(outer_geometry "$WIN")
    read -r left top width height <<<"$before"
    activate "$WIN"
    xdotool key alt+F10
    poll 10 is_maximized || fail "the window manager did not maximize the window"
    click_toolbar Diminuir
    expect_outer_size 250 93 "Diminuir from maximized"
    # The window manager gives the restored window its frame back a moment later.
    strip_in_place() { [ "$(outer_geometry "$WIN" | cut -d' ' -f1,2)" = "$left $top" ]; }
    poll 5 strip_in_place ||
        fail "the strip is at $(outer_geometry "$WIN" | cut -d' ' -f1,2), the window was at $left $top (left top)"
    close_program || return
    [ "$(settings_cell 0 0) $(settings_cell 1 0)" = "$top $left" ] ||
        fail "closed compact: stored '$(settings_cell 0 0) $(settings_cell 1 0)', expected '$top $left' (top left)"
}

# 20. Entries that cannot open say so: a missing file, a program that is not installed
# and a relative path each bring the error box (its text is the window tests' matter),
# and nothing is started.
entries_that_cannot_open_are_told() {
    mkdir -p "$data"
    printf "6\r\n6\r\n30\xa640\xa6400\xa6300\xa6EXEC\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    printf '2\r\n4\r\nT\xedtulo\xa6Sites\xa6\r\nsumido\xa6/nao/existe/relatorio.txt\xa6\r\nprograma\xa6programa-que-nao-existe\xa6\r\nrelativo\xa6pasta/relatorio.txt\xa6\r\n' \
        >"$data/CALENDARIO_EXEC.TXT"
    start_program
    wait_main_window || return
    wait_first_display
    local entry
    for entry in 'a missing file' 'a program not installed' 'a relative path'; do
        activate "$WIN"
        sleep 0.3
        # The focus is in the grid, on the entry.
        xdotool key Return
        answer_box Return "error box for $entry" || return
        box_gone() { ! find_program_box; }
        poll 10 box_gone || fail "the box for $entry did not go"
        activate "$WIN"
        xdotool key Down
    done
    close_program
}

# 21. Ctrl+Alt+C from anywhere: the compact strip sent to the taskbar comes back
# as the strip, where it was, mapped and with the focus, on its page; pressed
# with the window in front, it sends it back to the taskbar.
global_key_summons() {
    mkdir -p "$data"
    printf "6\r\n6\r\n100\xa6120\xa6650\xa6574\xa6NOTAS\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    start_program
    wait_main_window || return
    wait_first_display || return
    activate "$WIN"
    click_toolbar Diminuir
    expect_outer_size 250 93 "the compact strip" || return
    local strip
    strip=$(outer_geometry "$WIN")
    iconic() { [ "$(wm_state "$WIN")" = Iconic ]; }
    xdotool windowminimize --sync "$WIN"
    poll 10 iconic || fail "the window was not minimized for the test"
    xdotool key ctrl+alt+c
    poll 10 is_viewable "$WIN" || fail "Ctrl+Alt+C did not bring the window back"
    [ "$(wm_state "$WIN")" = Normal ] || fail "after Ctrl+Alt+C the window is '$(wm_state "$WIN")', not Normal"
    poll 10 is_active || fail "after Ctrl+Alt+C the window did not get the focus"
    [ "$(outer_geometry "$WIN")" = "$strip" ] ||
        fail "the strip came back at '$(outer_geometry "$WIN")', not '$strip' (left top width height)"
    xdotool key ctrl+alt+c
    poll 10 iconic || fail "Ctrl+Alt+C on the window in front did not send it to the taskbar"
    xdotool key ctrl+alt+c
    poll 10 is_active || fail "a second Ctrl+Alt+C did not bring the window back with the focus"
    close_program || return
    local page
    page=$(settings_cell 4 0)
    [ "$page" = NOTAS ] || fail "the window came back on the page '$page', not the notes"
}

# 22. Files dragged from another program onto the exec list: a real XDND drag from a
# small Qt window (drag_source) to the grid adds a row per file after the current one,
# which Ctrl+S saves.
files_dropped_on_the_exec_list() {
    if [ -z "$drag_source" ]; then
        echo "    (skipped: no drag_source given)"
        return
    fi
    mkdir -p "$data" "$scen_dir/docs"
    printf "6\r\n6\r\n30\xa640\xa6400\xa6300\xa6EXEC\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    printf '2\r\n3\r\nT\xedtulo\xa6Sites\xa6\r\nantes\xa6/bin/true\xa6\r\ndepois\xa6/bin/false\xa6\r\n' \
        >"$data/CALENDARIO_EXEC.TXT"
    local report="$scen_dir/docs/Relatorio anual.pdf" sheet="$scen_dir/docs/contas.csv"
    : >"$report"
    : >"$sheet"
    start_program
    wait_main_window || return
    wait_first_display
    "$drag_source" "$report" "$sheet" >"$scen_dir/drag.log" 2>&1 &
    local source_pid=$! source=""
    source_shown() { source=$(xdotool search --pid "$source_pid" --name '^drag-source$' 2>/dev/null | head -n1); [ -n "$source" ]; }
    if ! poll 10 source_shown; then
        fail "the drag source did not appear"
        kill "$source_pid" 2>/dev/null
        return
    fi
    # Apart from the program's window (400 x 300 at 30, 40).
    xdotool windowmove "$source" 700 500
    activate "$source"
    sleep 0.5
    xdotool mousemove --window "$source" 60 60 mousedown 1
    sleep 0.3
    local step
    for step in 1 2 3 4 5; do
        xdotool mousemove --window "$WIN" $((100 + step * 20)) $((150 + step * 10))
        sleep 0.2
    done
    xdotool mouseup 1
    dropped() { grep -q copied "$scen_dir/drag.log"; }
    poll 10 dropped || fail "the grid did not take the drop: $(cat "$scen_dir/drag.log")"
    # The source stays until the end, as a file manager would: the program reads the
    # dropped data from it after the source's drag has already returned.
    activate "$WIN"
    sleep 0.3
    xdotool key ctrl+s
    local want='2\r\n5\r\nT\xedtulo\xa6Sites\xa6\r\nantes\xa6/bin/true\xa6\r\nRelatorio anual\xa6%s\xa6\r\ncontas\xa6%s\xa6\r\ndepois\xa6/bin/false\xa6\r\n'
    if ! poll 10 file_has "$data/CALENDARIO_EXEC.TXT" 'contas'; then
        fail "the dropped files were not saved"
    fi
    expect_file "$data/CALENDARIO_EXEC.TXT" "$want" "$report" "$sheet"
    close_program
    kill "$source_pid" 2>/dev/null
    wait "$source_pid" 2>/dev/null
}

# 23. Find as you type on the sites list: Ctrl+F, "not" typed, Return opens the first
# row found ("Notícias"), not the current row before it.
find_and_open_on_the_sites_list() {
    mkdir -p "$data"
    printf "6\r\n6\r\n30\xa640\xa6400\xa6300\xa6SITES\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    local mark="$scen_dir/mark.sh" opened="$scen_dir/opened"
    printf '#!/bin/sh\necho opened >>"%s"\n' "$opened" >"$mark"
    chmod +x "$mark"
    printf '2\r\n4\r\nT\xedtulo\xa6Sites\xa6\r\nBanco\xa6/nao/existe/banco.txt\xa6\r\nNot\xedcias\xa6%s\xa6\r\nOutro\xa6/nao/existe/outro.txt\xa6\r\n' \
        "$mark" >"$data/CALENDARIO_SITES.TXT"
    start_program
    wait_main_window || return
    wait_first_display
    activate "$WIN"
    sleep 0.3
    # The focus is in the grid, on the first entry ("Banco").
    xdotool key ctrl+f
    sleep 0.2
    xdotool type --delay 20 'not'
    xdotool key Return
    poll 10 test -f "$opened" || fail "Return in the find field did not open the row found"
    if find_program_box; then
        fail "an error box came up: the wrong row was opened"
        answer_box Return "error box" || return
    fi
    xdotool key Escape
    close_program
}

run_scenario() {
    local fn=$1 title=$2
    # E2E_ONLY=NAME runs that scenario alone.
    if [ -n "${E2E_ONLY:-}" ] && [ "$E2E_ONLY" != "$fn" ]; then
        return
    fi
    count=$((count + 1))
    errors=()
    scen_dir="$work/scenario$count"
    data="$scen_dir/CALEND"
    mkdir -p "$scen_dir"
    cp "$exe" "$scen_dir/P_CALENDARIO"
    WIN=""
    "$fn"
    if [ -n "$prog_pid" ]; then
        stop_program
    fi
    if [ ${#errors[@]} -eq 0 ]; then
        echo "PASS: $count. $title"
        passed=$((passed + 1))
    else
        echo "FAIL: $count. $title"
        printf '    %s\n' "${errors[@]}"
        if [ -s "$scen_dir/program.log" ]; then
            echo "    program output:"
            sed 's/^/      /' "$scen_dir/program.log"
        fi
        failed=$((failed + 1))
    fi
}

run_scenario first_start_and_close "first start creates CALEND and close writes the settings"
run_scenario opens_on_the_sites_page "settings naming SITES open the sites page"
run_scenario size_steps "Diminuir, then Aumentar three times"
run_scenario save_all_on_the_sites_page "SALVA Cadastros on the sites page writes the list"
run_scenario corrupt_settings_file "corrupt settings file: error box, taskbar start, file replaced"
run_scenario place_and_size_kept "place and size from the settings are kept across a run"
run_scenario start_minimized_option "start-minimized option starts as a taskbar button"
run_scenario huge_stored_size "sizes larger than the screen are fitted to it and not stored back"
run_scenario minimized_start_closed_twice "started minimized and closed unrestored keeps the stored geometry"
run_scenario size_steps_after_maximize "size steps from maximized; maximized geometry stored as framed"
run_scenario second_start_shows_the_first "a second start on the same folder shows the first copy and ends"
run_scenario copies_side_by_side "copies with different data folders run side by side"
run_scenario close_refused_twice "a second refused close offers to close without the settings"
run_scenario prompt_on_close "closing with unsaved notes asks, and Salvar saves them"
run_scenario list_session_by_keyboard "a whole exec list session by the keyboard alone"
run_scenario typing_survives_a_kill "typing survives a kill: Escape keeps the copy, offered back and saved"
run_scenario recreated_list_not_replaced "a list deleted and written again is not replaced by Ctrl+S"
run_scenario recreated_notes_not_replaced "notes deleted and written again are not replaced by Ctrl+S"
run_scenario one_long_notes_line "a notes file of one 2 MB line shows, takes a key and the window answers"
run_scenario diminuir_from_maximized "Diminuir from maximized keeps the place from before"
run_scenario entries_that_cannot_open_are_told "entries that cannot open bring a message, one by one"
run_scenario global_key_summons "Ctrl+Alt+C brings the minimized strip back on its page and sends it back"
run_scenario files_dropped_on_the_exec_list "files dragged from another program onto the exec list become rows"
run_scenario find_and_open_on_the_sites_list "Ctrl+F on the sites list, \"not\" typed, Return opens Notícias"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
