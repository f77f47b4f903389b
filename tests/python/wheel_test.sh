#!/usr/bin/env bash
# The Python package as its users get it: its source distribution built
# from the staged tree, the wheel built from that (where a C++ compiler is),
# one abi3 file for every CPython from 3.8 on; the wheel installed with pip
# into a fresh virtual environment with no network, and there, from
# outside the source tree, pytest's cases (test_julia_letters.py: the
# oracle's pictures of the pinned seconds, the TypeError, python3 -m) and
# mypy --strict, which accepts typed_caller.py and refuses each line of
# wrong_caller.py's mistakes. Given a release's wheel and source
# distribution, it builds that source distribution and tests that wheel.
# Usage: wheel_test.sh SOURCE_DIR PYTHON CASES PLAIN_PICTURES VERSION [WHEEL SDIST]
set -euo pipefail
usage="usage: wheel_test.sh SOURCE_DIR PYTHON CASES PLAIN_PICTURES VERSION [WHEEL SDIST]"
[ $# -eq 5 ] || [ $# -eq 7 ] || { echo "$usage" >&2; exit 2; }
source_dir=$(cd "$1" && pwd) python=$2 cases=$3 plain=$4 version=$5 released_wheel=${6:-} released_sdist=${7:-}
for file in "$released_wheel" "$released_sdist"; do
    [ -z "$file" ] || [ -f "$file" ] || { echo "no $file"; exit 1; }
done
here=$source_dir/tests/python
# shellcheck source=../c_library/seconds.sh
source "$source_dir/tests/c_library/seconds.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONDONTWRITEBYTECODE=1 PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1

if [ -n "$released_sdist" ]; then
    sdist=$released_sdist
else
    "$source_dir/python/stage.sh" "$work/stage"
    (cd "$work/stage" && "$python" setup.py -q sdist -d "$work/dist") >"$work/sdist.log" 2>&1 || { cat "$work/sdist.log"; exit 1; }
    # setuptools names it julia-letters-VERSION.tar.gz before 69, julia_letters-VERSION.tar.gz after.
    mapfile -t sdists < <(find "$work/dist" -name "julia?letters-$version.tar.gz")
    [ "${#sdists[@]}" -eq 1 ] || { ls "$work/dist"; echo "no one source distribution julia_letters-$version.tar.gz"; exit 1; }
    sdist=${sdists[0]}
fi
mkdir "$work/unpacked"
tar -xzf "$sdist" -C "$work/unpacked"
top=$(cd "$work/unpacked" && ls)
(cd "$work/unpacked/$top" && "$python" -m pip wheel --no-deps --no-build-isolation -w "$work/dist" .) \
    >"$work/wheel.log" 2>&1 || { cat "$work/wheel.log"; echo "the source distribution does not build"; exit 1; }
mapfile -t wheels < <(cd "$work/dist" && ls ./*.whl)
[ "${#wheels[@]}" -eq 1 ] || { echo "wheels: ${wheels[*]}"; exit 1; }
wheel=$work/dist/${wheels[0]#./}
if [ -n "$released_wheel" ]; then
    # The same files as the release's own wheel.
    [ "$(unzip -Z1 "$wheel" | sort)" = "$(unzip -Z1 "$released_wheel" | sort)" ] ||
        { echo "the source distribution's wheel holds other files than $(basename "$released_wheel")"; exit 1; }
    wheel=$released_wheel
fi
[[ "$(basename "$wheel")" == "julia_letters-$version-cp38-abi3-"*.whl ]] ||
    { echo "the wheel is $(basename "$wheel"), not one abi3 file for CPython 3.8 on"; exit 1; }
echo "$(basename "$sdist") builds; testing $(basename "$wheel")"

# Debian's pytest and mypy come from the system's packages; the package
# only from the wheel.
"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --no-deps "$wheel" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "pip does not install $(basename "$wheel")"; exit 1; }

pinned_seconds "$cases" >"$work/seconds"
expected_pictures "$plain" <"$work/seconds" >"$work/expected"
cd "$work"
JULIA_SECONDS=$work/seconds JULIA_EXPECTED_PICTURES=$work/expected JULIA_PROJECT_VERSION=$version \
    JULIA_SOURCE_DIR=$source_dir "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$here/test_julia_letters.py"

mypy=("$work/venv/bin/python" -m mypy --strict --no-incremental --cache-dir=/dev/null)
"${mypy[@]}" "$here/typed_caller.py" || { echo "mypy --strict refuses a typed caller"; exit 1; }
status=0
"${mypy[@]}" "$here/wrong_caller.py" >"$work/mypy.log" 2>&1 || status=$?
cat "$work/mypy.log"
[ "$status" -eq 1 ] || { echo "mypy --strict took wrong_caller.py (status $status)"; exit 1; }
for line in 4 5 6; do
    grep -q "wrong_caller.py:$line: error" "$work/mypy.log" || { echo "mypy --strict took line $line of wrong_caller.py"; exit 1; }
done
echo "the wheel installs, draws and types as its users need"
