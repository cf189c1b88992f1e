#!/bin/sh
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: does nothing when every package is already there.
set -e
PACKAGES="build-essential cmake make pkg-config
libsdl2-dev libglew-dev libglm-dev libpng-dev zlib1g-dev
libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
libgtest-dev googletest libbenchmark-dev
xvfb xauth xdotool imagemagick
clang libclang-rt-14-dev
lintian desktop-file-utils appstream strace"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
