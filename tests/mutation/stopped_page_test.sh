#!/usr/bin/env bash
# The page test, stopped by a signal as CTest stops a test past its
# timeout, leaves nothing behind: no file in its temporary folder
# and no process it started (browser, display or driver), for each engine.
# Usage: stopped_page_test.sh NODE PAGE_TEST PAGE ENGINE:BROWSER... -- PICTURES...
set -uo pipefail
usage() {
    echo "usage: stopped_page_test.sh NODE PAGE_TEST PAGE ENGINE:BROWSER... -- PICTURES..." >&2
    exit 2
}
[ $# -ge 6 ] && [ -f "$2" ] && [ -f "$3" ] || usage
node=$1
page_test=$2
page=$3
shift 3
engines=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    engines+=("$1")
    shift
done
[ "${1:-}" = -- ] && [ $# -ge 2 ] && ((${#engines[@]})) || usage
shift
# Below /tmp itself, whatever TMPDIR says: each browser's sockets live in
# the temporary folder given to it below this one, and a socket's path
# holds at most 107 bytes (the mutation run's own TMPDIR is too deep).
work=$(mktemp -d /tmp/julia-stopped-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# started_by TMP: the processes whose environment names TMP as the
# temporary folder, as everything the page test starts inherits it.
started_by() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        grep -qaF "TMPDIR=$1" "$environ" 2>/dev/null && basename "$(dirname "$environ")"
    done
}

for engine in "${engines[@]}"; do
    kind=${engine%%:*}
    tmp=$work/tmp-$kind
    mkdir "$tmp"
    TMPDIR=$tmp "$node" "$page_test" "$kind" "${engine#*:}" "$page" "$work/$kind.png" "$@" >"$work/$kind.out" 2>&1 &
    pid=$!
    # Its browser is up once it has checked something: a test of TAP passed.
    checked='^ *ok [0-9]+ - '
    for ((tries = 0; tries < 600; ++tries)); do
        ! grep -qE "$checked" "$work/$kind.out" && kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -qE "$checked" "$work/$kind.out"; then
        fail "$kind: the page test checked nothing: $(tail -n 3 "$work/$kind.out")"
    fi
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    # What it started has a few seconds to end.
    for ((tries = 0; tries < 50; ++tries)); do
        [ -n "$(started_by "$tmp")" ] || break
        sleep 0.2
    done
    left=$(started_by "$tmp")
    if [ -n "$left" ]; then
        mapfile -t pids <<<"$left"
        fail "$kind: still running after the page test ended: $(ps -o comm= -p "$(IFS=,; echo "${pids[*]}")" | tr '\n' ' ')"
        kill -KILL "${pids[@]}" 2>/dev/null
    fi
    [ -z "$(ls -A "$tmp")" ] || fail "$kind: left in its temporary folder: $(ls -A "$tmp" | tr '\n' ' ')"
done
if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "stopped, the page test left nothing behind in ${engines[*]%%:*}"
