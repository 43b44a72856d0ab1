#!/bin/sh
# Fails when a C++ file under src/, tests/, bench/, fuzz/ or tools/ is not
# laid out as .clang-format says, naming each such file. Run
# "sh tools/check-format.sh --fix" to rewrite them in place.
set -eu
cd "$(dirname "$0")/.."

files=$(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi

unformatted=""
for file in $files; do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted="$unformatted $file"
    fi
done
if [ -n "$unformatted" ]; then
    echo "Not in the house layout (sh tools/check-format.sh --fix):" >&2
    for file in $unformatted; do echo "  $file" >&2; done
    exit 1
fi
