#!/usr/bin/env bash
# The pinned clock works whatever killed runs left in /dev/shm. With stale
# libfaketime state planted for the process IDs the next runs will take, a
# command (pinned-clock cases) must still pass and must leave no state of
# its own behind. It runs with a /dev/shm of its own, in a private mount
# namespace, so nothing else on the machine meets the planted state, and
# the state goes with the namespace however the test ends.
# Usage: stale_clock_state_test.sh COMMAND [ARGUMENT...]
# Exit status 77: the test could not run here (no private mount namespace,
# or no run met the planted state).
set -euo pipefail

if [ "${JULIA_PRIVATE_SHM:-}" != yes ]; then
    namespace=(--mount)
    [ "$(id -u)" -eq 0 ] || namespace=(--user --map-root-user --mount)
    if ! unshare "${namespace[@]}" mount -t tmpfs julia-test-shm /dev/shm 2>/dev/null; then
        echo "no private mount namespace with a /dev/shm of its own here: left out"
        exit 77
    fi
    JULIA_PRIVATE_SHM=yes exec unshare "${namespace[@]}" bash "$0" "$@"
fi
mount -t tmpfs -o mode=1777 julia-test-shm /dev/shm

# Empty objects under the names of the next IDs, as a killed wrapper leaves
# them: enough for the IDs that runs beside this one take meanwhile.
ahead=16000
pid_max=$(cat /proc/sys/kernel/pid_max)
pid=$(cat /proc/sys/kernel/ns_last_pid)
for ((i = 0; i < ahead && i < pid_max; ++i)); do
    pid=$((pid % pid_max + 1))
    : >"/dev/shm/faketime_shm_$pid"
    : >"/dev/shm/sem.faketime_sem_$pid"
done
planted=$(find /dev/shm -mindepth 1 -printf '%f %i\n' | sort)

"$@"

left=$(find /dev/shm -mindepth 1 -printf '%f %i\n' | sort)
own=$(comm -13 <(printf '%s\n' "$planted") <(printf '%s\n' "$left"))
if [ -n "$own" ]; then
    echo "the runs left state of their own behind:"
    printf '  %s\n' "$own"
    exit 1
fi
met=$(comm -23 <(printf '%s\n' "$planted") <(printf '%s\n' "$left") | wc -l)
echo "$((2 * ahead)) stale objects planted; the runs met and cleared $met of them"
if ((met == 0)); then
    echo "no run was given an ID with planted state: nothing was shown"
    exit 77
fi
