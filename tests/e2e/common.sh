# What the end-to-end scripts share (sourced, not run): waiting for a condition,
# the failures of the scenario running, and stopping the program.

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds
# (status 0) or the time is up (status 1).
poll() {
    local limit=$1
    shift
    local end=$((SECONDS + limit + 1))
    while :; do
        "$@" && return 0
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# A scenario passes when it records no failure.
errors=()
fail() { errors+=("$1"); }

# Ends the program started last ($prog_pid) and forgets it.
stop_program() {
    kill "$prog_pid" 2>/dev/null
    wait "$prog_pid" 2>/dev/null
    prog_pid=""
}
