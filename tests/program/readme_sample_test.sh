#!/usr/bin/env bash
# The README's sample picture is what the program prints at the time written
# beside it, and the README's faketime command names that time.
# Usage: readme_sample_test.sh [--guest] README COMMAND...
#   --guest  COMMAND pins the clock inside its emulator (pinned_clock.sh --guest)
set -euo pipefail
guest=()
if [ "${1:-}" = --guest ]; then
    guest=(--guest)
    shift
fi
readme=$1
shift

label=$(sed -n 's/^This is the picture of \(.*\) UTC (second \([0-9]*\)):$/\1|\2/p' "$readme")
[ -n "$label" ] || { echo "README has no labelled sample picture"; exit 1; }
when=${label%|*}
second=${label#*|}
actual_second=$(TZ=UTC0 date -d "$when" +%s)
[ "$actual_second" = "$second" ] || { echo "$when UTC is second $actual_second, not $second"; exit 1; }
grep -qF "faketime -f '$when'" "$readme" || { echo "README's faketime command does not name $when"; exit 1; }

sample=$(awk '/^This is the picture of /{found = 1; next}
               found && /^```$/ {if (inside) exit; inside = 1; next}
               inside {print}' "$readme")
[ "$(printf '%s\n' "$sample" | wc -l)" -eq 24 ] || { echo "README's sample is not 24 lines"; exit 1; }
printed=$(bash "$(dirname "$0")/../support/pinned_clock.sh" "${guest[@]}" "$when" "$@" | tr -d '\r')
if [ "$printed" != "$sample" ]; then
    echo "the program prints another picture at $when UTC:"
    diff <(printf '%s\n' "$sample") <(printf '%s\n' "$printed") || true
    exit 1
fi
echo "README's sample is the picture of $when UTC"
