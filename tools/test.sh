#!/bin/sh
# Installs what is missing, checks the layout of the C++ files, builds with
# warnings as errors and the address and undefined-behaviour sanitizers,
# runs every test (the rendering ones under a virtual display), then builds
# the fuzz targets with clang and runs each for a bounded time
# (FM_FUZZ_SECONDS, see tools/fuzz.sh).
set -eu
cd "$(dirname "$0")/.."

sh tools/install-deps.sh
sh tools/check-format.sh
cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)"
xvfb-run -a -s "-screen 0 1280x720x24" \
    ctest --preset ci --parallel "$(nproc)" "$@"

cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"
sh tools/fuzz.sh
