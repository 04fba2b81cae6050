#!/bin/sh
# Installs what a fresh Debian machine lacks to build, run and test the
# program (Xvfb and openbox for the tests of windows under a window manager
# that draws frames, xdotool to drag a frame there with the mouse, the print
# system's library to ask whether a print was taken and its server and
# tools, which the print tests run on a socket of their own); with
# --sanitize also clang and its runtime libraries, which the
# sanitizer build and the fuzz targets need. Idempotent and quiet when
# everything is there.
set -e
PKGS="cmake g++ make ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
libxcb1-dev libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-dejavu-core fontconfig \
qt6-translations-l10n xvfb openbox xdotool libcups2-dev cups-daemon cups-client"
[ "$1" = "--sanitize" ] && PKGS="$PKGS clang libclang-rt-14-dev"
missing=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
