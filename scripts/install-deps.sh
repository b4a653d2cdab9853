#!/bin/sh
# Installs the Debian packages a make target needs, when they are missing.
#   scripts/install-deps.sh build [test] [fuzz] [bench] [deb]
# As root it runs apt-get; otherwise it names the packages to install and stops.
set -eu

pkgs=""
for group in "$@"; do
    case $group in
    build) pkgs="$pkgs build-essential cmake ca-certificates debian-archive-keyring fonts-dejavu-core
                 libx11-dev libxrandr-dev libxinerama-dev libxi-dev libxcursor-dev libgl-dev libgl1-mesa-dri
                 libsystemd-dev pkg-config libsqlite3-dev libzip-dev libcjson-dev
                 libfontconfig-dev" ;;
    # fonts-wqy-microhei: a small font of Chinese, Japanese and Korean for the tests of the system's fonts.
    test) pkgs="$pkgs googletest libgtest-dev python3 xvfb xdotool x11-utils x11-xkb-utils imagemagick clang libclang-rt-14-dev
                libxdamage-dev dpkg-dev lintian desktop-file-utils appstream tzdata dbus-daemon python3-dbusmock systemd fonts-wqy-microhei" ;;
    fuzz) pkgs="$pkgs clang libclang-rt-14-dev libsystemd-dev" ;;
    bench) pkgs="$pkgs valgrind python3 xvfb xdotool" ;;
    deb) pkgs="$pkgs dpkg-dev lintian desktop-file-utils appstream libsystemd-dev" ;;
    *) echo "install-deps: unknown group $group" >&2; exit 2 ;;
    esac
done

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-deps: not a Debian system; install the equivalents of:$pkgs" >&2
    exit 0
fi

missing=""
for p in $pkgs; do
    case " $missing " in *" $p "*) continue ;; esac
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: please install, as root: apt-get install$missing" >&2
    exit 1
fi
echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing >/dev/null ||
    { apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends $missing >/dev/null; }
