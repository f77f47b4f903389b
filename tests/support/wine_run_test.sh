#!/usr/bin/env bash
# wine-run.sh, which runs the Windows tests under wine, with a stand-in
# loader and server: a wineboot that fails now and then is tried again and
# the program then runs, with its own output and exit status; a wineboot
# that keeps failing ends the run with its status and says so, and the
# program does not run.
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
# status 3, and which otherwise "runs" the program: it prints its arguments
# and exits with status 7. The server is already up.
mkdir -p "$work/bin" "$work/prefix"
: >"$work/prefix/system.reg"
cat >"$work/loader" <<'LOADER'
#!/usr/bin/env bash
if [ "$1" = wineboot ]; then
    echo boot >>"$JULIA_BOOTS"
    (($(wc -l <"$JULIA_BOOTS") > JULIA_BOOT_FAILURES)) || exit 3
    exit 0
fi
echo "ran $*"
exit 7
LOADER
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineserver"
chmod +x "$work/loader" "$work/bin/wineserver"

# run FAILURES: wine-run.sh with a wineboot that fails FAILURES times.
run() {
    rm -f "$work/boots"
    PATH="$work/bin:$PATH" JULIA_BOOTS=$work/boots JULIA_BOOT_FAILURES=$1 \
        bash "$wine_run" "$work/prefix" "$work/loader" program.exe an-argument >"$work/out" 2>"$work/err"
    status=$?
    boots=$(wc -l <"$work/boots" 2>/dev/null || echo 0)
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

((failures == 0)) && echo "wine-run.sh tries a failed wineboot again, three times at most"
((failures == 0))
