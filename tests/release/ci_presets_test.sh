#!/usr/bin/env bash
# CI runs each workflow preset of CMakePresets.json: every cross target of
# cmake/toolchains/ has one of its name, or CI would never test it.
# Usage: ci_presets_test.sh SOURCE_DIR
set -uo pipefail
[ $# -eq 1 ] && [ -f "$1/CMakePresets.json" ] || { echo "usage: ci_presets_test.sh SOURCE_DIR (with CMakePresets.json)" >&2; exit 2; }
cd "$1" || exit 2
workflows=$(cmake --list-presets=workflow 2>&1 | sed -n 's/^  "\([^"]*\)".*/\1/p') ||
    { echo "FAIL: cmake cannot read CMakePresets.json"; exit 1; }
[ -n "$workflows" ] || { echo "FAIL: CMakePresets.json has no workflow preset"; exit 1; }
failures=0
for toolchain in cmake/toolchains/*.cmake; do
    target=$(basename "$toolchain" .cmake)
    case $target in *-cross | find-root) continue ;; esac
    grep -qx "$target" <<<"$workflows" || { echo "FAIL: no workflow preset for $target"; failures=$((failures + 1)); }
done
((failures == 0)) && echo "every cross target has its workflow preset, of $(wc -l <<<"$workflows")"
((failures == 0))
