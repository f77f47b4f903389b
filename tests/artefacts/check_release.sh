#!/usr/bin/env bash
# Checks the release in OUT as its users get it: the checksums; lintian on
# every Debian package, each package's architecture and libc6 dependency;
# the amd64 package installed, run, its manual page found and removed
# without a trace; each other package unpacked and its program run under
# its emulator; each static Linux archive unpacked and its program run in an
# empty root, under the static emulator for a foreign CPU; each Windows zip
# unpacked and its program run under wine; the npm package installed into an
# empty prefix without a network and run as julia-letters, and run once by
# npx, and installed into an empty folder and run on pinned seconds under
# each JavaScript runtime the README names (check_runtimes.sh); the web page
# unzipped and the npm package, each opened by every browser test of
# tests/browser/tests.txt that opens it, in Chromium, Firefox and WebKit
# (the page from its folder and over http, its pictures shared, saved,
# enlarged and kept offline; the package's library and element on other
# sites' pages and in React and Preact); the source archive built and
# tested with the README's own commands. Every program run must print the
# picture of a second it ran in.
# Needs root for dpkg and chroot. Each artefact's check is a part of its
# own, which runs alone when named; the checksums and the reference pictures
# come first whatever the parts.
# Usage: scripts/check_release.sh OUT [linux|debian|windows|npm|web|source...]
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
here=$source_tree/tests/artefacts
# shellcheck source=../../scripts/artefacts/contents.sh
source "$source_tree/scripts/artefacts/contents.sh"
all_parts=("${release_parts[@]}")
usage() {
    local IFS='|'
    echo "usage: $0 OUT [${all_parts[*]}...]" >&2
    exit 2
}
[ $# -ge 1 ] || usage
parts=("${@:2}")
((${#parts[@]})) || parts=("${all_parts[@]}")
for part in "${parts[@]}"; do
    [[ " ${all_parts[*]} " == *" $part "* ]] || { echo "check_release.sh: no part \"$part\"" >&2; usage; }
done
out=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mapfile -t linux_targets < <(builds linux)
# shellcheck source=../../scripts/need.sh
source "$source_tree/scripts/need.sh"
need lintian lintian
need pkg-config pkgconf
for package in python3-dev python3-setuptools python3-wheel python3-pip python3-venv python3-pytest mypy; do
    need_package "$package"
done
need man man-db
need unzip unzip
need wine wine
need readelf binutils
need cmake cmake
need g++ g++
need qemu-i386 qemu-user
need qemu-aarch64-static qemu-user-static
need npm npm
need faketime faketime
need apt-get apt
need chromium chromium
need firefox-esr firefox-esr
need WebKitWebDriver webkit2gtk-driver
need Xvfb xvfb
need pdftotext poppler-utils
# The 32-bit Windows program runs under wine's 32-bit half, from the i386
# architecture: dpkg --add-architecture i386 && apt-get update first.
need_package wine32:i386
stop_if_missing check_release.sh
browser_test=$source_tree/tests/browser
[ -d "$browser_test/node_modules/puppeteer-core" ] && [ -d "$browser_test/node_modules/selenium-webdriver" ] ||
    fail "check_release.sh needs the browser tests' driver: npm ci --prefix tests/browser"
minibrowser=$(ls /usr/lib/*/webkit2gtk-4.1/MiniBrowser 2>/dev/null | head -n 1)
[ -n "$minibrowser" ] || fail "check_release.sh needs WebKit's MiniBrowser: the Debian package libwebkit2gtk-4.1-0"

echo "== checksums"
(cd "$out" && sha256sum --check --strict SHA256SUMS)
version=$(sed -n 's/^julia-letters-\([0-9.]*\)\.tar\.gz$/\1/p' <(cd "$out" && ls))
[ -n "$version" ] || fail "no source archive julia-letters-VERSION.tar.gz"
archive=$out/julia-letters-$version.tar.gz
name=julia-letters-$version
mapfile -t expected < <(release_files)
# shellcheck disable=SC2010 # the names the release scripts gave, all plain
[ "$(cd "$out" && ls | grep -vx SHA256SUMS | sort)" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
    fail "OUT holds $(cd "$out" && ls | tr '\n' ' '), not $(printf '%s ' "${expected[@]}")"
[ "$(cut -d ' ' -f 3 "$out/SHA256SUMS" | sort)" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
    fail "SHA256SUMS does not list every file"

# From the straightforward C program that the tests use as their oracle,
# written apart from the program and built with flags of its own, so that
# no fault of the program's own code or build reaches it.
echo "== the reference pictures, drawn by the plain program of the source archive"
tar -xzf "$archive" -C "$work"
cmake -S "$work/$name" -B "$work/reference" -DCMAKE_BUILD_TYPE=Release >"$work/reference.log" 2>&1 &&
    cmake --build "$work/reference" --target julia-plain-pictures -j 2 >>"$work/reference.log" 2>&1 ||
    { tail -n 40 "$work/reference.log"; fail "the reference pictures do not build"; }
reference=$work/reference/tests/oracle/julia-plain-pictures

# expect_picture WHAT STATUS BEFORE AFTER [CR]: the run that wrote $work/out
# and $work/err between the seconds BEFORE and AFTER exited with status 0,
# wrote nothing to standard error and printed the picture of one of those
# seconds, its lines ended by CR LF when CR is given.
expect_picture() {
    local what=$1 status=$2 before=$3 after=$4 line_end=${5:-} second
    [ "$status" -eq 0 ] || fail "$what: exit status $status"
    [ ! -s "$work/err" ] || fail "$what: wrote to standard error: $(head -c 300 "$work/err")"
    for ((second = before; second <= after; ++second)); do
        "$reference" "$second" >"$work/expected"
        [ -z "$line_end" ] || sed -i 's/$/\r/' "$work/expected"
        if cmp -s "$work/out" "$work/expected"; then
            echo "$what: the picture of second $second, $(wc -c <"$work/out") bytes, exit 0"
            return
        fi
    done
    fail "$what: printed $(wc -c <"$work/out") bytes, not the picture of any second from $before to $after"
}

# expect_readme FILE KIND [CR]: FILE is the README that scripts/artefacts/
# holds for KIND, its lines ended by CR LF when CR is given: written for
# its user, it names no build tool and no CI job.
expect_readme() {
    local file=$1 kind=$2 line_end=${3:-}
    sed "s/\$/$line_end/" "$source_tree/scripts/artefacts/$kind-README.md" | cmp -s - "$file" ||
        fail "$file is not scripts/artefacts/$kind-README.md"
    ! grep -Eiq 'cmake|ctest|\.ci/|CI job' "$file" || fail "$file speaks of the build: $(grep -Eim 1 'cmake|ctest|\.ci/|CI job' "$file")"
}

check_linux() {
echo "== the static Linux archives, each run in an empty root"
for target in "${linux_targets[@]}"; do
    read -r cpu triplet qemu _ _ <<<"$target"
    tarball=$out/$name-linux-$cpu.tar.gz
    # One top folder, the program executable and the rest read-only, all root's.
    listing=$(tar -tvzf "$tarball" | awk '{ print $1, $2, $6 }' | LC_ALL=C sort)
    expected_listing=$({
        echo "drwxr-xr-x 0/0 $name-linux-$cpu/"
        for file in "${linux_archive_files[@]}"; do
            mode=-rw-r--r--
            [ "$file" != julia-letters ] || mode=-rwxr-xr-x
            echo "$mode 0/0 $name-linux-$cpu/$file"
        done
    } | LC_ALL=C sort)
    [ "$listing" = "$expected_listing" ] || fail "$(basename "$tarball") holds: $listing"
    tar -xzf "$tarball" -C "$work"
    expect_readme "$work/$name-linux-$cpu/README.md" linux
    program=$work/$name-linux-$cpu/julia-letters
    readelf -lW "$program" | grep -q 'program interpreter' && fail "$cpu: the program wants a dynamic loader"
    readelf -dW "$program" | grep -q '(NEEDED)' && fail "$cpu: the program needs a shared library"
    root=$work/root-$cpu
    mkdir "$root"
    cp "$program" "$root/julia-letters"
    command=(/julia-letters)
    if [ "$qemu" != - ]; then
        cp "/usr/bin/qemu-$qemu-static" "$root/"
        command=("/qemu-$qemu-static" /julia-letters)
    fi
    before=$(date +%s)
    status=0
    chroot "$root" "${command[@]}" </dev/null >"$work/out" 2>"$work/err" || status=$?
    expect_picture "linux-$cpu, alone in an empty root" "$status" "$before" "$(date +%s)"
done
# As its README says, faketime cannot set the clock of the static program,
# which prints the picture of now under it; its manual page reads as given.
program=$work/$name-linux-x86_64/julia-letters
before=$(date +%s)
status=0
TZ=UTC0 faketime -f '2026-12-22 01:43:32' "$program" </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_picture "linux-x86_64 under faketime" "$status" "$before" "$(date +%s)"
(cd "$work/$name-linux-x86_64" && man -P cat ./julia-letters.6 2>&1) | grep -q 'print a random region' ||
    fail "man ./julia-letters.6 in the archive's folder shows no manual page"

}

# check_library_packages ARCH: the C library's packages of ARCH,
# as Debian packages a library: multiarch, the shared library with its
# SONAME and libc6 alone in libjulia-letters1, what a build needs in
# libjulia-letters-dev, which depends on that very version.
check_library_packages() {
    local arch=$1 triplet runtime=$out/libjulia-letters1_${version}_$1.deb dev=$out/libjulia-letters-dev_${version}_$1.deb
    local deb field expected
    triplet=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
    for deb in "$runtime" "$dev"; do
        for field in "Architecture $arch" "Version $version" "Multi-Arch same"; do
            [ "$(dpkg-deb --field "$deb" "${field% *}")" = "${field#* }" ] || fail "$(basename "$deb"): ${field% *} is not ${field#* }"
        done
    done
    [ "$(dpkg-deb --field "$runtime" Section)" = libs ] || fail "$(basename "$runtime"): not in section libs"
    [ "$(dpkg-deb --field "$dev" Section)" = libdevel ] || fail "$(basename "$dev"): not in section libdevel"
    [ "$(dpkg-deb --field "$dev" Depends)" = "libjulia-letters1 (= $version)" ] ||
        fail "$(basename "$dev"): Depends: $(dpkg-deb --field "$dev" Depends)"
    rm -rf "$work/library"
    dpkg-deb -x "$runtime" "$work/library"
    local library=$work/library/usr/lib/$triplet/libjulia-letters.so.1 glibc
    [ -f "$library" ] || fail "$(basename "$runtime") has no /usr/lib/$triplet/libjulia-letters.so.1"
    grep -q '(SONAME).*\[libjulia-letters.so.1\]' <<<"$(readelf -dW "$library")" || fail "$(basename "$runtime"): no SONAME libjulia-letters.so.1"
    glibc=$(readelf -VW "$library" | sed -n 's/.*Name: GLIBC_\([0-9.]*\).*/\1/p' | sort -V | tail -n 1)
    [ "$(dpkg-deb --field "$runtime" Depends)" = "libc6 (>= $glibc)" ] ||
        fail "$(basename "$runtime"): Depends: $(dpkg-deb --field "$runtime" Depends), not libc6 (>= $glibc)"
    expected=$(printf '%s\n' usr/include/julia_letters.h usr/include/julia_letters.hpp "usr/lib/$triplet/libjulia-letters.a" \
        "usr/lib/$triplet/libjulia-letters.so" "usr/lib/$triplet/pkgconfig/julia-letters.pc" \
        "usr/lib/$triplet/cmake/julia-letters/julia-letters-config.cmake" usr/share/man/man3/julia_letters_picture.3.gz)
    # The listing read whole: grep -q leaving a pipe early would fail dpkg-deb.
    dpkg-deb -c "$dev" >"$work/dev-listing"
    for field in $expected; do
        grep -q " ./$field$\| ./$field -> " "$work/dev-listing" || fail "$(basename "$dev") has no /$field"
    done
    echo "$(basename "$runtime") and $(basename "$dev"): multiarch, SONAME libjulia-letters.so.1, Depends: libc6 (>= $glibc)"
}

check_debian() {
echo "== lintian, and each package's architecture and dependencies"
# lintian on every package at once: its start takes longer than a package this small.
debs=()
for target in "${linux_targets[@]}"; do
    read -r _ _ _ arch _ <<<"$target"
    [ "$arch" = - ] || mapfile -t -O "${#debs[@]}" debs < <(debian_files "$arch" | sed "s|^|$out/|")
done
# lintian leaves a file of its own (mldbm-elf-*) in TMPDIR for each
# package; in this run's folder, it goes with the run.
mkdir "$work/lintian"
TMPDIR=$work/lintian lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}"
for target in "${linux_targets[@]}"; do
    read -r cpu triplet qemu arch _ <<<"$target"
    [ "$arch" != - ] || continue
    deb=$out/julia-letters_${version}_$arch.deb
    [ "$(dpkg-deb --field "$deb" Architecture)" = "$arch" ] || fail "$(basename "$deb"): architecture $(dpkg-deb --field "$deb" Architecture)"
    [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "$(basename "$deb"): another version"
    [ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "$(basename "$deb"): not in section games"
    rm -rf "$work/unpacked"
    dpkg-deb -x "$deb" "$work/unpacked"
    program=$work/unpacked/usr/games/julia-letters
    # libc6 at the newest symbol version the program uses, with no
    # architecture qualifier, and old enough for Ubuntu 22.04's glibc 2.35.
    glibc=$(readelf -VW "$program" | sed -n 's/.*Name: GLIBC_\([0-9.]*\).*/\1/p' | sort -V | tail -n 1)
    depends=$(dpkg-deb --field "$deb" Depends)
    [ "$depends" = "libc6 (>= $glibc)" ] || fail "$(basename "$deb"): Depends: $depends, not libc6 (>= $glibc)"
    [ "$(printf '%s\n' "$glibc" 2.35 | sort -V | tail -n 1)" = 2.35 ] || fail "$(basename "$deb"): needs glibc $glibc"
    echo "$(basename "$deb"): Architecture $arch, Depends: $depends"
    check_library_packages "$arch"
    [ "$arch" != amd64 ] || continue
    emulator=("qemu-$qemu" -L "/usr/$triplet")
    before=$(date +%s)
    status=0
    "${emulator[@]}" "$program" </dev/null >"$work/out" 2>"$work/err" || status=$?
    expect_picture "$(basename "$deb"), unpacked, under ${emulator[0]}" "$status" "$before" "$(date +%s)"
done

echo "== the amd64 package installed, run and removed"
deb=$out/julia-letters_${version}_amd64.deb
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "package is not in section games"
# Through apt, which waits for dpkg's lock where another package manager
# holds it (an upgrade that runs by itself, another job), as dpkg alone
# does not: it fails at once.
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 "$@" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log"; fail "apt-get $*"; }
}
apt_get install -y --no-install-recommends "$deb"
before=$(date +%s)
status=0
/usr/games/julia-letters </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_picture "the installed program" "$status" "$before" "$(date +%s)"
# As the README says, faketime sets the clock of the packaged program.
faked=$(TZ=UTC0 date -d '2026-12-22 01:43:32' +%s)
status=0
TZ=UTC0 faketime -f '2026-12-22 01:43:32' /usr/games/julia-letters </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_picture "the installed program under faketime" "$status" "$faked" "$faked"
[ -f /usr/share/doc/julia-letters/README.Debian ] || fail "the package has no README.Debian"
man -w 6 julia-letters | grep -q '/usr/share/man/man6/julia-letters.6.gz$' || fail "man -w 6 julia-letters finds no page"
dpkg -L julia-letters >"$work/files"
apt_get remove -y julia-letters
while read -r path; do
    # Folders such as /usr/games belong to other packages too.
    if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left after dpkg -r"; fi
done <"$work/files"
[ ! -e /usr/share/doc/julia-letters ] || fail "/usr/share/doc/julia-letters is left after dpkg -r"

echo "== the amd64 library and Python packages installed, built against, run and removed"
library_debs=()
for package in "${debian_packages[@]:1}" "${debian_native_packages[@]}"; do
    library_debs+=("$out/${package}_${version}_amd64.deb")
done
apt_get install -y --no-install-recommends "${library_debs[@]}"
# A user's C and C++ builds against the installed -dev package.
"$source_tree/tests/c_library/consumers_test.sh" "$source_tree" "$source_tree/tests/program/cases.txt" "$reference" system ||
    fail "the installed C library's users' builds"
# Debian's Python imports the module, python3 -m prints now, and mypy
# --strict reads its types.
/usr/bin/python3 -c 'import sys, julia_letters; sys.stdout.write(julia_letters.picture(1797903812))' >"$work/out" ||
    fail "Debian's python3 does not draw with julia_letters"
"$reference" 1797903812 | cmp -s - "$work/out" || fail "julia_letters.picture(1797903812) is not the picture of second 1797903812"
before=$(date +%s)
status=0
/usr/bin/python3 -m julia_letters </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_picture "python3 -m julia_letters, installed" "$status" "$before" "$(date +%s)"
if /usr/bin/python3 -c 'import mypy' 2>/dev/null; then
    (cd "$work" && /usr/bin/python3 -m mypy --strict --no-incremental --cache-dir=/dev/null "$source_tree/tests/python/typed_caller.py") ||
        fail "mypy --strict refuses a typed caller of the installed module"
fi
for deb in "${library_debs[@]}"; do
    dpkg-deb --field "$deb" Package
done >"$work/library-packages"
mapfile -t library_packages <"$work/library-packages"
for package in "${library_packages[@]}"; do
    dpkg -L "$package"
done >"$work/files"
apt_get remove -y "${library_packages[@]}"
while read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left after dpkg -r"; fi
done <"$work/files"

}

check_windows() {
echo "== the Windows zips under wine"
export WINEDEBUG=-all WINEPREFIX=$work/wine-prefix
for zip in "$out"/julia-letters-"$version"-windows-*.zip; do
    unzip -q "$zip" -d "$work/unzipped"
    folder=$work/unzipped/$(basename "$zip" .zip)
    for text in README.txt LICENSE.txt; do
        [ "$(grep -c $'\r$' "$folder/$text")" -eq "$(wc -l <"$folder/$text")" ] || fail "$text in $(basename "$zip") has lines not ended by CR LF"
    done
    [ "$(cd "$folder" && LC_ALL=C ls)" = "$(printf '%s\n' "${windows_zip_files[@]}" | LC_ALL=C sort)" ] ||
        fail "$(basename "$zip") holds $(ls "$folder")"
    expect_readme "$folder/README.txt" windows $'\r'
    loader=/usr/lib/wine/wine
    case $zip in *-x86_64.zip) loader=/usr/lib/wine/wine64 ;; esac
    before=$(date +%s)
    status=0
    "$source_tree/cmake/toolchains/wine-run.sh" "$WINEPREFIX" "$loader" "$folder/julia-letters.exe" \
        </dev/null >"$work/out" 2>"$work/err" || status=$?
    # The runner's own word, where it ran the program again because wine's server ended, is not the program's.
    sed -i '/^wine-run\.sh: /d' "$work/err"
    expect_picture "$(basename "$zip"), under wine" "$status" "$before" "$(date +%s)" CR
done

}

check_npm() {
echo "== the npm package, installed without a network into an empty prefix"
# Its files are those its package.json lists, with npm's own three.
listing=$(tar -tzf "$out/$name-node.tgz" | sort | tr '\n' ' ')
files=$(node -e 'const p = require(process.argv[1]);
    console.log(["package.json", "README.md", "LICENSE", ...p.files].map((f) => "package/" + f).sort().join(" ") + " ")' \
    "$source_tree/js/package.json")
[ "$listing" = "$files" ] || fail "$name-node.tgz holds: $listing, not $files"
tar -xzf "$out/$name-node.tgz" -C "$work" package/package.json
cmp -s "$work/package/package.json" "$source_tree/js/package.json" || fail "$name-node.tgz: another package.json than js/'s"
node -e '
    const p = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const ok = p.name === "julia-letters" && p.version === process.argv[2] && p.license === "MIT" &&
        p.bin["julia-letters"] === "julia-letters.js" && /^>=\d+$/.test(p.engines.node) && !p.dependencies;
    if (!ok) { console.error(JSON.stringify(p)); process.exit(1); }' "$work/package/package.json" "$version" ||
    fail "$name-node.tgz: package.json"
export npm_config_cache=$work/npm-cache npm_config_offline=true npm_config_audit=false npm_config_fund=false \
    npm_config_update_notifier=false
npm install --global --prefix "$work/npm-prefix" "$out/$name-node.tgz" >"$work/npm.log" 2>&1 ||
    { cat "$work/npm.log"; fail "npm install --global $name-node.tgz"; }
before=$(date +%s)
status=0
(cd "$work" && PATH=$work/npm-prefix/bin:$PATH julia-letters) </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_picture "the npm package, installed and run as julia-letters" "$status" "$before" "$(date +%s)"
# Where Node.js runs no WebAssembly, the package's plain-JavaScript build draws.
before=$(date +%s)
status=0
node --no-expose-wasm "$(readlink -f "$work/npm-prefix/bin/julia-letters")" </dev/null >"$work/out" 2>"$work/err" ||
    status=$?
expect_picture "the npm package, installed and run by a Node.js without WebAssembly" "$status" "$before" "$(date +%s)"
before=$(date +%s)
status=0
(cd "$work" && npx --yes --package="$out/$name-node.tgz" julia-letters) </dev/null >"$work/out" 2>"$work/err" ||
    status=$?
expect_picture "the npm package, run once by npx" "$status" "$before" "$(date +%s)"
unset npm_config_cache npm_config_offline npm_config_audit npm_config_fund npm_config_update_notifier

echo "== the npm package under Node.js 18, 20, 22 and the newest, Bun and Deno"
"$here/check_runtimes.sh" "$out/$name-node.tgz" "$source_tree/README.md" "$reference" >"$work/runtimes.log" 2>&1 ||
    { grep -v '^ok:' "$work/runtimes.log"; fail "the npm package under its runtimes"; }
tail -n 1 "$work/runtimes.log"

}

# browser_tests WHAT OPENED: the browser tests of tests/browser/tests.txt
# that open WHAT (page or package), given OPENED, in each engine; each
# prints its summary line, or its whole output where it fails.
browser_tests() {
    local what=$1 opened=$2 tests name script arguments word browser
    tests=$(bash "$browser_test/browser_tests.sh" "$what") || fail "the browser tests' table"
    while read -r name script arguments; do
        [ -n "$name" ] || continue  # no test of this kind
        for browser in chromium:"$(command -v chromium)" firefox:"$(command -v firefox-esr)" webkit:"$minibrowser"; do
            local given=()
            for word in $arguments; do
                case $word in
                    "<$what>") given+=("$opened") ;;
                    "<readme>") given+=("$source_tree/README.md") ;;
                    "<screenshot>") given+=("$work/$name-${browser%%:*}.png") ;;
                    *) given+=("$reference") ;;  # <pictures>, the only other the table's reader lets through
                esac
            done
            node "$browser_test/$script" "${browser%%:*}" "${browser#*:}" "${given[@]}" >"$work/browser-test.log" 2>&1 ||
                { cat "$work/browser-test.log"; fail "$script in ${browser%%:*}"; }
            grep -E '^(passed|FAILED): ' "$work/browser-test.log" || fail "$script in ${browser%%:*} said no summary"
        done
    done <<<"$tests"
}

