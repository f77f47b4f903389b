#!/usr/bin/env bash
# The README's first line installs exactly the Debian packages that
# .ci/packages.sh lists for the README's commands, readme_packages: the
# list CI and the Debian 13 job install from, so the two cannot drift apart.
# Usage: readme_packages_test.sh SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] && [ -f "$1/README.md" ] && [ -f "$1/.ci/packages.sh" ] ||
    { echo "usage: readme_packages_test.sh SOURCE_DIR (with README.md and .ci/packages.sh)" >&2; exit 2; }
# shellcheck source=../../.ci/packages.sh
source "$1/.ci/packages.sh"
# The first line of the README's first block of commands.
line=$(awk '/^```sh$/ { getline; print; exit }' "$1/README.md")
[[ $line == *"apt-get install -y "* ]] || { echo "FAIL: the README's first line installs nothing: $line"; exit 1; }
words=${line#*apt-get install -y }
read -ra installed <<<"${words%%#*}"
if [ "$(printf '%s\n' "${installed[@]}" | sort)" != "$(printf '%s\n' "${readme_packages[@]}" | sort)" ]; then
    echo "FAIL: the README installs ${installed[*]}; .ci/packages.sh lists ${readme_packages[*]}"
    exit 1
fi
echo "the README installs the ${#installed[@]} packages .ci/packages.sh lists for it"
