#!/usr/bin/env bash
# The mutation run: plants each fault of tests/mutation/mutations.txt, one at a time,
# in a copy of the tree, builds it (for this CPU, so that a multiply-add is
# one instruction where the CPU has one), runs the suite side by side, and
# fails unless the suite fails for every fault and passes every equivalent
# edit. A fault's suite stops at its first failing test; it prints each
# fault with the tests that caught it. Every record must end in a verdict:
# a worker that dies, a record without a verdict or a build that fails
# fails the run.
# Usage: tests/mutation/mutation_run.sh [--tree DIR] [--table FILE] [WORKERS [JOBS]]
#   --tree DIR    the tree to plant the faults in (default: this one)
#   --table FILE  the table of faults (default: the tree's tests/mutation/mutations.txt)
#   WORKERS       copies of the tree built and tested at once, each target in one (default 1)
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

# The table, one record a line: kind, name, why, file, from, to, needs, target, refused, catcher (tab-separated).
records=$work/records
awk -v OFS='\t' '
    function flush() { if (kind != "") print kind, name, why, file, from, to, needs, target, refused, catcher; kind = "" }
    /^#/ { next }
    /^$/ { flush(); next }
    {
        key = $0; sub(/:.*/, "", key); value = $0; sub(/^[^:]*: ?/, "", value)
        if (key == "fault" || key == "equivalent") { flush(); kind = key; name = value; why = "-"; needs = "-"; target = "-"; refused = "-"; catcher = "-" }
        else if (key == "why") why = value
        else if (key == "file") file = value
        else if (key == "from") from = value
        else if (key == "to") to = value
        else if (key == "needs") needs = value
        else if (key == "target") target = value
        else if (key == "refused") refused = value
        else if (key == "catcher") catcher = value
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

# configure TREE BUILD [TOOLCHAIN]: the build folder, once; the log is BUILD.log.
configure() {
    local copy=$1 build=$2 toolchain=${3:-} configure=() flags=$cpu_flags
    if [ -n "$toolchain" ]; then
        configure=(--toolchain "$copy/cmake/toolchains/$toolchain.cmake")
        flags=
    fi
    [ ! -f "$build/CMakeCache.txt" ] || return 0
    CXXFLAGS=$flags cmake -S "$copy" -B "$build" "${configure[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$build.log" 2>&1
}

# A test's line in ctest's output where it failed: "***Failed", a timeout,
# a crash or "***Not Run", but not "***Skipped".
failed_line() {
    awk 'match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) && /\*\*\*/ && !/\*\*\*Skipped|\(Disabled\)/' "$@"
}

# The names of the tests that failed in ctest's output, one a line.
failed_tests() {
    failed_line "$@" | sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*/\1/'
}

# remember_tests BUILD LOG: the tests that failed in LOG, for the next fault.
remember_tests() {
    failed_tests "$2" >"$1.caught"
}

# names_regex FILE: a ctest regex that matches exactly the tests FILE
# names, one a line; empty where it names none.
names_regex() {
    [ -s "$1" ] || return 0
    sed 's/[][\\.*^$+?(){}|]/\\&/g' "$1" | paste -sd '|' | sed 's/.*/^(&)$/'
}

# until_first_failure LOG CTEST_ARGUMENT...: the suite, stopped as a whole
# at its first failing test. ctest's own --stop-on-failure lets the tests
# beside that one run to their end, a browser's for a minute or more. ctest
# runs in a session of its own (setsid, as a child of a shell without job
# control, never forks, so its process is the group's leader), and the
# group goes at the first failure.
until_first_failure() {
    local log=$1 pid status=0 wait
    shift
    setsid "$@" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if [ -n "$(failed_line "$log")" ]; then
            kill -TERM -- "-$pid" 2>/dev/null || true
            break
        fi
        sleep 0.5
    done
    wait "$pid" || status=$?
    # The browsers' drivers close their browsers on the signal: a moment,
    # then whatever is left goes for good.
    for ((wait = 0; wait < 20; ++wait)); do
        kill -0 -- "-$pid" 2>/dev/null || break
        sleep 0.5
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
    return "$status"
}

# build_and_test TREE BUILD TOOLCHAIN|- [--until-first-failure [CATCHER]]:
# 0 when it builds and the suite passes, 1 when a test fails, 2 when it does
# not build, 3 when CATCHER (the tests named, apart by spaces) passed and
# another test failed; the log is BUILD.log. A fault needs only one failing
# test: its named catcher runs first and alone, and where it fails, nothing
# more runs.
build_and_test() {
    local copy=$1 build=$2 toolchain=${3#-} stop=${4:-} catcher=${5:--} status=0
    configure "$copy" "$build" "$toolchain" || return 2
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || return 2
    # The scripts' own tests have nothing to do with the program's source.
    local suite=(ctest --test-dir "$build" -j "$jobs" --timeout 300 --label-exclude scripts)
    if [ -z "$stop" ]; then
        "${suite[@]}" >"$build.ctest" 2>&1 || status=1
    else
        # The browser tests stop at their own first failure. The tests that
        # caught the last fault run first and on their own: most faults are
        # planted beside one of their kind, and a browser test alone leaves
        # the other core to the other worker. Then, where none failed, the
        # rest of the suite.
        local catchers first=() missed=1
        if [ "$catcher" != - ]; then
            tr ' ' '\n' <<<"$catcher" >"$build.named"
            catchers=$(names_regex "$build.named")
            missed=3
        else
            catchers=$(names_regex "$build.caught")
        fi
        [ -z "$catchers" ] || first=(--tests-regex "$catchers")
        local -x JULIA_PAGE_TEST_FAIL_FAST=1
        until_first_failure "$build.ctest" "${suite[@]}" "${first[@]}" || status=1
        if ((status == 0)) && [ -n "$catchers" ]; then
            until_first_failure "$build.rest" "${suite[@]}" --exclude-regex "$catchers" || status=$missed
            cat "$build.rest" >>"$build.ctest"
            rm "$build.rest"
        fi
    fi
    remember_tests "$build" "$build.ctest"
    cat "$build.ctest" >>"$build.log"
    rm "$build.ctest"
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
    local line=$1 kind=$2 file=$3 from=$4 to=$5 needs=$6 target=$7 refused=$8 catcher=$9 copy=${10} index=${11}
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
    if [ "$kind" = fault ]; then
        build_and_test "$copy" "$build" "$target" --until-first-failure "$catcher" || status=$?
    else
        build_and_test "$copy" "$build" "$target" || status=$?
    fi
    # The original back, newer than the build, so the next build compiles it again.
    cp "$work/original-$index" "$copy/$file"
    touch "$copy/$file"
    caught=$(failed_tests "$build.log" | tr '\n' ' ')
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
        *) verdict "$line" build "$(grep -m 1 'error' "$work/log-$line" || echo 'no error in its log')" ;;
    esac
}

# worker INDEX: the records INDEX, INDEX + workers, ... ; one verdict each.
worker() {
    local index=$1 copy line kind name why file from to needs target refused catcher
    copy=$(tree "$index")
    line=0
    while IFS=$'\t' read -r kind name why file from to needs target refused catcher; do
        line=$((line + 1))
        [ "$(sed -n "${line}p" "$work/workers")" = "$index" ] || continue
        try "$line" "$kind" "$file" "$from" "$to" "$needs" "$target" "$refused" "$catcher" "$copy" "$index"
    done <"$records"
}

# Each target's records go to one worker, which builds that target once;
# this machine's own first, to worker 0, which has the unplanted suite's
# build. Of the others, the target with the most records has the last
# worker to itself (the WebAssembly one, whose faults browsers catch: about
# 19 s each here, against 3 for this machine's own); the rest go, the most
# records first, each to the worker with the fewest so far. One line a
# record: its worker.
# The targets in that order: this machine's own ("-") first, then the most
# records first, ties by name; each with its count.
cut -f 8 "$records" | sort | uniq -c | awk '{ print ($2 == "-" ? 0 : 1), $1, $2 }' |
    sort -k1,1n -k2,2nr -k3,3 | cut -d ' ' -f 2,3 >"$work/targets"
awk -v workers="$workers" '
    FNR == NR { order[++n] = $2; count[$2] = $1; next }
    { target[++records] = $8 }
    END {
        own = 0
        for (i = 1; i <= n && workers > 1; i++) if (order[i] != "-") { own = i; break }
        for (i = 1; i <= n; i++) {
            if (i == own) { worker[order[i]] = workers - 1; continue }
            best = 0
            for (w = 1; w < workers - (own > 0); w++) if (load[w] < load[best]) best = w
            worker[order[i]] = best; load[best] += count[order[i]]
        }
        for (r = 1; r <= records; r++) print worker[target[r]]
    }' "$work/targets" FS='\t' "$records" >"$work/workers"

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
echo "equivalent edits, each with why it changes nothing (the suite passed each):"
while IFS=$'\t' read -r kind name why _; do
    [ "$kind" = equivalent ] && printf '  %s: %s\n' "$name" "$why"
done <"$records"
if ((survived + problems)); then
    echo "$survived faults survived; $problems records need attention"
    exit 1
fi
faults=$(grep -c '^fault' "$records" || true)
equivalents=$(grep -c '^equivalent' "$records" || true)
echo "every fault was caught: $faults faults, $((faults - skipped)) caught, $skipped skipped here," \
    "$equivalents equivalent edits"
