#!/bin/sh
# Installs the build into a fresh prefix and runs what was installed.
# Usage: install_test.sh BUILD_DIR PROGRAM PAGE PICTURE_BYTES [EMULATOR...]
# PROGRAM and PAGE are where they are installed, relative to the prefix.
set -eu
build_dir=$1
program_path=$2
page_path=$3
picture_bytes=$4
shift 4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
program=$prefix/$program_path
test -x "$program" || { echo "no $program_path"; exit 1; }
test -f "$prefix/$page_path" || { echo "no $page_path"; exit 1; }

"$@" "$program" >"$prefix/out" 2>"$prefix/err"
test "$(wc -c <"$prefix/out")" -eq "$picture_bytes" || { echo "installed program printed $(wc -c <"$prefix/out") bytes"; exit 1; }
test ! -s "$prefix/err" || { echo "installed program wrote to standard error:"; cat "$prefix/err"; exit 1; }
echo "installed and ran $program"
