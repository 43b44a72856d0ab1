#!/bin/sh
# Packs the build folder given as $1 into a .deb with CPack, unpacks it into
# a temporary root as dpkg would install it, checks the desktop entry, the
# metainfo and the manual page, and runs the installed game headless for
# ten game seconds. It must find its content in the unpacked tree alone.
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/formicarium-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pack/formicarium_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends
dpkg-deb -x "$deb" "$work/root"
root="$work/root/usr"

for file in bin/formicarium share/formicarium/scenes/build_list.json share/formicarium/files.txt \
        share/applications/org.formicarium.Formicarium.desktop \
        share/metainfo/org.formicarium.Formicarium.metainfo.xml \
        share/icons/hicolor/scalable/apps/org.formicarium.Formicarium.svg \
        share/icons/hicolor/256x256/apps/org.formicarium.Formicarium.png \
        share/man/man6/formicarium.6.gz; do
    [ -e "$root/$file" ] || { echo "missing from the package: /usr/$file"; exit 1; }
done

desktop-file-validate "$root/share/applications/org.formicarium.Formicarium.desktop"
appstreamcli validate --no-net "$root/share/metainfo/org.formicarium.Formicarium.metainfo.xml"
# Any warning of the formatter is a fault of the page.
warnings=$(gzip -dc "$root/share/man/man6/formicarium.6.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || { echo "manual page: $warnings"; exit 1; }
LC_ALL=C man -l "$root/share/man/man6/formicarium.6.gz" 2>/dev/null | grep -q -- "--content-dir" ||
    { echo "manual page: man cannot show it"; exit 1; }

"$root/bin/formicarium" --version
mkdir "$work/data"
# The source tree and the build folder are out of reach: the content can
# only come from the unpacked share/formicarium.
"$root/bin/formicarium" --headless --seconds 10 --data-dir "$work/data"
