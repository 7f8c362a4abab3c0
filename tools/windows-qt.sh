#!/usr/bin/env bash
# Prints the folder of a Qt 6.4.2 for 64-bit Windows (MinGW-w64), made ready in a cache
# outside any build folder, so `make windows` and the Wine tests need not build Qt again.
#   tools/windows-qt.sh            -> e.g. ~/.cache/calendario/windows-qt/6.4.2-<key>/qt-6.4.2-mingw-w64
# The cache entry is keyed to the Qt version and a hash of the recipe's configure flags and
# toolchain file: a change of flags makes (and builds) a new entry.
# Where it comes from, first that applies:
#  1. the cache entry, when complete;
#  2. a ready build: the folder $CALEND_WINDOWS_QT_READY (default: ../shared/windows-qt beside
#     the repository) holding qt-6.4.2-mingw-w64.tar.xz, used only when its SHA-256 is the one
#     recorded below for these very flags;
#  3. otherwise Qt is built from Debian's source package (tools/windows-qt/build-qt.sh,
#     about an hour on 2 cores).
# Progress goes to stderr; stdout holds the folder alone.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
recipe=$repo/tools/windows-qt
version=6.4.2
name=qt-$version-mingw-w64

# The ready build of ../shared was made with exactly these flags (key) and has this checksum.
ready_key=f91932ab5de9
ready_sha256=ac1c0d34c254a29726da36f860e51d6ad45f28ed2537de25257c8c77806af5ae

key=$(cat "$recipe/configure-flags" "$recipe/toolchain.cmake" | sha256sum | cut -c1-12)
cache=${CALEND_WINDOWS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/calendario/windows-qt}
entry=$cache/$version-$key
if [ -f "$entry/.complete" ]; then
    echo "$entry/$name"
    exit 0
fi

say() { echo "windows-qt: $*" >&2; }
mkdir -p "$cache"
# Made in a folder of its own and moved in place when whole: an interrupted run leaves no
# half entry behind that a later run would take.
staging=$(mktemp -d "$cache/.staging.XXXXXX")
trap 'rm -rf "$staging"' EXIT

ready=${CALEND_WINDOWS_QT_READY:-$repo/../shared/windows-qt}
tarball=$ready/$name.tar.xz
if [ "$key" = "$ready_key" ] && [ -f "$tarball" ]; then
    sum=$(sha256sum "$tarball" | cut -d' ' -f1)
    if [ "$sum" = "$ready_sha256" ]; then
        say "unpacking the ready build $tarball"
        start=$(date +%s)
        tar -C "$staging" -xJf "$tarball"
        say "unpacked in $(($(date +%s) - start)) s"
    else
        say "ignoring $tarball: its SHA-256 is $sum, not $ready_sha256"
    fi
fi

if [ ! -d "$staging/$name" ]; then
    say "building Qt $version for Windows from Debian's source package (about an hour)"
    start=$(date +%s)
    "$recipe/build-qt.sh" "$staging/work" "$staging/$name" >&2
    rm -rf "$staging/work"
    say "built in $(($(date +%s) - start)) s"
fi

touch "$staging/.complete"
# Another run may have finished the same entry meanwhile: keep the one in place.
if [ ! -f "$entry/.complete" ]; then
    rm -rf "$entry"
    mv "$staging" "$entry"
    trap - EXIT
fi
echo "$entry/$name"
