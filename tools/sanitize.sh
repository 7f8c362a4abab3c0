#!/usr/bin/env bash
# Builds the unit and widget tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer and runs them. Any report fails the run.
#
#   tools/sanitize.sh
#
# Build folder: build-asan at the repository root (SANITIZE_BUILD overrides it).
# The end-to-end, Windows, desktop-file and package tests are left out: the first
# drives the real program on a virtual display, the second needs another system, the
# last two install the program, which this build does not make.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${SANITIZE_BUILD:-build-asan}
jobs=${JOBS:-$(nproc)}
exclude='e2e|windows|desktop_files|package'

tools/install-deps.sh

start=$SECONDS
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" \
    -DCALEND_BUILD_BENCHMARKS=OFF \
    -DCALEND_BUILD_FUZZERS=OFF >/dev/null
# Absolute: each test runs in its own folder, and so reads the paths given below.
build=$(cd "$build" && pwd)

# Only the executables of the tests that run here: each test is named after its target.
mapfile -t targets < <(
    comm -12 \
        <(cd "$build" && ctest -N -E "$exclude" | sed -n 's/^ *Test *#[0-9]*: *//p' | sort -u) \
        <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*\): .*/\1/p' | sort -u))
if [ ${#targets[@]} -eq 0 ]; then
    echo "sanitize: no test targets found" >&2
    exit 1
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
echo "sanitize: built ${#targets[@]} test executables in $((SECONDS - start)) s"

# A report stops the process with a failure status, so the test fails. ASan and
# LSan reports also go to a file in $logs, so one from a child process cannot
# slip by (UBSan, next to ASan, always writes to stderr). No leak is suppressed:
# Qt and fontconfig keep their caches reachable until exit, which LSan accepts.
logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" -E "$exclude") || status=$?
if [ -n "$(ls -A "$logs")" ]; then
    for report in "$logs"/*; do
        echo "---- $report"
        cat "$report"
    done
    echo "sanitize: a sanitizer reported a fault (the reports are above)" >&2
    status=1
fi
echo "sanitize: done in $((SECONDS - start)) s"
exit "$status"
