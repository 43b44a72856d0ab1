#!/bin/sh
# Runs every fuzz target of the 'fuzz' preset for a bounded time (seconds
# from FM_FUZZ_SECONDS, 30 by default). Seeds: fuzz/corpus/<name>/ and the
# folders listed in fuzz/<name>.seeds, one a line, relative to the
# repository. New inputs go to a scratch folder, never into the repository.
# A crash, a hang past 10 s or a sanitizer report fails the run; the input
# is kept under build/fuzz/artifacts/.
set -eu
cd "$(dirname "$0")/.."

seconds="${FM_FUZZ_SECONDS:-30}"
build=build/fuzz/fuzz
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
found=0
for source in fuzz/*_fuzz.cpp; do
    [ -e "$source" ] || continue
    name=$(basename "$source" _fuzz.cpp)
    binary="$build/fm_${name}_fuzz"
    if [ ! -x "$binary" ]; then
        echo "fuzz: $binary is not built (cmake --build --preset fuzz)" >&2
        exit 1
    fi
    seeds=""
    [ -d "fuzz/corpus/$name" ] && seeds="fuzz/corpus/$name"
    if [ -f "fuzz/$name.seeds" ]; then
        while IFS= read -r folder; do
            [ -n "$folder" ] && seeds="$seeds $folder"
        done < "fuzz/$name.seeds"
    fi
    scratch=$(mktemp -d)
    echo "fuzz: $name for ${seconds} s"
    # shellcheck disable=SC2086
    if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/${name}-" "$scratch" $seeds > "$artifacts/$name.log" 2>&1; then
        tail -n 60 "$artifacts/$name.log" >&2
        rm -rf "$scratch"
        echo "fuzz: $name found a fault; the input is in $artifacts/" >&2
        exit 1
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$artifacts/$name.log" | sed "s/^/fuzz: $name /"
    rm -rf "$scratch"
    found=$((found + 1))
done
echo "fuzz: $found targets ran without a fault"
