#!/usr/bin/env bash
# Start-up time and memory of the Windows program against the minimal Qt calendar window
# built the same way (same Qt, same DLLs beside it), both under Wine on a virtual X
# display, one start of each in turn so a change in the machine's load falls on both.
#   bench/windows-startup.sh [windows build folder] [runs]
# Time: from the start of wine64 to the main window on the screen (polled every 10 ms);
# memory: the Windows process's resident set 300 ms later.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$repo/build-windows}")
runs=${2:-9}
# shellcheck source=../tests/windows/wine_prefix.sh
source "$repo/tests/windows/wine_prefix.sh"

"$repo/tools/windows-build.sh" "$build" minimal_window >/dev/null
work=$(mktemp -d)
cp -r "$build/P_CALENDARIO" "$work/"
cp "$build/bench/minimal_window.exe" "$work/P_CALENDARIO/"
wine_use_prefix "$work/prefix"
cleanup() {
    wine_stop
    rm -rf "$work"
}
trap cleanup EXIT
wine_boot

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$work/P_CALENDARIO" "$runs" <<'INNER' | tee "$work/out.txt"
folder=$1 runs=$2
wine=/usr/lib/wine/wine64
export WINEDEBUG WINEPREFIX WINEDLLOVERRIDES
# Keeps a wineserver up between the starts, as on a desktop where Wine already runs.
"$wine" cmd /c exit >/dev/null 2>&1
viewable() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# one EXE TITLE LABEL: prints "LABEL: <ms> ms, <kB> kB"
one() {
    rm -rf "$folder/CALEND"
    local start end pid rss
    start=$(date +%s%N)
    (cd "$folder" && exec "$wine" "$1") >/dev/null 2>&1 &
    pid=$!
    until viewable "$2"; do sleep 0.01; done
    end=$(date +%s%N)
    sleep 0.3
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v label="$3" -v ns=$((end - start)) -v rss="$rss" 'BEGIN {printf "%s: %.1f ms, %s kB\n", label, ns / 1e6, rss}'
}
one P_CALENDARIO.exe '^F_CALENDARIO' warm >/dev/null   # warm the caches
one minimal_window.exe '^minimal$' warm >/dev/null
for run in $(seq "$runs"); do
    one P_CALENDARIO.exe '^F_CALENDARIO' P_CALENDARIO
    one minimal_window.exe '^minimal$' minimal
done
INNER

median() { grep "^$1:" "$work/out.txt" | awk -v field="$2" '{print $field}' | sort -n |
    awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
for program in P_CALENDARIO minimal; do
    printf '%s median: %s ms, %s kB\n' "$program" "$(median $program 2)" "$(median $program 4)"
done
awk -v tp="$(median P_CALENDARIO 2)" -v tm="$(median minimal 2)" \
    -v mp="$(median P_CALENDARIO 4)" -v mm="$(median minimal 4)" \
    'BEGIN {printf "ratio: time %.2fx, memory %.2fx\n", tp / tm, mp / mm}'
