#!/usr/bin/env bash
# Runs a command with the clock standing still at a UTC time, under
# libfaketime's faketime wrapper, whatever earlier runs left in /dev/shm.
# With --guest, the command is an emulator that preloads the tests' own
# clock library (fixed_clock.c) into its guest: the script only names the
# second in JULIA_FIXED_CLOCK, which the emulator hands to the guest.
# Usage: pinned_clock.sh [--guest] 'YYYY-MM-DD HH:MM:SS' COMMAND [ARGUMENT...]
#
# The wrapper creates its shared state, /dev/shm/faketime_shm_PID and
# /dev/shm/sem.faketime_sem_PID, exclusively and under its own process ID,
# and removes it when it ends by itself; the programs it starts open that
# state and create none. A wrapper that is killed leaves the state behind,
# and the next process given that ID could not start under faketime. So
# the wrapper's shell clears the state named after its own ID, which no
# living process can own, before it becomes the wrapper; and this script
# clears it again after a wrapper that did not clean up after itself.
set -u
if [ "${1:-}" = --guest ]; then
    second=$(TZ=UTC0 date -d "$2" +%s) || exit 2
    shift 2
    JULIA_FIXED_CLOCK=$second exec "$@"
fi
when=$1
shift

state_of() {
    rm -f "/dev/shm/faketime_shm_$1" "/dev/shm/sem.faketime_sem_$1"
}

# The wrapper keeps this script's standard input: a command started with &
# would otherwise read /dev/null. It leaves file times alone (NO_FAKE_STAT):
# libfaketime's stat takes a lock that its own exit tears down, and a
# thread that looks at a file as the command ends would crash it (Deno's
# do, now and then).
exec 3<&0
bash -c 'rm -f "/dev/shm/faketime_shm_$$" "/dev/shm/sem.faketime_sem_$$"
         exec env TZ=UTC0 NO_FAKE_STAT=1 faketime -f "$0" "$@"' "$when" "$@" <&3 3<&- &
wrapper=$!
exec 3<&-
# Interrupted, the script stops the wrapper, which then cannot clean up.
trap 'kill -TERM "$wrapper" 2>/dev/null' HUP INT TERM
status=0
wait "$wrapper" || status=$?
# A trapped signal ends wait early; the wrapper is not gone until reaped.
while kill -0 "$wrapper" 2>/dev/null; do
    status=0
    wait "$wrapper" || status=$?
done
state_of "$wrapper"
exit "$status"
