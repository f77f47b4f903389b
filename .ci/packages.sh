# shellcheck shell=bash disable=SC2034 # lists the sourcing script reads
# The Debian packages, said once, each list what one use needs. .ci/run
# installs every list; .ci/debian13.sh installs in its Debian 13 root the
# lists of what it runs there; the README's first line installs
# readme_packages, as tests/release/readme_packages_test.sh checks.

# The README's two commands: the build, the native suite, its pinned clock,
# its manual page, valgrind and the terminal cases, the C library's users'
# builds (pkg-config) and the Python package (its wheel, pytest and mypy).
readme_packages=(cmake make g++ libgtest-dev faketime groff-base valgrind strace pkgconf
    python3-dev python3-setuptools python3-wheel python3-pip python3-venv python3-pytest mypy)
# The other native builds: clang, Ninja, the benchmarks, the terminal cases
# under tmux, the style's clang-format, and the mutation run's ccache.
native_packages=(ninja-build clang googletest libbenchmark-dev binutils tmux clang-format ccache)
# The cross targets under qemu-user (googletest builds their GoogleTest).
cross_packages=(qemu-user qemu-user-static g++-i686-linux-gnu g++-arm-linux-gnueabihf g++-aarch64-linux-gnu
    g++-powerpc64-linux-gnu g++-powerpc64le-linux-gnu g++-s390x-linux-gnu g++-riscv64-linux-gnu)
# Windows under wine; wine32 comes from the i386 architecture.
windows_packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386)
# WebAssembly, its library and its page in the three browsers (pdftotext
# reads their printouts).
web_packages=(emscripten node-acorn chromium firefox-esr libwebkit2gtk-4.1-0 webkit2gtk-driver xvfb poppler-utils)
# The release, its check, the Debian 13 root and shellcheck.
release_packages=(debhelper dpkg-dev lintian man-db zip unzip git debootstrap shellcheck)
# Debian 13's root, beside the README's: git to clone, the aarch64 target,
# WebAssembly with its browsers, and Node.js, which its emscripten does not bring.
debian13_packages=("${readme_packages[@]}" git ca-certificates tmux binutils g++-aarch64-linux-gnu googletest qemu-user
    "${web_packages[@]}" nodejs)
