#!/usr/bin/env bash
# Whole-run wall time of the WebAssembly program under Node.js against the
# Node.js floor: a script that only prints 1,920 fixed bytes. Both start the
# same Node.js, so their ratio is what the program costs above the start it
# cannot avoid. hyperfine, one after the other in one sitting.
# Usage: bench/node_run.sh [WASM_BUILD_DIR] [RUNS]
set -euo pipefail
build_dir=${1:-build-wasm}
runs=${2:-500}
here=$(cd "$(dirname "$0")" && pwd)
program=$build_dir/julia-letters.js
[ -f "$program" ] || { echo "no $program: build the wasm32-emscripten target first" >&2; exit 1; }
for tool in node hyperfine; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hyperfine -N --warmup 20 --runs "$runs" --style none --export-csv "$work/times.csv" \
    "node $program" "node $here/node_floor.js" >/dev/null 2>"$work/hyperfine.log"
awk -F, -v runs="$runs" -v bytes="$(wc -c <"$program")" 'NR == 2 { p = $2 } NR == 3 { f = $2 } END {
    printf "wall time per run (hyperfine, %d runs each)\n", runs
    printf "  julia-letters.js (%d bytes)  %.2f ms\n", bytes, p * 1000
    printf "  Node.js floor                 %.2f ms\n", f * 1000
    printf "  julia-letters.js / floor:     %.3f\n", p / f
}' "$work/times.csv"
