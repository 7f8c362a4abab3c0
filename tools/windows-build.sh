#!/usr/bin/env bash
# Builds the program for 64-bit Windows (the same sources as the Linux program, cross-built
# with Debian's MinGW-w64 against the Qt of tools/windows-qt.sh) and lays out what a Windows
# user unzips anywhere and starts:
#   BUILD/P_CALENDARIO/             P_CALENDARIO.exe, the DLLs it loads (stripped), Qt's
#                                   plugins, Qt's Portuguese texts, and in LICENCAS the
#                                   licence texts of Qt and of the MinGW-w64 runtime
#   BUILD/P_CALENDARIO-windows.zip  that folder, zipped
#   tools/windows-build.sh [BUILD] [TARGET...]   (default: build-windows in the work tree;
#                                   extra CMake targets, e.g. tests, are built too)
# The data folder CALEND is not shipped: the program makes it beside itself at first start.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$repo/build-windows}")
shift || true
extra_targets=("$@")
triplet=x86_64-w64-mingw32

# The icon is rendered from the program's SVG (rsvg-convert) into an .ico (icotool).
"$repo/tools/install-deps.sh" g++-mingw-w64-x86-64-posix librsvg2-bin icoutils >&2
qt=$("$repo/tools/windows-qt.sh")

# Flags meant for the native build (sanitizers, coverage) have no place in this one.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

# Tests and benchmarks are configured only when one of their targets is asked for.
extras=OFF
[ ${#extra_targets[@]} -gt 0 ] && extras=ON
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
mkdir -p "$build"
# RelWithDebInfo: at -O3 GCC 12 reports a false -Wrestrict inside libstdc++'s char_traits.
# The debug information is stripped from the packaged copy.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_RC_COMPILER="$triplet-windres" \
    -DCALEND_BUILD_TESTS="$extras" -DCALEND_BUILD_BENCHMARKS="$extras" -DCALEND_BUILD_FUZZERS=OFF >"$build/configure.log" ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target P_CALENDARIO "${extra_targets[@]}"

package=$build/P_CALENDARIO
rm -rf "$package" "$build/P_CALENDARIO-windows.zip"
mkdir -p "$package/platforms" "$package/styles" "$package/translations"
"$triplet-strip" -o "$package/P_CALENDARIO.exe" "$build/app/P_CALENDARIO.exe"
# The window system and the native look; the program draws its own glyphs, so no image
# format plugin is loaded.
cp "$qt/plugins/platforms/qwindows.dll" "$package/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$package/styles/"
# Qt's own texts (dialog buttons, context menus) in Portuguese; Qt looks in "translations"
# beside the executable when no qt.conf says otherwise.
cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$package/translations/"

# Every DLL the executable and the plugins import, followed through the DLLs they import in
# turn, from Qt's bin folder and the MinGW runtime. Windows' own DLLs are left out: those
# MinGW-w64 has an import library for, and the API sets (api-ms-win-*). Any other DLL that cannot be found stops the build,
# rather than a package that fails to start on the user's machine.
search=("$qt/bin" "/usr/lib/gcc/$triplet/12-posix" "/usr/$triplet/lib")
is_windows_dll() {
    local name=${1,,}
    [[ $name == api-ms-win-* || $name == ext-ms-win-* ]] || [ -f "/usr/$triplet/lib/lib${name%.dll}.a" ]
}
queue=("$package/P_CALENDARIO.exe" "$package/platforms/qwindows.dll" "$package/styles/qwindowsvistastyle.dll")
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    imports=$("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p') ||
        { echo "cannot read the imports of $file" >&2; exit 1; }
    while read -r dll; do
        [ -n "$dll" ] || continue
        [ -e "$package/$dll" ] && continue
        found=""
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                found=$dir/$dll
                break
            fi
        done
        if [ -n "$found" ]; then
            # Without their symbols and debug information (libstdc++ alone goes from about
            # 24 MB to 2 MB).
            "$triplet-strip" -o "$package/$dll" "$found"
            queue+=("$package/$dll")
        elif ! is_windows_dll "$dll"; then
            echo "$(basename "$file") needs $dll, found neither in ${search[*]} nor among Windows' own DLLs" >&2
            exit 1
        fi
    done <<<"$imports"
done
for plugin in "$package"/platforms/*.dll "$package"/styles/*.dll; do
    "$triplet-strip" "$plugin"
done

# The licence texts of what the package carries besides the program: Qt (LGPL-3, as Debian
# builds it) and the MinGW-w64 runtime (GCC's runtime libraries, winpthreads).
licences=$package/LICENCAS
mkdir -p "$licences"
cp /usr/share/doc/libqt6core6/copyright "$licences/Qt-copyright.txt"
cp /usr/share/common-licenses/LGPL-3 "$licences/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.txt"
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright \
    "$licences/MinGW-w64-gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright \
    "$licences/MinGW-w64-winpthreads-copyright.txt"

(cd "$build" && cmake -E tar cf P_CALENDARIO-windows.zip --format=zip P_CALENDARIO)
echo "$build/P_CALENDARIO-windows.zip"
