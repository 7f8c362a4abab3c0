#!/usr/bin/env bash
# The Qt test programs cross-built for Windows (storage, system, widgets, pages and the
# window's own), run under Wine with Qt's Windows platform on a virtual X display, from
# one folder that holds them and the DLLs of the package, JOBS at a time (default 2).
#   run_wine_window_tests.sh PACKAGE_FOLDER QT_FOR_WINDOWS TEST.exe...
# Prints each test's totals and failures, then "N passed, M failed" (test functions).
# Each of the JOBS runs has a virtual display and a Wine prefix of its own: a window the
# other program shows would otherwise take the activation (the prefix's server keeps
# one active window for all its displays), and the window under test's keys miss.
set -u
package=$1 qt=$2
shift 2
jobs=${JOBS:-2}

# shellcheck source=wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/calend-wine-tests.XXXXXX")
displays=()
cleanup() {
    for ((slot = 0; slot < jobs; slot++)); do
        wine_use_prefix "$work/prefix$slot"
        wine_stop
    done
    [ ${#displays[@]} -gt 0 ] && kill "${displays[@]}" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The displays, each numbered by Xvfb itself (no race with other X servers starting).
for ((slot = 0; slot < jobs; slot++)); do
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display$slot" >/dev/null 2>&1 &
    displays+=($!)
done
for ((slot = 0; slot < jobs; slot++)); do
    for _ in $(seq 100); do
        [ -s "$work/display$slot" ] && break
        sleep 0.1
    done
done

folder=$work/tests
cp -r "$package" "$folder"
cp "$qt/bin/Qt6Test.dll" "$folder/"
cp "$@" "$folder/"
mkdir -p "$work/results"
# No window manager runs on these displays: waiting for one cost 4 s on every window a
# test made and closed.
boots=()
for ((slot = 0; slot < jobs; slot++)); do
    (wine_use_prefix "$work/prefix$slot" && wine_boot && wine_unmanaged_windows) &
    boots+=($!)
done
wait "${boots[@]}"

# One test program: its report in results/NAME.summary, its "passed failed" counts in
# results/NAME.counts. Each program has its own temporary folders, and the window's
# state folder and start-with-the-session entry are the tests' own, so programs may run
# side by side from the one folder.
run_one() {
    local name=$1 status result totals p f slot=0 lock
    # A display no other run holds: at most JOBS run at once, so one is free.
    while :; do
        exec {lock}>"$work/display$slot.lock"
        flock -n "$lock" && break
        exec {lock}>&-
        slot=$(((slot + 1) % jobs))
    done
    DISPLAY=:$(tr -d '\n' <"$work/display$slot")
    export DISPLAY
    wine_use_prefix "$work/prefix$slot"
    # Qt Test's own console output does not reach a Unix pipe from Wine: it writes a file.
    for attempt in 1 2; do
        rm -f "$folder/$name.txt"
        (cd "$folder" && QT_QPA_PLATFORM=windows timeout 600 "$wine" "$name.exe" -o "$name.txt,txt") \
            >/dev/null 2>&1
        status=$?
        result=$(tr -d '\r' <"$folder/$name.txt" 2>/dev/null)
        # Wine on a virtual display now and then fails to make a window at all
        # ("CreateWindowEx failed"): that run says nothing of the program, and the test
        # program runs once more. Any other failure stands.
        [ "$status" -ne 0 ] && grep -q 'CreateWindowEx failed' <<<"$result" || break
        echo "$name: Wine could not make a window; running it again"
        grep -E -A3 '^FAIL!' <<<"$result" | sed "s/^/$name (first run): /"
    done >"$work/results/$name.summary"
    totals=$(grep -E '^Totals: ' <<<"$result")
    {
        echo "$name: ${totals:-no result (exit status $status)}"
        grep -E -A3 '^FAIL!' <<<"$result" | sed "s/^/$name: /"
        grep -E '^SKIP ' <<<"$result" | sed "s/^/$name: /"
    } >>"$work/results/$name.summary"
    if [ -z "$totals" ]; then
        echo "0 1" >"$work/results/$name.counts"
        return
    fi
    p=$(sed -n 's/^Totals: \([0-9]*\) passed.*/\1/p' <<<"$totals")
    f=$(sed -n 's/^Totals: [0-9]* passed, \([0-9]*\) failed.*/\1/p' <<<"$totals")
    [ "$status" -ne 0 ] && [ "$f" -eq 0 ] && f=1
    echo "$p $f" >"$work/results/$name.counts"
}
export -f run_one wine_use_prefix
export folder work wine jobs

for exe in "$@"; do
    basename "$exe" .exe
done | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}

passed=0
failed=0
for exe in "$@"; do
    name=$(basename "$exe" .exe)
    cat "$work/results/$name.summary" 2>/dev/null
    read -r p f <"$work/results/$name.counts" 2>/dev/null || { p=0 f=1; }
    passed=$((passed + p))
    failed=$((failed + f))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
