#!/usr/bin/env bash
# The test scripts that check the program can fail: each says so, and ends
# with a failure, when it is given nothing, an unknown mode, a missing
# program, or programs that print nothing or another picture.
# Usage: checkers_fail_test.sh PLAIN_PROGRAM
set -uo pipefail
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: checkers_fail_test.sh PLAIN_PROGRAM" >&2; exit 2; }
plain=$1
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Programs that print nothing, and the picture of the seed after each one asked for.
printf '#!/bin/sh\n' >"$work/silent"
printf '#!/bin/sh\n[ "$1" != --lanes ] || shift\nfor range in "$@"; do\n  first=${range%%%%..*}; last=${range#*..}\n  "%s" "$((first + 1))..$((last + 1))"\ndone\n' \
    "$plain" >"$work/one-off"
printf '#!/bin/sh\nexit 0\n' >"$work/passing"
chmod +x "$work/silent" "$work/one-off" "$work/passing"

# expect WORDS SCRIPT ARGUMENT...: the script fails and says WORDS.
expect() {
    local words=$1 status
    shift
    bash "$@" >"$work/out" 2>&1
    status=$?
    if [ "$status" -eq 0 ] || ! grep -qF -- "$words" "$work/out"; then
        echo "FAIL: $* ended with status $status, saying:"
        sed 's/^/    /' "$work/out"
        echo "    (wanted a failure that says \"$words\")"
        failures=$((failures + 1))
    fi
}

oracle=$here/../oracle/plain_oracle_test.sh
expect "usage:" "$oracle"
expect "usage:" "$oracle" 1920 3 -- "$plain" "$plain"
expect "usage:" "$oracle" --seeds-per-range 0 1920 2 -- "$plain" "$plain"
expect "usage:" "$oracle" 1920 2 "$plain" "$plain"
expect "no program" "$oracle" 1920 2 -- "$plain" "$work/nowhere"
expect "bytes for 10000 seeds" "$oracle" 1920 2 -- "$work/silent" "$work/silent"
expect "draws another picture" "$oracle" 1920 any -- "$plain" "$work/one-off"

hosted=$here/../program/hosted_program_test.sh
expect "usage:" "$hosted"
expect "usage:" "$hosted" unknown node 1920 -- "$plain" "$plain"
expect "usage:" "$hosted" unpinned linux 1920 -- "$plain" "$plain"
expect "usage:" "$hosted" unpinned node many -- "$plain" "$plain"
expect "no program" "$hosted" unpinned node 1920 -- "$plain" "$work/nowhere"
expect "printed 0 bytes" "$hosted" unpinned node 1920 -- "$plain" "$work/silent"

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "every checker failed, and said why, on each broken input"
