#!/usr/bin/env bash
# CI's Debian 13 job: a fresh Debian 13 (trixie) root, made with debootstrap
# from the machine's own Debian mirror, with the packages the README names
# and those of the aarch64 and WebAssembly targets; in it, a clone of this
# commit runs the README's run and test commands, the aarch64 suite (its pinned
# clock under Debian 13's statically linked qemu-user) and the WebAssembly
# suite with all three browsers. The root is this run's own, and its mounts go
# whatever happens.
# Usage: .ci/debian13.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mirror=$(sed -n 's/^URIs: *\(http[^ ]*debian\)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
root=$(mktemp -d /var/tmp/julia-letters-debian13-XXXXXX)
chmod 755 "$root"  # apt downloads as its own user
# mounted: whether anything is still mounted below the root.
mounted() {
    awk -v root="$root/" 'index($2, root) == 1 { found = 1 } END { exit !found }' /proc/mounts
}
cleanup() {
    # The root's mounts first (the machine's /dev among them); the root is
    # removed only once none is left, so that nothing of the machine's own
    # can be removed through one.
    umount -R "$root/dev" 2>/dev/null || umount -R -l "$root/dev" 2>/dev/null || true
    umount "$root/proc" 2>/dev/null || umount -l "$root/proc" 2>/dev/null || true
    if mounted; then
        echo "mounts remain below $root; it is left in place"
        return
    fi
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== Debian 13 from $mirror"
debootstrap --variant=minbase trixie "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log"; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A root that lives for one run needs no sync after each file it unpacks.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
# shellcheck source=packages.sh
source .ci/packages.sh
chroot "$root" bash -c 'apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@" >/tmp/install.log 2>&1 ||
    { tail -n 20 /tmp/install.log; exit 1; }' - "${debian13_packages[@]}"
chroot "$root" sh -c 'echo "Debian $(cat /etc/debian_version): $(g++ --version | head -n 1), $(cmake --version | head -n 1), emscripten $(dpkg-query -W -f="\${Version}" emscripten), qemu-user $(dpkg-query -W -f="\${Version}" qemu-user)"'

# This commit, and a copy of the browser tests' driver as this checkout has it.
git clone -q --upload-pack="git -c safe.directory='*' upload-pack" . "$root/src"
[ ! -d tests/browser/node_modules ] || cp -a tests/browser/node_modules/. "$root/src/tests/browser/node_modules/"
chroot "$root" bash -c '
    set -euo pipefail
    cd /src
    echo "== the README run command"
    bash -c "$(grep -m 1 "&& build/julia-letters$" README.md)" >/tmp/run.out 2>/tmp/run.log ||
        { tail -n 40 /tmp/run.log; exit 1; }
    # What the build says, then the picture: 24 lines of 79 letters and spaces.
    [ "$(tail -n 24 /tmp/run.out | grep -cxE "[A-Z ]{79}")" -eq 24 ] ||
        { tail -n 30 /tmp/run.out; echo "the README run command printed no picture"; exit 1; }
    echo "== the README test command"
    bash -c "$(grep -m 1 "^cmake .*&& ctest --test-dir build" README.md)" >/tmp/readme.log 2>&1 ||
        { tail -n 60 /tmp/readme.log; exit 1; }
    ! grep "warning:" /tmp/readme.log || { echo "the README build warns"; exit 1; }
    sed -n "/tests passed/,\$p" /tmp/readme.log
    for target in aarch64-linux-gnu wasm32-emscripten; do
        echo "== $target"
        { cmake -S . -B build-$target --toolchain cmake/toolchains/$target.cmake -DCMAKE_COMPILE_WARNING_AS_ERROR=ON &&
            cmake --build build-$target -j 2 && ctest --test-dir build-$target -j 2 --output-on-failure; } \
            >/tmp/$target.log 2>&1 || { tail -n 80 /tmp/$target.log; exit 1; }
        grep "left out" /tmp/$target.log || true
        sed -n "/tests passed/,\$p" /tmp/$target.log
    done'
