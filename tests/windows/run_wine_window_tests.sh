#!/usr/bin/env bash
# The widget tests, cross-built for Windows, run under Wine with Qt's Windows platform on
# a virtual X display, from one folder that holds them and the DLLs of the package.
#   run_wine_window_tests.sh PACKAGE_FOLDER QT_FOR_WINDOWS TEST.exe...
# Prints each test's totals and failures, then "N passed, M failed" (test functions).
set -u
package=$1 qt=$2
shift 2

if [ "${INSIDE_XVFB:-}" != 1 ]; then
    INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$package" "$qt" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/calend-wine-tests.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
    /usr/lib/wine/wineserver64 -k 2>/dev/null
    /usr/lib/wine/wineserver64 -w 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

folder=$work/tests
cp -r "$package" "$folder"
cp "$qt/bin/Qt6Test.dll" "$folder/"
cp "$@" "$folder/"
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w

passed=0
failed=0
for exe in "$@"; do
    name=$(basename "$exe" .exe)
    # Qt Test's own console output does not reach a Unix pipe from Wine: it writes a file.
    for attempt in 1 2; do
        rm -f "$folder/result.txt"
        (cd "$folder" && QT_QPA_PLATFORM=windows timeout 300 /usr/lib/wine/wine64 "$name.exe" -o result.txt,txt) \
            >/dev/null 2>&1
        status=$?
        result=$(tr -d '\r' <"$folder/result.txt" 2>/dev/null)
        # Wine on a virtual display now and then fails to make a window at all
        # ("CreateWindowEx failed"): that run says nothing of the program, and the test
        # program runs once more. Any other failure stands.
        [ "$status" -ne 0 ] && grep -q 'CreateWindowEx failed' <<<"$result" || break
        echo "$name: Wine could not make a window; running it again"
        grep -E -A3 '^FAIL!' <<<"$result" | sed "s/^/$name (first run): /"
    done
    totals=$(grep -E '^Totals: ' <<<"$result")
    echo "$name: ${totals:-no result (exit status $status)}"
    grep -E -A3 '^FAIL!' <<<"$result" | sed "s/^/$name: /"
    if [ -z "$totals" ]; then
        failed=$((failed + 1))
        continue
    fi
    p=$(sed -n 's/^Totals: \([0-9]*\) passed.*/\1/p' <<<"$totals")
    f=$(sed -n 's/^Totals: [0-9]* passed, \([0-9]*\) failed.*/\1/p' <<<"$totals")
    passed=$((passed + p))
    failed=$((failed + f))
    [ "$status" -ne 0 ] && [ "$f" -eq 0 ] && failed=$((failed + 1))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
