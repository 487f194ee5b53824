#!/bin/bash
# Checks that every C++ source of the tree is formatted as .clang-format says
# (clang-format --dry-run): names the files that are not and exits 1.
#     check_format.sh <source root>
# Formatting a file: clang-format -i <file>.
set -euo pipefail
cd "$1"
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
# One clang-format for all files; it names each file that would change.
if ! report="$(clang-format --dry-run --Werror "${files[@]}" 2>&1)"; then
    echo "not formatted (clang-format -i <file>):"
    grep -o '^[^:]*\.\(cpp\|h\):' <<< "$report" | sort -u | tr -d ':' || echo "$report"
    exit 1
fi
echo "${#files[@]} files formatted"
