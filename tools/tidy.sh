#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over our own .cpp files: the program,
# the tests, the benchmarks and the fuzzer. Any finding fails the run.
#
#   tools/tidy.sh [file...]      (no file: all of them)
#
# Build folder: build-tidy at the repository root (TIDY_BUILD overrides it). It is
# configured with clang so the compile commands are clang's own; nothing is
# compiled there, only the moc output that the sources include is made.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${TIDY_BUILD:-build-tidy}
jobs=${JOBS:-$(nproc)}
config=Debug

tools/install-deps.sh clang clang-tidy

start=$SECONDS
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=$config \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCALEND_BUILD_FUZZERS=ON >/dev/null
build=$(cd "$build" && pwd)

# The moc step of every target, straight from its info file: through the build
# system it would first compile the libraries each target links.
find "$build" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' -print0 |
    xargs -0 -P "$jobs" -I{} sh -c 'cd "$(dirname "$(dirname "$(dirname "$1")")")" && cmake -E cmake_autogen "$1" "$2"' _ {} "$config"

# Our sources, once each: some are built twice (the storage files again for the
# fuzzer, two widgets again into their tests) and clang-tidy would check every
# compile command of a file. Generated sources and build folders are left out.
db="$build/tidy-db"
mkdir -p "$db"
mapfile -t all_files < <(python3 - "$build/compile_commands.json" "$db/compile_commands.json" "$root" <<'PY'
import json, os, re, sys
source, target, root = sys.argv[1:]
ours = re.compile(re.escape(root) + r"/(?!build[^/]*/)[^/]+/.*\.cpp$")
seen, kept = set(), []
for entry in json.load(open(source)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if ours.match(path) and "_autogen/" not in path and path not in seen:
        seen.add(path)
        kept.append(dict(entry, file=path))
        print(path)
json.dump(kept, open(target, "w"), indent=1)
PY
)
if [ $# -gt 0 ]; then
    files=()
    for f in "$@"; do files+=("$(realpath "$f")"); done
else
    files=("${all_files[@]}")
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: no source files found" >&2
    exit 1
fi

logs="$build/tidy-logs"
rm -rf "$logs"
mkdir -p "$logs"
export db logs root
# One log per file, shown only for files with findings, so parallel runs do not mix.
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -I{} bash -c '
    log="$logs/$(echo "${1#"$root"/}" | tr / _).log"
    if ! clang-tidy -p "$db" --quiet --warnings-as-errors="*" \
            --header-filter="^$root/(app|bench|documents|fuzz|pages|storage|system|tests|widgets)/" \
            "$1" >"$log" 2>&1; then
        grep -vE "^[0-9]+ (warnings?|errors?)( and [0-9]+ (warnings?|errors?))? generated\.$" "$log"
        echo "tidy: findings in ${1#"$root"/}"
        exit 1
    fi' _ {} || status=1

if [ "$status" -ne 0 ]; then
    echo "tidy: FAILED; logs in $logs" >&2
    exit 1
fi
echo "tidy: ${#files[@]} files clean in $((SECONDS - start)) s"
