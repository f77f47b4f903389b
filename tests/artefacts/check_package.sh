#!/usr/bin/env bash
# The npm package file as a TypeScript user and the registry's linters see
# it: publint --strict and attw (Are the types wrong?) find nothing, and the
# bundled types resolve, installed into an empty folder, under node16
# resolution from an ES module and from CommonJS and under bundler
# resolution: picture(1) is a Promise<string> and picture("1") is a type
# error, and julia-letters/element gives the element's class (from require,
# the Promise of its definition). In a .tsx file under React 19's and
# Preact 10's JSX, with --strict and library checks on, the README's own
# example for each type-checks, and so do second={1797903812} and
# second="1797903812", while second={{}} is refused (and React's onLoad,
# which React never calls on a custom element). The tools, React's types and
# Preact come from tests/browser's lock file.
# Usage: scripts/check_package.sh PACKAGE.tgz
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_package.sh PACKAGE.tgz" >&2; exit 2; }
package=$(realpath -e "$1" 2>/dev/null) || { echo "no package $1" >&2; exit 2; }
tools=$(cd "$(dirname "$0")/../.." && pwd)/tests/browser/node_modules/.bin
if [ ! -x "$tools/tsc" ]; then
    echo "check_package.sh needs the tools of tests/browser: npm ci --prefix tests/browser" >&2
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

echo "== the element in React's and Preact's JSX"
modules=$tools/..
mkdir -p "$work/node_modules/@types"
ln -s "$modules/@types/react" "$work/node_modules/@types/react"
ln -s "$modules/preact" "$work/node_modules/preact"
tar -xzf "$package" -C "$work" package/README.md
examples=$work/package/README.md
for framework in react preact; do
    # The README's example for the framework, as it stands, and what its props take and refuse.
    awk -v framework="$framework" '
        /^```tsx$/ { code = ""; inside = 1; next }
        inside && /^```$/ { inside = 0; if (code ~ "from \"" framework "[\"/]") { printf "%s", code; exit } }
        inside { code = code $0 "\n" }' "$examples" >"$work/$framework-example.tsx"
    [ -s "$work/$framework-example.tsx" ] || { fail "the package README has no example for $framework"; continue; }
    {
        echo "import \"julia-letters/$framework\";"
        echo 'export const given = [<julia-letters second={1797903812} />, <julia-letters second="1797903812" />,'
        echo '  <julia-letters onload={(event: Event) => event.type} />,'
        echo '  // @ts-expect-error: a second is a number or a string'
        echo '  <julia-letters second={{}} />];'
        if [ "$framework" = react ]; then
            echo '// @ts-expect-error: React never calls onLoad on a custom element'
            echo 'export const never = <julia-letters onLoad={() => {}} />;'
        fi
    } >"$work/$framework-props.tsx"
    if (cd "$work" && "$tools/tsc" --noEmit --strict --skipLibCheck false --target es2022 --module esnext \
            --moduleResolution bundler --jsx react-jsx --jsxImportSource "$framework" \
            "$framework-example.tsx" "$framework-props.tsx") >"$work/tsc.log" 2>&1; then
        echo "ok: the README's example and the element's props under $framework's JSX"
    else
        cat "$work/tsc.log"
        fail "the README's example or the element's props under $framework's JSX"
    fi
done
echo "$((7 - failures)) passed, $failures failed"
((failures == 0))
