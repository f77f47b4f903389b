#!/usr/bin/env bash
# CI's README job: the README's test command as it stands, in this
# checkout; its build must not warn either. Its output is kept in OUT.
# Usage: .ci/readme_commands.sh OUT
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: readme_commands.sh OUT" >&2; exit 2; }
cd "$(dirname "$0")/.." || exit 2
command=$(grep -m 1 '^cmake .*&& ctest --test-dir build' README.md) || { echo "the README has no test command"; exit 1; }
echo "$command"
bash -c "$command" 2>&1 | tee "$1/readme-test.output"
status=${PIPESTATUS[0]}
((status == 0)) || exit "$status"
if grep -q 'warning:' "$1/readme-test.output"; then
    echo "the README's build warns"
    exit 1
fi
