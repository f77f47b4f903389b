#!/usr/bin/env bash
# The test scripts that check the program can fail: each says so, and ends
# with a failure, when it is given nothing, an unknown mode, a missing
# program, or programs that print nothing or another picture.
# With valgrind, the memcheck test too, on programs that run clean, read
# memory never written, or hold an instruction valgrind cannot decode.
# Usage: checkers_fail_test.sh PLAIN_PROGRAM [VALGRIND CLEAN UNINITIALISED [UNDECODABLE]]
set -uo pipefail
[ $# -eq 1 ] || [ $# -eq 4 ] || [ $# -eq 5 ] || set -- ""
[ -f "$1" ] || { echo "usage: checkers_fail_test.sh PLAIN_PROGRAM [VALGRIND CLEAN UNINITIALISED [UNDECODABLE]]" >&2; exit 2; }
plain=$1
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Programs that print nothing, and the picture of the seed after each one asked for.
printf '#!/bin/sh\n' >"$work/silent"
printf '#!/bin/sh\n[ "$1" != --lanes ] || shift\nfor range in "$@"; do\n  first=${range%%%%..*}; last=${range#*..}\n  "%s" "$((first + 1))..$((last + 1))"\ndone\n' \
    "$plain" >"$work/one-off"
printf '#!/bin/sh\nexit 0\n' >"$work/passing"
chmod +x "$work/silent" "$work/one-off" "$work/passing"

# expect WORDS SCRIPT ARGUMENT...: the script, run by $runner, fails and says WORDS.
runner=bash
expect() {
    local words=$1 status
    shift
    "$runner" "$@" >"$work/out" 2>&1
    status=$?
    if [ "$status" -eq 0 ] || ! grep -qF -- "$words" "$work/out"; then
        echo "FAIL: $* ended with status $status, saying:"
        sed 's/^/    /' "$work/out"
        echo "    (wanted a failure that says \"$words\")"
        failures=$((failures + 1))
    fi
}

oracle=$here/../oracle/plain_oracle_test.sh
expect "usage:" "$oracle"
expect "usage:" "$oracle" 1920 3 -- "$plain" "$plain"
expect "usage:" "$oracle" --seeds-per-range 0 1920 2 -- "$plain" "$plain"
expect "usage:" "$oracle" 1920 2 "$plain" "$plain"
expect "no program" "$oracle" 1920 2 -- "$plain" "$work/nowhere"
expect "bytes for 10000 seeds" "$oracle" 1920 2 -- "$work/silent" "$work/silent"
expect "draws another picture" "$oracle" 1920 any -- "$plain" "$work/one-off"

hosted=$here/../program/hosted_program_test.sh
expect "usage:" "$hosted"
expect "usage:" "$hosted" unknown node 1920 -- "$plain" "$plain"
expect "usage:" "$hosted" unpinned linux 1920 -- "$plain" "$plain"
expect "usage:" "$hosted" unpinned node many -- "$plain" "$plain"
expect "no program" "$hosted" unpinned node 1920 -- "$plain" "$work/nowhere"
expect "printed 0 bytes" "$hosted" unpinned node 1920 -- "$plain" "$work/silent"

# The release check refuses nothing to check and a part it does not have,
# before it looks for any tool.
release_check=$here/../artefacts/check_release.sh
expect "usage:" "$release_check"
expect 'no part "bogus"' "$release_check" "$work" linux bogus

runtimes=$here/../artefacts/check_runtimes.sh
expect "usage:" "$runtimes"
expect "usage:" "$runtimes" "$work/silent"
expect "no package" "$runtimes" "$work/nowhere.tgz" README.md "$plain"
expect "no README" "$runtimes" "$plain" "$work/nowhere.md" "$plain"

package=$here/../artefacts/check_package.sh
expect "usage:" "$package"
expect "no package" "$package" "$work/nowhere.tgz"
if [ -x "$here/../browser/node_modules/.bin/tsc" ]; then
    # A package file with no package in it.
    tar -czf "$work/empty.tgz" -T /dev/null
    expect "FAIL: publint" "$package" "$work/empty.tgz"
else
    echo "check_package.sh on a broken package left out: tests/browser's tools are not installed"
fi

# The type checker of the package's cases: nothing, a missing table, an
# empty one, a line that is not a case, and a case that fails.
if [ -d "$here/../browser/node_modules/typescript" ]; then
    runner=node
    types=$here/../artefacts/check_types.mjs
    typescript=$here/../browser/node_modules/typescript
    expect "usage:" "$types"
    expect "usage:" "$types" "$typescript"
    expect "no such file" "$types" "$typescript" "$work/nowhere.tsv"
    : >"$work/empty.tsv"
    expect "no cases" "$types" "$typescript" "$work/empty.tsv"
    printf 'a case\n' >"$work/wrong.tsv"
    expect "a wrong line" "$types" "$typescript" "$work/wrong.tsv"
    printf 'const wrong: number = "1";\n' >"$work/wrong.ts"
    printf 'a wrong type\t%s\t--noEmit --strict\twrong.ts\n' "$work" >"$work/failing.tsv"
    expect "FAIL: a wrong type" "$types" "$typescript" "$work/failing.tsv"
    runner=bash
fi

# The library's tests, in Node.js: nothing, an unknown mode, no package.
if command -v node >/dev/null; then
    library=$here/../library/library_test.mjs
    for arguments in "" "sometimes wasm $work $plain" "as wasm $work/nowhere $plain"; do
        # shellcheck disable=SC2086 # each case is its words
        node "$library" $arguments >"$work/out" 2>&1
        status=$?
        if [ "$status" -ne 2 ] || ! grep -q "usage:" "$work/out"; then
            echo "FAIL: library_test.mjs $arguments ended with status $status, not 2 and its usage"
            failures=$((failures + 1))
        fi
    done
fi

# The browser tests' table: nothing to list, an unknown kind, a missing
# table, and tables with no tests, a test that opens neither or both, an
# argument nobody fills in, a script that is not there, and a test script
# left without a line.
lister=$here/../browser/browser_tests.sh
expect "usage:" "$lister"
expect "usage:" "$lister" pages
expect "no table" "$lister" --table "$work/nowhere.txt" page
table() {
    printf '%s\n' "$@" >"$work/tests.txt"
}
grep -v '^web-element ' "$here/../browser/tests.txt" >"$work/no-element.txt"
for case in "no tests|# nothing" \
    "opens neither the page nor the package|web-page page_test.mjs <pictures>" \
    "opens both the page and the package|web-page page_test.mjs <page> <package>" \
    "unknown argument <picture>|web-page page_test.mjs <page> <picture>" \
    "no script nowhere_test.mjs|web-page nowhere_test.mjs <page>"; do
    table "${case#*|}"
    expect "${case%%|*}" "$lister" --table "$work/tests.txt" page
done
expect "element_page_test.mjs has no line" "$lister" --table "$work/no-element.txt" package

# The browser tests of the package on other sites' pages: nothing, an
# unknown engine, a missing browser or package.
browser_tests=$here/../browser
if command -v node >/dev/null && [ -d "$browser_tests/node_modules/puppeteer-core" ]; then
    runner=node
    for script in library_page_test.mjs element_page_test.mjs frameworks_page_test.mjs; do
        expect "usage:" "$browser_tests/$script"
        expect "usage:" "$browser_tests/$script" netscape "$plain" "$work" "$work" "$plain"
        expect "no $work/nowhere" "$browser_tests/$script" chromium "$work/nowhere" "$work" "$work" "$plain"
        expect "no $work/nowhere" "$browser_tests/$script" chromium "$plain" "$work/nowhere" "$work" "$plain"
    done
    runner=bash
else
    echo "the browser tests' refusals left out: tests/browser's tools are not installed"
fi

if [ $# -ge 4 ]; then
    memcheck=$here/../program/valgrind_memcheck_test.sh
    valgrind=$2 clean=$3 uninitialised=$4 undecodable=${5:-}
    expect "usage:" "$memcheck"
    expect "usage:" "$memcheck" "$valgrind" "$clean" "$clean"
    expect "no program" "$memcheck" "$valgrind" "$work/nowhere"
    expect "memcheck found a fault in $uninitialised" "$memcheck" "$valgrind" "$uninitialised"
    expect "memcheck found a fault in $uninitialised" "$memcheck" "$valgrind" "$uninitialised" "$clean" true
    if [ -z "$undecodable" ]; then
        echo "the memcheck test's fallback left out: no instruction valgrind cannot decode is known for this CPU"
    elif { "$valgrind" -q "$undecodable" >/dev/null 2>&1; } 2>/dev/null; then
        echo "the memcheck test's fallback left out: this valgrind decodes AVX-512"
    else
        # Where valgrind cannot decode the program, the build without the
        # CPU-specific flags is checked, and must exist, build and be clean.
        if ! bash "$memcheck" "$valgrind" "$undecodable" "$clean" true >"$work/out" 2>&1 ||
            ! grep -q "valgrind cannot decode" "$work/out" || ! grep -qF "checking $clean instead" "$work/out"; then
            echo "FAIL: the memcheck test did not check the build without the CPU-specific flags:"
            sed 's/^/    /' "$work/out"
            failures=$((failures + 1))
        fi
        expect "no build without the CPU-specific flags" "$memcheck" "$valgrind" "$undecodable"
        expect "memcheck found a fault in $uninitialised" "$memcheck" "$valgrind" "$undecodable" "$uninitialised" true
        expect "the build without the CPU-specific flags failed" "$memcheck" "$valgrind" "$undecodable" "$clean" false
        expect "made no $work/nowhere" "$memcheck" "$valgrind" "$undecodable" "$work/nowhere" true
    fi
fi

# The C library's and the Python package's checkers, and the style's.
cases=$here/../program/cases.txt
library=$here/../c_library
expect "usage:" "$library/seconds_pictures_test.sh"
expect "too few seconds" "$library/seconds_pictures_test.sh" /dev/null "$plain" "$plain"
expect "not the oracle's" "$library/seconds_pictures_test.sh" "$cases" "$plain" "$work/one-off"
expect "the oracle drew" "$library/seconds_pictures_test.sh" "$cases" "$work/silent" "$work/silent"
expect "usage:" "$library/exports_test.sh"
expect "no $work/nowhere" "$library/exports_test.sh" readelf nm 1 "$library/../../src/julia_letters.map" "$work/nowhere" "$work/nowhere"
expect "usage:" "$library/consumers_test.sh"
expect "usage:" "$library/consumers_test.sh" "$here/../.." "$cases" "$plain" everywhere
expect "usage:" "$library/consumers_test.sh" "$here/../.." "$cases" "$plain" installed
expect "usage:" "$library/manual_page_test.sh"
expect "no $work/nowhere" "$library/manual_page_test.sh" "$work/nowhere" 1.0.0 "$work" "$work/nowhere" "$plain"
expect "usage:" "$here/../python/wheel_test.sh"
expect "no $work/nowhere" "$here/../python/wheel_test.sh" "$here/../.." python3 "$cases" "$plain" 1.0.0 "$work/nowhere" "$work/nowhere"
expect "usage:" "$here/../release/builds_table_test.sh"
expect "usage:" "$here/../release/builds_table_test.sh" "$work"
expect "usage:" "$here/../style/style_test.sh"
expect "no $work/nowhere" "$here/../style/style_test.sh" "$here/../.." "$work/nowhere" "$work/nowhere"
expect "has no .clang-format" "$here/../style/style_test.sh" "$work" "$work/passing" "$work/passing"

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "every checker failed, and said why, on each broken input"
