#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows from Debian's qt6-base source package (the same version
# as Debian's host Qt, whose tools a Qt 6 cross build uses) with Debian's MinGW-w64, as shared
# libraries, and installs it into PREFIX. Called by tools/windows-qt.sh, which caches the result.
#   build-qt.sh WORKDIR PREFIX
# The configure flags are in configure-flags beside this file, one a line (they key the cache).
set -euo pipefail
work=$1 prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
"$here/../install-deps.sh" g++-mingw-w64-x86-64-posix dpkg-dev patch xz-utils >&2

mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/src"
# The machine's own Debian sources, as source-package entries, in a list of our own: the
# system's apt configuration stays as it is.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$work/apt/parts/$(basename "$f")"
done
: >"$work/apt/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$work/apt/sources.list"
fi
apt_opts=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts="$work/apt/parts"
          -o Dir::State::Lists="$work/apt/lists")
apt-get "${apt_opts[@]}" update
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only qt6-base=6.4.2+dfsg-10)
tar -C "$work/src" -xf "$work/src/qt6-base_6.4.2+dfsg.orig.tar.xz"
# Debian's security fixes; its other patches concern Debian's own Linux build.
tar -C "$work/src" -xf "$work/src/qt6-base_6.4.2+dfsg-10.debian.tar.xz"
for p in cve-2023-32762.diff cve-2023-32763.diff cve-2023-33285.diff cve-2023-24607.patch; do
    patch -d "$work/src/qtbase-everywhere-src-6.4.2" -p1 --forward <"$work/src/debian/patches/$p"
done

mapfile -t flags < <(grep -v '^#' "$here/configure-flags" | grep -v '^$')
# The toolchain file goes inside the prefix: Qt's own qt.toolchain.cmake loads it by a path
# relative to itself, so the result works from wherever it is moved or unpacked.
mkdir -p "$prefix"
cp "$here/toolchain.cmake" "$prefix/mingw-w64-toolchain.cmake"
cmake -G Ninja -S "$work/src/qtbase-everywhere-src-6.4.2" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${flags[@]}"
cmake --build "$work/build" --parallel "$(nproc)"
cmake --install "$work/build"
