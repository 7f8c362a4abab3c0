#!/usr/bin/env bash
# Start-up time and memory of the program against a minimal Qt calendar window,
# both measured in the same run under a virtual X server, one start of each in
# turn, so a change in the machine's load falls on both.
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/app/P_CALENDARIO" "$build/bench/minimal_window" "$work/"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
    '$build/bench/first_map' 1 '$work/P_CALENDARIO' >/dev/null   # warm the caches
    '$build/bench/first_map' 1 '$work/minimal_window' >/dev/null
    for run in \$(seq $runs); do
        '$build/bench/first_map' 1 '$work/P_CALENDARIO' | sed -n 's/^median/P_CALENDARIO/p'
        '$build/bench/first_map' 1 '$work/minimal_window' | sed -n 's/^median/minimal/p'
    done
" | tee "$work/out.txt"

# The median of each program's runs, then their ratio.
median() { grep "^$1:" "$work/out.txt" | awk -v field="$2" '{gsub(",",""); print $field}' | sort -n |
    awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
for program in P_CALENDARIO minimal; do
    printf '%s median: %s ms, %s kB\n' "$program" "$(median $program 2)" "$(median $program 4)"
done
awk -v tp="$(median P_CALENDARIO 2)" -v tm="$(median minimal 2)" \
    -v mp="$(median P_CALENDARIO 4)" -v mm="$(median minimal 4)" \
    'BEGIN {printf "ratio: time %.2fx, memory %.2fx\n", tp / tm, mp / mm}'
