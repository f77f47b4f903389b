#!/usr/bin/env bash
# Prints the browser tests of tests.txt that open WHAT (page or package),
# one a line: NAME SCRIPT ARGUMENT..., the arguments as the table gives
# them, for the suite and the release's check to fill in. Fails where the
# table is broken: a line that opens neither or both, an argument it does
# not know, a script that is not there, or a test script of this folder
# that has no line.
# Usage: browser_tests.sh [--table FILE] page|package
set -euo pipefail
usage() {
    echo "usage: browser_tests.sh [--table FILE] page|package" >&2
    exit 2
}
here=$(cd "$(dirname "$0")" && pwd)
table=$here/tests.txt
if [ "${1:-}" = --table ]; then
    [ $# -ge 2 ] || usage
    table=$2
    shift 2
fi
[ $# -eq 1 ] && [[ $1 == page || $1 == package ]] || usage
what=$1
[ -f "$table" ] || { echo "browser_tests.sh: no table $table" >&2; exit 1; }
fail() {
    echo "browser_tests.sh: $table: $*" >&2
    exit 1
}

declare -A listed=()
lines=0
while read -r name script arguments; do
    [ -n "$name" ] && [ "${name:0:1}" != "#" ] || continue
    lines=$((lines + 1))
    [ -f "$here/$script" ] || fail "$name: no script $script in $here"
    listed[$script]=1
    opens=
    read -r -a words <<<"$arguments"
    for word in "${words[@]}"; do
        case $word in
            "<page>" | "<package>")
                [ -z "$opens" ] || fail "$name opens both the page and the package"
                opens=${word:1:-1} ;;
            "<readme>" | "<screenshot>" | "<pictures>") ;;
            *) fail "$name: unknown argument $word" ;;
        esac
    done
    [ -n "$opens" ] || fail "$name opens neither the page nor the package"
    [ "$opens" != "$what" ] || echo "$name $script $arguments"
done <"$table"
((lines > 0)) || fail "no tests"
for script in "$here"/*_test.mjs; do
    [ -n "${listed[${script##*/}]:-}" ] || fail "${script##*/} has no line"
done
