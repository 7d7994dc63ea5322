# Sourced by the scripts that build for Windows (tools/build-windows, the wine stage of
# tools/run-tests) after tools/deps.sh, whose LAUNCHER_WINDOWS_PACKAGES they install: the toolkit
# built for 64-bit Windows with MinGW-w64, which Debian does not package.
#
# The kit is qtbase 6.4.2 built from Debian's own source with Debian's MinGW-w64 compilers, at
# /opt/qt6.4.2-mingw-w64 (the paths inside it are absolute). When it is not there yet it is
# unpacked from the archive qt6.4.2-mingw-w64.tar.zst in ../shared/toolchains beside the
# repository (LAUNCHER_WINDOWS_KIT_DIR names another folder), checked against the checksum below;
# without the archive it is built from Debian's qtbase source the same way (about 6 minutes on 10
# cores). Writing to /opt goes through sudo when not root.
# shellcheck shell=bash
# The kit's place is read by the scripts that source this file.
# shellcheck disable=SC2034

LAUNCHER_WINDOWS_KIT=/opt/qt6.4.2-mingw-w64
launcher_windows_kit_archive=qt6.4.2-mingw-w64.tar.zst
launcher_windows_kit_sha256=f7fb41e241af1b38977b80c774dc196b875ebce5e96634a77635a81e6591967d

# launcher_as_root COMMAND...: runs COMMAND as root (through sudo when not root).
launcher_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# launcher_windows_kit_ready: whether the kit is in its place.
launcher_windows_kit_ready() {
    [ -x "$LAUNCHER_WINDOWS_KIT/bin/qt-cmake" ] &&
        [ -f "$LAUNCHER_WINDOWS_KIT/toolchain-mingw-w64.cmake" ] &&
        [ -f "$LAUNCHER_WINDOWS_KIT/bin/Qt6Widgets.dll" ]
}

# launcher_windows_kit ROOT: puts the kit in its place unless it is there already; ROOT is the
# repository's folder. Fails with a message when it cannot.
launcher_windows_kit() {
    local root=$1
    launcher_windows_kit_ready && return 0
    local share=${LAUNCHER_WINDOWS_KIT_DIR:-$root/../shared/toolchains}
    local archive="$share/$launcher_windows_kit_archive"
    if [ -f "$archive" ]; then
        echo "Unpacking the toolkit for Windows from $archive"
        local sum
        sum=$(sha256sum "$archive" | cut -d' ' -f1)
        if [ "$sum" != "$launcher_windows_kit_sha256" ]; then
            echo "$archive does not have the expected checksum (sha256 $sum)." >&2
            return 1
        fi
        # Unpacked beside its place and then moved there, so that a half-unpacked kit is never
        # taken for a whole one.
        local parent unpacked
        parent=$(dirname "$LAUNCHER_WINDOWS_KIT")
        launcher_as_root mkdir -p "$parent"
        unpacked=$(launcher_as_root mktemp -d -p "$parent" .qt-kit.XXXXXX)
        if ! launcher_as_root tar --zstd -xf "$archive" -C "$unpacked" ||
            ! launcher_as_root mv -T "$unpacked/$(basename "$LAUNCHER_WINDOWS_KIT")" \
                "$LAUNCHER_WINDOWS_KIT"; then
            launcher_as_root rm -rf "$unpacked"
            launcher_windows_kit_ready && return 0 # unpacked by another run meanwhile
            echo "Could not unpack $archive into $LAUNCHER_WINDOWS_KIT." >&2
            return 1
        fi
        launcher_as_root rm -rf "$unpacked"
    else
        echo "No $archive: building the toolkit for Windows from Debian's qtbase source" \
            "(several minutes)."
        launcher_build_windows_kit || return 1
    fi
    launcher_windows_kit_ready || {
        echo "The toolkit for Windows is not complete in $LAUNCHER_WINDOWS_KIT." >&2
        return 1
    }
}

# launcher_build_windows_kit: builds and installs the kit from Debian's source package qt6-base,
# with Debian's own Qt in /usr as the host Qt.
launcher_build_windows_kit() {
    local prefix=$LAUNCHER_WINDOWS_KIT
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "Building the toolkit for Windows needs Debian's source packages (apt-get source)." >&2
        return 1
    fi
    # A deb-src entry beside each deb one of Debian's sources, same addresses, suites, components
    # and key.
    local sources=/etc/apt/sources.list.d/debian.sources
    local added=/etc/apt/sources.list.d/tallowick-deb-src.sources
    if [ -f "$sources" ] && ! grep -qs '^Types:.*deb-src' "$sources" "$added"; then
        sed -n 's/^Types: deb$/Types: deb-src/;p' "$sources" | launcher_as_root tee "$added" >/dev/null
    elif [ -f /etc/apt/sources.list ] && ! grep -qsr '^deb-src ' /etc/apt/sources.list \
        /etc/apt/sources.list.d/*.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            launcher_as_root tee /etc/apt/sources.list.d/tallowick-deb-src.list >/dev/null
    fi
    launcher_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    launcher_install_packages dpkg-dev perl python3 || return 1

    local work status=0
    work=$(mktemp -d)
    (
        set -e
        cd "$work"
        apt-get source -qq qt6-base >/dev/null
        cd qt6-base-*/
        # The toolchain file goes into the kit, where the kit's CMake files find it.
        launcher_as_root mkdir -p "$prefix"
        launcher_as_root tee "$prefix/toolchain-mingw-w64.cmake" >/dev/null <<'CMAKE'
# Cross toolchain: Debian's MinGW-w64 (posix threads) for 64-bit Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)
set(CMAKE_AR           /usr/bin/x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
CMAKE
        # Debian's source has no wintab (tablet events); direct2d is needed by the Windows
        # platform plugin's link in this version, direct2d1_1 is not; the offscreen plugin comes
        # only with the bundled FreeType.
        ./configure -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr -release -shared \
            -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -qt-zlib -qt-libpng \
            -qt-freetype -qt-harfbuzz -qt-pcre -no-libjpeg -no-feature-sql -no-feature-network \
            -no-feature-concurrent -no-feature-xml -no-feature-printsupport \
            -no-feature-tabletevent -feature-direct2d -no-feature-direct2d1_1 \
            -no-feature-vulkan -no-feature-zstd -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain-mingw-w64.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 ||
            { tail -40 configure.log >&2; exit 1; }
        cmake --build . --parallel "$(nproc 2>/dev/null || echo 2)"
        launcher_as_root cmake --install . >/dev/null
        # The French catalogues (qt_fr.qm loads the other two) and stripped DLLs.
        launcher_as_root mkdir -p "$prefix/translations"
        launcher_as_root cp /usr/share/qt6/translations/qt_fr.qm \
            /usr/share/qt6/translations/qtbase_fr.qm \
            /usr/share/qt6/translations/qtmultimedia_fr.qm "$prefix/translations/"
        find "$prefix" -name '*.dll' -print0 |
            launcher_as_root xargs -0 x86_64-w64-mingw32-strip --strip-unneeded
    ) || status=$?
    rm -rf "$work"
    [ "$status" -eq 0 ] || echo "Building the toolkit for Windows failed." >&2
    return "$status"
}
