#!/usr/bin/env bash
# Builds every release artefact of the current commit into OUT, as
# scripts/artefacts/contents.sh lists them:
#   julia-letters-VERSION.tar.gz                 the tracked files, under one top folder
#   julia-letters_VERSION_ARCH.deb               the Debian packages, for each Debian architecture:
#   libjulia-letters1_VERSION_ARCH.deb           the program, the C library and its headers
#   libjulia-letters-dev_VERSION_ARCH.deb        (and the Python module for amd64)
#   python3-julia-letters_VERSION_amd64.deb
#   julia-letters-VERSION-linux-CPU.tar.gz       the program linked statically, for each CPU
#   julia-letters-VERSION-windows-x86_64.zip     the Windows program, 64-bit
#   julia-letters-VERSION-windows-x86.zip        the Windows program, 32-bit
#   julia-letters-VERSION-node.tgz               the npm package: the library and the command for
#                                                Node.js, Bun and Deno, and for bundlers and pages
#   julia-letters-VERSION-web.zip                the web page and the WebAssembly program it runs
#   julia_letters-VERSION-cp38-abi3-linux_x86_64.whl   the Python package, for every CPython from 3.8
#   julia_letters-VERSION.tar.gz                 its source distribution
#   SHA256SUMS                                   written last: only a complete OUT has it
# Each artefact carries its README from scripts/artefacts/, written for its user.
# The same commit gives the same bytes, wherever and whenever it is built:
# every timestamp is the commit's, and no build path reaches a binary.
# Usage: scripts/release.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
source_tree=$(cd "$(dirname "$0")/.." && pwd)

# A partial OUT must never look complete: its checksums go first, and come
# back only once every artefact is built.
rm -f "$1/SHA256SUMS"

# Every tool first, so that a machine without one stops before building.
# shellcheck source=need.sh
source "$source_tree/scripts/need.sh"
# shellcheck source=artefacts/contents.sh
source "$source_tree/scripts/artefacts/contents.sh"
need git git
need cmake cmake
need make make
need gzip gzip
need zip zip
need dpkg-buildpackage dpkg-dev
need dh debhelper
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need i686-w64-mingw32-g++-posix g++-mingw-w64-i686-posix
need em++ emscripten
need node nodejs
need npm npm
need_package python3-dev
need_package python3-setuptools
need_package python3-wheel
need_package python3-pip
host_arch=$(dpkg --print-architecture 2>/dev/null || true)
mapfile -t linux_targets < <(builds linux)
for target in "${linux_targets[@]}"; do
    read -r _ triplet _ arch _ <<<"$target"
    if [ "$arch" = "$host_arch" ]; then
        need g++ g++  # this machine's own compiler
    else
        need "$triplet-g++" "g++-${triplet//_/-}"  # Debian's package names have no underscore
    fi
done
# dpkg-buildpackage builds only where build-essential is installed.
need_package build-essential
# esbuild, which builds the web page's scripts, from npm: the checkout's own
# (npm ci --prefix tests/browser), or the package folder JULIA_ESBUILD names;
# the build holds it to the version the lock file pins.
esbuild=${JULIA_ESBUILD:-$source_tree/tests/browser/node_modules/esbuild}
if [ ! -f "$esbuild/package.json" ]; then
    echo "release.sh builds the web page's scripts with esbuild, and $esbuild has none: npm ci --prefix tests/browser" >&2
    stop_if_missing release.sh
    exit 1
fi
stop_if_missing release.sh
esbuild=$(cd "$esbuild" && pwd)

# What is released is the commit: a work tree with changes that no commit
# holds would give a release that no commit describes.
changes=$(git -C "$source_tree" status --porcelain) || { echo "release.sh: git cannot read $source_tree" >&2; exit 1; }
if [ -n "$changes" ]; then
    echo "release.sh releases a commit, and the work tree has changes that no commit holds:" >&2
    echo "$changes" >&2
    exit 1
