#!/bin/sh
# Puts a raylib 6 source tree at $1 (default deps/raylib-src) unless one is there already, and applies
# the patches of cmake/raylib-patches to it (see the README there).
#
# 1. Debian unstable's source package, fetched with apt through a private configuration (the
#    system's sources are not touched); apt checks it against Debian's signed archive.
# 2. Elsewhere, upstream's release tarball, when RAYLIB_SHA256 gives its checksum to check against:
#      RAYLIB_VERSION=6.0 RAYLIB_SHA256=<sha256 of raylib-6.0.tar.gz> scripts/get-raylib.sh
# Or install raylib >= 6 with your package manager: CMake then uses it for the program.
set -eu

dest=${1:-deps/raylib-src}
root=$(cd "$(dirname "$0")/.." && pwd)

# Each patch once, in name order. The tree keeps a copy of each it holds; when one of them has
# changed or gone here, all are taken back out first (newest first) and applied again. One that does
# not apply to this raylib is reported and left out. The list of what the tree holds, with checksums,
# is what the build compares to know when to build raylib again.
apply_patches() {
    held="$dest/.kestovar-patches.d"
    list="$dest/.kestovar-patches"
    mkdir -p "$held"
    stale=0
    for h in "$held"/*.patch; do
        [ -f "$h" ] || continue
        cmp -s "$h" "$root/cmake/raylib-patches/$(basename "$h")" || stale=1
    done
    if [ "$stale" = 1 ]; then
        echo "get-raylib: a patch has changed; taking those applied back out to apply them again"
        for h in $(ls -r "$held"/*.patch); do
            patch -d "$dest" -p1 -R --batch --no-backup-if-mismatch <"$h" >/dev/null || {
                echo "get-raylib: could not take $(basename "$h") back out; remove $dest and run again" >&2
                exit 1
            }
            rm -f "$h"
        done
    fi
    for p in "$root"/cmake/raylib-patches/*.patch; do
        [ -f "$p" ] || continue
        name=$(basename "$p")
        [ -f "$held/$name" ] && continue
        if patch -d "$dest" -p1 --forward --batch --no-backup-if-mismatch --dry-run <"$p" >/dev/null 2>&1; then
            patch -d "$dest" -p1 --forward --batch --no-backup-if-mismatch <"$p" >/dev/null
            cp "$p" "$held/$name"
            echo "get-raylib: applied $name"
        else
            echo "get-raylib: $name does not apply to this raylib; left out (see cmake/raylib-patches/README.md)" >&2
        fi
    done
    (cd "$held" && for h in *.patch; do [ -f "$h" ] && sha256sum "$h"; done) >"$list.part"
    mv "$list.part" "$list"
}

if [ -f "$dest/src/raylib.h" ]; then
    apply_patches
    exit 0
fi

major_of() { sed -n 's/^#define RAYLIB_VERSION_MAJOR *\([0-9]*\).*/\1/p' "$1/src/raylib.h"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$dest")"

from_debian() {
    command -v apt-get >/dev/null 2>&1 || return 1
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    [ -f "$keyring" ] || return 1
    # The mirror the system already uses, without naming a host here.
    mirror=$(sed -n 's/^URIs: *\([^ ]*debian\)\/\{0,1\}$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
    if [ -z "$mirror" ]; then
        mirror=$(sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*debian\)\/\{0,1\} .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n 1)
    fi
    [ -n "$mirror" ] || return 1
    echo "get-raylib: fetching Debian unstable's raylib source from $mirror"
    mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
    echo "deb-src [signed-by=$keyring] $mirror unstable main" > "$work/sources.list"
    opts="-o Dir::Etc::SourceList=$work/sources.list -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists=$work/lists -o Dir::Cache=$work/cache -o APT::Sandbox::User=root"
    # shellcheck disable=SC2086
    apt-get $opts -qq update >/dev/null || return 1
    # shellcheck disable=SC2086
    (cd "$work" && apt-get $opts -qq source --download-only raylib >/dev/null) || return 1
    orig=$(ls "$work"/raylib_*.orig.tar.* 2>/dev/null | head -n 1)
    [ -n "$orig" ] || return 1
    mkdir "$work/src"
    tar -xf "$orig" -C "$work/src" --strip-components=1
    echo "get-raylib: found $(basename "$orig")"
}

from_upstream() {
    version=${RAYLIB_VERSION:-6.0}
    if [ -z "${RAYLIB_SHA256:-}" ]; then
        echo "get-raylib: set RAYLIB_SHA256 to the checksum of raylib $version's release tarball to use it" >&2
        return 1
    fi
    url="https://github.com/raysan5/raylib/archive/refs/tags/$version.tar.gz"
    echo "get-raylib: fetching $url"
    curl -fsSL "$url" -o "$work/raylib.tar.gz" || return 1
    echo "$RAYLIB_SHA256  $work/raylib.tar.gz" | sha256sum -c - >/dev/null || {
        echo "get-raylib: checksum mismatch, not using the download" >&2
        return 1
    }
    mkdir "$work/src"
    tar -xzf "$work/raylib.tar.gz" -C "$work/src" --strip-components=1
}

if ! from_debian && ! from_upstream; then
    echo "get-raylib: could not obtain raylib 6 source; install raylib >= 6 or see the README" >&2
    exit 1
fi

major=$(major_of "$work/src")
if [ "${major:-0}" -lt 6 ]; then
    echo "get-raylib: the source found is raylib $major, not 6 or later" >&2
    exit 1
fi
rm -rf "$dest.part"
mv "$work/src" "$dest.part"
mv "$dest.part" "$dest"
echo "get-raylib: raylib $(sed -n 's/^#define RAYLIB_VERSION *"\(.*\)"/\1/p' "$dest/src/raylib.h") source at $dest"
apply_patches
