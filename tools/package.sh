#!/bin/sh
# Builds the Debian package formicarium_<version>_<arch>.deb in the
# repository's root (optimised, stripped, installed under /usr) and checks
# it (tools/check-package.sh: lintian and the validators). Then:
#   sudo apt install ./formicarium_*.deb
set -eu
cd "$(dirname "$0")/.."

sh tools/install-deps.sh
cmake --preset package
cmake --build --preset package --parallel "$(nproc)"
rm -f build/package/formicarium_*.deb
(cd build/package && cpack -G DEB)
deb=$(cd build/package && ls formicarium_*.deb)
cp "build/package/$deb" .
sh tools/check-package.sh "$deb"
echo "$deb"
