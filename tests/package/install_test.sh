#!/bin/sh
# Packs the build folder given as $1 into a .deb with CPack, checks it as a
# Debian packager would (tools/check-package.sh: lintian, the desktop entry,
# the metainfo, the manual page), unpacks it into a temporary root as dpkg
# would install it, and runs the installed game headless for ten game
# seconds. It must find its content in the unpacked tree alone.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/formicarium-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pack/formicarium_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends
sh "$source/tools/check-package.sh" "$deb"
dpkg-deb -x "$deb" "$work/root"
root="$work/root/usr"

for file in games/formicarium share/formicarium/scenes/build_list.json share/formicarium/files.txt \
        share/applications/org.formicarium.Formicarium.desktop \
        share/metainfo/org.formicarium.Formicarium.metainfo.xml \
        share/icons/hicolor/scalable/apps/org.formicarium.Formicarium.svg \
        share/icons/hicolor/256x256/apps/org.formicarium.Formicarium.png \
        share/man/man6/formicarium.6.gz share/doc/formicarium/copyright share/doc/formicarium/changelog.gz; do
    [ -e "$root/$file" ] || { echo "missing from the package: /usr/$file"; exit 1; }
done

"$root/games/formicarium" --version
mkdir "$work/data"
# The source tree and the build folder are out of reach: the content can
# only come from the unpacked share/formicarium.
"$root/games/formicarium" --headless --seconds 10 --data-dir "$work/data"
