# shellcheck shell=bash
# Sourced by the release scripts, which check for every tool before they
# start. need COMMAND PACKAGE: notes PACKAGE when COMMAND is not on PATH;
# need_package PACKAGE: notes PACKAGE when dpkg has not installed it (one
# that brings no command of its own); stop_if_missing SCRIPT: ends the
# script, naming every package noted.
missing=()
need() { command -v "$1" >/dev/null || missing+=("$2"); }
need_package() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed" || missing+=("$1")
}
stop_if_missing() {
    ((${#missing[@]} == 0)) && return
    echo "$1 needs these Debian packages: ${missing[*]}" >&2
    exit 1
}
