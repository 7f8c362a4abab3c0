#!/usr/bin/env bash
# The real program in a Wayland session that also offers X11 (Xwayland), as most
# Wayland desktops do: weston's headless back end with Xwayland.
#
#   run_wayland_e2e.sh PATH/TO/P_CALENDARIO [PATH/TO/window_probe]
#
# With WAYLAND_DISPLAY and DISPLAY set and no platform chosen, the program must
# come up as an X11 client, so it can ask for the place it remembers: its window
# is found on the Xwayland display, titled with its caption alone, and asks for
# the stored place. A platform the user chose is kept.
#
# Natively on Wayland (QT_QPA_PLATFORM=wayland, no DISPLAY) a window cannot learn
# its place: the settings keep the stored place while the size is written, and
# the compact strip shows its menu bar, whole toolbar and status bar inside Qt's
# own frame (the window probe, a test build of the window, reports that).
#
# weston's headless back end has no input devices and no protocol through which
# a client could type or click, so "Sair" (or Ctrl+Q) cannot be reached natively
# and SIGTERM skips the close: the native check reads the settings the first
# display saves (the same writer the close uses; the close itself is covered by
# test_unknown_position).
#
# Prints one PASS or FAIL line per scenario and then "N passed, M failed".
# Exit status: 0 when all pass, 1 when one fails, 77 when a tool is missing.
set -u

exe=${1:?usage: run_wayland_e2e.sh PATH/TO/P_CALENDARIO [PATH/TO/window_probe]}
probe=${2:-}
if [ ! -x "$exe" ]; then
    echo "not an executable: $exe"
    exit 1
fi
if [ -n "$probe" ] && [ ! -x "$probe" ]; then
    echo "not an executable: $probe"
    exit 1
fi
for tool in weston Xwayland xdotool xwininfo xprop setsid timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
exe="$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")"
[ -n "$probe" ] && probe="$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")"

work=$(mktemp -d "${TMPDIR:-/tmp}/calend-wayland-e2e.XXXXXX")
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME XDG_SESSION_TYPE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI DISPLAY WAYLAND_DISPLAY

weston_pid=""
prog_pid=""
cleanup() {
    if [ -n "$prog_pid" ]; then
        kill "$prog_pid" 2>/dev/null
        wait "$prog_pid" 2>/dev/null
    fi
    if [ -n "$weston_pid" ]; then
        # weston ends Xwayland and its helper clients itself; whatever is left of
        # its process group goes after it.
        kill -TERM "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
        kill -TERM -- "-$weston_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# ---------------------------------------------------------------------------
# The compositor, its Wayland socket and its X display.

socket=calend-e2e
setsid weston --backend=headless-backend.so --xwayland --socket="$socket" \
    --width=1280 --height=1024 --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
x_display=""
compositor_ready() {
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || return 1
    x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null)
    [ -n "$x_display" ]
}
if ! poll 15 compositor_ready; then
    echo "FAIL: weston with Xwayland did not start"
    cat "$work/weston.log" 2>/dev/null
    echo "0 passed, 1 failed"
    exit 1
fi

# ---------------------------------------------------------------------------
# The program.

FONT_ROW='8\xa68\xa6MS Sans Serif\xa6\xa6\xa6\xa6\r\n'
EMPTY_ROW='\xa6\xa6\xa6\xa6\xa6\xa6\r\n'
CAPTION='F_CALENDARIO - V: 18/10/2021'

