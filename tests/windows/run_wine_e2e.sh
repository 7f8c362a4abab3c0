#!/usr/bin/env bash
# End-to-end run of the packaged Windows program under Wine, as a Windows user gets it.
#
#   run_wine_e2e.sh PATH/TO/P_CALENDARIO-windows.zip PATH/TO/LINUX/P_CALENDARIO
#
# Unzips the package into a fresh folder, starts P_CALENDARIO.exe with Debian's wine64 in
# a throwaway Wine prefix on a virtual X display (Xvfb, no window manager: Wine manages
# its windows itself), drives it with xdotool and checks what it leaves behind:
#  - the first start makes CALEND beside the executable, and the settings written at the
#    first display are byte for byte those of the Linux program started the same way;
#  - a site typed into the sites list is saved by "SALVA Cadastros" as the Linux program
#    saves it, read back by the next start (which opens on that page and saves it again
#    unchanged), and the settings at close name that page;
#  - saving the parameters with "Iniciar automaticamente com o Windows" checked writes the
#    Run value P_CALENDARIO, the executable's path upper-cased and quoted (read with `wine reg
#    query`), making the Run key when it is missing, and unchecked removes it;
#  - a second start on the same folder shows the first copy's window, started as a taskbar
#    button, and ends; so does one through the upper-cased path the Run value holds;
#  - stored sizes far beyond the screen start a window fitted to it; two starts at the
#    same moment leave one copy and one window;
#  - started minimized (the option, or an error reading the settings) and restored from
#    the taskbar, the window comes back at its stored (or designed) place and size;
#  - a second start restores the running copy's minimized window and makes it active,
#    and a click on the tray icon sends the window in front back to the taskbar and the
#    next brings it forward (under openbox, for those scenarios alone);
#  - the executable carries its icon, version information and manifest, and the package
#    stripped DLLs and the licence texts;
#  - an open request from the sites list ("example.org/a?b=1") reaches the shell (Wine's
#    ShellExecute trace) as the web address "https://example.org/a?b=1", with
#    a window as its owner (the main window: the program has no other that asks),
#    the default verb, no parameters, no folder and a normal window.
# Prints one PASS or FAIL line per scenario and then "N passed, M failed".
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=wine_prefix.sh
source "$here/wine_prefix.sh"

# ---------------------------------------------------------------------------
# Outside the display: a working folder of our own, then the rest under xvfb-run.
if [ "${1:-}" != "--inside" ]; then
    zip=$(realpath "${1:?usage: run_wine_e2e.sh ZIP LINUX_PROGRAM}")
    linux=$(realpath "${2:?usage: run_wine_e2e.sh ZIP LINUX_PROGRAM}")
    root=$(mktemp -d "${TMPDIR:-/tmp}/calend-wine.XXXXXX")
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
        bash "${BASH_SOURCE[0]}" --inside "$zip" "$linux" &
    group=$!
    wait "$group"
    exit $?
fi

# ---------------------------------------------------------------------------
# Inside the display.
zip=$2
linux=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/calend-wine.XXXXXX")
# Wine's own noise off but for what a scenario asks for.
wine_use_prefix "$work/prefix"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

