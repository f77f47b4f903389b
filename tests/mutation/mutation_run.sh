#!/usr/bin/env bash
# The mutation run: plants each fault of tests/mutation/mutations.txt, one at a time,
# in a copy of the tree, builds it (for this CPU, so that a multiply-add is
# one instruction where the CPU has one), runs the suite side by side, and
# fails unless the suite fails for every fault and passes every equivalent
# edit. Each fault names its catcher, which runs first and alone and must
# catch it; it prints each fault with the tests that caught it, as CTest
# lists them. Every record must end in a verdict: a worker that dies, a
# record without a verdict or a build that fails fails the run.
# Usage: tests/mutation/mutation_run.sh [--tree DIR] [--table FILE] [WORKERS [JOBS]]
#   --tree DIR    the tree to plant the faults in (default: this one)
#   --table FILE  the table of faults (default: the tree's tests/mutation/mutations.txt)
#   WORKERS       copies of the tree built and tested at once, each taking the next record (default 1)
#   JOBS          build and test jobs of each (default 2)
set -euo pipefail
usage() {
    echo "usage: mutation_run.sh [--tree DIR] [--table FILE] [WORKERS [JOBS]]" >&2
    exit 2
}
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
table=
while [ $# -gt 0 ]; do
    case $1 in
        --tree) [ $# -ge 2 ] || usage; source_tree=$(cd "$2" && pwd); shift 2 ;;
        --table) [ $# -ge 2 ] || usage; table=$2; shift 2 ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -le 2 ] || usage
workers=${1:-1}
jobs=${2:-2}
[[ $workers =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]] || usage
table=${table:-$source_tree/tests/mutation/mutations.txt}
[ -f "$table" ] || { echo "no table $table" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The suites' temporary files in the run's own folder, which goes with it:
# a test stopped at another's failure leaves behind what it had not removed.
mkdir "$work/tmp"
export TMPDIR=$work/tmp

# A multiply-add in the code must become the CPU's own instruction, and the
# compiler's contraction must have one to contract to. A user's fast maths
# too, which the build must undo.
cpu_flags=-ffast-math
has_fma=no
if grep -qw fma /proc/cpuinfo 2>/dev/null; then
    cpu_flags="-march=native -ffast-math"
    has_fma=yes
fi
# Faults of the four-lane path show only where the CPU takes it.
has_avx2=no
grep -qw avx2 /proc/cpuinfo 2>/dev/null && has_avx2=yes

# The table, one record a line: kind, name, why, file, from, to, needs, target, refused, catcher,
# browser case (tab-separated).
records=$work/records
awk -v OFS='\t' '
    function flush() { if (kind != "") print kind, name, why, file, from, to, needs, target, refused, catcher, browser_case; kind = "" }
    /^#/ { next }
    /^$/ { flush(); next }
    {
        key = $0; sub(/:.*/, "", key); value = $0; sub(/^[^:]*: ?/, "", value)
        if (key == "fault" || key == "equivalent") { flush(); kind = key; name = value; why = "-"; needs = "-"; target = "-"; refused = "-"; catcher = "-"; browser_case = "-" }
        else if (key == "why") why = value
        else if (key == "file") file = value
        else if (key == "from") from = value
        else if (key == "to") to = value
        else if (key == "needs") needs = value
        else if (key == "target") target = value
        else if (key == "refused") refused = value
        else if (key == "catcher") catcher = value
        else if (key == "case") browser_case = value
        else { print "unknown key " key > "/dev/stderr"; exit 1 }
    }
    END { flush() }' "$table" >"$records"
total=$(wc -l <"$records")
if ((total == 0)); then
    echo "the table $table has no records: nothing would be tried"
    exit 1
fi

# tree WORKER: a copy of the files git tracks, or would, as they are in the
# work tree; made once.
tree() {
    local copy=$work/tree-$1
    [ ! -d "$copy" ] || { echo "$copy"; return; }
    mkdir -p "$copy"
    git -C "$source_tree" ls-files -z --cached --others --exclude-standard | tar -C "$source_tree" --null -T - -cf - | tar -C "$copy" -xf -
    # The browser tests' driver, which git ignores, as the tree has it.
    local driver=tests/browser/node_modules
    [ ! -d "$source_tree/$driver" ] || ln -s "$source_tree/$driver" "$copy/$driver"
    echo "$copy"
}

# Each record rebuilds what its edit changed and, after it, what putting
# the file back changes again. Ninja, where there is one, finds that
# without a process for each target; ccache, where there is one, compiles
# again only what no build of this run has compiled (the file put back,
# the flags as they were), in a cache of the run's own. Either changes
# how long a build takes, not what it builds.
generator=()
! command -v ninja >/dev/null || generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_DIR=$work/ccache
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # emcc's own compiler, which its toolchain's launcher does not reach.
    export EM_COMPILER_WRAPPER=ccache
fi

# configure TREE BUILD [TOOLCHAIN]: the build folder, once; the log is BUILD.log.
configure() {
    local copy=$1 build=$2 toolchain=${3:-} configure=() flags=$cpu_flags
    if [ -n "$toolchain" ]; then
        configure=(--toolchain "$copy/cmake/toolchains/$toolchain.cmake")
        flags=
    fi
    [ ! -f "$build/CMakeCache.txt" ] || return 0
    CXXFLAGS=$flags cmake -S "$copy" -B "$build" "${generator[@]}" "${configure[@]}" "${launcher[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$build.log" 2>&1
}

# names_regex FILE: a ctest regex that matches exactly the tests FILE
# names, one a line.
names_regex() {
    sed 's/[][\\.*^$+?(){}|]/\\&/g' "$1" | paste -sd '|' | sed 's/.*/^(&)$/'
}

# suite BUILD CTEST_ARGUMENT...: one ctest run of the suite, its output
# added to BUILD.log; the tests that failed in it, as CTest itself lists
# them, added to BUILD.failed.
suite() {
    local build=$1 status=0 failed
    shift
    failed=$build/Testing/Temporary/LastTestsFailed.log
    # CTest leaves the list of an earlier run where none fails.
    rm -f "$failed"
    # The scripts' own tests have nothing to do with the program's source.
    ctest --test-dir "$build" -j "$jobs" --timeout 300 --label-exclude scripts "$@" >>"$build.log" 2>&1 || status=1
    [ ! -f "$failed" ] || cut -d : -f 2- "$failed" >>"$build.failed"
    return "$status"
}

# build_and_test TREE BUILD TOOLCHAIN|- [CATCHER [CASE]]: 0 when it builds
# and the suite passes, 1 when a test fails, 2 when it does not build, 3
# when CATCHER (the tests named, apart by spaces) passed and another test
# failed, 4 when CASE is no case of the browser tests CATCHER names; the
# log is BUILD.log, the failed tests BUILD.failed, and the browser tests'
# failed cases BUILD.cases. A fault needs only one failing test: its
# catcher runs first and alone (of a browser test, the case CASE alone),
# and where it fails, nothing more runs; an equivalent edit (no CATCHER)
# runs the whole suite.
build_and_test() {
    local copy=$1 build=$2 toolchain=${3#-} catcher=${4:-} browser_case=${5:-} status=0
    : >"$build.failed"
    : >"$build.cases"
    configure "$copy" "$build" "$toolchain" || return 2
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || return 2
    if [ -z "$catcher" ]; then
        suite "$build" || status=1
        return "$status"
    fi
    # The browser tests stop at their own first failure.
    local -x JULIA_PAGE_TEST_FAIL_FAST=1 named
    tr ' ' '\n' <<<"$catcher" >"$build.named"
    named=$(names_regex "$build.named")
    local caught_first=0 only_case=
    [ -z "$browser_case" ] || only_case=$(names_regex - <<<"$browser_case")
    # The browser tests read an empty JULIA_BROWSER_CASE as no case asked for.
    JULIA_BROWSER_CASE=$only_case suite "$build" --tests-regex "$named" --no-tests=error --stop-on-failure ||
        caught_first=1
    # What the browser tests say of their cases, in the log CTest keeps of them.
    local tests_log=$build/Testing/Temporary/LastTest.log
    if [ -f "$tests_log" ]; then
        sed -n 's/^not ok [0-9]* - //p' "$tests_log" >"$build.cases"
        if grep -q '^no case of .* matches' "$tests_log"; then
            return 4
        fi
    fi
    if ((caught_first == 0)); then
        # Where the catcher passes, the rest says whether the fault is
        # caught at all, and by what.
        suite "$build" --exclude-regex "$named" --stop-on-failure || status=3
    else
        status=1
    fi
    return "$status"
}

# plant TREE FILE FROM TO: the edit, where FROM stands exactly once.
plant() {
    FROM=$3 TO=$4 perl -0pi -e '
        my ($from, $to) = ($ENV{FROM}, $ENV{TO});
        s/\{NL\}/\n/g for $from, $to;
        my $n = () = /\Q$from\E/g;
        die "stands $n times\n" unless $n == 1;
        s/\Q$from\E/$to/;' "$1/$2"
}

# verdict LINE VERDICT DETAIL: the record's one verdict, written whole or not at all.
verdict() {
    printf '%s\t%s\t%s\n' "$1" "$2" "$3" >"$work/verdicts/$1.partial"
    mv "$work/verdicts/$1.partial" "$work/verdicts/$1"
}

# try LINE KIND FILE FROM TO NEEDS TARGET REFUSED CATCHER COPY INDEX:
# plants one record in COPY, builds and tests it, puts the file back, and
# gives its verdict. REFUSED: the build's own guard must refuse the fault,
# saying so; CATCHER: the tests that must catch it.
try() {
    local line=$1 kind=$2 file=$3 from=$4 to=$5 needs=$6 target=$7 refused=$8 catcher=$9 browser_case=${10}
    local copy=${11} index=${12}
    local build status caught start=$SECONDS
    case $needs in
        - | fma | avx2) ;;
        *) verdict "$line" table "it needs \"$needs\", which the run does not know"; return ;;
    esac
    if [ "$needs" = fma ] && [ "$has_fma" = no ]; then
        verdict "$line" skipped "this CPU has no fused multiply-add"
        return
    fi
    if [ "$needs" = avx2 ] && [ "$has_avx2" = no ]; then
        verdict "$line" skipped "this CPU has no AVX2, and so no four-lane path"
        return
    fi
    # Each fault says what catches it: its tests, or the build's refusal.
    if [ "$kind" = fault ] && [ "$catcher" = - ] && [ "$refused" = - ]; then
        verdict "$line" table "it names no catcher"
        return
    fi
    build=$work/build-$index-native
    [ "$target" = - ] || build=$work/build-$index-$target
    # A cross target that this machine cannot build, unplanted, is one
    # its faults cannot be tried on.
    if [ "$target" != - ] && ! configure "$copy" "$build" "$target"; then
        verdict "$line" skipped "the $target target does not configure here"
        rm -rf "$build"
        return
    fi
    if [ ! -f "$copy/$file" ]; then
        verdict "$line" table "its file $file is not in the tree"
        return
    fi
    cp "$copy/$file" "$work/original-$index"
    if ! plant "$copy" "$file" "$from" "$to" 2>"$work/plant-$index"; then
        verdict "$line" table "its text $(cat "$work/plant-$index") in $file"
        return
    fi
    status=0
    [ "$catcher" != - ] || catcher=
    [ "$browser_case" != - ] || browser_case=
    build_and_test "$copy" "$build" "$target" "$catcher" "$browser_case" || status=$?
    # The original back, newer than the build, so the next build compiles it again.
    cp "$work/original-$index" "$copy/$file"
    touch "$copy/$file"
    caught=$(tr '\n' ' ' <"$build.failed")
    # The browser tests' failed cases, named after the tests.
    [ ! -s "$build.cases" ] || caught="${caught}(case: $(paste -sd ';' "$build.cases")) "
    mv "$build.log" "$work/log-$line"
    if [ "$refused" != - ]; then
        if ((status == 2)) && grep -qF -- "$refused" "$work/log-$line"; then
            verdict "$line" failed "$((SECONDS - start)) s: the build, which says \"$refused\""
        else
            verdict "$line" build "the build did not refuse it with \"$refused\""
        fi
        return
    fi
    case $status in
        0) verdict "$line" passed "$((SECONDS - start)) s" ;;
        # A suite that fails with no test failing (ctest stopped, or no tests
        # found) has caught nothing.
        1) if [ -n "$caught" ]; then
               verdict "$line" failed "$((SECONDS - start)) s: $caught"
           else
               verdict "$line" broken "the suite failed, but no test in it did"
           fi ;;
        # The table names the test that catches the fault: it must.
        3) verdict "$line" missed "its catcher $catcher passed; ${caught% } caught it" ;;
        4) verdict "$line" table "its case \"$browser_case\" is no case of $catcher" ;;
        *) verdict "$line" build "$(grep -m 1 'error' "$work/log-$line" || echo 'no error in its log')" ;;
    esac
}

