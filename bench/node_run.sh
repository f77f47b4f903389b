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
program=$build_dir/js/julia-letters.js
[ -f "$program" ] || { echo "no $program: build the wasm32-emscripten target first" >&2; exit 1; }
for tool in node hyperfine; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The plain-JavaScript path: a Node.js that exposes no WebAssembly.
hyperfine -N --warmup 20 --runs "$runs" --style none --export-csv "$work/times.csv" \
    "node $program" "node $here/node_floor.js" "node --no-expose-wasm $program" >/dev/null 2>"$work/hyperfine.log"
awk -F, -v runs="$runs" 'NR == 2 { p = $2 } NR == 3 { f = $2 } NR == 4 { j = $2 } END {
    printf "wall time per run (hyperfine, %d runs each)\n", runs
    printf "  node julia-letters.js (WebAssembly)              %.2f ms\n", p * 1000
    printf "  node --no-expose-wasm julia-letters.js (plain)   %.2f ms\n", j * 1000
    printf "  Node.js floor                                    %.2f ms\n", f * 1000
    printf "  WebAssembly / floor: %.3f; plain JavaScript / floor: %.3f\n", p / f, j / f
}' "$work/times.csv"
