#!/bin/sh
# What the program needs at run time. Linked dynamically: the C library and
# nothing else, no C++, maths or GCC runtime library loaded just to be left
# unused. Linked statically: nothing at all, neither a loader nor a library.
# Usage: linked_libraries_test.sh READELF PROGRAM dynamic|static
set -eu
readelf=$1
program=$2
linking=$3
needed=$("$readelf" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
interpreter=$("$readelf" -l "$program" | sed -n 's/.*Requesting program interpreter: \(.*\)\]/\1/p')
echo "needed: ${needed:-nothing}; loader: ${interpreter:-none}"
if [ "$linking" = static ]; then
    test -z "$needed$interpreter"
else
    test "$needed" = "libc.so.6" && test -n "$interpreter"
fi
