# Sourced by the release scripts, which check for every tool before they
# start. need COMMAND PACKAGE: notes PACKAGE when COMMAND is not on PATH;
# stop_if_missing SCRIPT: ends the script, naming every package noted.
missing=()
need() { command -v "$1" >/dev/null || missing+=("$2"); }
stop_if_missing() {
    ((${#missing[@]} == 0)) && return
    echo "$1 needs these Debian packages: ${missing[*]}" >&2
    exit 1
}
