#!/usr/bin/env bash
# The mutation run can fail: on a tree of its own whose one test checks two
# files, it must pass a table whose two faults the test catches, and fail,
# saying why, on a record whose file is missing, on a worker that dies, on a
# suite whose runner dies with no test failed, on a suite that passes
# everything, on a fault that names no catcher, on an empty table, a
# missing table and an unknown option, and on a browser test's case that
# the test does not have. A fault's named catcher runs first
# and alone, and must catch it; what a failed test left in the temporary
# folder goes with the run.
# Usage: mutation_run_test.sh MUTATION_RUN
set -uo pipefail
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: mutation_run_test.sh MUTATION_RUN" >&2; exit 2; }
run=$1
if ! command -v git >/dev/null; then
    echo "git not found: the mutation run copies its trees with git"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# tree NAME CHECK [BESIDE]: a tree whose suite is the test CHECK, a shell
# script, and the test BESIDE, another, where given.
tree() {
    local tree=$work/$1
    mkdir -p "$tree"
    cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(planted LANGUAGES NONE)
enable_testing()
add_test(NAME check COMMAND sh ${CMAKE_SOURCE_DIR}/check.sh ${CMAKE_SOURCE_DIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/beside.sh)
  add_test(NAME beside COMMAND sh ${CMAKE_SOURCE_DIR}/beside.sh ${CMAKE_SOURCE_DIR})
endif()
CMAKE
    printf '%s\n' "$2" >"$tree/check.sh"
    [ -z "${3:-}" ] || printf '%s\n' "$3" >"$tree/beside.sh"
    echo right >"$tree/value.txt"
    echo right >"$tree/other.txt"
    git init -q "$tree"
    echo "$tree"
}
checking=$(tree checking '[ "$(cat "$1/value.txt")" = right ] && [ "$(cat "$1/other.txt")" = right ]')
passing=$(tree passing 'exit 0')
# A check that fails leaving a temporary file that it would have removed.
leaving=$(tree leaving '[ "$(cat "$1/value.txt")" = right ] || { mktemp "${TMPDIR:-/tmp}/left-XXXXXX" >/dev/null; exit 1; }')
# Two tests, each of which catches the faults of its own file.
split=$(tree split '[ "$(cat "$1/value.txt")" = right ]' '[ "$(cat "$1/other.txt")" = right ]')
# A browser test of one case, "the value", which says of itself as the
# browser tests do: a case asked for that it does not have, or its failure.
cased=$(tree cased 'case "${JULIA_BROWSER_CASE:-^(the value)\$}" in
  "^(the value)\$") [ "$(cat "$1/value.txt")" = right ] || { echo "not ok 1 - the value"; exit 1; } ;;
  *) echo "no case of the test matches $JULIA_BROWSER_CASE"; exit 1 ;;
esac')
# Beside a check that takes two seconds, a test that says each time it runs.
alone=$(tree alone 'sleep 2; [ "$(cat "$1/value.txt")" = right ]' "echo ran >>$work/beside-runs")

# table NAME RECORD...: a table of the records, each of lines apart by "|".
table() {
    local name=$1
    shift
    for record in "$@"; do
        tr '|' '\n' <<<"$record"
        echo
    done >"$work/$name.txt"
    echo "$work/$name.txt"
}
value='fault: the value wrong|file: value.txt|from: right|to: wrong|catcher: check'
other='fault: the other value wrong|file: other.txt|from: right|to: wrong|catcher: check'
missing='fault: a file that is not there|file: nowhere.txt|from: right|to: wrong|catcher: check'
uncaught='fault: the value wrong|file: value.txt|from: right|to: wrong'
# The planted check ends the process that runs the suite's runner: the worker.
# The planted check ends the suite's runner itself: no test has failed.
stopped='fault: the runner killed|file: check.sh|from: [ "$(cat "$1/value.txt")" = right ]|to: kill -KILL $PPID|catcher: check'
dies='fault: the worker killed|file: check.sh|from: [ "$(cat "$1/value.txt")" = right ]|to: kill -KILL "$(cut -d " " -f 4 /proc/$PPID/stat)"|catcher: check'

# expect STATUS WORDS TREE MUTATION_RUN_ARGUMENTS...: the run ends with
# STATUS ("0" or "not 0") and says WORDS.
expect() {
    local want=$1 words=$2 status
    shift 2
    bash "$run" "$@" >"$work/out" 2>&1
    status=$?
    if [ "$want" = 0 ] && [ "$status" -ne 0 ]; then
        fail "$*: status $status, not 0"
    elif [ "$want" != 0 ] && [ "$status" -eq 0 ]; then
        fail "$*: status 0"
    fi
    grep -qF -- "$words" "$work/out" || fail "$*: no \"$words\" in what it said"
    if ((failures)); then
        sed 's/^/    /' "$work/out"
    fi
}

expect 0 "every fault was caught: 2 faults, 2 caught" --tree "$checking" --table "$(table caught "$value" "$other")" 2 1
expect "not 0" "its file nowhere.txt is not in the tree" --tree "$checking" --table "$(table missing "$missing" "$value")"
grep -qF "caught    the value wrong" "$work/out" || fail "after a missing file, the next fault was not tried"
expect "not 0" "worker 0 ended with a failure" --tree "$checking" --table "$(table dies "$dies" "$value")"
grep -qF "BROKEN    the value wrong: no verdict" "$work/out" || fail "a record left without a verdict passed unsaid"
mkdir "$work/system-tmp"
TMPDIR=$work/system-tmp expect 0 "caught    the value wrong: " --tree "$leaving" --table "$(table leaving "$value")" 1 2
[ -z "$(ls -A "$work/system-tmp")" ] || fail "the run left temporary files: $(ls -A "$work/system-tmp")"
expect "not 0" "BROKEN    the value wrong: table it names no catcher" --tree "$checking" --table "$(table uncaught "$uncaught")"
# A fault's named catcher runs first and alone: where it catches the fault,
# nothing more runs; where it passes and another test catches the fault,
# the table is wrong, and the run fails.
rm -f "$work/beside-runs"
expect 0 "every fault was caught: 1 faults, 1 caught" --tree "$alone" --table "$(table named "$value")" 1 2
[ "$(wc -l <"$work/beside-runs")" -eq 1 ] ||
    fail "beside a fault's named catcher, another test ran $(($(wc -l <"$work/beside-runs") - 1)) times"
expect "not 0" "BROKEN    the value wrong: missed its catcher beside passed; check caught it" \
    --tree "$split" --table "$(table wrong "${value/%check/beside}")" 1 2
expect "not 0" "BROKEN    the runner killed: broken the suite failed, but no test in it did" \
    --tree "$checking" --table "$(table stopped "$stopped")"
# A browser test's fault names its case: the catcher runs it, and the
# verdict names it; a case the test does not have is the table's fault.
expect 0 "check (case: the value)" --tree "$cased" --table "$(table case "$value|case: the value")"
expect "not 0" 'BROKEN    the value wrong: table its case "no such case" is no case of check' \
    --tree "$cased" --table "$(table nocase "$value|case: no such case")"
expect "not 0" "SURVIVED  the value wrong" --tree "$passing" --table "$(table survives "$value" "$other")"
: >"$work/empty.txt"
expect "not 0" "has no records" --tree "$checking" --table "$work/empty.txt"
expect "not 0" "no table" --tree "$checking" --table "$work/nowhere.txt"
expect "not 0" "usage:" --unknown-option

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "the mutation run passed the caught faults and failed on each broken run"
