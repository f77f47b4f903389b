#!/usr/bin/env bash
# Builds every release artefact of the current commit into OUT:
#   julia-letters-VERSION.tar.gz                 the tracked files, under one top folder
#   julia-letters_VERSION_ARCH.deb               the Debian package, for this machine's architecture
#   julia-letters-VERSION-windows-x86_64.zip     the Windows program, 64-bit
#   julia-letters-VERSION-windows-x86.zip        the Windows program, 32-bit
#   SHA256SUMS
# The same commit gives the same bytes, wherever and whenever it is built:
# every timestamp is the commit's, and no build path reaches a binary.
# Usage: scripts/release.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
source_tree=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)

version=$(sed -n 's/^project(julia-letters VERSION \([0-9.]*\).*/\1/p' "$source_tree/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
SOURCE_DATE_EPOCH=$(git -C "$source_tree" log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC0 LC_ALL=C.UTF-8
umask 022
name=julia-letters-$version
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== source archive"
git -C "$source_tree" -c tar.umask=022 archive --format=tar --prefix="$name/" HEAD | gzip -n -9 >"$out/$name.tar.gz"
# The packages are built from the archive, as anyone who has only it would.
tar -xzf "$out/$name.tar.gz" -C "$work"
source=$work/$name

debian_package() {
    (cd "$source" && DEB_BUILD_OPTIONS="noautodbgsym parallel=2" dpkg-buildpackage -b -us -uc) >"$work/deb.log" 2>&1 ||
        { tail -n 60 "$work/deb.log" >&2; return 1; }
    mv "$work"/julia-letters_"$version"_*.deb "$out/"
}

# windows_zip TRIPLET ARCH: the program, README.txt and LICENSE.txt with
# CR LF line ends, under one top folder.
windows_zip() {
    local triplet=$1 arch=$2 build=$work/build-$1 folder=$work/zip-$2/$name-windows-$2
    cmake -S "$source" -B "$build" --toolchain "$source/cmake/toolchains/$triplet.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$source=." \
        -DCMAKE_EXE_LINKER_FLAGS="-s -Wl,--no-insert-timestamp" >"$work/$arch.log" 2>&1 &&
        cmake --build "$build" --target julia-letters -j 2 >>"$work/$arch.log" 2>&1 ||
        { tail -n 60 "$work/$arch.log" >&2; return 1; }
    mkdir -p "$folder"
    cp "$build/julia-letters.exe" "$folder/"
    sed 's/$/\r/' "$source/README.md" >"$folder/README.txt"
    sed 's/$/\r/' "$source/LICENSE" >"$folder/LICENSE.txt"
    chmod 755 "$folder/julia-letters.exe"
    chmod 644 "$folder/README.txt" "$folder/LICENSE.txt"
    touch -d "@$SOURCE_DATE_EPOCH" "$folder"/* "$folder"
    rm -f "$out/$name-windows-$arch.zip"
    (cd "$folder/.." && zip -q -X -D -9 "$out/$name-windows-$arch.zip" \
        "$name-windows-$arch/julia-letters.exe" "$name-windows-$arch/README.txt" "$name-windows-$arch/LICENSE.txt")
}

echo "== Debian package and Windows zips"
debian_package &
deb=$!
windows_zip x86_64-w64-mingw32 x86_64 &
win64=$!
windows_zip i686-w64-mingw32 x86 &
win32=$!
failed=0
for job in $deb $win64 $win32; do
    wait "$job" || failed=1
done
((failed == 0)) || { echo "a release build failed" >&2; exit 1; }

(cd "$out" && sha256sum "$name.tar.gz" julia-letters_"$version"_*.deb "$name"-windows-*.zip >SHA256SUMS)
echo "== release $version in $out"
(cd "$out" && ls -l --time-style=+ "$name.tar.gz" julia-letters_"$version"_*.deb "$name"-windows-*.zip SHA256SUMS)
