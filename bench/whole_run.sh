#!/usr/bin/env bash
# Whole-run cost of julia-letters against two baselines built here: a
# straightforward C program that draws the same picture, and a program that
# only prints 1,920 fixed bytes (the floor: process start, one write, exit).
# Given a static build (cmake -DJULIA_STATIC=ON) too, its program is timed
# beside them, with a floor linked the same way.
#   instructions: valgrind --tool=callgrind, for runs that drew the same picture
#   wall time:    hyperfine, one program after the other in one sitting
# Usage: bench/whole_run.sh [BUILD_DIR] [SECONDS] [STATIC_BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
seconds=${2:-5}
static_dir=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
program=$build_dir/julia-letters
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
static_program=
if [ -n "$static_dir" ]; then
    static_program=$static_dir/julia-letters
    [ -x "$static_program" ] || { echo "no $static_program: build first" >&2; exit 1; }
fi
for tool in cc valgrind hyperfine; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -ffp-contract=off -o "$work/plain-c" "$here/../tests/oracle/plain_pictures.c"
cc -O2 -o "$work/floor" "$here/fixed_output_floor.c"
[ -z "$static_program" ] || cc -O2 -static-pie -o "$work/static-floor" "$here/fixed_output_floor.c"

# instructions PROGRAM OUTPUT: instructions retired by one run.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" >"$2" 2>"$work/callgrind.log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/callgrind.log"
}

floor_instructions=$(instructions "$work/floor" /dev/null)
program_total=0
plain_total=0
measured=0
differed=0
while ((measured < seconds)); do
    program_now=$(instructions "$program" "$work/program.txt")
    plain_now=$(instructions "$work/plain-c" "$work/plain.txt")
    # The same picture means the same clock second, so the same work. Two
    # runs in a row cross into the next second now and then, not often.
    if cmp -s "$work/program.txt" "$work/plain.txt"; then
        program_total=$((program_total + program_now))
        plain_total=$((plain_total + plain_now))
        measured=$((measured + 1))
        sleep 1
    elif ((++differed > seconds + 3)); then
        echo "julia-letters and the plain C program draw different pictures:" >&2
        diff "$work/program.txt" "$work/plain.txt" >&2 || true
        exit 1
    fi
done

timed=("$program" "$work/plain-c" "$work/floor")
[ -z "$static_program" ] || timed+=("$static_program" "$work/static-floor")
hyperfine -N --warmup 200 --runs 3000 --style none --export-csv "$work/times.csv" \
    "${timed[@]}" >/dev/null 2>"$work/hyperfine.log"
mean_ms() { awk -F, -v row="$1" 'NR == row + 1 { printf "%.4f", $2 * 1000 }' "$work/times.csv"; }
program_ms=$(mean_ms 1)
plain_ms=$(mean_ms 2)
floor_ms=$(mean_ms 3)

awk -v n="$seconds" -v p="$program_total" -v c="$plain_total" -v f="$floor_instructions" \
    -v pm="$program_ms" -v cm="$plain_ms" -v fm="$floor_ms" 'BEGIN {
    printf "instructions per run (mean of %d clock seconds)\n", n
    printf "  julia-letters      %9.0f\n", p / n
    printf "  plain C            %9.0f\n", c / n
    printf "  fixed-output floor %9.0f\n", f
    printf "  julia-letters / plain C:               %.3f\n", p / c
    printf "  above the floor, julia-letters / plain C: %.3f\n", (p / n - f) / (c / n - f)
    printf "wall time per run (hyperfine, 3000 runs each)\n"
    printf "  julia-letters      %.3f ms\n", pm
    printf "  plain C            %.3f ms\n", cm
    printf "  fixed-output floor %.3f ms\n", fm
    printf "  julia-letters / floor:   %.3f\n", pm / fm
    printf "  julia-letters / plain C: %.3f\n", pm / cm
}'
if [ -n "$static_program" ]; then
    awk -v sm="$(mean_ms 4)" -v sf="$(mean_ms 5)" -v pm="$program_ms" -v fm="$floor_ms" 'BEGIN {
    printf "  julia-letters, static     %.3f ms\n", sm
    printf "  fixed-output floor, static %.3f ms\n", sf
    printf "  static / dynamic julia-letters: %.3f\n", sm / pm
    printf "  static julia-letters / dynamic floor: %.3f\n", sm / fm
    printf "  static julia-letters / static floor:  %.3f\n", sm / sf
}'
fi
