#!/usr/bin/env bash
# Builds the Qt-free parts (storage, autostart) for 64-bit Windows with mingw-w64
# and runs their tests under Wine, in a throwaway Wine prefix.
#   tools/windows-tests.sh [BUILD_FOLDER]     (default: build-win in the work tree)
# Ends with "N passed, M failed"; exits non-zero when anything failed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-win}
# shellcheck source=../tests/windows/wine_prefix.sh
source "$repo/tests/windows/wine_prefix.sh"

give_up() {
    echo "$1"
    echo "0 passed, 1 failed"
    exit 1
}

# The cross compiler and Wine (wine64 brings /usr/lib/wine/wine64 and its server).
"$repo/tools/install-deps.sh" g++-mingw-w64-x86-64-posix wine64 >/dev/null ||
    give_up "could not install the mingw-w64 compiler and Wine"

# Flags meant for the native build (sanitizers, coverage) have no place in this one.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

echo "Cross-building in $build"
mkdir -p "$build"
cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALEND_STORAGE_ONLY=ON -DCALEND_BUILD_TESTS=ON \
    -DCALEND_BUILD_BENCHMARKS=OFF -DCALEND_BUILD_FUZZERS=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; give_up "configuring the cross build failed"; }
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 ||
    { cat "$build/build.log"; give_up "the cross build failed"; }

# A prefix of our own: no state from earlier runs, nothing left in the user's ~/.wine.
prefix=$(mktemp -d)
wine_use_prefix "$prefix"
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    wine_stop
    rm -rf "$prefix"
}
trap cleanup EXIT

wine_boot

passed=0
failed=0
for exe in "$build"/tests/windows/*.exe; do
    name=$(basename "$exe" .exe)
    output=$("$wine" "$exe" 2>&1 | tr -d '\r') && status=0 || status=$?
    printf '%s\n' "$output" | sed "s/^/$name: /"
    # The program's own closing line carries its counts.
    counts=$(printf '%s\n' "$output" | grep -E '^[0-9]+ passed, [0-9]+ failed$' | tail -n 1 || true)
    if [ -z "$counts" ]; then
        echo "$name: no result (exit status $status)"
        failed=$((failed + 1))
        continue
    fi
    p=${counts%% passed*}
    f=${counts#*, }
    f=${f%% failed*}
    passed=$((passed + p))
    failed=$((failed + f))
    if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
        echo "$name: exit status $status"
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
