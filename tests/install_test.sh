#!/bin/sh
# Installs the build into a fresh prefix and runs what was installed.
set -eu
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/julia-letters" || { echo "no bin/julia-letters"; exit 1; }
test -f "$prefix/share/man/man6/julia-letters.6" || { echo "no share/man/man6/julia-letters.6"; exit 1; }

"$prefix/bin/julia-letters" >"$prefix/out" 2>"$prefix/err"
test "$(wc -c <"$prefix/out")" -eq 1920 || { echo "installed program printed $(wc -c <"$prefix/out") bytes"; exit 1; }
test ! -s "$prefix/err" || { echo "installed program wrote to standard error"; exit 1; }
echo "installed and ran $prefix/bin/julia-letters"
