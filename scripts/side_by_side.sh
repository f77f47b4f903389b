# shellcheck shell=bash
# side_by_side LIMIT COMMAND JOB...: runs COMMAND JOB for each JOB, LIMIT at
# a time, each in the background, and waits for them all; status 1 where
# any failed. The one way the release and CI run jobs side by side.
# Sourced.
side_by_side() {
    local limit=$1 command=$2 running=0 failed=0 job
    shift 2
    for job in "$@"; do
        if ((running == limit)); then
            wait -n || failed=1
            running=$((running - 1))
        fi
        "$command" "$job" &
        running=$((running + 1))
    done
    while ((running > 0)); do
        wait -n || failed=1
        running=$((running - 1))
    done
    return "$failed"
}
