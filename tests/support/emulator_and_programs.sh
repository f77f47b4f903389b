# shellcheck shell=bash
# Sourced by the scripts whose command line ends "EMULATOR... -- PROGRAM...".
# emulator_and_programs COUNT ARGUMENT...: sets `emulator` to the words before
# "--" (none when the programs run as they are) and `programs` to the COUNT
# programs after it, each of which must be a file; calls the script's own
# usage otherwise.
emulator_and_programs() {
    local count=$1 program
    shift
    emulator=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        emulator+=("$1")
        shift
    done
    [ $# -eq $((count + 1)) ] || usage
    shift
    programs=("$@")
    for program in "${programs[@]}"; do
        [ -f "$program" ] || { echo "no program $program" >&2; exit 2; }
    done
}
