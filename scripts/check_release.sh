#!/usr/bin/env bash
# Checks the release in OUT as its users get it: the checksums, lintian on
# the Debian package, the package installed, run, its manual page found and
# the package removed without a trace; each Windows zip unpacked and its
# program run under wine; the source archive built and tested with the
# README's own commands. Needs root for dpkg.
# Usage: scripts/check_release.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
out=$(cd "$1" && pwd)
source_tree=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== checksums"
(cd "$out" && sha256sum --check --strict SHA256SUMS)
deb=$(ls "$out"/julia-letters_*.deb)
archive=$(ls "$out"/julia-letters-*.tar.gz)
version=$(dpkg-deb --field "$deb" Version)
[ "$(basename "$archive")" = "julia-letters-$version.tar.gz" ] || fail "source archive and package disagree on the version"

echo "== lintian"
lintian --fail-on error,warning --tag-display-limit 0 "$deb"

echo "== the package installed, run and removed"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "package is not in section games"
dpkg -i "$deb"
/usr/games/julia-letters >"$work/out" 2>"$work/err" || fail "installed program exited with status $?"
[ ! -s "$work/err" ] || fail "installed program wrote to standard error"
[ "$(wc -l <"$work/out")" -eq 24 ] || fail "installed program printed $(wc -l <"$work/out") lines"
grep -qvx '[A-Z ]\{79\}' "$work/out" && fail "installed program printed a line that is not 79 glyphs"
man -w 6 julia-letters | grep -q '/usr/share/man/man6/julia-letters.6.gz$' || fail "man -w 6 julia-letters finds no page"
dpkg -L julia-letters >"$work/files"
dpkg -r julia-letters
while read -r path; do
    # Folders such as /usr/games belong to other packages too.
    if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left after dpkg -r"; fi
done <"$work/files"
[ ! -e /usr/share/doc/julia-letters ] || fail "/usr/share/doc/julia-letters is left after dpkg -r"

echo "== the Windows zips under wine"
export WINEDEBUG=-all WINEPREFIX=$work/wine-prefix
for zip in "$out"/julia-letters-"$version"-windows-*.zip; do
    unzip -q "$zip" -d "$work/unzipped"
    folder=$work/unzipped/$(basename "$zip" .zip)
    for text in README.txt LICENSE.txt; do
        [ "$(grep -c $'\r$' "$folder/$text")" -eq "$(wc -l <"$folder/$text")" ] || fail "$text in $(basename "$zip") has lines not ended by CR LF"
    done
    [ "$(ls "$folder")" = "$(printf '%s\n' LICENSE.txt README.txt julia-letters.exe)" ] || fail "$(basename "$zip") holds $(ls "$folder")"
    loader=/usr/lib/wine/wine
    case $zip in *-x86_64.zip) loader=/usr/lib/wine/wine64 ;; esac
    "$source_tree/cmake/toolchains/wine-run.sh" "$WINEPREFIX" "$loader" "$folder/julia-letters.exe" \
        </dev/null >"$work/out" 2>"$work/err" || fail "$(basename "$zip"): exit status $?"
    [ ! -s "$work/err" ] || fail "$(basename "$zip"): the program wrote to standard error"
    [ "$(wc -c <"$work/out")" -eq 1944 ] || fail "$(basename "$zip"): the program printed $(wc -c <"$work/out") bytes"
    echo "$(basename "$zip"): 1944 bytes, exit 0"
done

echo "== the source archive, built and tested with the README's commands"
tar -xzf "$archive" -C "$work"
top=$(tar -tzf "$archive" | cut -d / -f 1 | sort -u)
[ "$top" = "julia-letters-$version" ] || fail "source archive's top folders: $top"
for command in "$(grep -m 1 '&& build/julia-letters$' "$work/$top/README.md")" \
               "$(grep -m 1 '&& ctest --test-dir build' "$work/$top/README.md")"; do
    [ -n "$command" ] || fail "README has lost one of its two commands"
    echo "\$ $command"
    (cd "$work/$top" && bash -c "$command") >"$work/readme.log" 2>&1 || { tail -n 40 "$work/readme.log"; fail "$command"; }
done
echo "== release $version checked"
