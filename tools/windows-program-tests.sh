#!/usr/bin/env bash
# The Windows program as a Windows user gets it: builds the package (tools/windows-build.sh,
# with the cached Qt for Windows) and runs it under Wine (tests/windows/run_wine_e2e.sh),
# next to the Linux program for the bytes it must write alike.
#   tools/windows-program-tests.sh BUILD LINUX_PROGRAM
# Ends with "N passed, M failed"; exits non-zero when anything failed.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:?usage: windows-program-tests.sh BUILD LINUX_PROGRAM}")
linux=${2:?usage: windows-program-tests.sh BUILD LINUX_PROGRAM}

give_up() {
    echo "$1"
    echo "0 passed, 1 failed"
    exit 1
}

# The cross compiler, Wine (wine64 brings /usr/lib/wine/wine64 and its server) and unzip,
# to unpack the package as a user would.
"$repo/tools/install-deps.sh" g++-mingw-w64-x86-64-posix wine64 unzip >/dev/null ||
    give_up "could not install the mingw-w64 compiler, Wine and unzip"

# Every Qt test program of the Windows build, in the same build tree as the program (so
# the libraries are compiled once): storage, system, widgets, pages, the window's own
# tests and the activation pipe. Left out where they are declared: the tests of POSIX
# behaviour alone (the XDG autostart entry, the lock file and socket, FIFOs, links,
# owners and extended attributes), whose Windows side has tests of its own.
start=$SECONDS
mkdir -p "$build"
"$repo/tools/windows-build.sh" "$build" windows_test_programs >"$build/package.log" 2>&1 ||
    { tail -n 50 "$build/package.log"; give_up "building the Windows package and test programs failed"; }
echo "Windows package and test programs built in $((SECONDS - start)) s: $build/P_CALENDARIO-windows.zip"

mapfile -t exes <"$build/windows_test_programs.txt"
start=$SECONDS
bash "$repo/tests/windows/run_wine_window_tests.sh" "$build/P_CALENDARIO" "$("$repo/tools/windows-qt.sh")" "${exes[@]}"
window_status=$?
echo "Qt tests under Wine: $((SECONDS - start)) s"

start=$SECONDS
bash "$repo/tests/windows/run_wine_e2e.sh" "$build/P_CALENDARIO-windows.zip" "$linux"
status=$?
echo "Wine end-to-end run: $((SECONDS - start)) s"
[ "$window_status" -eq 0 ] && [ "$status" -eq 0 ]
