#!/bin/sh
# Checks a built formicarium_*.deb the way a Debian packager would:
# lintian with no error or warning, and the desktop entry, the AppStream
# metainfo and the manual page it carries each clean by their own
# validator. Usage: sh tools/check-package.sh formicarium_<version>_<arch>.deb
set -eu
deb=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/formicarium-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Infos do not fail: lintian counts its guesses among them.
lintian --fail-on error,warning "$deb"

dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
desktop-file-validate "$share/applications/org.formicarium.Formicarium.desktop"
appstreamcli validate --no-net "$share/metainfo/org.formicarium.Formicarium.metainfo.xml"
# Any warning of the formatter is a fault of the page.
warnings=$(gzip -dc "$share/man/man6/formicarium.6.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || { echo "manual page: $warnings"; exit 1; }
LC_ALL=C man -l "$share/man/man6/formicarium.6.gz" 2>/dev/null | grep -q -- "--content-dir" ||
    { echo "manual page: man cannot show it"; exit 1; }
echo "package checks passed: $(basename "$deb")"
