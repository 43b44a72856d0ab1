#!/bin/sh
# Installs what is missing, builds an optimised game and starts it. Extra
# arguments go to the game, for instance --headless --seconds 60.
set -eu
cd "$(dirname "$0")/.."

sh tools/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)" --target formicarium
exec ./build/release/formicarium "$@"
