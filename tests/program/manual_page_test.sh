#!/bin/sh
# The manual page renders without a warning, names the release it belongs
# to, and has the sections and promises a reader looks for: among them how
# to see the picture of a given second, with faketime where it works.
# Usage: manual_page_test.sh PAGE VERSION
set -eu
page=$1
version=$2
warnings=$(groff -man -ww -Tutf8 -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    echo "groff warns:"; echo "$warnings"; exit 1
fi
head -n 1 "$page" | grep -qF "\"julia-letters $version\"" || { echo "page is not that of version $version"; exit 1; }
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -q "^\.SH \"*$section\"*\$" "$page" || { echo "no $section section"; exit 1; }
done
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
for promise in "24 lines" "79 characters" "1,920 bytes" "CR LF" "1,944 bytes" "same second" "status 0" "full device" "file-size limit" "beginning of the picture" \
    "TZ=UTC0 faketime -f '2026-12-22 01:43:32' julia-letters" "statically linked" "index.html#1797903812" "picture(1797903812)"; do
    printf '%s\n' "$text" | tr -s ' \n' '  ' | grep -q "$promise" || { echo "page does not say: $promise"; exit 1; }
done
echo "manual page of $version renders cleanly"
