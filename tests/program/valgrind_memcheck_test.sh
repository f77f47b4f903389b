#!/usr/bin/env bash
# The program under valgrind's memcheck: it must run whole with no error,
# no leak and not a word from memcheck. valgrind does not decode every
# instruction that a build for this CPU may hold (3.19 knows no AVX-512):
# where it cannot, the program built from the same sources without the
# CPU-specific flags is checked instead, and the test says so. valgrind's
# own limits never fail the test, and never leave the program unchecked.
# Usage: valgrind_memcheck_test.sh VALGRIND PROGRAM [PORTABLE_PROGRAM BUILD_COMMAND...]
#   PORTABLE_PROGRAM  the program without the CPU-specific flags, which
#                     BUILD_COMMAND builds when it is needed
set -uo pipefail
usage() {
    echo "usage: valgrind_memcheck_test.sh VALGRIND PROGRAM [PORTABLE_PROGRAM BUILD_COMMAND...]" >&2
    exit 2
}
[ $# -ge 2 ] && [ $# -ne 3 ] || usage
valgrind=$1
program=$2
portable=${3:-}
shift $(($# < 3 ? $# : 3))
[ -x "$program" ] || { echo "no program $program" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# memcheck PROGRAM: 0 when memcheck ran PROGRAM to its end and said nothing.
# The braces keep bash's own word on a program killed by a signal out of
# the test's output: memcheck says it.
memcheck() {
    { "$valgrind" --tool=memcheck --error-exitcode=99 --leak-check=full -q "$1" >/dev/null 2>"$work/said"; } 2>/dev/null &&
        [ ! -s "$work/said" ]
}

# fail WHY: what memcheck said, and the verdict.
fail() {
    sed 's/^/    /' "$work/said"
    echo "FAIL: $1"
    exit 1
}

if memcheck "$program"; then
    echo "memcheck: $program ran with no error and no leak"
    exit 0
fi
# Only valgrind's decoder names the bytes it cannot take; an instruction
# that is illegal on every CPU is the program's fault.
{ "$valgrind" --tool=memcheck "$program" >/dev/null 2>"$work/decoder"; } 2>/dev/null
grep -q 'unhandled instruction bytes' "$work/decoder" || fail "memcheck found a fault in $program"
echo "valgrind cannot decode an instruction of $program, built for this CPU:"
grep -m 1 'unhandled instruction bytes' "$work/decoder" | sed 's/^/    /'
[ -n "$portable" ] || fail "and no build without the CPU-specific flags was given to check instead"
"$@" >"$work/said" 2>&1 || fail "the build without the CPU-specific flags failed: $*"
[ -x "$portable" ] || fail "the build without the CPU-specific flags made no $portable"
echo "checking $portable instead: the same sources, built without the CPU-specific flags"
memcheck "$portable" || fail "memcheck found a fault in $portable"
echo "memcheck: $portable ran with no error and no leak"
