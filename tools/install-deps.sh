#!/bin/sh
# Installs the Debian packages Formicarium needs to build, test and run,
# skipping the work when every one of them is already there.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libfreetype-dev
fontconfig fonts-wqy-microhei
libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libicu-dev libtbb-dev
googletest libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth libgl1-mesa-dri libgles2 libx11-dev
dpkg-dev desktop-file-utils appstream man-db lintian gettext
locales
clang libclang-rt-14-dev clang-format
"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

# The save tests play in German and Chinese as well as in C.
make_locales() {
    for locale in de_DE zh_CN; do
        if ! locale -a 2>/dev/null | grep -qi "^$locale\.utf-\?8$"; then
            $SUDO localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
        fi
    done
}

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

if [ -z "$missing" ]; then
    make_locales
    exit 0
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
make_locales