prog_pid=""
cleanup() {
    wine_stop
    [ -n "$prog_pid" ] && wait "$prog_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

. "$here/../e2e/common.sh"

# The taskbar's part, built here: a few lines of Win32, with no runtime DLL to find.
x86_64-w64-mingw32-g++-posix -O1 -static -o "$work/taskbar.exe" "$here/taskbar.cpp" || {
    echo "FAIL: could not build the taskbar helper"
    echo "0 passed, 1 failed"
    exit 1
}

# The prefix is made once.
wine_boot

# ---------------------------------------------------------------------------
# The program.

FONT_ROW='8\xa68\xa6MS Sans Serif\xa6\xa6\xa6\xa6\r\n'
EMPTY_ROW='\xa6\xa6\xa6\xa6\xa6\xa6\r\n'

# A fresh copy of the package, unzipped as the user would, per scenario.
unpack() {
    rm -rf "$work/user"
    mkdir -p "$work/user"
    (cd "$work/user" && unzip -q "$zip")
    folder=$work/user/P_CALENDARIO
    data=$folder/CALEND
}

settings_mtime() { stat -c %y "$data/CALENDARIO_SISTEMA.TXT" 2>/dev/null; }
settings_saved() {
    local now
    now=$(settings_mtime) && [ "$now" != "$settings_stamp" ]
}

# start_program [LOG]: starts P_CALENDARIO.exe from its folder, as Explorer would.
start_program() {
    settings_stamp=$(settings_mtime)
    (cd "$folder" && exec "$wine" P_CALENDARIO.exe) >"${1:-$work/program.log}" 2>&1 &
    prog_pid=$!
}

main_title='F_CALENDARIO - V: 18/10/2021'
find_main_window() { xdotool search --name "^$main_title\$" 2>/dev/null | head -n1; }
# taskbar restore|place TITLE: what the Windows taskbar does with a window (taskbar.cpp).
taskbar() { "$wine" "$work/taskbar.exe" "$@" 2>/dev/null | tr -d '\r'; }
main_window_viewable() {
    WIN=$(find_main_window)
    [ -n "$WIN" ] && xwininfo -id "$WIN" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# The first display saves the settings (the calendar page's show action). Wine's first
# start of a program in a new prefix may take a few seconds.
wait_started() {
    if ! poll 60 settings_saved; then
        fail "the settings were not saved at the first display"
        return 1
    fi
    if ! poll 20 main_window_viewable; then
        fail "the main window was not shown"
        return 1
    fi
}

program_ended() { ! kill -0 "$prog_pid" 2>/dev/null; }

# The user's close: Alt+F4 to the focused window, which Windows (and Wine) turn into the
# window's close command.
close_program() {
    xdotool windowfocus --sync "$WIN" 2>/dev/null
    xdotool key alt+F4
    if ! poll 20 program_ended; then
        fail "the program did not end on Alt+F4"
        kill "$prog_pid" 2>/dev/null
    fi
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
}

# Places inside the window (its X window is the client area: the menu bar at the top).
# The toolbar's buttons are 26 pixels high, 3 pixels below the menu bar.
menu_bar_height=22
toolbar_y=$((menu_bar_height + 3 + 13))
declare -A button_x=([Aumentar]=$((29 + 12)) [AbrirSite]=$((120 + 16)) [SalvaCadastros]=$((216 + 16)))
click_toolbar() { xdotool mousemove --window "$WIN" "${button_x[$1]}" "$toolbar_y" click 1; }
click_at() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }

dump() { od -An -c "$1" | tr -s ' \n' ' '; }
file_is() { [ -f "$1" ] && cmp -s "$1" <(printf "$2"); }
# expect_file FILE PRINTF-FORMAT [ARGS...]
expect_file() {
    local file=$1 format=$2
    shift 2
    # shellcheck disable=SC2059
    if ! cmp -s "$file" <(printf "$format" "$@"); then
        fail "$(basename "$file"): $(dump "$file" 2>/dev/null), expected $(printf "$format" "$@" | od -An -c | tr -s ' \n' ' ')"
    fi
}

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
run_value() { "$wine" reg query "$run_key" /v P_CALENDARIO 2>/dev/null | tr -d '\r' | sed -n 's/^ *P_CALENDARIO *REG_SZ *//p'; }

# ---------------------------------------------------------------------------
# Scenarios.

# 1. First start from the unzipped folder: CALEND is made beside the executable and the
# settings of the first display are the Linux program's, byte for byte.
first_start_as_on_linux() {
    start_program
    wait_started || return
    [ -d "$data" ] || fail "no CALEND beside the executable"
    # The Linux program, started the same way on the same display.
    local linux_folder=$work/linux
    mkdir -p "$linux_folder"
    cp "$linux" "$linux_folder/P_CALENDARIO"
    (cd "$linux_folder" && QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 exec ./P_CALENDARIO) >"$work/linux.log" 2>&1 &
    local linux_pid=$!
    if poll 30 test -s "$linux_folder/CALEND/CALENDARIO_SISTEMA.TXT"; then
        sleep 0.5
        cmp -s "$data/CALENDARIO_SISTEMA.TXT" "$linux_folder/CALEND/CALENDARIO_SISTEMA.TXT" ||
            fail "first settings differ: Windows $(dump "$data/CALENDARIO_SISTEMA.TXT"), Linux $(dump "$linux_folder/CALEND/CALENDARIO_SISTEMA.TXT")"
    else
        fail "the Linux program wrote no settings"
    fi
    kill "$linux_pid" 2>/dev/null
    wait "$linux_pid" 2>/dev/null
    close_program
    local files
    files=$(ls -A "$data" | tr '\n' ' ')
    [ "$files" = "CALENDARIO_SISTEMA.TXT " ] || fail "CALEND holds: $files"
}

# 2. A site typed and saved; read back by the next start. The open request of the same
# row reaches the shell with the main window as owner.
list_saved_and_read_back() {
    start_program
    wait_started || return
    cp "$data/CALENDARIO_SISTEMA.TXT" "$work/first-settings"
    click_toolbar AbrirSite
    # The first entry row, title column: under the toolbar, the page's button bar and the
    # heading row.
    sleep 0.5
    click_at 60 122
    xdotool type --delay 30 'Busca'
    xdotool key Tab
    xdotool type --delay 30 'example.org/a?b=1'
    xdotool key Return
    click_toolbar SalvaCadastros
    local sites='2\r\n2\r\nT\xedtulo\xa6Sites\xa6\r\nBusca\xa6example.org/a?b=1\xa6\r\n'
    if ! poll 10 file_is "$data/CALENDARIO_SITES.TXT" "$sites"; then
        fail "SALVA Cadastros: $(dump "$data/CALENDARIO_SITES.TXT" 2>/dev/null)"
    fi
    close_program
    # The settings at close: the first display's, naming the sites page.
    if ! LC_ALL=C sed 's/CALENDARIO/SITES/' "$work/first-settings" | cmp -s - "$data/CALENDARIO_SISTEMA.TXT"; then
        fail "settings at close: $(dump "$data/CALENDARIO_SISTEMA.TXT"), expected those of the first display naming SITES"
    fi

    # Started again: it opens on the sites page, loads the list and saves it unchanged.
    local before
    before=$(stat -c %Y.%y "$data/CALENDARIO_SITES.TXT")
    sleep 1.1
    WINEDEBUG=trace+exec start_program "$work/exec.log"
    wait_started || return
    click_toolbar SalvaCadastros
    sites_rewritten() { [ "$(stat -c %Y.%y "$data/CALENDARIO_SITES.TXT")" != "$before" ]; }
    poll 10 sites_rewritten || fail "SALVA Cadastros after the restart did not write the list"
    expect_file "$data/CALENDARIO_SITES.TXT" "$sites"

    # The open request: the row's open button on the page's button bar.
    click_at 60 122
    click_at 152 71
    if poll 10 grep -q 'example.org/a?b=1' "$work/exec.log"; then
        local call
        call=$(grep -m1 'hwnd=.*example.org/a?b=1' "$work/exec.log")
        [[ $call == *'"https://example.org/a?b=1"'* ]] || fail "not handed to the shell as a web address: $call"
        local owner
        owner=$(sed -n 's/.*hwnd=\(0x\)\{0,1\}\([0-9a-fA-F]*\).*/\2/p' <<<"$call")
        if [ -z "$owner" ] || [ $((16#${owner:-0})) -eq 0 ]; then
            fail "the open request has no owner window: $call"
        elif [[ $call != *"verb=(null) "*"parm=(null) dir=(null) show=0x00000001 "* ]]; then
            fail "not the default verb, no parameters, no folder, normal window: $call"
        fi
        [ -n "${WINE_E2E_VERBOSE:-}" ] && echo "open request: $call"
    else
        fail "no open request reached the shell"
    fi
    "$wineserver" -k 2>/dev/null
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
}

# Arquivo > Parâmetros, from the keyboard.
open_parameters_page() {
    xdotool key alt+a
    sleep 0.5
    xdotool key p
    sleep 0.5
}

# 3. The Run value from the parameters page: written checked, removed unchecked.
run_value_from_the_parameters_page() {
    # Without the Run key (a profile that never had one) the program makes it.
    "$wine" reg delete "$run_key" /f >/dev/null 2>&1
    start_program
    wait_started || return
    # Two size steps make room for the page (650 x 574), then Arquivo > Parâmetros.
    click_toolbar Aumentar
    sleep 0.3
    click_toolbar Aumentar
    sleep 0.3
    open_parameters_page
    local save_x=23 save_y=74 autorun_x=270 autorun_y=119
    local expected
    # A command line: the path quoted, so a space in it cannot start another program.
    expected=\"$("$wine" winepath -w "$folder/P_CALENDARIO.exe" 2>/dev/null | tr -d '\r' | tr a-z A-Z)\"
    # Checked at the first start: saving writes the value.
    click_at "$save_x" "$save_y"
    has_value() { [ -n "$(run_value)" ]; }
    if poll 10 has_value; then
        [ "$(run_value)" = "$expected" ] || fail "Run value '$(run_value)', expected '$expected'"
    else
        fail "saving with the box checked wrote no Run value"
    fi
    # Saving went back to the calendar page.
    open_parameters_page
    click_at "$autorun_x" "$autorun_y"
    click_at "$save_x" "$save_y"
    no_value() { [ -z "$(run_value)" ]; }
    poll 10 no_value || fail "saving with the box unchecked left the Run value '$(run_value)'"
    close_program
}

# 4. A second start on the same folder shows the running copy (started as a taskbar
# button) and ends.
second_start_shows_the_first() {
    mkdir -p "$data"
    printf "6\r\n6\r\n100\xa6120\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}N\xa6S\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
        >"$data/CALENDARIO_SISTEMA.TXT"
    start_program
    local first=$prog_pid
    # The program is up when its input method window is there. Started as a taskbar button,
    # its window has not been shown: the calendar page's show action, which saves the
    # settings, has not run.
    program_up() { [ -n "$(xdotool search --classname '^p_calendario.exe$' 2>/dev/null)" ]; }
    poll 60 program_up || fail "the first copy did not start"
    sleep 3
    settings_saved && fail "the first copy, set to start minimized, showed its window"
    if [ "${1:-}" = "through the Run path" ]; then
        # As the start at logon does: the executable's full Windows path upper-cased,
        # from another folder.
        local run_path
        run_path=$("$wine" winepath -w "$folder/P_CALENDARIO.exe" 2>/dev/null | tr -d '\r' | tr '[:lower:]' '[:upper:]')
        [ -n "$run_path" ] || fail "no Windows path for the executable"
        (cd / && exec "$wine" "$run_path") >"$work/second.log" 2>&1 &
    else
        (cd "$folder" && exec "$wine" P_CALENDARIO.exe) >"$work/second.log" 2>&1 &
    fi
    local second=$!
    second_ended() { ! kill -0 "$second" 2>/dev/null; }
    if ! poll 30 second_ended; then
        fail "the second copy is still running"
        kill "$second" 2>/dev/null
    fi
    wait "$second" 2>/dev/null
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    poll 10 settings_saved || fail "the first copy's window was not shown (no show action ran)"
    poll 10 main_window_viewable || fail "the first copy's window is not on the screen"
    close_program
}

# 5. A second start brings the running copy's window forward. Under openbox, which keeps
# the window states and the active window as a Windows taskbar does: the window is
# minimized, then a second start on the same folder restores it and makes it active.
# 4b. The same through the path the Run value holds (upper-cased): one folder, one window.
second_start_through_the_run_path() {
    second_start_shows_the_first "through the Run path"
}

# 4c. Stored sizes far beyond the screen (100000 x 100000; 1602 x 1230 at -1, -1, as a
# window closed maximized leaves) start a window fitted to the 1280 x 1024 screen.
huge_stored_sizes_are_fitted() {
    local size left top width height
    for size in '100\xa6120\xa6100000\xa6100000' '-1\xa6-1\xa61230\xa61602'; do
        mkdir -p "$data"
        printf "6\r\n6\r\n${size}\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}" \
            >"$data/CALENDARIO_SISTEMA.TXT"
        start_program
        wait_started || return
        read -r left top width height < <(xwininfo -id "$WIN" |
            awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF}
                 END{print x, y, w, h}')
        [ "$width" -le 1280 ] && [ "$height" -le 1024 ] ||
            fail "stored $size: the window is $width x $height on a 1280 x 1024 screen"
        close_program
    done
}

# 4d. Two starts at the same moment: one runs and shows its window, the other ends.
simultaneous_starts_leave_one() {
    mkdir -p "$data"
    (cd "$folder" && exec "$wine" P_CALENDARIO.exe) >"$work/first.log" 2>&1 &
    local first=$!
    (cd "$folder" && exec "$wine" P_CALENDARIO.exe) >"$work/second.log" 2>&1 &
    local second=$!
    one_ended() { ! kill -0 "$first" 2>/dev/null || ! kill -0 "$second" 2>/dev/null; }
    poll 60 one_ended || fail "both starts are still running"
    poll 20 main_window_viewable || fail "no window is shown"
    [ "$(xdotool search --name '^F_CALENDARIO - V: 18/10/2021$' 2>/dev/null | wc -l)" -eq 1 ] ||
        fail "more than one window"
    if kill -0 "$first" 2>/dev/null; then prog_pid=$first; else prog_pid=$second; fi
    close_program
    kill "$first" "$second" 2>/dev/null
    wait "$first" "$second" 2>/dev/null
}

# 4e. Started minimized, by the option or by an error reading the settings, and restored
# from the taskbar (Wine, with no window manager, restores as Windows does): the window
# comes back at its stored place and size, or at the designed ones after the error, and
# the close stores them (top, left, width, height).
minimized_start_restores_in_place() {
    local case settings expected place
    for case in option error; do
        rm -rf "$data"
        mkdir -p "$data"
        if [ "$case" = option ]; then
            settings="6\r\n6\r\n100\xa6120\xa6400\xa6300\xa6CALENDARIO\xa6\xa6\r\n${FONT_ROW}N\xa6S\xa6\xa6\xa6\xa6\xa6\r\n${EMPTY_ROW}${EMPTY_ROW}${EMPTY_ROW}"
            expected="100 120 400 300"
        else
            settings='six\r\nsix\r\n'
            expected="242 448 607 334"
        fi
        printf "$settings" >"$data/CALENDARIO_SISTEMA.TXT"
        start_program
        if [ "$case" = error ]; then
            local box=""
            error_box() { box=$(xdotool search --onlyvisible --name 'QUORVAN$' 2>/dev/null | head -n1) && [ -n "$box" ]; }
            if ! poll 60 error_box; then
                fail "no error box for the unreadable settings"
                return
            fi
            xdotool windowfocus --sync "$box" 2>/dev/null
            xdotool key Return
        fi
        minimized() { [ "$(taskbar place "$main_title")" = minimized ]; }
        if ! poll 60 minimized; then
            fail "$case: the window did not start as a taskbar button: $(taskbar place "$main_title")"
            return
        fi
        taskbar restore "$main_title"
        if ! poll 20 main_window_viewable; then
            fail "$case: the taskbar did not restore the window"
            return
        fi
        # The first display (after the error there is no page, so no show action to
        # wait for), then the program's own frame watch (2 s) before the close.
        if [ "$case" = option ]; then
            poll 20 settings_saved || fail "option: the first display did not save the settings"
        fi
        sleep 2.5
        place=$(taskbar place "$main_title")
        close_program
        local stored
        stored=$(LC_ALL=C sed -n 3p "$data/CALENDARIO_SISTEMA.TXT" | cut -d $'\xa6' -f1-4 | tr $'\xa6' ' ')
        [ "$stored" = "$expected" ] ||
            fail "$case: restored from the taskbar at $place (Windows' left top width height); stored '$stored' at close, expected '$expected' (top left width height)"
    done
}

# openbox for one scenario ($wm its process), as the desktop Windows gives a window.
start_window_manager() {
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    openbox --sm-disable --config-file "$here/../e2e/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
    wm=$!
    if ! poll 10 wm_ready; then
        fail "openbox did not start"
        stop_window_manager
        return 1
    fi
}
stop_window_manager() {
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
}

second_start_brings_the_window_forward() {
    start_window_manager || return
    start_program
    local first=$prog_pid
    if wait_started; then
        hidden() { xprop -id "$WIN" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
        active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$WIN" ]; }
        xdotool windowminimize "$WIN"
        if ! poll 10 hidden; then
            fail "the window could not be minimized"
        else
            (cd "$folder" && exec "$wine" P_CALENDARIO.exe) >"$work/second.log" 2>&1 &
            local second=$!
            second_ended() { ! kill -0 "$second" 2>/dev/null; }
            poll 30 second_ended || { fail "the second copy is still running"; kill "$second" 2>/dev/null; }
            wait "$second" 2>/dev/null
            kill -0 "$first" 2>/dev/null || fail "the first copy ended"
            restored() { ! hidden && active; }
            poll 10 restored ||
                fail "after the second start: $(xprop -id "$WIN" _NET_WM_STATE 2>/dev/null), active window $(xdotool getactivewindow 2>/dev/null), the program's $WIN"
        fi
        close_program
    fi
    stop_window_manager
}

# 6. A click on the program's tray icon (in Wine's own tray window, where the display
# has no tray) sends the window in front back to the taskbar; the next brings it forward.
tray_click_sends_back_and_forward() {
    start_window_manager || return
    start_program
    if wait_started; then
        hidden() { xprop -id "$WIN" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
        active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$WIN" ]; }
        local tray=""
        tray_shown() { tray=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n1); [ -n "$tray" ]; }
        if ! poll 20 tray_shown; then
            fail "no tray window showed the program's icon"
        elif ! { xdotool windowmove --sync "$tray" 600 700 && xdotool windowactivate --sync "$WIN"; } >/dev/null 2>&1 ||
            ! poll 10 active; then
            fail "the window did not come in front"
        else
            # The program's icon is the tray's only one, the first from its left. Clicked,
            # the tray window takes the focus, as the taskbar does on Windows.
            local height
            height=$(xwininfo -id "$tray" | awk '/Height:/ {print $2}')
            click_tray() { xdotool mousemove --window "$tray" $((height / 2)) $((height / 2)) click 1; }
            click_tray
            poll 10 hidden || fail "a click on the tray icon left the window in front: $(xprop -id "$WIN" _NET_WM_STATE 2>/dev/null)"
            sleep 1 # past the double-click time: two clicks, not a double click
            click_tray
            restored() { ! hidden && active; }
            poll 10 restored ||
                fail "a second click did not bring the window forward: $(xprop -id "$WIN" _NET_WM_STATE 2>/dev/null), active window $(xdotool getactivewindow 2>/dev/null)"
        fi
        close_program
    fi
    stop_window_manager
}

# 7. The executable as Windows shows it: the program's icon, its version information and
# its manifest; beside it, DLLs without debug information and the licence texts.
the_executable_is_a_windows_program() {
    local exe=$folder/P_CALENDARIO.exe
    wrestool -l "$exe" 2>/dev/null | grep -q "type=14 --name='IDI_ICON1'" || fail "no icon IDI_ICON1 in the executable"
    local version
    version=$(wrestool -x --raw --type=16 "$exe" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n')
    local field
    for field in ProductName 'Calendário QUORVAN' FileDescription ProductVersion FileVersion; do
        grep -qF "$field" <<<"$version" || fail "the version information has no '$field'"
    done
    local manifest
    manifest=$(wrestool -x --raw --type=24 "$exe" 2>/dev/null)
    for field in 'level="asInvoker"' '<longPathAware' '>true</longPathAware>' '>PerMonitorV2<' \
        '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}'; do
        grep -qF -- "$field" <<<"$manifest" || fail "the manifest has no $field"
    done
    local dll
    for dll in "$folder"/*.dll "$folder"/platforms/*.dll "$folder"/styles/*.dll; do
        x86_64-w64-mingw32-objdump -h "$dll" | grep -q '\.debug_' && fail "$(basename "$dll") keeps its debug information"
    done
    for field in Qt-copyright LGPL-3 GPL-3 MinGW-w64-gcc-runtime-copyright MinGW-w64-winpthreads-copyright; do
        [ -s "$folder/LICENCAS/$field.txt" ] || fail "no LICENCAS/$field.txt in the package"
    done
}

run_scenario() {
    local name=$1 what=$2
    # WINE_E2E_ONLY=NAME runs that scenario alone.
    [ -n "${WINE_E2E_ONLY:-}" ] && [ "$WINE_E2E_ONLY" != "$name" ] && return
    errors=()
    unpack
    "$name"
    if [ -n "$prog_pid" ]; then
        kill "$prog_pid" 2>/dev/null
        wait "$prog_pid" 2>/dev/null
        prog_pid=""
    fi
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    if [ ${#errors[@]} -eq 0 ]; then
        echo "PASS: $what"
        passed=$((passed + 1))
    else
        echo "FAIL: $what"
        printf '  %s\n' "${errors[@]}"
        failed=$((failed + 1))
    fi
}

passed=0
failed=0
run_scenario first_start_as_on_linux "first start: CALEND beside the executable, the Linux program's settings bytes"
run_scenario list_saved_and_read_back "a site typed, saved, read back at the next start, opened with the window as owner"
run_scenario run_value_from_the_parameters_page "the Run value written and removed from the parameters page"
run_scenario second_start_shows_the_first "a second start shows the first copy and ends"
run_scenario second_start_through_the_run_path "a second start through the upper-cased Run path meets the first copy"
run_scenario huge_stored_sizes_are_fitted "stored sizes far beyond the screen start a window fitted to it"
run_scenario minimized_start_restores_in_place "a minimized start restored from the taskbar comes back at its place and size"
run_scenario simultaneous_starts_leave_one "two starts at the same moment leave one copy and one window"
run_scenario second_start_brings_the_window_forward "a second start restores the minimized window and makes it active"
run_scenario tray_click_sends_back_and_forward "a click on the tray icon sends the window in front back, the next brings it forward"
run_scenario the_executable_is_a_windows_program "the executable's icon, version and manifest; stripped DLLs and licence texts"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
