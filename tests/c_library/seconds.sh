# shellcheck shell=bash
# Sourced: the seconds whose pictures the C library's tests check, and the
# pictures the plain oracle draws for them.

# pinned_seconds CASES: the seconds the program's cases pin
# (tests/program/cases.txt), and seconds before 1970 and far past 2^32,
# which only the library can be given: one a line.
pinned_seconds() {
    local kind utc _
    while IFS=$'\t' read -r kind utc _; do
        [ "$kind" = pinned ] || continue
        TZ=UTC0 date -d "$utc" +%s || return 1
    done <"$1"
    # 1969-12-31 23:59:59, 1900-01-01, -2^32 + 5, 5 * 2^32 + the README's
    # second, and the ends of int64_t.
    printf '%s\n' -1 -2208988800 -4294967291 23272422372 -9223372036854775808 9223372036854775807
}

# expected_pictures PLAIN_PICTURES [EMULATOR...] < SECONDS: the plain
# oracle's picture of each second's low 32 bits, in turn.
expected_pictures() {
    local plain=$1 second seeds=()
    shift
    while read -r second; do
        seeds+=("$((second & 0xffffffff))")
    done
    "$@" "$plain" "${seeds[@]}"
}
