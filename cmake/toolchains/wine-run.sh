#!/usr/bin/env bash
# Runs a Windows program under wine in a wine prefix of the build tree's own.
# Usage: wine-run.sh PREFIX LOADER PROGRAM [ARGUMENT...]
# The program keeps this script's standard streams, clock and environment, but TMPDIR.
set -euo pipefail
prefix=$1
loader=$2
shift 2

export WINEPREFIX=$prefix WINELOADER=$loader WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine makes a folder for its server in TMPDIR and never removes it: the
# prefix's own folder beside it, the same for every run in the prefix, goes
# with the prefix.
export TMPDIR=$prefix.tmp

# Wine's own processes run on the real clock, with the standard streams on
# /dev/null and no other descriptor: wine's server outlives the program, and
# whoever reads the program's output, or waits as faketime does, must not
# wait for it too. A prefix made under a clock that stands still never
# finishes booting.
session_command() {
    (
        for fd in /proc/self/fd/*; do
            fd=${fd##*/}
            if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
        done
        exec env -u LD_PRELOAD -u FAKETIME -u FAKETIME_NO_CACHE -u DONT_FAKE_MONOTONIC "$@" </dev/null >/dev/null 2>&1
    )
}

mkdir -p "$(dirname "$prefix")" "$TMPDIR"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        session_command "$loader" wineboot -i
    fi
) 9>"$prefix.lock"
# The session's server, and the services that wineboot starts in it, are
# started here, not by the program: what the program starts inherits its
# descriptors and would keep its reader waiting until the server ends. A
# server that stays up a while serves the next runs too.
session_command wineserver -p120 || true
# Now and then, with runs side by side, wineboot fails where the same
# wineboot right after succeeds: about one run in 3,000 here. It is tried
# again; a wineboot that keeps failing says so, and the program does not run.
for attempt in 1 2 3; do
    status=0
    session_command "$loader" wineboot || status=$?
    ((status)) || break
    if ((attempt == 3)); then
        echo "wine-run.sh: wineboot failed three times (status $status)" >&2
        exit "$status"
    fi
done
exec "$loader" "$@"
