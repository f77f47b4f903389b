#!/usr/bin/env bash
# A program that the host runs under an emulator (Windows under wine, the
# WebAssembly program under Node.js), as a user runs it: to a file and a
# pipe, a pipe its reader has let fill up, with odd arguments and input,
# with output that cannot be written, and with the clock pinned; under
# Node.js with a file-size limit too, which Windows does not have. Each run must exit with status 0, write nothing to
# standard error, and print the picture of a second it ran in: 1,920 bytes
# under Node.js, 1,944 on Windows, where each line ends in CR LF. The cases
# with the clock pinned, and Windows' console, are tests of their own; exit
# status 77: the console case cannot run here (no tmux).
# Usage: hosted_program_test.sh unpinned|pinned|console windows|node EMULATOR... -- PRINT_PICTURES PROGRAM
set -uo pipefail
cases=$1
system=$2
shift 2
emulator=()
while [ "$1" != "--" ]; do
    emulator+=("$1")
    shift
done
print_pictures=$2
program=$3
picture_bytes=1920
[ "$system" = node ] || picture_bytes=1944

work=$(mktemp -d)
socket=julia-console-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# picture_file SEED: a file holding the picture of SEED, as the program prints it.
picture_file() {
    local file=$work/picture-$1
    if [ ! -s "$file" ]; then
        if [ "$system" = node ]; then
            "${emulator[@]}" "$print_pictures" "$1" | tr -d '\r' >"$file"
        else
            "${emulator[@]}" "$print_pictures" "$1" | tr -d '\r' | sed 's/$/\r/' >"$file"
        fi
    fi
    echo "$file"
}

# expect_run NAME STATUS BEFORE AFTER: the run that wrote $work/out and
# $work/err between the seconds BEFORE and AFTER exited cleanly and printed
# the picture of one of those seconds.
expect_run() {
    local name=$1 status=$2 before=$3 after=$4 second
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    [ ! -s "$work/err" ] || fail "$name: wrote to standard error: $(head -c 200 "$work/err")"
    [ "$(wc -c <"$work/out")" -eq "$picture_bytes" ] ||
        fail "$name: printed $(wc -c <"$work/out") bytes, not $picture_bytes"
    for ((second = before; second <= after; ++second)); do
        cmp -s "$work/out" "$(picture_file "$second")" && return
    done
    fail "$name: not the picture of any second from $before to $after"
}

# expect_silent_exit NAME STATUS: the run exited with status 0 and wrote
# nothing to standard error.
expect_silent_exit() {
    local name=$1 status=$2
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    [ ! -s "$work/err" ] || fail "$name: wrote to standard error: $(head -c 200 "$work/err")"
}

# run NAME ARGUMENT...: runs the program with the arguments, input from
# /dev/null unless the caller redirects it, output to $work/out.
run() {
    local name=$1 before status
    shift
    before=$(date +%s)
    "${emulator[@]}" "$program" "$@" >"$work/out" 2>"$work/err"
    status=$?
    expect_run "$name" "$status" "$before" "$(date +%s)"
}

# The clock pinned: the seed is the low 32 bits of the second, past 2038 and 2106 too.
pinned_cases() {
    while read -r day time seed; do
        bash "$(dirname "$0")/pinned_clock.sh" "$day $time" "${emulator[@]}" "$program" </dev/null >"$work/out" 2>"$work/err"
        expect_silent_exit "at $day $time" $?
        cmp -s "$work/out" "$(picture_file "$seed")" || fail "at $day $time: not the picture of seed $seed"
    done <<'CASES'
1970-01-01 00:00:00 0
2038-01-19 03:14:08 2147483648
2106-02-07 06:28:15 4294967295
2106-02-07 06:28:16 0
2200-01-01 00:00:00 2963151104
CASES
}