check_web() {
echo "== the web page, unzipped, opened from its folder and over http with a strict policy in Chromium, Firefox and WebKit"
unzip -q "$out/$name-web.zip" -d "$work/web"
page=$work/web/$name-web
[ "$(cd "$page" && LC_ALL=C ls)" = "$(printf '%s\n' element "${web_zip_files[@]}" | LC_ALL=C sort)" ] ||
    fail "$name-web.zip holds $(ls "$page")"
expect_readme "$page/README.md" web
cmp -s "$page/LICENSE" "$source_tree/LICENSE" || fail "$name-web.zip: another LICENSE"
bytes=$(cat "${web_page_files[@]/#/$page/}" | wc -c)
gzipped=$(cat "${web_page_files[@]/#/$page/}" | gzip -9 | wc -c)
((bytes < 64 * 1024)) || fail "the page's files take $bytes bytes, not under 64 KB"
echo "the page's files: $bytes bytes, $gzipped gzipped"
# The element's files are the npm package's, byte for byte; where
# WebAssembly runs, a page that embeds it fetches all but the plain build.
mkdir "$work/element-package"
tar -xzf "$out/$name-node.tgz" -C "$work/element-package"
for file in "$page"/element/*; do
    cmp -s "$file" "$work/element-package/package/${file##*/}" || fail "element/${file##*/} is not the npm package's"
done
[ -f "$page/element/element.js" ] && [ -f "$page/element/plain.js" ] || fail "$name-web.zip has no element/element.js"
fetched=0
for file in "$page"/element/*; do
    [ "${file##*/}" = plain.js ] || fetched=$((fetched + $(wc -c <"$file")))
