#!/usr/bin/env bash
# The mutation run: plants each fault of tests/mutations.txt, one at a time,
# in a copy of the tree, builds it (for this CPU, so that a multiply-add is
# one instruction where the CPU has one), runs the suite side by side, and
# fails unless the suite fails for every fault and passes every equivalent
# edit. It prints each fault with the tests that caught it.
# Usage: tests/mutation_run.sh [WORKERS [JOBS]]
#   WORKERS  copies of the tree built and tested at once (default 1)
#   JOBS     build and test jobs of each (default 2)
set -euo pipefail
workers=${1:-1}
jobs=${2:-2}
source_tree=$(cd "$(dirname "$0")/.." && pwd)
table=$source_tree/tests/mutations.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A multiply-add in the code must become the CPU's own instruction, and the
# compiler's contraction must have one to contract to.
cpu_flags=
has_fma=no
if grep -qw fma /proc/cpuinfo 2>/dev/null; then
    cpu_flags=-march=native
    has_fma=yes
fi

# The table, one record a line: kind, name, why, file, from, to, needs, target (tab-separated).
records=$work/records
awk -v OFS='\t' '
    function flush() { if (kind != "") print kind, name, why, file, from, to, needs, target; kind = "" }
    /^#/ { next }
    /^$/ { flush(); next }
    {
        key = $0; sub(/:.*/, "", key); value = $0; sub(/^[^:]*: ?/, "", value)
        if (key == "fault" || key == "equivalent") { flush(); kind = key; name = value; why = "-"; needs = "-"; target = "-" }
        else if (key == "why") why = value
        else if (key == "file") file = value
        else if (key == "from") from = value
        else if (key == "to") to = value
        else if (key == "needs") needs = value
        else if (key == "target") target = value
        else { print "unknown key " key > "/dev/stderr"; exit 1 }
    }
    END { flush() }' "$table" >"$records"
total=$(wc -l <"$records")

# tree WORKER: a copy of the files git tracks, or would, as they are in the work tree.
tree() {
    local copy=$work/tree-$1
    mkdir -p "$copy"
    git -C "$source_tree" ls-files -z --cached --others --exclude-standard | tar -C "$source_tree" --null -T - -cf - | tar -C "$copy" -xf -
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

# build_and_test TREE BUILD [TOOLCHAIN]: 0 when it builds and the suite
# passes, 1 when a test fails, 2 when it does not build; the log is BUILD.log.
build_and_test() {
    configure "$@" || return 2
    local build=$2
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || return 2
    # valgrind may not know every instruction of this CPU; the release
    # scripts' own case has nothing to do with the program's source.
    ctest --test-dir "$build" -j "$jobs" --timeout 300 --exclude-regex 'valgrind-memcheck|release-missing-tools' \
        >>"$build.log" 2>&1 || return 1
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

# worker INDEX: the records INDEX, INDEX + workers, ... ; one result line each.
worker() {
    local index=$1 copy line kind name why file from to needs target build status caught
    copy=$(tree "$index")
    line=0
    while IFS=$'\t' read -r kind name why file from to needs target; do
        line=$((line + 1))
        (((line - 1) % workers == index)) || continue
        if [ "$needs" = fma ] && [ "$has_fma" = no ]; then
            printf '%s\tskipped\tthis CPU has no fused multiply-add\n' "$line"
            continue
        fi
        build=$work/build-$index-native
        [ "$target" = - ] || build=$work/build-$index-$target
        # A cross target that this machine cannot build, unplanted, is one
        # its faults cannot be tried on.
        if [ "$target" != - ] && ! configure "$copy" "$build" "$target"; then
            printf '%s\tskipped\tthe %s target does not configure here\n' "$line" "$target"
            rm -rf "$build"
            continue
        fi
        cp "$copy/$file" "$work/original-$index"
        if ! plant "$copy" "$file" "$from" "$to" 2>"$work/plant-$index"; then
            printf '%s\ttable\tits text %s in %s\n' "$line" "$(cat "$work/plant-$index")" "$file"
            continue
        fi
        status=0
        build_and_test "$copy" "$build" "${target#-}" || status=$?
        # The original back, newer than the build, so the next build compiles it again.
        cp "$work/original-$index" "$copy/$file"
        touch "$copy/$file"
        caught=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|Not Run\|SEGFAULT\|Subprocess aborted\|Child aborted\|Exception\)).*/\1/p' "$build.log" |
            tr '\n' ' ')
        case $status in
            0) printf '%s\tpassed\t\n' "$line" ;;
            1) printf '%s\tfailed\t%s\n' "$line" "$caught" ;;
            *) printf '%s\tbuild\t%s\n' "$line" "$(grep -m 1 'error' "$build.log")" ;;
        esac
        mv "$build.log" "$work/log-$line"
    done <"$records"
}

echo "== the suite as it is, built with ${cpu_flags:-the default flags}"
baseline=$(tree baseline)
if ! build_and_test "$baseline" "$work/build-baseline"; then
    tail -n 40 "$work/build-baseline.log"
    echo "the suite fails before any fault is planted"
    exit 1
fi

echo "== $total edits, $workers at a time"
for ((index = 0; index < workers; ++index)); do
    worker "$index" >"$work/results-$index" &
done
wait

sort -n -t $'\t' -k 1,1 "$work"/results-* >"$work/results"
problems=0
survived=0
skipped=0
echo "faults, each with the tests that caught it:"
while IFS=$'\t' read -r line verdict detail; do
    IFS=$'\t' read -r kind name why _ <<<"$(sed -n "${line}p" "$records")"
    case $kind/$verdict in
        fault/failed) printf '  caught    %s: %s\n' "$name" "$detail" ;;
        equivalent/passed) ;;
        */skipped)
            printf '  skipped   %s: %s\n' "$name" "$detail"
            skipped=$((skipped + 1)) ;;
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
done <"$work/results"
echo "equivalent edits, each with why it changes nothing (the suite passed each):"
while IFS=$'\t' read -r kind name why _; do
    [ "$kind" = equivalent ] && printf '  %s: %s\n' "$name" "$why"
done <"$records"
if ((survived + problems)); then
    echo "$survived faults survived; $problems records need attention"
    exit 1
fi
echo "every fault was caught: $(grep -c '^fault' "$records") faults (${skipped} of the records skipped here)," \
    "$(grep -c '^equivalent' "$records") equivalent edits"
