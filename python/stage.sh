#!/bin/sh
# Lays out the Python package's source tree in OUT: this folder's files and,
# beside them, the library's sources (src/, include/) and the licence, as
# the package's source distribution holds them.
# Usage: python/stage.sh OUT
set -eu
[ $# -eq 1 ] || { echo "usage: stage.sh OUT" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
top=$here/..
mkdir -p "$1/src" "$1/include" "$1/julia_letters"
cp "$here/setup.py" "$here/pyproject.toml" "$here/MANIFEST.in" "$here/README.md" "$top/LICENSE" "$1/"
cp "$here"/julia_letters/*.py "$here"/julia_letters/*.pyi "$here"/julia_letters/*.c "$here/julia_letters/py.typed" "$1/julia_letters/"
cp "$top"/src/*.cpp "$top"/src/*.c "$top"/src/*.h "$1/src/"
cp "$top"/include/*.h "$1/include/"