done
((fetched < 24 * 1024)) || fail "a page that embeds the element fetches $fetched bytes, not under 24 KB"
echo "the element's files: $(ls "$page/element" | tr '\n' ' '); a usual load fetches $fetched bytes of them"
browser_tests page "$page/index.html"

}

check_npm_pages() {
echo "== the npm package's types and its linters; its library on another site's pages, natively and bundled;"
echo "== the element in those pages' layouts and text styles, and rendered by React and Preact"
"$here/check_package.sh" "$out/$name-node.tgz" || fail "the npm package's types or linters"
browser_tests package "$out/$name-node.tgz"

}

check_python() {
echo "== the Python package: its source distribution built, its wheel installed in a fresh virtual environment"
local files
mapfile -t files < <(python_files | sed "s|^|$out/|")
"$source_tree/tests/python/wheel_test.sh" "$source_tree" /usr/bin/python3 "$source_tree/tests/program/cases.txt" "$reference" \
    "$version" "${files[@]}" || fail "the Python package"
}

check_source() {
echo "== the source archive, built and tested with the README's commands"
top=$(tar -tzf "$archive" | cut -d / -f 1 | sort -u)
[ "$top" = "julia-letters-$version" ] || fail "source archive's top folders: $top"
for command in "$(grep -m 1 '&& build/julia-letters$' "$work/$top/README.md")" \
               "$(grep -m 1 '&& ctest --test-dir build' "$work/$top/README.md")"; do
    [ -n "$command" ] || fail "README has lost one of its two commands"
    echo "\$ $command"
    (cd "$work/$top" && bash -c "$command") >"$work/readme.log" 2>&1 || { tail -n 40 "$work/readme.log"; fail "$command"; }
done
}

for part in "${parts[@]}"; do
    "check_$part"
    [ "$part" != npm ] || check_npm_pages
done
echo "== release $version checked: ${parts[*]}"
