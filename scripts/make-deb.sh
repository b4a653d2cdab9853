#!/bin/sh
# Builds the Debian package from a build folder in which the program has been built:
#   scripts/make-deb.sh [--check] BUILD OUTDIR
# The program, launcher, desktop entry, icon and man page are installed under /usr into a staging
# folder (the program stripped; the man page and changelog compressed as Debian wants), the
# dependencies are computed from the binary by dpkg-shlibdeps, and dpkg-deb writes
# kestovar_<version>_<arch>.deb into OUTDIR and prints its path. With --check, desktop-file-validate
# checks the desktop entry and lintian the package: any error fails.
# DEB_MAINTAINER names the maintainer in the package (default: the Kestovar developers).
set -eu

check=false
if [ "${1:-}" = --check ]; then
    check=true
    shift
fi
if [ $# -ne 2 ]; then
    echo "usage: $0 [--check] BUILD OUTDIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
maintainer=${DEB_MAINTAINER:-Kestovar developers <kestovar@example.org>}

# The version the build itself reports.
version=$("$build/kestovar" --version | sed -n '1s/^kestovar //p')
[ -n "$version" ] || { echo "make-deb: $build/kestovar reports no version" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$out/kestovar_${version}_$arch.deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null

doc="$stage/usr/share/doc/kestovar"
mkdir -p "$doc"
gzip -9n "$stage/usr/share/man/man1/kestovar.1"
date=$(date -R -d "@${SOURCE_DATE_EPOCH:-$(stat -c %Y "$root/CMakeLists.txt")}")
printf 'kestovar (%s) unstable; urgency=medium\n\n  * Built from the Kestovar sources.\n\n -- %s  %s\n' \
    "$version" "$maintainer" "$date" | gzip -9n > "$doc/changelog.gz"
{
    cat "$root/packaging/copyright"
    # raylib is linked into the program.
    raylib_src=$(sed -n 's/^RAYLIB_SOURCE_DIR:PATH=//p' "$build/CMakeCache.txt")
    if [ -f "$raylib_src/LICENSE" ]; then
        printf '\nraylib, linked into the program (its bundled libraries keep their own notices in its\nsource, src/external):\n\n'
        sed 's/^/  /; s/^  $/  ./' "$raylib_src/LICENSE"
    fi
    # DejaVu Sans is built into the program for the characters raylib's font lacks.
    font=$(sed -n 's/^\(KESTOVAR_FALLBACK_FONT\|KV_DEJAVU_SANS\):FILEPATH=\(..*\)$/\2/p' "$build/CMakeCache.txt" | head -n 1)
    if [ -n "$font" ] && [ -f /usr/share/doc/fonts-dejavu-core/copyright ]; then
        printf '
DejaVu Sans (%s), built into the program, as Debian'"'"'s fonts-dejavu-core gives it:

' \
            "$(basename "$font")"
        sed 's/^/  /; s/^  $/  ./' /usr/share/doc/fonts-dejavu-core/copyright
    fi
} > "$doc/copyright"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod go-w {} +

# dpkg-shlibdeps wants to run in a source tree; give it the smallest one. RGFW opens libXcursor and
# libXi at run time, so the binary cannot name them itself.
mkdir -p "$work/src/debian"
printf 'Source: kestovar\n\nPackage: kestovar\nArchitecture: any\n' > "$work/src/debian/control"
shlibs=$(cd "$work/src" && dpkg-shlibdeps -O -e "$stage/usr/libexec/kestovar/kestovar" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# The import and export read with these; a build that lost one would import nothing.
for lib in libsqlite3-0 libzip4 libcjson1; do
    case ", $shlibs" in *", $lib "* | *", $lib,"* | *", $lib") ;; *) echo "make-deb: the package would not depend on $lib" >&2; exit 1 ;; esac
done

mkdir -p "$stage/DEBIAN"
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat > "$stage/DEBIAN/control" <<EOF
Package: kestovar
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $size
Depends: $shlibs, libxcursor1, libxi6
Recommends: fonts-noto-cjk
Section: utils
Priority: optional
Description: character sheet for a life RPG
 Kestovar keeps your progress as an RPG character sheet in one window:
 level, XP and CP, twelve stats, six attributes and twenty-two skills,
 player classes with XP tracks of their own, a quest journal with story,
 built and generated quests, chain quests drawn as a graph, and guilds with
 generated rosters and membership requirements.
 .
 Everything lives in plain text files of one data folder, by default
 ~/.local/share/kestovar, which removing the package leaves in place.
EOF
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k 2) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null

if $check; then
    desktop-file-validate "$stage/usr/share/applications/org.kestovar.Kestovar.desktop"
    if command -v appstreamcli >/dev/null 2>&1; then
        appstreamcli validate --no-net "$stage/usr/share/metainfo/org.kestovar.Kestovar.metainfo.xml" >/dev/null ||
            { echo "make-deb: the AppStream metadata does not validate" >&2; exit 1; }
    fi
    # Errors fail; warnings and notes are shown.
    report=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
    [ -z "$report" ] || echo "$report" >&2
    if echo "$report" | grep -q '^E: '; then
        echo "make-deb: lintian reports errors" >&2
        exit 1
    fi
fi
echo "$deb"
