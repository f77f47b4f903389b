#!/usr/bin/env bash
# The program's pictures of 10,000 seeds, drawn on each path of lanes this
# CPU can take, against the straightforward C program that draws the same
# pictures (bench/plain_c_baseline.c, built with flags of its own), seed by
# seed. A rounding that changes only a few pictures shows here.
# Usage: plain_oracle_test.sh [--also-without-avx2] EMULATOR... -- PLAIN_PROGRAM PRINT_PICTURES
set -euo pipefail
paths=("as this CPU chooses|")
if [ "$1" = --also-without-avx2 ]; then
    # glibc's tunable hides AVX2 from the program: it counts two lanes at once.
    paths+=("without AVX2|GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2")
    shift
fi
emulator=()
while [ "$1" != "--" ]; do
    emulator+=("$1")
    shift
done
plain=$2
print_pictures=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Seeds from the first seconds of 1970 and from the program's first days.
ranges=(0..4999 1797900000..1797904999)
mapfile -t seeds < <(for range in "${ranges[@]}"; do seq "${range%..*}" "${range#*..}"; done)
"${emulator[@]}" "$plain" "${ranges[@]}" >"$work/plain"
size=$(($(wc -c <"$work/plain") / ${#seeds[@]}))
failures=0
for path in "${paths[@]}"; do
    name=${path%%|*}
    environment=${path#*|}
    env $environment "${emulator[@]}" "$print_pictures" "${ranges[@]}" >"$work/program"
    if cmp -s "$work/plain" "$work/program"; then
        echo "${#seeds[@]} seeds, $name: the same pictures"
        continue
    fi
    failures=$((failures + 1))
    differ=0
    for ((i = 0; i < ${#seeds[@]} && differ < 3; ++i)); do
        if ! cmp -s <(tail -c "+$((i * size + 1))" "$work/plain" | head -c "$size") \
                    <(tail -c "+$((i * size + 1))" "$work/program" | head -c "$size"); then
            differ=$((differ + 1))
            echo "FAIL, $name: seed ${seeds[i]} draws another picture; plain, then the program's:"
            diff <(tail -c "+$((i * size + 1))" "$work/plain" | head -c "$size") \
                 <(tail -c "+$((i * size + 1))" "$work/program" | head -c "$size") || true
        fi
    done
done
((failures == 0))
