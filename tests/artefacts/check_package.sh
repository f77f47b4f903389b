#!/usr/bin/env bash
# The npm package file as a TypeScript user and the registry's linters see
# it: publint --strict and attw (Are the types wrong?) find nothing, and the
# bundled types hold, installed into an empty folder, under the oldest
# TypeScript the README names (5.0) and the newest (the lock file's):
# - under node16 resolution from an ES module and from CommonJS, and under
#   bundler and node10 resolution: picture(1) is a Promise<string> and
#   picture("1") is a type error, and the tag's name gives the element's
#   class (from require too, beside the Promise of its definition);
# - in .tsx files under React's JSX (@types/react 18.0, 18.2.5, 18.3 and 19,
#   classic and automatic) and Preact's (10.19, 10.29 and 11, library checks
#   on and off), from an ES module and from CommonJS: the README's example
#   for each framework, the framework's own elements, second={1797903812}
#   and second="1797903812" pass, while second={{}}, an unknown element and
#   (Preact) an unknown attribute or (React) onLoad, which React never calls
#   on a custom element, are refused; a class's defaultProps are read.
# The tools, the frameworks' types and the older versions come from
# tests/browser's lock file.
# Usage: scripts/check_package.sh PACKAGE.tgz
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_package.sh PACKAGE.tgz" >&2; exit 2; }
package=$(realpath -e "$1" 2>/dev/null) || { echo "no package $1" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
modules=$here/../browser/node_modules
tools=$modules/.bin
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
# The cases, a line each for check_types.mjs: name, folder, options, files.
cases=$work/cases.tsv
case_line() { printf '%s\t%s\t%s\t%s\n' "$@" >>"$cases"; }
strict="--noEmit --strict --target es2022 --skipLibCheck"
bundler="--module esnext --moduleResolution bundler"
node16="--module node16 --moduleResolution node16"

# The same lines in each mode: the type of the picture, and a string refused.
usage='const drawn: Promise<string> = picture(1);
// @ts-expect-error: a second is a number
picture("1");
// @ts-expect-error: the picture is a string
const wrong: Promise<number> = picture(1);
export { drawn, wrong };'
# The element's class for the tag's name, from import and from require.
tag='const shown = document.createElement("julia-letters");
const second: number | null = shown.second;
// @ts-expect-error: the second is a number or null
const named: string = shown.second;
const typed: HTMLElementTagNameMap["julia-letters"] = shown;
export { shown, second, named, typed };'
element='import { JuliaLettersElement } from "julia-letters/element";
const element: JuliaLettersElement = document.createElement("julia-letters");
export { element };'
printf 'import { picture } from "julia-letters";\n%s\n%s\n%s\n' "$usage" "$element" "$tag" >"$work/esm.mts"
cp "$work/esm.mts" "$work/bundled.ts"
printf 'import library = require("julia-letters");\nimport defined = require("julia-letters/element");\nconst { picture } = library;\nconst ready: Promise<void> = defined;\nexport { ready };\n%s\n%s\n' \
    "$usage" "$tag" >"$work/commonjs.cts"
case_line "node16 ES module" "$work" "$strict false $node16" esm.mts
case_line "node16 CommonJS" "$work" "$strict false $node16" commonjs.cts
case_line "bundler" "$work" "$strict false $bundler" bundled.ts
case_line "node10" "$work" "$strict false --module commonjs --moduleResolution node10" bundled.ts

tar -xzf "$package" -C "$work" package/README.md
for framework in react preact; do
    # The README's example for the framework, as it stands.
    awk -v framework="$framework" '
        /^```tsx$/ { code = ""; inside = 1; next }
        inside && /^```$/ { inside = 0; if (code ~ "from \"" framework "[\"/]") { printf "%s", code; exit } }
        inside { code = code $0 "\n" }' "$work/package/README.md" >"$work/$framework-example.tsx"
    [ -s "$work/$framework-example.tsx" ] || fail "the package README has no example for $framework"
    # What the element's props take and refuse, beside the framework's own elements.
    {
        [ "$framework" = react ] && echo 'import * as React from "react";'
        echo "import \"julia-letters/$framework\";"
        echo 'export const given = [<julia-letters second={1797903812} />, <julia-letters second="1797903812" />,'
        echo '  <julia-letters onload={(event: Event) => event.type} title="a picture" />,'
        echo '  <julia-letters onClick={(event) => event.currentTarget.second} />,'
        echo '  <div id="page"><span>a picture</span></div>,'
        echo '  // @ts-expect-error: a second is a number or a string'
        echo '  <julia-letters second={{}} />,'
        echo '  // @ts-expect-error: no such element'
        echo '  <no-such-element />];'
        if [ "$framework" = react ]; then
            echo '// @ts-expect-error: React never calls onLoad on a custom element'
            echo 'export const never = <julia-letters onLoad={() => {}} />;'
            echo 'export const version = React.version;'
        else
            echo '// @ts-expect-error: no such attribute'
            echo 'export const unknown = <julia-letters nosuch="1" />;'
        fi
    } >"$work/$framework-props.tsx"
done
# A class's defaultProps, which React's types read.
printf '%s\n' 'import * as React from "react";' 'import "julia-letters/react";' \
    'class Sized extends React.Component<{ name: string; size: number }> {' \
    '  static defaultProps = { size: 1 };' \
    '  render() { return <julia-letters title={this.props.name} second={this.props.size} />; }' \
    '}' 'export const sized = <Sized name="a picture" />;' >"$work/react-defaults.tsx"

# A folder for each version of a framework: the package as npm put it, the
# framework's types from the lock file, and the files to check.
framework_folder() { # FOLDER TYPE NAME LOCKED [FILE...]
    local folder=$work/$1
    mkdir -p "$folder/node_modules/@types"
    cp -R "$work/node_modules/julia-letters" "$folder/node_modules/"
    ln -s "$modules/$4" "$folder/node_modules/$3"
    printf '{ "type": "%s" }\n' "$2" >"$folder/package.json"
    shift 4
    for file; do cp "$work/$file" "$folder/"; done
}
for types in types-react-18.0 types-react-18.2.5 types-react-18.3 @types/react; do
    framework_folder "$types" module @types/react "$types" react-example.tsx react-props.tsx react-defaults.tsx
    case_line "$types, automatic JSX" "$work/$types" "$strict false $bundler --jsx react-jsx" \
        "react-example.tsx react-props.tsx react-defaults.tsx"
    # Before 18.2.6 the classic transform reads React.JSX, which has no
    # LibraryManagedAttributes there, so no defaults (the README says so).
    defaults=" react-defaults.tsx"
    [[ $types = types-react-18.[02]* ]] && defaults=
    case_line "$types, classic JSX" "$work/$types" "$strict false $bundler --jsx react" "react-props.tsx$defaults"
done
for version in preact-10.19 preact preact-11; do
    framework_folder "$version" module preact "$version" preact-example.tsx preact-props.tsx
    for checks in on off; do
        skip=$([ $checks = on ] && echo false || echo true)
        case_line "$version, library checks $checks" "$work/$version" \
            "$strict $skip $bundler --jsx react-jsx --jsxImportSource preact" "preact-example.tsx preact-props.tsx"
    done
done
for framework in react preact; do
    name=$([ $framework = react ] && echo @types/react || echo preact)
    framework_folder "$framework-commonjs" commonjs "$name" "$name" "$framework-props.tsx"
    case_line "$framework from CommonJS" "$work/$framework-commonjs" \
        "$strict false $node16 --jsx react-jsx --jsxImportSource $framework" "$framework-props.tsx"
done

checked=$(wc -l <"$cases")
for typescript in typescript typescript-5.0; do
    status=0
    node "$here/check_types.mjs" "$modules/$typescript" "$cases" || status=$?
    failures=$((failures + status))
done
echo "$((2 + 2 * checked - failures)) passed, $failures failed"
((failures == 0))
