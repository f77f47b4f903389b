#!/usr/bin/env bash
# CI's release job: the release built from two clones of this commit in
# different folders, the same byte for byte, then checked as its users get
# it. The first build's amd64 package has run the suite; the second is built
# without it (nocheck), and must give the same bytes all the same. The check
# of the Debian packages runs while another package manager holds dpkg's
# lock for a minute. The releases stay in OUT, as OUT/release-first and
# OUT/release-second.
# Usage: .ci/release_twice.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: release_twice.sh OUT" >&2; exit 2; }
cd "$(dirname "$0")/.."
out=$1
# The checkout may belong to another user than the one CI runs as; git
# trusts it only when told to, and tells its upload-pack only this way.
export GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0='*'
# The clones have no npm packages: the page's scripts are built with this
# checkout's esbuild, the one its lock file pins.
export JULIA_ESBUILD=$PWD/tests/browser/node_modules/esbuild
for copy in first second; do
    options=
    [ "$copy" = first ] || options=nocheck
    rm -rf "$out/clone-$copy" "$out/release-$copy"
    git clone -q --upload-pack="git -c safe.directory='*' upload-pack" . "$out/clone-$copy"
    DEB_BUILD_OPTIONS=$options "$out/clone-$copy/scripts/release.sh" "$out/release-$copy"
done
if ! cmp "$out/release-first/SHA256SUMS" "$out/release-second/SHA256SUMS"; then
    diff "$out/release-first/SHA256SUMS" "$out/release-second/SHA256SUMS" || true
    echo "the release is not reproducible"
    exit 1
fi
# The release's artefacts checked as their users get them: each part is a
# test of the suite (tests/artefacts), given the first build's folder. The
# check leaves nothing behind in the temporary folder it is given (a short
# path: the browsers' sockets live below it).
tmp=$(mktemp -d)
status=0
cmake -S . -B "$out/artefacts" -DJULIA_RELEASE_DIR="$out/release-first" >"$out/artefacts.log" 2>&1 ||
    { tail -n 40 "$out/artefacts.log"; exit 1; }
artefacts=(ctest --test-dir "$out/artefacts" -L artefacts --verbose)
# The Debian part first, while another package manager holds dpkg's lock
# for a minute: the check must wait for it, and pass.
start=$SECONDS
{ sleep 60 | dpkg --set-selections; } &
holder=$!
sleep 1
TMPDIR=$tmp "${artefacts[@]}" --tests-regex '^artefacts-debian$' || status=$?
held=yes
# Where another package manager already held the lock, ours could not take
# it; the check waited for theirs.
wait "$holder" || { held=no; echo "dpkg's lock was held already, by another"; }
if [ "$held" = yes ] && ((status == 0 && SECONDS - start < 60)); then
    echo "the release check installed the package in $((SECONDS - start)) s, while dpkg's lock was held for 60"
    exit 1
fi
# Then the others, side by side.
((status == 0)) && TMPDIR=$tmp "${artefacts[@]}" --exclude-regex '^artefacts-debian$' -j 3 || status=$?
left=$(ls -A "$tmp")
rm -rf "$tmp"
((status == 0)) || exit "$status"
if [ -n "$left" ]; then
    echo "the release check left in its temporary folder: $(echo "$left" | tr '\n' ' ')"
    exit 1
fi
echo "built twice the same, and checked"
