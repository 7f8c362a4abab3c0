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

# The widget tests that do not depend on X11 or on POSIX files. Left out: the window's own
# tests (tests/app), whose fixtures make files unwritable the POSIX way (permission
# bits, chattr as root); the storage and system tests, which run their Windows side in
# windows_storage_and_autostart and check POSIX paths and XDG files here.
window_tests=(test_completing_combo test_cp1252 test_design_colours test_month_calendar test_string_grid
    test_file_open_dialog)
# The launch lists' drops and entry icons, on Windows paths and shortcuts.
page_tests=(test_list_drop test_entry_looks)
# The activation pipe between a later start and the running copy.
pipe_tests=(test_activation_pipe)

start=$SECONDS
mkdir -p "$build"
"$repo/tools/windows-build.sh" "$build" "${window_tests[@]}" "${page_tests[@]}" "${pipe_tests[@]}" >"$build/package.log" 2>&1 ||
    { tail -n 50 "$build/package.log"; give_up "building the Windows package failed"; }
echo "Windows package built in $((SECONDS - start)) s: $build/P_CALENDARIO-windows.zip"

exes=()
for name in "${window_tests[@]}"; do
    exes+=("$build/tests/widgets/$name.exe")
done
for name in "${page_tests[@]}"; do
    exes+=("$build/tests/pages/$name.exe")
done
for name in "${pipe_tests[@]}"; do
    exes+=("$build/tests/windows/$name.exe")
done
start=$SECONDS
bash "$repo/tests/windows/run_wine_window_tests.sh" "$build/P_CALENDARIO" "$("$repo/tools/windows-qt.sh")" "${exes[@]}"
window_status=$?
echo "Widget tests under Wine: $((SECONDS - start)) s"

start=$SECONDS
bash "$repo/tests/windows/run_wine_e2e.sh" "$build/P_CALENDARIO-windows.zip" "$linux"
status=$?
echo "Wine end-to-end run: $((SECONDS - start)) s"
[ "$window_status" -eq 0 ] && [ "$status" -eq 0 ]
