#!/bin/sh
# Builds the Debian package formicarium_<version>_<arch>.deb in the
# repository's root (optimised, stripped, installed under /usr). Then:
#   sudo apt install ./formicarium_*.deb
set -eu
cd "$(dirname "$0")/.."

sh tools/install-deps.sh
cmake --preset package
cmake --build --preset package --parallel "$(nproc)"
rm -f build/package/formicarium_*.deb
(cd build/package && cpack -G DEB)
cp build/package/formicarium_*.deb .
ls formicarium_*.deb
