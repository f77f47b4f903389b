#!/usr/bin/env bash
# scripts/builds is the one table of the release's builds, and the rest
# follows it: each row's toolchain file is there (but for this machine's
# own CPU), with CI's workflow preset of its name; each row's release
# preset (release-KIND-NAME, release-web) exists, inherits the preset CI
# tests that toolchain with, and adds the release's flags (release-build);
# every release preset is a row's; every package a row needs is one that
# .ci/packages.sh lists for CI to install.
# Usage: builds_table_test.sh SOURCE_DIR
set -uo pipefail
[ $# -eq 1 ] && [ -f "$1/scripts/builds" ] && [ -f "$1/CMakePresets.json" ] ||
    { echo "usage: builds_table_test.sh SOURCE_DIR (with scripts/builds and CMakePresets.json)" >&2; exit 2; }
cd "$1" || exit 2
# shellcheck source=../../.ci/packages.sh
source .ci/packages.sh
known_packages=" ${readme_packages[*]} ${native_packages[*]} ${cross_packages[*]} ${windows_packages[*]} ${web_packages[*]} "
# Each configure preset: its name, whether hidden, the toolchain file it
# inherits (or "-"), whether it inherits release-build, and the workflow
# presets' names.
presets=$(node -e '
    const { configurePresets, workflowPresets } = require(process.argv[1]);
    const byName = Object.fromEntries(configurePresets.map((preset) => [preset.name, preset]));
    const chain = (preset) => [preset, ...[].concat(preset.inherits ?? []).flatMap((name) => chain(byName[name]))];
    for (const preset of configurePresets) {
      const presets = chain(preset);
      const toolchain = presets.find((each) => each.toolchainFile)?.toolchainFile.replace(/.*\//, "") ?? "-";
      const inherited = presets.slice(1).filter((each) => !each.hidden).map((each) => each.name).join(",") || "-";
      console.log(preset.name, preset.hidden ? "hidden" : "shown", toolchain,
                  presets.some((each) => each.name === "release-build") ? "release" : "-", inherited);
    }
    console.log("workflows", workflowPresets.map((workflow) => workflow.name).join(","));' "$PWD/CMakePresets.json") ||
    { echo "FAIL: node cannot read CMakePresets.json"; exit 1; }
workflows=",$(sed -n 's/^workflows //p' <<<"$presets"),"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
rows=0
release_presets=()
while read -r kind name toolchain _ _ packages; do
    [[ -n "$kind" && "$kind" != \#* ]] || continue
    rows=$((rows + 1))
    preset=release-$kind-$name
    [ "$kind" != web ] || preset="release-web"
    release_presets+=("$preset")
    row=$(grep "^$preset " <<<"$presets") || { fail "$kind $name: no preset $preset"; continue; }
    read -r _ hidden file release inherited <<<"$row"
    [ "$hidden" = shown ] && [ "$release" = release ] || fail "$preset does not inherit release-build, or is hidden"
    if [ -f "cmake/toolchains/$toolchain.cmake" ]; then
        [ "$file" = "$toolchain.cmake" ] || fail "$preset builds with $file, not cmake/toolchains/$toolchain.cmake"
        [[ "$workflows" == *",$toolchain,"* ]] || fail "$kind $name: CI has no workflow preset $toolchain"
    else
        [ "$file" = - ] || fail "$preset builds with $file, where $toolchain is this machine's own CPU"
    fi
    ci=${inherited%%,*}
    [[ "$ci" != - && "$workflows" == *",$ci,"* ]] || fail "$preset inherits no preset that CI runs ($inherited)"
    for package in ${packages//,/ }; do
        [[ "$known_packages" == *" $package "* ]] || fail "$kind $name needs $package, which .ci/packages.sh does not list"
    done
done <scripts/builds
((rows)) || fail "scripts/builds has no build"
while read -r name hidden _ release _; do
    [ "$hidden" = shown ] && [ "$release" = release ] || continue
    [[ " ${release_presets[*]} " == *" $name "* ]] || fail "the preset $name is no build of scripts/builds"
done < <(grep -v '^workflows ' <<<"$presets")
((failures == 0)) || exit 1
echo "the ${rows} builds of scripts/builds each have their release preset over CI's, and their packages"
