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

# wine maps the shared user data at one fixed address. In an address space
# laid out at random, something is there now and then, and wine then ends
# at once, with status 1 and no word ("failed to map the shared user data",
# which only WINEDEBUG=err+all shows): a run in some thousands with runs side
# by side under load. Every wine process here, wine's own and the program,
# runs with the address space laid out as it is without randomisation.
fixed_layout=(setarch -R)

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
        exec env -u LD_PRELOAD -u FAKETIME -u FAKETIME_NO_CACHE -u DONT_FAKE_MONOTONIC "${fixed_layout[@]}" "$@" </dev/null >/dev/null 2>&1
    )
}

# The identity of the prefix's server, as its socket: its inode and change
# time (as they are, not as a pinned clock shows them), or nothing while no
# server listens. wine names the server's folder by the prefix's device and
# inode.
server() {
    local folder
    folder=server-$(stat -c %D "$prefix")-$(printf %x "$(stat -c %i "$prefix")")
    env -u LD_PRELOAD stat -c '%i %z' "$TMPDIR"/*/"$folder"/socket 2>/dev/null || true
}

mkdir -p "$(dirname "$prefix")" "$TMPDIR"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        session_command "$loader" wineboot -i
        # wineboot started a server of its own, which ends 3 s after its
        # last client: perhaps just as the next program starts, which then
        # ends with no word. It is waited for; it saves the prefix as it ends.
        session_command wineserver -w
    fi
) 9>"$prefix.lock"
# The session's server, and the services that wineboot starts in it, are
# started here, not by the program: what the program starts inherits its
# descriptors and would keep its reader waiting until the server ends. A
# server that stays up a while serves the next runs too. One that is
# already up may be ending, its 120 s over: the session counts as started
# once wineboot has run in a server that is there before and after it,
# which starts the server's 120 s anew.
# Now and then, with runs side by side, wineboot fails where the same
# wineboot right after succeeds: about one run in 3,000 here. It is tried
# again; a wineboot that keeps failing says so, and the program does not run.
start_session() {
    local attempt status up
    for attempt in 1 2 3; do
        session_command wineserver -p120 || true
        up=$(server)
        status=0
        session_command "$loader" wineboot || status=$?
        if ((status == 0)) && [ -n "$up" ] && [ "$(server)" = "$up" ]; then
            return 0
        fi
    done
    if ((status)); then
        echo "wine-run.sh: wineboot failed three times (status $status)" >&2
        exit "$status"
    fi
    echo "wine-run.sh: wine's server ended during each of three wineboots" >&2
    exit 1
}

# A program whose server ends as it starts ends at once, with no word and
# any status, 0 among them: it did not run, and it is run again, which this
# says on standard error. A program that fails with its server up failed.
for attempt in 1 2 3; do
    start_session
    before=$(server)
    status=0
    "${fixed_layout[@]}" "$loader" "$@" || status=$?
    if [ "$(server)" = "$before" ]; then
        exit "$status"
    fi
    echo "wine-run.sh: wine's server ended while the program ran (status $status), so it may not have started: run $attempt of 3" >&2
done
echo "wine-run.sh: wine's server ended during each of three runs" >&2
exit 1
