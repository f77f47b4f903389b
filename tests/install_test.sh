#!/bin/sh
# Installs the build into a fresh prefix and runs what was installed.
# Usage: install_test.sh BUILD_DIR PROGRAM_FILE_NAME PICTURE_BYTES [EMULATOR...]
set -eu
build_dir=$1
program_name=$2
picture_bytes=$3
shift 3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
program=$prefix/bin/$program_name
test -x "$program" || { echo "no bin/$program_name"; exit 1; }
test -f "$prefix/share/man/man6/julia-letters.6" || { echo "no share/man/man6/julia-letters.6"; exit 1; }

"$@" "$program" >"$prefix/out" 2>"$prefix/err"
test "$(wc -c <"$prefix/out")" -eq "$picture_bytes" || { echo "installed program printed $(wc -c <"$prefix/out") bytes"; exit 1; }
test ! -s "$prefix/err" || { echo "installed program wrote to standard error:"; cat "$prefix/err"; exit 1; }
echo "installed and ran $program"
