#!/usr/bin/env bash
# The C library's pictures of the pinned seconds, before 1970, past 2038
# and past 2^32 among them, are the plain oracle's, byte for byte: the
# library built for the target, under its emulator (s390x's big-endian
# among them).
# Usage: seconds_pictures_test.sh CASES PLAIN_PICTURES PRINT_SECONDS [EMULATOR...]
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: seconds_pictures_test.sh CASES PLAIN_PICTURES PRINT_SECONDS [EMULATOR...]" >&2; exit 2; }
cases=$1 plain=$2 print=$3
shift 3
# shellcheck source=seconds.sh
source "$(dirname "$0")/seconds.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pinned_seconds "$cases" >"$work/seconds"
[ "$(wc -l <"$work/seconds")" -ge 10 ] || { echo "too few seconds from $cases"; exit 1; }
expected_pictures "$plain" "$@" <"$work/seconds" >"$work/expected"
mapfile -t seconds <"$work/seconds"
"$@" "$print" "${seconds[@]}" >"$work/drawn"
[ "$(wc -c <"$work/expected")" -eq $((1920 * ${#seconds[@]})) ] || { echo "the oracle drew $(wc -c <"$work/expected") bytes"; exit 1; }
cmp "$work/expected" "$work/drawn" || { echo "the library's pictures are not the oracle's"; exit 1; }
echo "the library draws the oracle's pictures of ${#seconds[@]} seconds: ${seconds[*]}"
