# shellcheck shell=bash disable=SC2034,SC2154 # lists and names the sourcing script reads and sets
# What the release holds, said once: release.sh makes its artefacts from
# these lists, and check_release.sh and CI check them against the same
# lists. The builds, their CPUs and Debian architectures are those of
# scripts/builds;
# the npm package's files are those its package.json lists.
# Sourced; its functions read $version and $name (julia-letters-$version).

# The kinds of artefact, each a part of the release's check.
release_parts=(linux debian windows npm web python source)

# The Debian packages built for each Debian architecture, and those built
# for the release machine's own (amd64) alone: the Python module is built
# by that machine's Python.
debian_packages=(julia-letters libjulia-letters1 libjulia-letters-dev)
debian_native_packages=(python3-julia-letters)
debian_native_arch=amd64

# python_files: the Python package's wheel (for x86_64 Linux and every
# CPython from 3.8 on: cp38-abi3) and its source distribution.
python_files() {
    printf '%s\n' "julia_letters-$version-cp38-abi3-linux_x86_64.whl" "julia_letters-$version.tar.gz"
}

# The files of each artefact's one top folder.
# julia-letters-VERSION-linux-CPU.tar.gz: the program linked statically.
linux_archive_files=(LICENSE README.md julia-letters julia-letters.6)
# julia-letters-VERSION-windows-ARCH.zip: its texts with CR LF line ends.
windows_zip_files=(LICENSE.txt README.txt julia-letters.exe)
# julia-letters-VERSION-web.zip: the page's own files, as the WebAssembly
# build makes them in its web/, and beside them the folder element/, the
# npm package's element as that build makes it in web/element/.
web_page_files=(favicon.svg icon-192.png icon-512.png index.html julia-letters-plain.js julia-letters.js manifest.webmanifest style.css sw.js)
web_zip_files=(LICENSE README.md "${web_page_files[@]}")

# builds KIND: the rows of scripts/builds of that kind (linux, windows,
# web), without it: NAME TOOLCHAIN EMULATOR DEBIAN PACKAGES.
builds() {
    local table
    table=$(dirname "${BASH_SOURCE[0]}")/../builds
    grep "^$1 " "$table" | cut -d ' ' -f 2-
}

# release_files: every file of the release but SHA256SUMS.
release_files() {
    local cpu arch
    printf '%s\n' "$name.tar.gz" "$name-node.tgz" "$name-web.zip"
    python_files
    while read -r cpu _; do
        echo "$name-windows-$cpu.zip"
    done < <(builds windows)
    while read -r cpu _ _ arch _; do
        echo "$name-linux-$cpu.tar.gz"
        [ "$arch" != - ] || continue
        debian_files "$arch"
    done < <(builds linux)
}

# debian_files ARCH: the Debian packages' files of ARCH.
debian_files() {
    local package packages=("${debian_packages[@]}")
    [ "$1" != "$debian_native_arch" ] || packages+=("${debian_native_packages[@]}")
    for package in "${packages[@]}"; do
        echo "${package}_${version}_$1.deb"
    done
}
