#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from the build tree (the
# program already built), unpacked into a scratch root with dpkg -x, its menu entry
# and software centre description through the desktop's validators, and the
# installed program started on a virtual display by a user whose home is a scratch
# folder and who cannot write the program's folder: its first settings land in
# ~/.local/share/calendario/CALEND, and nothing beside the program.
#
#   run_package_test.sh BUILD-FOLDER
#
# Prints one PASS or FAIL line per check and then "N passed, M failed".
# Exit status: 0 when all pass, 1 when one fails, 77 when a tool is missing.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools="$here/../../tools"

# ---------------------------------------------------------------------------
# Inside the virtual display: start the installed program, wait for its first
# settings, end it.
if [ "${1:-}" = "--inside" ]; then
    program=$2 settings=$3 log=$4
    "$program" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 200); do # up to 20 seconds
        [ -f "$settings" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 0
fi

build=$(cd "${1:?usage: run_package_test.sh BUILD-FOLDER}" && pwd)

have_tools() {
    local tool
    for tool in cpack dpkg-deb dpkg-shlibdeps xvfb-run xauth Xvfb setsid appstreamcli desktop-file-validate; do
        command -v "$tool" >/dev/null 2>&1 || return 1
    done
}
if ! have_tools; then
    "$tools/install-deps.sh" dpkg-dev xvfb xauth appstream desktop-file-utils >/dev/null 2>&1
    if ! have_tools; then
        echo "SKIP: a packaging tool, Xvfb or a validator is not installed"
        exit 77
    fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/calend-package.XXXXXX")
root="$work/root"
bin="$root/usr/bin"
group=""
finish() {
    if [ -n "$group" ]; then
        kill -TERM -- "-$group" 2>/dev/null
        wait "$group" 2>/dev/null
    fi
    [ -d "$bin" ] && [ "$(id -u)" -eq 0 ] && chattr -i "$bin" 2>/dev/null
    [ -d "$bin" ] && chmod u+w "$bin"
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

passed=0
failed=0
pass() {
    echo "PASS: $1"
    passed=$((passed + 1))
}
fail() {
    echo "FAIL: $1"
    [ -n "${2:-}" ] && printf '%s\n' "$2" | sed 's/^/    /'
    failed=$((failed + 1))
}
finished() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

# ---------------------------------------------------------------------------
# The package, with the libraries it links and Qt's X11 platform among its needs.
if ! out=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" 2>&1); then
    fail "cpack makes the package" "$out"
    finished
fi
debs=("$work"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack makes one package" "$out"
    finished
fi
deb=${debs[0]}
pass "package $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
missing=""
for need in libqt6widgets6 libqt6core6 libc6 qt6-qpa-plugins; do
    grep -qE "(^|, )$need( |,|$)" <<<"$depends" || missing+=" $need"
done
if [ -z "$missing" ]; then
    pass "its dependencies: $depends"
else
    fail "its dependencies lack$missing" "$depends"
fi

# ---------------------------------------------------------------------------
# Unpacked into a scratch root: the files in place, through the validators.
dpkg -x "$deb" "$root"
out=$(bash "$tools/validate-desktop-files.sh" --installed "$root" /usr 2>&1)
status=$?
if [ $status -eq 77 ]; then
    echo "$out"
    exit 77
fi
printf '%s\n' "$out" | grep -E '^(PASS|FAIL|    )'
passed=$((passed + $(grep -c '^PASS' <<<"$out")))
failed=$((failed + $(grep -c '^FAIL' <<<"$out")))
program="$bin/P_CALENDARIO"
[ -x "$program" ] || finished

# ---------------------------------------------------------------------------
# The installed program, run by a user who cannot write its folder (as /usr/bin is
# to everyone but root; root is held back by the immutable attribute).
if [ "$(id -u)" -eq 0 ]; then
    chattr +i "$bin" 2>/dev/null
else
    chmod a-w "$bin"
fi
if mkdir "$bin/probe" 2>/dev/null; then
    rmdir "$bin/probe"
    echo "SKIP: this file system cannot make a folder unwritable for this user"
    exit 77
fi

home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
settings="$home/.local/share/calendario/CALEND/CALENDARIO_SISTEMA.TXT"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
    -u QT_QPA_PLATFORMTHEME -u WAYLAND_DISPLAY \
    HOME="$home" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb TMPDIR="$work" \
    setsid xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "${BASH_SOURCE[0]}" --inside "$program" "$settings" "$work/program.log" &
group=$!
wait "$group"
group=""

if [ -s "$settings" ]; then
    pass "the first settings are in ~/.local/share/calendario/CALEND"
else
    fail "no settings in ~/.local/share/calendario/CALEND" \
        "$(cat "$work/program.log" 2>/dev/null)"$'\n'"$(cd "$home" && find . 2>/dev/null)"
fi
if [ -e "$bin/CALEND" ]; then
    fail "a CALEND beside the installed program"
else
    pass "nothing written beside the installed program"
fi
finished
