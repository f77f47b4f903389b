#!/usr/bin/env bash
# The C library built against as its users build, each program printing
# the oracle's pictures of the pinned seconds:
#   installed BUILD_DIR  BUILD_DIR installed into an empty prefix
#   system               the library installed on this system (the -dev package)
#     then a C program with what pkg-config says, shared and (--static) static,
#     and with CMake's find_package(julia-letters 1): C++, C and static
#   subprojects          the source tree by add_subdirectory, and its files as a
#                        source archive by FetchContent: the library alone, no
#                        test, no program, the build type left to the parent
# Usage: consumers_test.sh SOURCE_DIR CASES PLAIN_PICTURES MODE [BUILD_DIR]
set -euo pipefail
usage="usage: consumers_test.sh SOURCE_DIR CASES PLAIN_PICTURES installed BUILD_DIR | system | subprojects"
[ $# -ge 4 ] || { echo "$usage" >&2; exit 2; }
source_dir=$(cd "$1" && pwd) cases=$2 plain=$3 mode=$4
case $mode in
    installed) [ $# -eq 5 ] || { echo "$usage" >&2; exit 2; } ;;
    system | subprojects) [ $# -eq 4 ] || { echo "$usage" >&2; exit 2; } ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
consumer=$source_dir/tests/c_library/consumer
# shellcheck source=seconds.sh
source "$source_dir/tests/c_library/seconds.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pinned_seconds "$cases" >"$work/seconds"
mapfile -t seconds <"$work/seconds"
expected_pictures "$plain" <"$work/seconds" >"$work/expected"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_pictures WHAT PROGRAM...: PROGRAM prints the oracle's pictures.
expect_pictures() {
    local what=$1
    shift
    if ! "$@" "${seconds[@]}" >"$work/drawn" 2>"$work/err"; then
        fail "$what: exit status $?: $(head -c 300 "$work/err")"
    elif ! cmp -s "$work/drawn" "$work/expected"; then
        fail "$what: not the oracle's pictures ($(wc -c <"$work/drawn") bytes)"
    else
        echo "ok: $what"
    fi
}

# cmake_consumer NAME OPTIONS...: the consumer project configured and built.
cmake_consumer() {
    local name=$1
    shift
    cmake -S "$consumer" -B "$work/$name" "$@" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/$name" -j 2 >>"$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log"; fail "$name: the consumer project does not build"; return 1; }
}

installed_consumers() {
    local pc=(pkg-config) find=() linked
    if [ "$mode" = installed ]; then
        local prefix=$work/prefix
        cmake --install "$1" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
        local pc_file
        pc_file=$(find "$prefix" -name julia-letters.pc)
        [ -n "$pc_file" ] || { echo "no julia-letters.pc installed"; exit 1; }
        pc=(env "PKG_CONFIG_PATH=$(dirname "$pc_file")" pkg-config)
        find=("-DCMAKE_PREFIX_PATH=$prefix")
    fi
    local flags static_flags libdir
    flags=$("${pc[@]}" --cflags --libs julia-letters) || { fail "pkg-config knows no julia-letters"; return; }
    static_flags=$("${pc[@]}" --static --cflags --libs julia-letters)
    libdir=$("${pc[@]}" --variable=libdir julia-letters)
    [ -f "$libdir/libjulia-letters.so.1" ] || fail "pkg-config's libdir $libdir has no libjulia-letters.so.1"
    # shellcheck disable=SC2086 # pkg-config's flags are words
    if cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$consumer/../print_seconds.c" $flags -o "$work/c-shared"; then
        linked=$(readelf -dW "$work/c-shared" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
        [[ "$linked" == *libjulia-letters.so.1* ]] || fail "cc \$(pkg-config --libs) linked no shared library: $linked"
        expect_pictures "C, cc with pkg-config's flags, shared" env "LD_LIBRARY_PATH=$libdir" "$work/c-shared"
    else
        fail "cc with pkg-config's flags: $flags"
    fi
    # shellcheck disable=SC2086
    if cc -static -std=c99 -Wall -Wextra -Wpedantic -Werror "$consumer/../print_seconds.c" $static_flags -o "$work/c-static"; then
        ! grep -q '(NEEDED)' <<<"$(readelf -dW "$work/c-static")" || fail "cc -static \$(pkg-config --static) needs a shared library"
        expect_pictures "C, cc -static with pkg-config --static's flags" "$work/c-static"
    else
        fail "cc -static with pkg-config --static's flags: $static_flags"
    fi
    if cmake_consumer find-package -DJULIA_LETTERS_FROM=installed "${find[@]}"; then
        expect_pictures "C++, find_package(julia-letters 1)" "$work/find-package/print-seconds-cpp"
        expect_pictures "C, find_package(julia-letters 1)" "$work/find-package/print-seconds-c"
        if [ -x "$work/find-package/print-seconds-static" ]; then
            ! grep -q 'libjulia-letters' <<<"$(readelf -dW "$work/find-package/print-seconds-static")" ||
                fail "julia-letters::julia-letters-static linked the shared library"
            expect_pictures "C, find_package's julia-letters::julia-letters-static" "$work/find-package/print-seconds-static"
        else
            fail "find_package(julia-letters) gives no julia-letters::julia-letters-static"
        fi
    fi
    # A major version the library is not refuses.
    if cmake -S "$consumer" -B "$work/wrong-major" -DJULIA_LETTERS_FROM=installed -DJULIA_LETTERS_MAJOR=2 "${find[@]}" \
        >"$work/wrong-major.log" 2>&1; then
        fail "find_package(julia-letters 2) found version 1"
    fi
}

# subproject NAME OPTIONS...: the library as a subproject, and no more.
subproject() {
    local name=$1
    shift
    cmake_consumer "$name" "$@" || return 0
    expect_pictures "C++, $name" "$work/$name/print-seconds-cpp"
    expect_pictures "C, $name" "$work/$name/print-seconds-c"
    local tests
    tests=$(cd "$work/$name" && ctest -N | sed -n 's/^Total Tests: //p')
    [ "$tests" = 0 ] || fail "$name: the subproject adds $tests tests"
    grep -q '^CMAKE_BUILD_TYPE:STRING=$' "$work/$name/CMakeCache.txt" || fail "$name: the build type was set: $(grep '^CMAKE_BUILD_TYPE' "$work/$name/CMakeCache.txt")"
    local built
    built=$(find "$work/$name" -type f \( -name julia-letters -o -name 'julia-*-tests' -o -name 'julia-print-pictures' \) | head -n 3)
    [ -z "$built" ] || fail "$name: the subproject built programs: $built"
    grep -q 'BUILD_TESTING' "$work/$name/CMakeCache.txt" && fail "$name: the subproject included CTest"
    return 0
}

if [ "$mode" = subprojects ]; then
    subproject add-subdirectory -DJULIA_LETTERS_FROM=subdirectory "-DJULIA_LETTERS_SOURCE=$source_dir"
    # The source archive holds the tracked files, as the release's does.
    archive=$work/julia-letters-source.tar.gz
    if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
        (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | tar --null -T - --transform 's,^,julia-letters/,' -czf "$archive")
    else
        # A tree without git (an unpacked archive), but for its builds.
        tar -C "$(dirname "$source_dir")" --exclude='obj-*' --exclude='build*' --exclude=.pc -czf "$archive" "$(basename "$source_dir")"
    fi
    subproject fetch-content -DJULIA_LETTERS_FROM=fetched "-DJULIA_LETTERS_ARCHIVE=$archive"
else
    installed_consumers "${5:-}"
fi
((failures == 0)) || exit 1
echo "the library's users' builds draw the oracle's pictures of ${#seconds[@]} seconds"