# next_records INDEX: the lines of the next records in the queue, apart by
# spaces, nothing once it is empty; one worker at a time takes them. A
# worker takes the first item of a target it has built already, where one
# is left, so that no other worker builds that target again; otherwise
# the first item left.
next_records() {
    local lock item built
    built=$(cd "$work" && for build in build-"$1"-*/CMakeCache.txt; do
        [ ! -f "$build" ] || { build=${build%/CMakeCache.txt}; echo "${build#build-"$1"-}"; }
    done | sed 's/^native$/-/' | paste -sd ' ')
    exec {lock}>"$work/queue.lock"
    flock "$lock"
    item=$(awk -F '\t' -v built=" $built " '
        FILENAME == ARGV[1] { taken[$1]; next }
        FNR in taken { next }
        !first { first = FNR }
        index(built, " " $1 " ") { chosen = FNR; exit }
        END { if (first) print chosen ? chosen : first }' "$work/taken" "$work/queue")
    [ -z "$item" ] || echo "$item" >>"$work/taken"
    exec {lock}>&-
    [ -z "$item" ] || sed -n "${item}p" "$work/queue" | cut -f 2
}

# worker INDEX: records from the queue, each tried in the worker's own
# tree and its own build of the record's target, until none is left.
worker() {
    local index=$1 copy lines line kind name why file from to needs target refused catcher browser_case
    copy=$(tree "$index")
    while lines=$(next_records "$index") && [ -n "$lines" ]; do
        for line in $lines; do
            IFS=$'\t' read -r kind name why file from to needs target refused catcher browser_case \
                <<<"$(sed -n "${line}p" "$records")"
            try "$line" "$kind" "$file" "$from" "$to" "$needs" "$target" "$refused" "$catcher" "$browser_case" \
                "$copy" "$index"
        done
    done
}

# The queue: the records of each target and file together, so that the
# build that puts one fault's file back builds the next fault too (for
# the WebAssembly build's sources, half a minute a build). Another
# target's records are one item, all its files, so that one worker alone
# builds it: the WebAssembly target built from nothing costs about 45
# processor-seconds, which a second worker would pay again. The other
# targets first, whose emulators and browsers take the longest (about 16 s
# a fault here, against 3 for this machine's own); the largest item
# first, and this machine's own file by file, so that at the end the
# workers share them out.
queue() {
    awk -F '\t' -v native="$1" '($8 == "-") == native {
            item = native ? $8 "\t" $4 : $8
            if (!(item in seen)) { seen[item] = 1; order[++n] = item }
            group = $8 "\t" $4
            if (!(group in records)) groups[item] = groups[item] "\n" group
            records[group] = records[group] " " NR
            weight[group] = $4 ~ /(^|\/)CMakeLists\.txt$|\.cmake$/ ? 2 : $4 ~ /\.(c|cpp|h)$/ ? 1 : 0
            size[item]++
        }
        END {
            # The largest first: it takes the longest.
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && size[order[j]] > size[order[j - 1]]; j--) {
                    swap = order[j]; order[j] = order[j - 1]; order[j - 1] = swap
                }
            for (i = 1; i <= n; i++) {
                count = split(substr(groups[order[i]], 2), in_item, "\n")
                line = ""
                # Within an item, the files whose faults rebuild the most
                # last: the sources compiled, then the build files, which
                # rebuild everything. What putting a file back rebuilds,
                # the fault of the next file mostly rebuilds anyway, and the
                # last file is never rebuilt back.
                for (w = 0; w <= 2; w++)
                    for (j = 1; j <= count; j++)
                        if (weight[in_item[j]] == w) line = line records[in_item[j]]
                split(order[i], target, "\t")
                print target[1] "\t" substr(line, 2)
            }
        }' "$records"
}
{ queue 0 && queue 1; } >"$work/queue"
: >"$work/taken"

