#!/usr/bin/env bash
# The library's manual page renders without a warning, names the release it
# belongs to and has the sections a C programmer looks for; its example,
# compiled as it stands against the library, prints the picture of its second.
# Usage: manual_page_test.sh PAGE VERSION INCLUDE_DIR LIBRARY PRINT_SECONDS
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: manual_page_test.sh PAGE VERSION INCLUDE_DIR LIBRARY PRINT_SECONDS" >&2; exit 2; }
page=$1 version=$2 include=$3 library=$4 print=$5
[ -f "$page" ] || { echo "no $page"; exit 1; }
warnings=$(groff -man -ww -Tutf8 -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warns:"; echo "$warnings"; exit 1; }
head -n 1 "$page" | grep -qF "\"julia-letters $version\"" || { echo "page is not that of version $version"; exit 1; }
for section in NAME LIBRARY SYNOPSIS DESCRIPTION "RETURN VALUE" ATTRIBUTES EXAMPLES "SEE ALSO"; do
    grep -q "^\.SH \"*$section\"*\$" "$page" || { echo "no $section section"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The first example, as groff shows it to a reader.
groff -man -Tascii -P-cbou "$page" 2>/dev/null |
    awk '/^ *#include <stdio.h>/ { inside = 1 } inside { print } inside && /^ *}$/ { exit }' >"$work/example.c"
grep -q 'julia_letters_picture(' "$work/example.c" || { echo "the page has no example program"; exit 1; }
second=$(sed -n 's/.*julia_letters_picture(\([0-9]*\),.*/\1/p' "$work/example.c")
cc -std=c99 -Wall -Wextra -Wpedantic -Werror -I"$include" "$work/example.c" "$library" -o "$work/example" ||
    { cat -n "$work/example.c"; echo "the example does not compile"; exit 1; }
"$work/example" >"$work/out"
"$print" "$second" | cmp - "$work/out" || { echo "the example does not print the picture of second $second"; exit 1; }
echo "the manual page of $version renders cleanly, and its example prints the picture of second $second"
