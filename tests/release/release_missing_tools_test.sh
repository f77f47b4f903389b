#!/usr/bin/env bash
# scripts/release.sh on a machine that lacks a tool stops before building:
# it names the Debian package to install (or, for esbuild, the npm command),
# exits non-zero, and leaves OUT
# without SHA256SUMS (an earlier one included), so it never looks complete.
# Usage: release_missing_tools_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# This machine's commands, each case with one taken away.
bin=$work/bin
mkdir "$bin"
for dir in /usr/local/bin /usr/bin /bin; do
    for command in "$dir"/*; do
        [ -e "$bin/${command##*/}" ] || ln -s "$command" "$bin/${command##*/}"
    done
done
while read -r tool package; do
    rm -f "$bin/$tool"
    out=$work/out-$tool
    mkdir "$out"
    echo "stale" >"$out/SHA256SUMS"
    status=0
    PATH=$bin "$source_dir/scripts/release.sh" "$out" >"$work/log" 2>&1 || status=$?
    named=$(sed -n 's/.*needs these Debian packages: //p' "$work/log" | tr ' ' '\n')
    if [ "$status" -eq 0 ] || ! grep -qxF -- "$package" <<<"$named" ||
        [ -n "$(ls -A "$out")" ]; then
        echo "FAIL without $tool: exit $status, OUT holds '$(ls -A "$out")', said:"
        cat "$work/log"
        failures=$((failures + 1))
    else
        echo "without $tool: $(cat "$work/log")"
    fi
    ! command -v "$tool" >/dev/null || ln -s "$(command -v "$tool")" "$bin/$tool"
done <<'CASES'
g++ g++
aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
riscv64-linux-gnu-g++ g++-riscv64-linux-gnu
dpkg-buildpackage dpkg-dev
x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
zip zip
CASES
# Without esbuild, which builds the page's scripts and comes from npm: the
# run says how to install it.
out=$work/out-esbuild
mkdir "$out"
echo "stale" >"$out/SHA256SUMS"
status=0
JULIA_ESBUILD=$work/nowhere "$source_dir/scripts/release.sh" "$out" >"$work/log" 2>&1 || status=$?
if [ "$status" -eq 0 ] || ! grep -qF "npm ci --prefix tests/browser" "$work/log" || [ -n "$(ls -A "$out")" ]; then
    echo "FAIL without esbuild: exit $status, OUT holds '$(ls -A "$out")', said:"
    cat "$work/log"
    failures=$((failures + 1))
else
    echo "without esbuild: $(cat "$work/log")"
fi
((failures == 0))
