#!/usr/bin/env bash
# The npm package under every JavaScript runtime the README names, as its
# users get it: the package file installed by npm into an empty folder, and
# its command run by Node.js 18 (the line Debian 12 ships), 20, 22 and the
# newest, Bun and Deno, each as npm serves it (runtimes/package-lock.json
# holds their versions and hashes), and again with --jitless where the
# runtime has it. Each run of the command on pinned seconds must exit with
# status 0, write nothing else to standard error and print the picture of
# that second; so must the library, from import and from require, asked for
# the pictures of seconds -1, 0, 2^31, 2^32 and 253402300799, and the
# README's example for Node.js, as it stands; and the element, imported and
# required where there is no DOM, as a server's render does, must end with
# status 0 and write nothing.
# Usage: scripts/check_runtimes.sh PACKAGE.tgz README PICTURES...
#   PICTURES...  a command that prints the picture of the seed appended to it
set -euo pipefail
usage() {
    echo "usage: check_runtimes.sh PACKAGE.tgz README PICTURES..." >&2
    exit 2
}
[ $# -ge 3 ] || usage
package=$(realpath -e "$1" 2>/dev/null) || { echo "no package $1" >&2; exit 2; }
readme=$(realpath -e "$2" 2>/dev/null) || { echo "no README $2" >&2; exit 2; }
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/need.sh
source "$here/../../scripts/need.sh"
need npm npm
need faketime faketime
stop_if_missing check_runtimes.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== the runtimes, as their lock file has them"
# Where they are installed beside the lock file already (npm ci --prefix
# tests/artefacts/runtimes, as CI does before its jobs, so that no check
# waits on the registry), each at the version and hash the lock file
# gives, the check takes them; otherwise it installs them for itself.
installed=$here/runtimes/node_modules
if node -e '
    const [lock, installed] = process.argv.slice(1).map((file) => require(file).packages);
    const same = Object.entries(lock).every(([path, entry]) => path === "" ||
        (installed[path]?.version === entry.version && installed[path]?.integrity === entry.integrity));
    process.exit(same ? 0 : 1);' "$here/runtimes/package-lock.json" "$installed/.package-lock.json" 2>/dev/null; then
    modules=$installed
    echo "as installed in $installed"
else
    mkdir "$work/runtimes"
    cp "$here/runtimes/package.json" "$here/runtimes/package-lock.json" "$work/runtimes/"
    npm ci --prefix "$work/runtimes" --no-audit --no-fund --ignore-scripts >"$work/runtimes.log" 2>&1 ||
        { tail -n 20 "$work/runtimes.log"; echo "the runtimes did not install"; exit 1; }
    modules=$work/runtimes/node_modules
fi

echo "== the package, installed into an empty folder"
mkdir "$work/folder"
(cd "$work/folder" && npm install --offline --no-audit --no-fund "$package") >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "npm could not install $package"; exit 1; }
command=$work/folder/node_modules/.bin/julia-letters
[ -x "$command" ] || { echo "the package installs no command julia-letters"; exit 1; }

