#!/bin/sh
# The Windows program needs no DLL beyond the system's own: the C and C++
# runtimes of the compiler are linked in.
set -eu
objdump=$1
program=$2
imported=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort -u | tr '\n' ' ')
echo "imports: $imported"
test "$imported" = "KERNEL32.DLL MSVCRT.DLL "
