#!/usr/bin/env bash
# wine-run.sh, which runs the Windows tests under wine, with a stand-in
# loader and server: a wineboot that fails now and then is tried again and
# the program then runs, with its own output and exit status; a wineboot
# that keeps failing ends the run with its status and says so, and the
# program does not run. A program whose server ends as it starts (and
# which then exits silently, with status 0 too) is run again, and this is
# said on standard error; one that keeps losing its server ends the run
# with status 1; a program that fails with its server up runs once, and
# its status stands. The program runs with its address space laid out
# without randomisation, where wine always finds its fixed addresses free.
# Usage: wine_run_test.sh WINE_RUN
set -uo pipefail
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: wine_run_test.sh WINE_RUN" >&2; exit 2; }
wine_run=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A loader whose wineboot fails its first $JULIA_BOOT_FAILURES times with
# status 3, and which otherwise "runs" the program: the first
# $JULIA_SERVER_ENDS times its server ends as it starts, and it exits with
# status 0 and no word, as wine does (after its first $JULIA_BOOT_FAILURES,
# the next $JULIA_BOOT_SERVER_ENDS wineboots end the server too); after that it prints its arguments
# and exits with status 7. The stand-in server is its socket, in the folder
# wine names by the prefix's device and inode; wineserver makes it.
mkdir -p "$work/bin" "$work/prefix"
: >"$work/prefix/system.reg"
socket=$work/prefix.tmp/wine-test/server-$(stat -c %D "$work/prefix")-$(printf %x "$(stat -c %i "$work/prefix")")/socket
cat >"$work/loader" <<'LOADER'
#!/usr/bin/env bash
if [ "$1" = wineboot ] && [ "${2:-}" = -i ]; then
    echo "made the prefix" >>"$JULIA_LOG"
    : >"$WINEPREFIX/system.reg"
    exit 0
fi
if [ "$1" = wineboot ]; then
    echo boot >>"$JULIA_BOOTS"
    (($(wc -l <"$JULIA_BOOTS") > JULIA_BOOT_FAILURES)) || exit 3
    (($(wc -l <"$JULIA_BOOTS") > JULIA_BOOT_FAILURES + JULIA_BOOT_SERVER_ENDS)) || rm "$JULIA_SOCKET"
    exit 0
fi
echo start >>"$JULIA_STARTS"
if (($(wc -l <"$JULIA_STARTS") <= JULIA_SERVER_ENDS)); then
    rm "$JULIA_SOCKET"
    exit 0
fi
# The program runs with its address space laid out without randomisation.
(($(sed 's/^/0x/' /proc/self/personality) & 0x40000)) || echo "laid out at random"
echo "ran $*"
exit 7
LOADER
cat >"$work/bin/wineserver" <<'SERVER'
#!/usr/bin/env bash
if [ "$1" = -w ]; then
    echo "waited for the server" >>"$JULIA_LOG"
    exit 0
fi
[ "$1" = -p120 ] && [ ! -e "$JULIA_SOCKET" ] || exit 2
mkdir -p "${JULIA_SOCKET%/*}"
: >"$JULIA_SOCKET"
SERVER
chmod +x "$work/loader" "$work/bin/wineserver"

# run BOOT_FAILURES [SERVER_ENDS [BOOT_SERVER_ENDS]]: wine-run.sh with a
# wineboot that fails BOOT_FAILURES times, then ends the server
# BOOT_SERVER_ENDS times, and a program whose server ends SERVER_ENDS times.
run() {
    rm -f "$work/boots" "$work/starts" "$work/log" "$socket"
    PATH="$work/bin:$PATH" JULIA_BOOTS=$work/boots JULIA_BOOT_FAILURES=$1 JULIA_STARTS=$work/starts \
        JULIA_SERVER_ENDS=${2:-0} JULIA_BOOT_SERVER_ENDS=${3:-0} JULIA_SOCKET=$socket JULIA_LOG=$work/log \
        bash "$wine_run" "$work/prefix" "$work/loader" program.exe an-argument >"$work/out" 2>"$work/err"
    status=$?
    boots=$(wc -l 2>/dev/null <"$work/boots" || echo 0)
    starts=$(wc -l 2>/dev/null <"$work/starts" || echo 0)
}

for failures_first in 0 1 2; do
    run "$failures_first"
    [ "$status" -eq 7 ] || fail "wineboot failing $failures_first times: status $status, not the program's 7"
    [ "$(cat "$work/out")" = "ran program.exe an-argument" ] ||
        fail "wineboot failing $failures_first times: the program's output was \"$(cat "$work/out")\""
    [ ! -s "$work/err" ] || fail "wineboot failing $failures_first times: said \"$(cat "$work/err")\""
    [ "$boots" -eq $((failures_first + 1)) ] ||
        fail "wineboot failing $failures_first times: wineboot ran $boots times, not $((failures_first + 1))"
done

run 3
[ "$status" -eq 3 ] || fail "wineboot failing every time: status $status, not wineboot's 3"
[ ! -s "$work/out" ] || fail "wineboot failing every time: the program ran: \"$(cat "$work/out")\""
grep -q "wineboot failed three times" "$work/err" ||
    fail "wineboot failing every time: did not say so, but \"$(cat "$work/err")\""

for ends in 1 2; do
    run 0 "$ends"
    [ "$status" -eq 7 ] || fail "the server ending $ends times: status $status, not the program's 7"
    [ "$(cat "$work/out")" = "ran program.exe an-argument" ] ||
        fail "the server ending $ends times: the program's output was \"$(cat "$work/out")\""
    [ "$starts" -eq $((ends + 1)) ] || fail "the server ending $ends times: the program started $starts times"
    [ "$(grep -c "server ended while the program ran (status 0), so it may not have started" "$work/err")" -eq "$ends" ] ||
        fail "the server ending $ends times: said \"$(cat "$work/err")\""
done

run 0 3
[ "$status" -eq 1 ] || fail "the server ending every time: status $status, not 1"
[ ! -s "$work/out" ] || fail "the server ending every time: printed \"$(cat "$work/out")\""
[ "$starts" -eq 3 ] || fail "the server ending every time: the program started $starts times, not 3"
grep -q "server ended during each of three runs" "$work/err" ||
    fail "the server ending every time: did not say so, but \"$(cat "$work/err")\""

# A wineboot whose server ended is run again, before the program runs once.
run 0 0 2
[ "$status" -eq 7 ] && [ "$boots" -eq 3 ] && [ "$starts" -eq 1 ] && [ ! -s "$work/err" ] ||
    fail "wineboot ending the server twice: status $status after $boots wineboots and $starts starts, said \"$(cat "$work/err")\""

# A new prefix is made once, and the server that made it waited for, before the program runs.
rm "$work/prefix/system.reg"
run 0 0
[ "$status" -eq 7 ] && [ "$(cat "$work/log" 2>/dev/null)" = "$(printf '%s\n' "made the prefix" "waited for the server")" ] ||
    fail "a new prefix: status $status, and $(tr '\n' ';' <"$work/log" 2>/dev/null)"

# A program that fails with its server up ran: once, and its status stands.
run 0 0
[ "$status" -eq 7 ] && [ "$starts" -eq 1 ] && [ ! -s "$work/err" ] ||
    fail "a program that fails: status $status after $starts starts, said \"$(cat "$work/err")\""

((failures == 0)) && echo "wine-run.sh tries a failed wineboot again, and a program whose server ended, three times at most, each in a fixed layout"
((failures == 0))
