#!/usr/bin/env bash
# What the C library shows the systems that load and link it: the shared
# library's SONAME is libjulia-letters.so.MAJOR, it needs the C library
# alone and exports exactly the names of src/julia_letters.map, under its
# version node; every name the static archive defines is the library's
# (julia_letters_..., or C++ names under julia_letters::); and the library
# holds no writable data, so keeps no state.
# Usage: exports_test.sh READELF NM MAJOR EXPORTS_MAP SHARED_LIBRARY ARCHIVE
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: exports_test.sh READELF NM MAJOR EXPORTS_MAP SHARED_LIBRARY ARCHIVE" >&2; exit 2; }
readelf=$1 nm=$2 major=$3 map=$4 shared=$5 archive=$6
for file in "$map" "$shared" "$archive"; do
    [ -f "$file" ] || { echo "no $file"; exit 1; }
done
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

dynamic=$("$readelf" -dW "$shared")
soname=$(sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p' <<<"$dynamic")
[ "$soname" = "libjulia-letters.so.$major" ] || fail "SONAME '$soname', not libjulia-letters.so.$major"
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | tr '\n' ' ')
[[ "$needed" =~ ^libc\.so\.[0-9]+\ $ ]] || fail "the shared library needs: $needed"

# The names the map exports, and its version node.
node=$(sed -n 's/^\([A-Z_0-9]*\) {$/\1/p' "$map")
mapfile -t listed < <(sed -n 's/^ *\(julia_letters_[a-z_]*\);$/\1/p' "$map" | LC_ALL=C sort)
((${#listed[@]})) || fail "$map exports nothing"
exported=$("$nm" -D --defined-only "$shared" | awk '$2 != "A" { print $3 }' | LC_ALL=C sort | tr '\n' ' ')
expected=$(printf "%s@@$node\n" "${listed[@]}" | tr '\n' ' ')
[ "$exported" = "$expected" ] || fail "the shared library exports: $exported (not $expected)"

# -g: the archive's global names; C++ names read demangled.
mapfile -t defined < <("$nm" -g --defined-only -C "$archive" | awk 'NF >= 3 { $1 = $2 = ""; sub(/^  /, ""); print }')
((${#defined[@]})) || fail "the archive defines nothing"
for symbol in "${defined[@]}"; do
    # 32-bit x86's thunks for position-independent code are the compiler's,
    # hidden and weak, one copy kept of every object's.
    [[ "$symbol" =~ ^(julia_letters_[a-z0-9_]+|julia_letters::.*|__x86\.get_pc_thunk\.[a-z]+)$ ]] ||
        fail "the archive defines '$symbol'"
done
for name in "${listed[@]}"; do
    grep -qx "$name" <<<"$(printf '%s\n' "${defined[@]}")" || fail "the archive does not define $name"
done

# The library keeps no state: no object of the archive holds writable
# data (.data, .bss, their thread-local and small kinds) or a common
# symbol. Data made read-only once relocated (.data.rel.ro) is none, nor
# are ppc64's function descriptors (.opd) and table of contents (.toc).
# Threads drawing at once would catch shared state only where they meet;
# this holds on any machine, however loaded.
writable=$("$readelf" -SW "$archive" | sed -n 's/^ *\[ *[0-9]*\] //p' |
    awk '$1 ~ /^\.(t?data|t?bss|sdata|sbss)(\.|$)/ && $1 !~ /^\.data\.rel\.ro(\.|$)/ && $5 !~ /^0+$/ { print $1 }' |
    sort -u | tr '\n' ' ')
[ -z "$writable" ] || fail "the archive holds writable data, in $writable"
common=$("$nm" -C "$archive" | awk 'NF >= 3 && $2 == "C" { $1 = $2 = ""; sub(/^  /, ""); print }' | tr '\n' ' ')
[ -z "$common" ] || fail "the archive has common symbols: $common"
((failures == 0)) || exit 1
echo "$soname needs $needed, exports ${listed[*]} ($node); the archive's ${#defined[@]} names are all the library's," \
    "and it holds no writable data"
