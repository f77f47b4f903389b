#!/usr/bin/env bash
# The style is the tools': every C and C++ file as clang-format formats it
# (.clang-format), and every JavaScript file with nothing ESLint finds, not
# a warning (eslint.config.mjs). The files are those git tracks, or, in a
# tree without git, those under the source folder but its builds'.
# Usage: style_test.sh SOURCE_DIR CLANG_FORMAT ESLINT
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: style_test.sh SOURCE_DIR CLANG_FORMAT ESLINT" >&2; exit 2; }
source_dir=$1 clang_format=$2 eslint=$3
for tool in "$clang_format" "$eslint"; do
    [ -x "$tool" ] || { echo "no $tool"; exit 1; }
done
cd "$source_dir"
[ -f .clang-format ] && [ -f eslint.config.mjs ] || { echo "$source_dir has no .clang-format or eslint.config.mjs"; exit 1; }
# files PATTERN...: the tree's files of those names.
files() {
    if git rev-parse --show-toplevel >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- "$@"
    else
        local names=() pattern
        for pattern in "$@"; do names+=(-o -name "$pattern"); done
        find . \( -name node_modules -o -name 'build*' -o -name 'obj-*' -o -name debian \) -prune -o -type f \
            \( "${names[@]:1}" \) -print | sed 's|^\./||'
    fi
}
mapfile -t sources < <(files '*.c' '*.cpp' '*.h' '*.hpp')
mapfile -t scripts < <(files '*.js' '*.mjs' '*.cjs' | grep -E '^(js|web|tests|bench|src)/')
((${#sources[@]})) && ((${#scripts[@]})) || { echo "no C, C++ or JavaScript files in $source_dir"; exit 1; }
status=0
"$clang_format" --dry-run --Werror "${sources[@]}" || { echo "clang-format would change the files above"; status=1; }
"$eslint" --max-warnings 0 --no-warn-ignored "${scripts[@]}" || { echo "ESLint finds the above"; status=1; }
((status == 0)) || exit 1
echo "${#sources[@]} C and C++ files as clang-format has them; ${#scripts[@]} JavaScript files with nothing ESLint finds"
