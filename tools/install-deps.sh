#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only
# those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins
    libbenchmark-dev fonts-dejavu-core
    # the content hash of the data files (XXH3, compiled in from the header)
    libxxhash-dev
    # the key that brings the window from anywhere: an X11 grab through xcb (Qt's D-Bus
    # module, for the Wayland portal, comes with qt6-base-dev)
    libxcb1-dev
    # Qt's own texts (menus, dialog buttons) in Portuguese
    qt6-translations-l10n
    # the real program under a virtual display: end-to-end tests and benchmarks
    xvfb xauth xdotool x11-utils openbox libx11-dev
    # the validators of the menu entry and the software centre description
    appstream desktop-file-utils
    # the Debian package (make package): dpkg-shlibdeps finds the packages its libraries come from
    dpkg-dev
    # a Wayland session with Xwayland for the end-to-end test, and Qt's Wayland
    # platform, which the program must not pick there
    weston xwayland qt6-wayland
    # the Windows program: Debian's MinGW-w64 cross compiler (POSIX threads, as the Qt for
    # Windows of tools/windows-qt.sh), Wine to run it, unzip to unpack its package as a
    # user would, and what the Qt recipe uses to fetch and patch Debian's Qt sources (with dpkg-dev)
    g++-mingw-w64-x86-64-posix wine64 unzip patch xz-utils
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
