#!/usr/bin/env bash
# The program's pictures of 10,000 seeds, drawn on each path of lanes this
# CPU can take, against the straightforward C program that draws the same
# pictures (plain_pictures.c, built with flags of its own), seed by
# seed. A rounding that changes only a few pictures shows here. Each path
# must also have counted its points in the lanes it was asked for.
# Usage: plain_oracle_test.sh [--seeds-per-range N] PICTURE_BYTES LANES [--also-without-avx2] EMULATOR... -- PLAIN_PROGRAM PRINT_PICTURES
#   --seeds-per-range N  the first N seeds of each range (default 5000): fewer
#                  under an emulator, where every seed costs ten times as much
#   PICTURE_BYTES  the size of one picture: 1920, or 1944 where lines end in CR LF
#   LANES          the lanes the CPU as it is must take: 4, 2, "cpuinfo" (4 where
#                  this machine's /proc/cpuinfo lists AVX2, else 2) or "any"
#   --also-without-avx2  also draw with glibc's tunable hiding AVX2: two lanes
set -euo pipefail
usage() {
    echo "usage: plain_oracle_test.sh [--seeds-per-range N] PICTURE_BYTES 4|2|cpuinfo|any [--also-without-avx2] EMULATOR... -- PLAIN_PROGRAM PRINT_PICTURES" >&2
    exit 2
}
per_range=5000
if [ "${1:-}" = --seeds-per-range ]; then
    [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] && (($2 <= 5000)) || usage
    per_range=$2
    shift 2
fi
[ $# -ge 4 ] || usage
picture_bytes=$1
lanes=$2
shift 2
[[ $picture_bytes =~ ^[0-9]+$ ]] || usage
case $lanes in
    4 | 2 | any) ;;
    cpuinfo) if grep -qw avx2 /proc/cpuinfo; then lanes=4; else lanes=2; fi ;;
    *) usage ;;
esac
paths=("as this CPU chooses|$lanes|")
if [ "$1" = --also-without-avx2 ]; then
    paths+=("without AVX2|2|GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2")
    shift
fi
# shellcheck source=../support/emulator_and_programs.sh
source "$(dirname "$0")/../support/emulator_and_programs.sh"
emulator_and_programs 2 "$@"
plain=${programs[0]}
print_pictures=${programs[1]}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Seeds from the first seconds of 1970 and from the program's first days.
ranges=("0..$((per_range - 1))" "1797900000..$((1797900000 + per_range - 1))")
mapfile -t seeds < <(for range in "${ranges[@]}"; do seq "${range%..*}" "${range#*..}"; done)
count=${#seeds[@]}
size=$picture_bytes

# expect_size NAME FILE: FILE holds a picture of PICTURE_BYTES for each seed.
expect_size() {
    local bytes
    bytes=$(wc -c <"$2")
    ((bytes == count * size)) && return
    echo "FAIL, $1: $bytes bytes for $count seeds, not $size a seed"
    return 1
}

# The points of one picture of 79 columns counted four, two and one at a
# time: 19 fours, a pair and one a row where the CPU takes four lanes, 39
# pairs and one where it takes two.
lanes_of() {
    case $1 in
        4) echo "$((24 * 76 * count)) $((24 * 2 * count)) $((24 * count))" ;;
        2) echo "0 $((24 * 78 * count)) $((24 * count))" ;;
    esac
}

# expect_lanes NAME LANES REPORT: the points were counted in LANES lanes.
expect_lanes() {
    local name=$1 want=$2 report
    read -r report <"$3" || report="nothing"
    report=${report%$'\r'}  # Windows ends the line in CR LF
    if [ "$want" = any ]; then
        for want in 4 2; do
            [ "$report" = "$(lanes_of $want)" ] && break
        done
    fi
    if [ "$report" = "$(lanes_of "$want")" ]; then
        echo "$name: every point counted as $want lanes count them"
        return
    fi
    echo "FAIL, $name: points counted four, two and one at a time: $report, not $(lanes_of "$want") ($want lanes)"
    return 1
}

failures=0
status=0
"${emulator[@]}" "$plain" "${ranges[@]}" >"$work/plain" || status=$?
((status == 0)) || { echo "FAIL: the plain program ended with status $status"; exit 1; }
expect_size "the plain program" "$work/plain" || failures=$((failures + 1))
for path in "${paths[@]}"; do
    IFS='|' read -r name want environment <<<"$path"
    status=0
    # shellcheck disable=SC2086 # the path's one setting, or none
    env $environment "${emulator[@]}" "$print_pictures" --lanes "${ranges[@]}" >"$work/program" 2>"$work/lanes" ||
        status=$?
    if ((status)); then
        echo "FAIL, $name: the program ended with status $status"
        failures=$((failures + 1))
        continue
    fi
    expect_size "$name" "$work/program" || failures=$((failures + 1))
    expect_lanes "$name" "$want" "$work/lanes" || failures=$((failures + 1))
    if cmp -s "$work/plain" "$work/program"; then
        echo "$count seeds of $size bytes, $name: the same pictures"
        continue
    fi
    failures=$((failures + 1))
    differ=0
    for ((i = 0; i < count && differ < 3; ++i)); do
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
