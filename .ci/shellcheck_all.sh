#!/usr/bin/env bash
# CI's shellcheck job: every shell script git tracks, checked by shellcheck
# at its default severity; .shellcheckrc says what it leaves out, and why.
# Usage: .ci/shellcheck_all.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
((${#scripts[@]})) || { echo "git tracks no shell script here"; exit 1; }
shellcheck "${scripts[@]}"
echo "shellcheck found nothing in ${#scripts[@]} scripts"