# The runtimes, each a command line that runs a script: NAME|COMMAND...
runtimes=()
# Each Node.js line that runtimes/package.json names (node18, node20, ...).
mapfile -t nodes < <(node -e 'for (const name of Object.keys(require(process.argv[1]).dependencies))
    if (/^node\d+$/.test(name)) console.log(name);' "$here/runtimes/package.json")
((${#nodes[@]})) || { echo "runtimes/package.json names no Node.js"; exit 1; }
for line in "${nodes[@]}"; do
    node=$modules/$line/bin/node
    runtimes+=("Node.js $("$node" --version)|$node" "Node.js $("$node" --version) --jitless|$node --jitless")
done
bun=$modules/@oven/bun-linux-x64/bin/bun
deno=$modules/@deno/linux-x64-glibc/deno
runtimes+=("Bun $("$bun" --version)|$bun")
echo "Bun has no --jitless: it runs once, as it is"
runtimes+=("Deno $("$deno" --version | head -n 1 | cut -d ' ' -f 2)|$deno run --allow-all"
           "Deno $("$deno" --version | head -n 1 | cut -d ' ' -f 2) --jitless|$deno run --allow-all --v8-flags=--jitless")

# The pinned seconds: the first of 1970, one past the 32-bit time_t's last,
# one past 2^32.
seconds=("1970-01-01 00:00:00" "2038-01-19 03:14:09" "2106-02-07 06:28:18")
failures=0
runs=0
# verdict WHAT EXPECTED STATUS: the run that wrote $work/out and $work/err
# exited with status 0, said nothing but Node.js's own word that --jitless
# turns WebAssembly off, and printed EXPECTED.
verdict() {
    local what=$1 expected=$2 status=$3
    runs=$((runs + 1))
    sed -i '/^Warning: disabling flag --expose_wasm due to conflicting flags$/d' "$work/err"
    if [ "$status" -ne 0 ] || [ -s "$work/err" ] || ! cmp -s "$work/out" "$expected"; then
        echo "FAIL: $what: status $status, $(wc -c <"$work/out") bytes, not the expected;" \
            "standard error: $(head -c 300 "$work/err")"
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}
for runtime in "${runtimes[@]}"; do
    name=${runtime%%|*}
    read -ra line <<<"${runtime#*|}"
    for when in "${seconds[@]}"; do
        second=$(TZ=UTC0 date -d "$when" +%s)
        status=0
        (cd "$work/folder" && bash "$here/../support/pinned_clock.sh" "$when" "${line[@]}" "$command") \
            </dev/null >"$work/out" 2>"$work/err" || status=$?
        "$@" "$((second % 2 ** 32))" | tr -d '\r' >"$work/expected"
        verdict "$name at $when UTC: the picture of second $second" "$work/expected" "$status"
    done
done

# The library, as users call it: import and require, and the README's example.
library_seconds=(-1 0 2147483648 4294967296 253402300799)
cat >"$work/folder/import.mjs" <<'SCRIPT'
import { picture } from "julia-letters";
for (const second of process.argv.slice(2)) process.stdout.write(await picture(Number(second)));
SCRIPT
cat >"$work/folder/require.cjs" <<'SCRIPT'
const { picture } = require("julia-letters");
(async () => {
  for (const second of process.argv.slice(2)) process.stdout.write(await picture(Number(second)));
})();
SCRIPT
cat >"$work/folder/element.mjs" <<'SCRIPT'
import "julia-letters/element";
import "julia-letters/react";
SCRIPT
cat >"$work/folder/element.cjs" <<'SCRIPT'
require("julia-letters/element").then(() => require("julia-letters/preact"));
SCRIPT
: >"$work/nothing"
sed -n '/^## Use it in your code/,/^## /p' "$readme" | sed -n '/^```js$/,/^```$/p' | sed '1d;$d' >"$work/folder/example.mjs"
example_second=$(grep -o 'picture([0-9]*)' "$work/folder/example.mjs" | grep -o '[0-9]\+') ||
    { echo "FAIL: the README has no example for Node.js that draws a given second"; exit 1; }
for second in "${library_seconds[@]}"; do
    "$@" "$(((second % 2 ** 32 + 2 ** 32) % 2 ** 32))"
done | tr -d '\r' >"$work/library-expected"
"$@" "$example_second" | tr -d '\r' >"$work/example-expected"
for runtime in "${runtimes[@]}"; do
    name=${runtime%%|*}
    read -ra line <<<"${runtime#*|}"
    for script in import.mjs require.cjs example.mjs element.mjs element.cjs; do
        expected=$work/library-expected
        arguments=("${library_seconds[@]}")
        said="the pictures of its seconds"
        case $script in
            example.mjs) expected=$work/example-expected arguments=() ;;
            element.*) expected=$work/nothing arguments=() said="no DOM, nothing defined, nothing written" ;;
        esac
        status=0
        (cd "$work/folder" && "${line[@]}" "$script" "${arguments[@]}") </dev/null >"$work/out" 2>"$work/err" || status=$?
        verdict "$name, $script: $said" "$expected" "$status"
    done
done
echo "$((runs - failures)) passed, $failures failed"
((failures == 0))
