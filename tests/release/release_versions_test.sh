#!/bin/sh
# The version lives in the build files; both changelogs' latest entries and
# the npm package's package.json must name it, so a release never ships with
# a stale one.
# Usage: release_versions_test.sh SOURCE_DIR VERSION
set -eu
source_dir=$1
version=$2
changelog=$(sed -n 's/^## \[\{0,1\}\([0-9][^] ]*\).*/\1/p' "$source_dir/CHANGELOG.md" | head -n 1)
[ "$changelog" = "$version" ] || { echo "CHANGELOG.md's latest entry is '$changelog', not $version"; exit 1; }
debian=$(sed -n '1s/^julia-letters (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
[ "$debian" = "$version" ] || { echo "debian/changelog's latest entry is '$debian', not $version"; exit 1; }
package=$(sed -n 's/^  "version": "\([^"]*\)",$/\1/p' "$source_dir/js/package.json")
[ "$package" = "$version" ] || { echo "js/package.json's version is '$package', not $version"; exit 1; }
echo "version $version everywhere"
