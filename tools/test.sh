#!/bin/sh
# Installs what is missing, builds with warnings as errors and the address
# and undefined-behaviour sanitizers, and runs every test (the rendering
# ones under a virtual display).
set -eu
cd "$(dirname "$0")/.."

sh tools/install-deps.sh
cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)"
xvfb-run -a -s "-screen 0 1280x720x24" \
    ctest --preset ci --parallel "$(nproc)" "$@"