# start_program [VARIABLE=VALUE...]: in the scenario's folder, with stored settings
# placing the window at left 120, top 100, 400 x 300, in the Wayland session.
start_program() {
    mkdir -p "$data" "$scen_dir/home"
    printf "6\r\n6\r\n100\xa6120\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}S\xa6N\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    settings_stamp=$(settings_mtime)
    (cd "$scen_dir" && exec env HOME="$scen_dir/home" XDG_CONFIG_HOME="$scen_dir/home/.config" \
        XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$socket" DISPLAY="$x_display" "$@" ./P_CALENDARIO) >"$scen_dir/program.log" 2>&1 &
    prog_pid=$!
}

# start_native_program: natively on Wayland (no X display), with stored settings
# placing the window at top 120, left 100, 400 x 25 (lower than its controls) and
# no page named.
start_native_program() {
    mkdir -p "$data" "$scen_dir/home"
    printf "6\r\n6\r\n120\xa6100\xa6400\xa625\xa6\xa6\xa6\r\n${FONT_ROW}S\xa6N\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    settings_stamp=$(settings_mtime)
    (cd "$scen_dir" && exec env -u DISPLAY HOME="$scen_dir/home" XDG_CONFIG_HOME="$scen_dir/home/.config" \
        XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland ./P_CALENDARIO) \
        >"$scen_dir/program.log" 2>&1 &
    prog_pid=$!
}

# settings_cell COL ROW: a cell of the stored settings (the file is Windows-1252,
# its separator the byte 0xA6).
settings_cell() {
    LC_ALL=C awk -F $'\xa6' -v col="$1" -v row="$2" 'NR == row + 3 { sub(/\r$/, ""); print $(col + 1) }' \
        "$data/CALENDARIO_SISTEMA.TXT"
}

settings_mtime() { stat -c %y "$data/CALENDARIO_SISTEMA.TXT" 2>/dev/null; }
# The first display of the window saves the settings (the page's show action).
first_display_done() {
    local now
    now=$(settings_mtime) && [ "$now" != "$settings_stamp" ]
}

find_main_window() {
    xdotool search --all --pid "$prog_pid" --name "^$CAPTION" 2>/dev/null | head -n1
}
main_window_managed() {
    WIN=$(find_main_window)
    [ -n "$WIN" ] && xprop -id "$WIN" WM_STATE 2>/dev/null | grep -q 'window state: Normal'
}

# ---------------------------------------------------------------------------
# Scenarios.

# 1. No platform chosen: an X11 window on Xwayland, with the caption alone as its
#    title and the stored place and size asked for.
no_platform_chosen_uses_x11() {
    start_program
    if ! DISPLAY=$x_display poll 10 main_window_managed; then
        fail "no managed window on the Xwayland display $x_display"
        return
    fi
    local title hints
    title=$(DISPLAY=$x_display xprop -id "$WIN" -notype _NET_WM_NAME 2>/dev/null |
        sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
    [ "$title" = "$CAPTION" ] || fail "the title bar reads '$title', expected '$CAPTION'"
    hints=$(DISPLAY=$x_display xprop -id "$WIN" WM_NORMAL_HINTS 2>/dev/null)
    grep -q 'user specified location: 120, 100' <<<"$hints" ||
        fail "the window does not ask for the stored place 120, 100: $hints"
    stop_program
}

# 2. A platform the user chose is kept: offscreen shows nothing on any display.
users_platform_kept() {
    start_program QT_QPA_PLATFORM=offscreen
    if ! poll 10 first_display_done; then
        fail "the program did not show its window (offscreen)"
        return
    fi
    WIN=$(DISPLAY=$x_display find_main_window)
    [ -z "$WIN" ] || fail "with QT_QPA_PLATFORM=offscreen the window appeared on the X display"
    stop_program
}

# 3. Natively on Wayland: the stored place stays, the size is written, and the
#    window is a Wayland client (nothing on the X display).
native_wayland_keeps_place() {
    start_native_program
    if ! poll 10 first_display_done; then
        fail "the program did not show its window natively on Wayland"
        return
    fi
    WIN=$(DISPLAY=$x_display find_main_window)
    [ -z "$WIN" ] || fail "with QT_QPA_PLATFORM=wayland the window appeared on the X display"
    local top left width height page
    top=$(settings_cell 0 0)
    left=$(settings_cell 1 0)
    width=$(settings_cell 2 0)
    height=$(settings_cell 3 0)
    page=$(settings_cell 4 0)
    [ "$top" = 120 ] && [ "$left" = 100 ] ||
        fail "the stored place became top '$top', left '$left'; expected 120, 100"
    [ "$page" = CALENDARIO ] || fail "the settings were not written: page cell '$page'"
    [ "$width" = 400 ] || fail "the stored width became '$width', expected 400"
    # Qt's title bar and the controls do not fit in 25: the height written is the
    # one the window has.
    [[ "$height" =~ ^[0-9]+$ ]] && [ "$height" -gt 25 ] ||
        fail "the stored height became '$height', expected the window's own (more than 25)"
    stop_program
}

# 4. Natively on Wayland the compact strip keeps every control inside Qt's frame
#    (run when the window probe is given).
native_wayland_strip_whole() {
    local report
    report=$(cd "$scen_dir" && env -u DISPLAY HOME="$scen_dir" TMPDIR="$scen_dir" XDG_SESSION_TYPE=wayland \
        WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland timeout 30 "$probe" 2>"$scen_dir/program.log")
    echo "$report" | sed 's/^/    native strip: /'
    grep -qx 'platform=wayland' <<<"$report" || fail "the probe did not run on the wayland platform"
    grep -qx 'position_known=0' <<<"$report" || fail "the window believes it knows its place"
    grep -qx 'whole=1' <<<"$report" || fail "a control of the compact strip is cut off"
}

passed=0
failed=0
scenarios=(no_platform_chosen_uses_x11 users_platform_kept native_wayland_keeps_place)
[ -n "$probe" ] && scenarios+=(native_wayland_strip_whole)
for scenario in "${scenarios[@]}"; do
    scen_dir="$work/$scenario"
    data="$scen_dir/CALEND"
    mkdir -p "$scen_dir"
    cp "$exe" "$scen_dir/P_CALENDARIO"
    errors=()
    "$scenario"
    [ -n "$prog_pid" ] && stop_program
    if [ ${#errors[@]} -eq 0 ]; then
        echo "PASS: $scenario"
        passed=$((passed + 1))
    else
        echo "FAIL: $scenario"
        printf '    %s\n' "${errors[@]}"
        sed 's/^/    program: /' "$scen_dir/program.log" 2>/dev/null | head -20
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
