#!/usr/bin/env bash
# The npm package file as a TypeScript user and the registry's linters see
# it: publint --strict and attw (Are the types wrong?) find nothing, and the
# bundled types resolve, installed into an empty folder, under node16
# resolution from an ES module and from CommonJS and under bundler
# resolution: picture(1) is a Promise<string> and picture("1") is a type
# error, and julia-letters/element gives the element's class (from require,
# the Promise of its definition). The tools come from web/browser-test's
# lock file.
# Usage: scripts/check_package.sh PACKAGE.tgz
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_package.sh PACKAGE.tgz" >&2; exit 2; }
package=$(realpath -e "$1" 2>/dev/null) || { echo "no package $1" >&2; exit 2; }
tools=$(cd "$(dirname "$0")/.." && pwd)/web/browser-test/node_modules/.bin
if [ ! -x "$tools/tsc" ]; then
    echo "check_package.sh needs the tools of web/browser-test: npm ci --prefix web/browser-test" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== publint --strict and attw"
"$tools/publint" --strict "$package" >"$work/publint.log" 2>&1 || { cat "$work/publint.log"; fail "publint"; }
"$tools/attw" --no-color "$package" >"$work/attw.log" 2>&1 || { cat "$work/attw.log"; fail "attw"; }
grep -q "No problems found" "$work/attw.log" || { cat "$work/attw.log"; fail "attw found problems"; }

echo "== the types, installed into an empty folder"
(cd "$work" && npm init -y >/dev/null && npm install --offline --no-audit --no-fund "$package") >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "npm could not install $package"; exit 1; }
# The same lines in each mode: the type of the picture, and a string refused.
usage='const drawn: Promise<string> = picture(1);
// @ts-expect-error: a second is a number
picture("1");
// @ts-expect-error: the picture is a string
const wrong: Promise<number> = picture(1);
export { drawn, wrong };'
# The element: its class for the tag's name, and from require the Promise of its definition.
element='import { JuliaLettersElement } from "julia-letters/element";
const shown: JuliaLettersElement = document.createElement("julia-letters");
const second: number | null = shown.second;
export { shown, second };'
printf 'import { picture } from "julia-letters";\n%s\n%s\n' "$usage" "$element" >"$work/esm.mts"
printf 'import { picture } from "julia-letters";\n%s\n%s\n' "$usage" "$element" >"$work/bundled.ts"
printf 'import library = require("julia-letters");\nimport defined = require("julia-letters/element");\nconst { picture } = library;\nconst ready: Promise<void> = defined;\nexport { ready };\n%s\n' \
    "$usage" >"$work/commonjs.cts"
for mode in "node16 ES module|esm.mts|--module node16 --moduleResolution node16" \
            "node16 CommonJS|commonjs.cts|--module node16 --moduleResolution node16" \
            "bundler|bundled.ts|--module esnext --moduleResolution bundler"; do
    IFS='|' read -r name file options <<<"$mode"
    # shellcheck disable=SC2086 # the options are words
    if (cd "$work" && "$tools/tsc" --noEmit --strict --target es2022 $options "$file") >"$work/tsc.log" 2>&1; then
        echo "ok: the types under $name resolution"
    else
        cat "$work/tsc.log"
        fail "the types under $name resolution"
    fi
done
echo "$((5 - failures)) passed, $failures failed"
((failures == 0))