echo "== the suite as it is, built with ${cpu_flags:-the default flags}"
# In worker 0's tree and its build for this machine: the first fault there
# builds only what it changes.
baseline=$(tree 0)
if ! build_and_test "$baseline" "$work/build-0-native" -; then
    tail -n 40 "$work/build-0-native.log"
    echo "the suite fails before any fault is planted"
    exit 1
fi
rm "$work/build-0-native.log"

echo "== $total edits, $workers at a time"
mkdir "$work/verdicts"
pids=()
for ((index = 0; index < workers; ++index)); do
    worker "$index" >"$work/worker-$index.log" 2>&1 &
    pids+=($!)
done
problems=0
for ((index = 0; index < workers; ++index)); do
    if ! wait "${pids[index]}"; then
        echo "  BROKEN    worker $index ended with a failure; its last words:"
        tail -n 5 "$work/worker-$index.log" | sed 's/^/      /'
        problems=$((problems + 1))
    fi
done

survived=0
skipped=0
verdicts=0
echo "faults, each with the seconds it took and the tests that caught it:"
for ((line = 1; line <= total; ++line)); do
    IFS=$'\t' read -r kind name why _ <<<"$(sed -n "${line}p" "$records")"
    if [ ! -f "$work/verdicts/$line" ]; then
        printf '  BROKEN    %s: no verdict\n' "$name"
        problems=$((problems + 1))
        continue
    fi
    verdicts=$((verdicts + 1))
    IFS=$'\t' read -r _ verdict detail <"$work/verdicts/$line"
    case $kind/$verdict in
        fault/failed) printf '  caught    %s: %s\n' "$name" "$detail" ;;
        equivalent/passed) ;;
        */skipped)
            printf '  skipped   %s: %s\n' "$name" "$detail"
            [ "$kind" != fault ] || skipped=$((skipped + 1)) ;;
        fault/passed)
            printf '  SURVIVED  %s\n' "$name"
            survived=$((survived + 1)) ;;
        equivalent/failed)
            printf '  FAILED    %s, listed as equivalent (%s): %s\n' "$name" "$why" "$detail"
            problems=$((problems + 1)) ;;
        *)
            printf '  BROKEN    %s: %s %s\n' "$name" "$verdict" "$detail"
            [ ! -f "$work/log-$line" ] || tail -n 20 "$work/log-$line" | sed 's/^/      /'
            problems=$((problems + 1)) ;;
    esac
done
if ((verdicts != total)) || [ "$(find "$work/verdicts" -type f | wc -l)" -ne "$total" ]; then
    echo "  BROKEN    $verdicts verdicts for the table's $total records"
    problems=$((problems + 1))
fi
echo "equivalent edits, each with why it changes nothing (the suite passed each, in the seconds given):"
line=0
while IFS=$'\t' read -r kind name why _; do
    line=$((line + 1))
    [ "$kind" = equivalent ] || continue
    took=
    [ ! -f "$work/verdicts/$line" ] || took=" ($(cut -f 3 "$work/verdicts/$line"))"
    printf '  %s: %s%s\n' "$name" "$why" "$took"
done <"$records"
if ((survived + problems)); then
    echo "$survived faults survived; $problems records need attention"
    exit 1
fi
faults=$(grep -c '^fault' "$records" || true)
equivalents=$(grep -c '^equivalent' "$records" || true)
echo "every fault was caught: $faults faults, $((faults - skipped)) caught, $skipped skipped here," \
    "$equivalents equivalent edits"
