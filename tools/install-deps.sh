#!/bin/sh
# Installs the Debian packages Formicarium needs to build, test and run,
# skipping the work when every one of them is already there.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libfreetype-dev
fontconfig fonts-wqy-microhei
libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev
googletest libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth libgl1-mesa-dri
clang libclang-rt-14-dev
"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
