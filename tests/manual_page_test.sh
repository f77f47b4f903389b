#!/bin/sh
# The manual page renders without a warning and has the sections a reader looks for.
set -eu
page=$1
warnings=$(groff -man -ww -Tutf8 -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    echo "groff warns:"; echo "$warnings"; exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES; do
    grep -q "^\.SH \"*$section\"*\$" "$page" || { echo "no $section section"; exit 1; }
done
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
for promise in "24 lines" "79 characters" "same second" "status 0"; do
    printf '%s\n' "$text" | tr -s ' \n' '  ' | grep -q "$promise" || { echo "page does not say: $promise"; exit 1; }
done
echo "manual page renders cleanly"
