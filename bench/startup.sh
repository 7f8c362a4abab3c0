#!/usr/bin/env bash
# Start-up time and memory of the program against a minimal Qt calendar window,
# both measured in the same run under a virtual X server.
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/app/P_CALENDARIO" "$build/bench/minimal_window" "$work/"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
    '$build/bench/first_map' 1 '$work/P_CALENDARIO' >/dev/null   # warm the caches
    echo '== P_CALENDARIO';  '$build/bench/first_map' $runs '$work/P_CALENDARIO'
    echo '== minimal window'; '$build/bench/first_map' $runs '$work/minimal_window'
" | tee "$work/out.txt"

awk '/^== /{name=$2} /^median/{gsub(",",""); t[name]=$2; m[name]=$4}
     END {printf "ratio: time %.2fx, memory %.2fx\n", t["P_CALENDARIO"]/t["minimal"], m["P_CALENDARIO"]/m["minimal"]}' "$work/out.txt"