unpinned_cases() {
    run "to a file" </dev/null

    before=$(date +%s)
    "${emulator[@]}" "$program" </dev/null 2>"$work/err" | cat >"$work/out"
    expect_run "to a pipe" "${PIPESTATUS[0]}" "$before" "$(date +%s)"

    run "--help" --help </dev/null
    run "option-like arguments" -h --version - -- "" </dev/null
    run "a 20,000-character argument" "$(head -c 20000 /dev/zero | tr '\0' x)" </dev/null
    # shellcheck disable=SC2046
    run "1,000 arguments" $(yes 24 | head -n 1000) </dev/null
    run "standard input closed" <&-
    head -c 2000 /dev/zero | tr '\0' '\a' >"$work/noise"
    run "noise on standard input" - <"$work/noise"

    # Output that cannot be written: the run still ends cleanly and silently.
    "${emulator[@]}" "$program" </dev/null >&- 2>"$work/err"
    expect_silent_exit "standard output closed" $?
    "${emulator[@]}" "$program" </dev/null >/dev/full 2>"$work/err"
    expect_silent_exit "standard output a full device" $?
    # A pipe whose reader has gone before the first write: the program's side is
    # opened while this shell holds the other end, which it then closes.
    mkfifo "$work/fifo"
    bash -c 'exec 3<>"$1"; exec >"$1"; exec 3>&-; shift; exec "$@"' - "$work/fifo" \
        "${emulator[@]}" "$program" </dev/null 2>"$work/err"
    expect_silent_exit "a pipe without a reader" $?

    # A pipe that its reader has let fill up: the program waits until the
    # reader drains it, as the native program waits, and its picture
    # arrives whole after the 65,536 bytes that filled the pipe.
    before=$(date +%s)
    {
        head -c 65536 /dev/zero | tr '\0' .
        "${emulator[@]}" "$program" </dev/null 2>"$work/err"
        echo $? >"$work/status"
    } | (sleep 3 && cat) >"$work/full-pipe"
    after=$(date +%s)
    tail -c "+65537" "$work/full-pipe" >"$work/out"
    expect_run "a pipe its reader has let fill up" "$(cat "$work/status")" "$before" "$after"

    [ "$system" = node ] || return 0
    # A file that reaches its size limit (bash counts it in blocks of 1,024
    # bytes) keeps what fitted: the beginning of the picture.
    before=$(date +%s)
    (ulimit -f 1 && exec "${emulator[@]}" "$program" </dev/null >"$work/out" 2>"$work/err")
    status=$?
    after=$(date +%s)
    expect_silent_exit "a file-size limit of 1,024 bytes" "$status"
    [ "$(wc -c <"$work/out")" -eq 1024 ] || fail "a file-size limit of 1,024 bytes: the file holds $(wc -c <"$work/out") bytes"
    kept=no
    for ((second = before; second <= after; ++second)); do
        cmp -s -n 1024 "$work/out" "$(picture_file "$second")" && kept=yes
    done
    [ "$kept" = yes ] || fail "a file-size limit of 1,024 bytes: not the beginning of the picture of any second from $before to $after"
}

# A console: the screen shows the picture. Wine draws its console on a
# terminal with escape sequences, so the screen is compared, not the bytes.
console_case() {
    if ! command -v tmux >/dev/null; then
        echo "tmux not found: the console case is left out"
        exit 77
    fi
    printf '%q ' "${emulator[@]}" "$program" >"$work/console-command"
    before=$(date +%s)
    tmux -L "$socket" new-session -d -x 100 -y 30 \
        "$(cat "$work/console-command") 2>$work/err </dev/null; echo \$? >$work/console-status; tmux -L $socket wait-for -S ran; sleep 600"
    timeout 120 tmux -L "$socket" wait-for ran
    after=$(date +%s)
    tmux -L "$socket" capture-pane -p -t 0 | sed 's/ *$//' | head -n 24 >"$work/screen"
    tmux -L "$socket" kill-server 2>/dev/null
    expect_silent_exit "a console" "$(cat "$work/console-status" 2>/dev/null || echo 'none')"
    shown=no
    for ((second = before; second <= after; ++second)); do
        if tr -d '\r' <"$(picture_file "$second")" | sed 's/ *$//' | cmp -s - "$work/screen"; then
            shown=yes
        fi
    done
    [ "$shown" = yes ] || { fail "a console: the screen does not show the picture"; cat "$work/screen"; }
}

case $cases in
    unpinned) unpinned_cases ;;
    pinned) pinned_cases ;;
    console) console_case ;;
esac

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "every case passed"
