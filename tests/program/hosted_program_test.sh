#!/usr/bin/env bash
# A program that the host runs under an emulator (Windows under wine, the
# WebAssembly program under Node.js), as a user runs it: to a file and a
# pipe, a pipe its reader has let fill up, with odd arguments and input,
# with output that cannot be written, and with the clock pinned; under
# Node.js with a file-size limit too, which Windows does not have: the
# cases of cases.txt, which the native runner runs too, and the runs of its
# own. Each run must exit with status 0, write nothing to standard error,
# and print the picture of a second it ran in: 1,920 bytes under Node.js,
# 1,944 on Windows, where each line ends in CR LF. The cases
# with the clock pinned, and Windows' console, are tests of their own; exit
# status 77: the console case cannot run here (no tmux).
# Usage: hosted_program_test.sh unpinned|pinned|console windows|node PICTURE_BYTES EMULATOR... -- PRINT_PICTURES PROGRAM
set -uo pipefail
usage() {
    echo "usage: hosted_program_test.sh unpinned|pinned|console windows|node PICTURE_BYTES EMULATOR... -- PRINT_PICTURES PROGRAM" >&2
    exit 2
}
[ $# -ge 6 ] || usage
cases=$1
system=$2
picture_bytes=$3
shift 3
case $cases in unpinned | pinned | console) ;; *) usage ;; esac
case $system in windows | node) ;; *) usage ;; esac
[[ $picture_bytes =~ ^[0-9]+$ ]] || usage
# shellcheck source=../support/emulator_and_programs.sh
source "$(dirname "$0")/../support/emulator_and_programs.sh"
emulator_and_programs 2 "$@"
print_pictures=${programs[0]}
program=${programs[1]}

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

# runner_notes: drops from $work/err the lines of wine's runner, which says
# there when it ran the program again because wine's server ended.
runner_notes() {
    [ "$system" != windows ] || sed -i '/^wine-run\.sh: /d' "$work/err"
}