fi

mkdir -p "$1"
out=$(cd "$1" && pwd)

version=$(git -C "$source_tree" show HEAD:CMakeLists.txt | sed -n 's/^project(julia-letters VERSION \([0-9.]*\).*/\1/p')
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

# debian_package ARCH: the package for one Debian architecture, from a
# copy of the archive's own, cross-built where ARCH is not this machine's.
# A cross build cannot run the target's tests: nocheck. The options a user
# gives in DEB_BUILD_OPTIONS (nocheck: the package without its suite) come too.
debian_package() {
    local arch=$1 tree=$work/deb-$1 options="noautodbgsym parallel=2${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" cross=()
    if [ "$arch" != "$(dpkg --print-architecture)" ]; then
        options="$options nocheck"
        # shellcheck disable=SC2054 # one argument: dpkg's list of build profiles
        cross=(--host-arch "$arch" -Pcross,nocheck,nopython)
    fi
    mkdir -p "$tree"
    tar -xzf "$out/$name.tar.gz" -C "$tree"
    (cd "$tree/$name" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage -b -us -uc "${cross[@]}") >"$tree.log" 2>&1 ||
        { tail -n 60 "$tree.log" >&2; return 1; }
    local file
    for file in $(debian_files "$arch"); do
        mv "$tree/$file" "$out/"
    done
}

# preset_build PRESET LOG: the configure and build presets of that name
# (CMakePresets.json: each inherits the preset CI tests the target with and
# adds the release's flags), in the archive's tree; the build is then in
# $source/build-release/PRESET.
preset_build() {
    (cd "$source" && cmake --preset "$1" && cmake --build --preset "$1") >"$2" 2>&1 ||
        { tail -n 60 "$2" >&2; return 1; }
}

# static_archive CPU: the program linked statically, its manual page, its
# README and the licence, under one top folder.
static_archive() {
    local cpu=$1 build=$source/build-release/release-linux-$1 folder=$work/archive-$1/$name-linux-$1
    preset_build "release-linux-$cpu" "$work/static-$cpu.log" || return 1
    mkdir -p "$folder"
    cp "$build/julia-letters" "$build/julia-letters.6" "$source/LICENSE" "$folder/"
    cp "$source/scripts/artefacts/linux-README.md" "$folder/README.md"
    chmod 644 "${linux_archive_files[@]/#/$folder/}"
    chmod 755 "$folder" "$folder/julia-letters"
    tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
        -C "$folder/.." -cf - "$name-linux-$cpu" | gzip -n -9 >"$out/$name-linux-$cpu.tar.gz"
}

