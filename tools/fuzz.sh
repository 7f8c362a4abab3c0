#!/usr/bin/env bash
# Builds the table file fuzzer (libFuzzer, clang) and runs it for a while on a
# copy of the seed corpus, so fuzz/corpus itself is never changed.
#
#   tools/fuzz.sh [seconds, default 60] [more libFuzzer options]
#
# Build folder: build-fuzz at the repository root (FUZZ_BUILD overrides it).
# A crash, a sanitizer report, a leak, a time-out or running out of memory fails
# the run; the input that did it is kept in the build folder and its path printed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-60}
case $seconds in
    '' | *[!0-9]*) echo "usage: tools/fuzz.sh [seconds] [libFuzzer options]" >&2; exit 2 ;;
esac
shift $(($# > 0 ? 1 : 0))
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc)}

tools/install-deps.sh clang libclang-rt-14-dev

start=$SECONDS
# Storage only: the fuzzer needs neither Qt nor the tests.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALEND_BUILD_FUZZERS=ON \
    -DCALEND_STORAGE_ONLY=ON \
    -DCALEND_BUILD_TESTS=OFF \
    -DCALEND_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target table_file_fuzz
echo "fuzz: built in $((SECONDS - start)) s"

build=$(cd "$build" && pwd)
corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
cp -R fuzz/corpus/. "$corpus/"

status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/table_file_fuzz" \
    -max_total_time="$seconds" \
    -rss_limit_mb=2048 \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/" \
    "$@" "$corpus" >"$build/fuzz.log" 2>&1 || status=$?
# The end of the log without the dictionary libFuzzer recommends.
grep -vE '^"|ecommended dictionary' "$build/fuzz.log" | tail -n 30

found=$(find "$artifacts" -type f | sort)
if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    echo "fuzz: FAILED (exit status $status); full log: $build/fuzz.log" >&2
    for file in $found; do
        echo "fuzz: input kept in $file" >&2
    done
    [ "$status" -ne 0 ] || status=1
    exit "$status"
fi
echo "fuzz: no fault in ${seconds} s of fuzzing; done in $((SECONDS - start)) s"
