#!/bin/sh
# The program needs nothing but the C library at run time: no C++, maths or
# GCC runtime library is loaded just to be left unused.
set -eu
readelf=$1
program=$2
needed=$("$readelf" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "needed: $needed"
test "$needed" = "libc.so.6"