# windows_zip ARCH: the program, README.txt and LICENSE.txt with CR LF
# line ends, under one top folder.
windows_zip() {
    local arch=$1 build=$source/build-release/release-windows-$1 folder=$work/zip-$1/$name-windows-$1
    preset_build "release-windows-$arch" "$work/$arch.log" || return 1
    mkdir -p "$folder"
    cp "$build/julia-letters.exe" "$folder/"
    sed 's/$/\r/' "$source/scripts/artefacts/windows-README.md" >"$folder/README.txt"
    sed 's/$/\r/' "$source/LICENSE" >"$folder/LICENSE.txt"
    chmod 644 "${windows_zip_files[@]/#/$folder/}"
    chmod 755 "$folder/julia-letters.exe"
    touch -d "@$SOURCE_DATE_EPOCH" "$folder"/* "$folder"
    rm -f "$out/$name-windows-$arch.zip"
    (cd "$folder/.." && zip -q -X -D -9 "$out/$name-windows-$arch.zip" "${windows_zip_files[@]/#/$name-windows-$arch/}")
}

# webassembly: the library built for WebAssembly and as plain JavaScript:
# the npm package, packed by npm from the build's js/ (its package.json
# lists its files), and the web page's zip: the page's files and element/,
# the element for other pages, as the build makes them, its README and the
# licence.
webassembly() {
    local build=$source/build-release/release-web folder=$work/web/$name-web
    JULIA_ESBUILD=$esbuild preset_build release-web "$work/wasm.log" || return 1

    chmod 644 "$build"/js/*
    chmod 755 "$build/js/julia-letters.js"
    (cd "$build/js" && npm pack --quiet --pack-destination "$work") >"$work/npm.log" 2>&1 ||
        { cat "$work/npm.log" >&2; return 1; }
    mv "$work/julia-letters-$version.tgz" "$out/$name-node.tgz"

    mkdir -p "$folder"
    cp "${web_page_files[@]/#/$build/web/}" "$source/LICENSE" "$folder/"
    cp "$source/scripts/artefacts/web-README.md" "$folder/README.md"
    cp -R "$build/web/element" "$folder/"
    chmod 644 "${web_zip_files[@]/#/$folder/}" "$folder"/element/*
    chmod 755 "$folder/element"
    touch -d "@$SOURCE_DATE_EPOCH" "$folder"/element/* "$folder"/* "$folder"
    rm -f "$out/$name-web.zip"
    (cd "$folder/.." && zip -q -X -D -9 "$out/$name-web.zip" "${web_zip_files[@]/#/$name-web/}" "$name-web"/element/*)
}

# python_package: the Python package's source distribution, from the
# staged tree, with the commit's dates, root's names and in name order;
# and its wheel, built from it by Debian's Python and setuptools as a user
# would, with no build path in it and stripped.
python_package() {
    local stage=$work/python-stage sdist=julia_letters-$version build=$work/python-build
    "$source/python/stage.sh" "$stage"
    mkdir -p "$work/python-sdist" "$build"
    (cd "$stage" && /usr/bin/python3 setup.py -q sdist -d "$work/python-sdist") >"$work/python.log" 2>&1 ||
        { cat "$work/python.log" >&2; return 1; }
    # Named julia_letters-VERSION as PEP 625 has it, which setuptools before 69 does not.
    tar -xzf "$work/python-sdist"/julia?letters-"$version".tar.gz -C "$build"
    [ -d "$build/$sdist" ] || mv "$build/julia-letters-$version" "$build/$sdist"
    tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
        -C "$build" -cf - "$sdist" | gzip -n -9 >"$out/$sdist.tar.gz"
    rm -rf "${build:?}/$sdist"
    tar -xzf "$out/$sdist.tar.gz" -C "$build"
    (cd "$build/$sdist" && CFLAGS="-ffile-prefix-map=$build/$sdist=." LDFLAGS=-s PIP_NO_INDEX=1 PIP_NO_CACHE_DIR=1 \
        /usr/bin/python3 -m pip wheel --no-deps --no-build-isolation -w "$out" .) >>"$work/python.log" 2>&1 ||
        { cat "$work/python.log" >&2; return 1; }
}

echo "== Debian packages, static Linux archives, Windows zips, WebAssembly and Python, a few at a time"
jobs=(webassembly python_package)
while read -r cpu _; do
    jobs+=("windows_zip $cpu")
done < <(builds windows)
for target in "${linux_targets[@]}"; do
    read -r cpu _ _ arch _ <<<"$target"
    jobs+=("static_archive $cpu")
    [ "$arch" = - ] || jobs+=("debian_package $arch")
done
# release_job JOB: the function and its arguments, JOB's words.
release_job() {
    local words
    read -ra words <<<"$1"
    "${words[@]}"
}
# shellcheck source=side_by_side.sh
source "$source_tree/scripts/side_by_side.sh"
side_by_side 4 release_job "${jobs[@]}" || { echo "a release build failed" >&2; exit 1; }

cd "$out"
mapfile -t files < <(release_files)
sha256sum "${files[@]}" >SHA256SUMS.part
mv SHA256SUMS.part SHA256SUMS
echo "== release $version in $out"
ls -l --time-style=+ "${files[@]}" SHA256SUMS
