#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer and runs each for a
# bounded time (FUZZ_SECONDS, 20 by default), from a corpus kept in
# build/fuzz/corpus/<target>. A crash stops with the reproducer's path.
set -eu
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DFM_FUZZ=ON -DFM_BUILD_TESTS=OFF -DFM_BUILD_BENCH=OFF
cmake --build build/fuzz --parallel "$(nproc)"
for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    mkdir -p "build/fuzz/corpus/$name"
    echo "fuzzing $name for $seconds s"
    "build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="build/fuzz/$name-" \
        "build/fuzz/corpus/$name"
done