# expect_run NAME STATUS BEFORE AFTER: the run that wrote $work/out and
# $work/err between the seconds BEFORE and AFTER exited cleanly and printed
# the picture of one of those seconds.
expect_run() {
    local name=$1 status=$2 before=$3 after=$4 second
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    runner_notes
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
    runner_notes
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

# expect_beginning NAME STATUS BEFORE AFTER BYTES: the run that wrote
# $work/out between the seconds BEFORE and AFTER exited cleanly and printed
# the first BYTES bytes of the picture of one of those seconds.
expect_beginning() {
    local name=$1 status=$2 before=$3 after=$4 bytes=$5 second
    expect_silent_exit "$name" "$status"
    [ "$(wc -c <"$work/out")" -eq "$bytes" ] || fail "$name: printed $(wc -c <"$work/out") bytes, not $bytes"
    for ((second = before; second <= after; ++second)); do
        cmp -s -n "$bytes" "$work/out" "$(picture_file "$second")" && return
    done
    fail "$name: not the beginning of the picture of any second from $before to $after"
}

# cases KIND: the program's cases of that kind (cases.txt, which the native
# runner reads too), one a line, their fields apart by tabs.
cases() {
    awk -F '\t' -v kind="$1" -v OFS='\t' '$1 == kind { $1 = ""; sub(/^\t/, ""); print }' "$(dirname "$0")/cases.txt"
}

# arguments WORDS: the words of a case's arguments, one a line, each ended
# by NUL: '' an empty one, repeat(N,WORD) N of WORD, word(N,C) one of N
# characters C.
arguments() {
    local word count
    for word in $1; do
        if [ "$word" = "''" ]; then
            printf '\0'
        elif [[ $word =~ ^repeat\(([0-9]+),(.+)\)$ ]]; then
            for ((count = 0; count < BASH_REMATCH[1]; ++count)); do printf '%s\0' "${BASH_REMATCH[2]}"; done
        elif [[ $word =~ ^word\(([0-9]+),(.)\)$ ]]; then
            head -c "${BASH_REMATCH[1]}" /dev/zero | tr '\0' "${BASH_REMATCH[2]}"
            printf '\0'
        else
            printf '%s\0' "$word"
        fi
    done
}

# The clock pinned: the seed is the low 32 bits of the second, past 2038 and
# 2106 too; the table's seconds draw pictures that differ pairwise.
pinned_cases() {
    local utc seed pictures=()
    while IFS=$'\t' read -r utc seed; do
        bash "$(dirname "$0")/../support/pinned_clock.sh" "$utc" "${emulator[@]}" "$program" </dev/null >"$work/out" 2>"$work/err"
        expect_silent_exit "at $utc" $?
        cmp -s "$work/out" "$(picture_file "$seed")" || fail "at $utc: not the picture of seed $seed"
        pictures+=("$(picture_file "$seed")")
    done < <(cases pinned)
    ((${#pictures[@]})) || fail "the table has no pinned case"
    [ "$(for picture in "${pictures[@]}"; do md5sum <"$picture"; done | sort -u | wc -l)" -eq "${#pictures[@]}" ] ||
        fail "the pinned seconds do not draw ${#pictures[@]} different pictures"
}

# Node.js only: writes that fail, or take part of a line, through a
# wrapper of Node's own writes loaded before the program.
node_write_fault_cases() {
    local wrapper before status
    wrapper=$(dirname "$0")/node_write_faults.js
    for line in 1 12 24; do
        before=$(date +%s)
        JULIA_WRITE_FAULT=fail:$line "${emulator[@]}" --require "$wrapper" "$program" </dev/null >"$work/out" 2>"$work/err"
        status=$?
        expect_beginning "a failed write at line $line" "$status" "$before" "$(date +%s)" $(((line - 1) * picture_bytes / 24))
    done
    before=$(date +%s)
    JULIA_WRITE_FAULT=short "${emulator[@]}" --require "$wrapper" "$program" </dev/null >"$work/out" 2>"$work/err"
    status=$?
    expect_run "writes that take half of each line" "$status" "$before" "$(date +%s)"
}

# Node.js only: a Node.js that runs no WebAssembly draws the same picture
# from the plain-JavaScript build; where that is missing too, the program
# says on one line why it cannot start, and fails.
node_without_webassembly_cases() {
    local flag before status lonely=$work/lonely
    for flag in --jitless --no-expose-wasm; do
        before=$(date +%s)
        "${emulator[@]}" "$flag" "$program" </dev/null >"$work/out" 2>"$work/err"
        status=$?
        # Node.js itself warns that --jitless turns WebAssembly off.
        sed -i '/^Warning: disabling flag --expose_wasm due to conflicting flags$/d' "$work/err"
        expect_run "node $flag" "$status" "$before" "$(date +%s)"
    done
    # The package without its plain build, and the command without its package.
    local missing
    for missing in plain.js "everything but the command"; do
        rm -rf "$lonely"
        mkdir -p "$lonely"
        if [ "$missing" = plain.js ]; then
            cp -R "$(dirname "$program")/." "$lonely/"
            rm "$lonely/plain.js"
        else
            cp "$program" "$lonely/"
        fi
        "${emulator[@]}" --no-expose-wasm "$lonely/$(basename "$program")" </dev/null >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" -eq 1 ] || fail "without WebAssembly, and without $missing: exit status $status, not 1"
        [ ! -s "$work/out" ] || fail "without WebAssembly, and without $missing: wrote to standard output"
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^julia-letters: cannot draw the picture: " "$work/err" ||
            fail "without WebAssembly, and without $missing: not one line that says why: $(head -c 300 "$work/err")"
    done
}

unpinned_cases() {
    run "to a file" </dev/null

    before=$(date +%s)
    "${emulator[@]}" "$program" </dev/null 2>"$work/err" | cat >"$work/out"
    expect_run "to a pipe" "${PIPESTATUS[0]}" "$before" "$(date +%s)"

    # The table's arguments and input, then its output that cannot be
    # written: the run still ends cleanly and silently.
    local name where input words given=()
    head -c 2000 /dev/zero | tr '\0' '\a' >"$work/noise"
    while IFS=$'\t' read -r name where input words; do
        [ "$where" = everywhere ] || [ "$system" != windows ] || continue
        mapfile -d '' -t given < <(arguments "$words")
        case $input in
            null) run "$name" "${given[@]}" </dev/null ;;
            closed) run "$name" "${given[@]}" <&- ;;
            noise) run "$name" "${given[@]}" <"$work/noise" ;;
            *) fail "$name: no input $input" ;;
        esac
    done < <(cases arguments)
    local output
    while IFS=$'\t' read -r name output; do
        case $output in
            closed) "${emulator[@]}" "$program" </dev/null >&- 2>"$work/err" ;;
            full) "${emulator[@]}" "$program" </dev/null >/dev/full 2>"$work/err" ;;
            # A pipe whose reader has gone before the first write: the
            # program's side is opened while this shell holds the other
            # end, which it then closes.
            no-reader)
                rm -f "$work/fifo"
                mkfifo "$work/fifo"
                bash -c 'exec 3<>"$1"; exec >"$1"; exec 3>&-; shift; exec "$@"' - "$work/fifo" \
                    "${emulator[@]}" "$program" </dev/null 2>"$work/err" ;;
            *) fail "$name: no output $output"; continue ;;
        esac
        expect_silent_exit "$name" $?
    done < <(cases unwritable)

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
    node_write_fault_cases
    node_without_webassembly_cases
    # A file that reaches its size limit (bash counts it in blocks of 1,024
    # bytes) keeps what fitted: the beginning of the picture.
    local limit bytes kept
    while read -r limit; do
        bytes=$((limit < picture_bytes ? limit : picture_bytes))
        before=$(date +%s)
        (ulimit -f $((limit / 1024)) && exec "${emulator[@]}" "$program" </dev/null >"$work/out" 2>"$work/err")
        status=$?
        after=$(date +%s)
        expect_silent_exit "a file-size limit of $limit bytes" "$status"
        [ "$(wc -c <"$work/out")" -eq "$bytes" ] ||
            fail "a file-size limit of $limit bytes: the file holds $(wc -c <"$work/out") bytes, not $bytes"
        kept=no
        for ((second = before; second <= after; ++second)); do
            cmp -s -n "$bytes" "$work/out" "$(picture_file "$second")" && kept=yes
        done
        [ "$kept" = yes ] ||
            fail "a file-size limit of $limit bytes: not the beginning of the picture of any second from $before to $after"
    done < <(cases size-limit)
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
