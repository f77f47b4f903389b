#!/usr/bin/env bash
# scripts/release.sh releases a commit: in a copy of the tree with one
# change no commit holds, it refuses, names the change, exits non-zero and
# leaves OUT without SHA256SUMS. Exit status 77: this machine lacks a tool
# the release needs (esbuild among them), so the script stops before it
# looks at the tree, or the
# source is not a git work tree.
# Usage: release_dirty_tree_test.sh SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: release_dirty_tree_test.sh SOURCE_DIR" >&2; exit 2; }
source_dir=$1
# A source archive (the Debian package's build, say) is not a git work tree.
if ! command -v git >/dev/null || ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "$source_dir is not a git work tree: the release it would make is tested where it is"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy=$work/tree
mkdir "$copy"
# The files git tracks, as the work tree has them: a build folder that git
# does not ignore is no part of a release, and it can be gigabytes that
# change while they are read (the suite's own, as it runs).
git -C "$source_dir" ls-files -z --cached | tar -C "$source_dir" --null -T - -cf - | tar -C "$copy" -xf -
# A checkout without write bits gives a copy without them: the copy is the
# test's own, to change and to remove.
chmod -R u+w "$copy"
git -C "$copy" init -q
git -C "$copy" add -A
git -C "$copy" -c user.name=test -c user.email=test@localhost commit -qm "the tree"
echo "// a change" >>"$copy/src/main.cpp"
mkdir "$work/out"
echo stale >"$work/out/SHA256SUMS"
status=0
# The copy has no npm packages: the checkout's esbuild, where it has one.
JULIA_ESBUILD=$source_dir/tests/browser/node_modules/esbuild "$copy/scripts/release.sh" "$work/out" >"$work/log" 2>&1 ||
    status=$?
if grep -q "needs these Debian packages\|scripts with esbuild" "$work/log"; then
    cat "$work/log"
    exit 77
fi
if [ "$status" -eq 0 ] || ! grep -q "changes that no commit holds" "$work/log" || ! grep -q "src/main.cpp" "$work/log" ||
    [ -e "$work/out/SHA256SUMS" ]; then
    echo "FAIL: with a change to src/main.cpp, exit $status, OUT holds '$(ls -A "$work/out")', said:"
    cat "$work/log"
    exit 1
fi
echo "a tree with a change no commit holds: $(head -n 1 "$work/log")"
