# Sourced by the set-up scripts: installs the system packages that building and testing need.
# On Debian and Ubuntu missing packages are installed with apt-get (through sudo when not root);
# elsewhere it says what to install and carries on.
# shellcheck shell=bash
# The package lists are read by the scripts that source this file.
# shellcheck disable=SC2034

# Packages for building the launcher.
LAUNCHER_BUILD_PACKAGES=(
    cmake g++ make ninja-build
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libgl-dev
    pkg-config libxcb1-dev zlib1g-dev
)
# Packages the test suite uses besides.
LAUNCHER_TEST_PACKAGES=(
    xvfb xdotool weston qt6-wayland
    at-spi2-core python3-pyatspi dbus openbox x11-utils
    desktop-file-utils appstream dpkg-dev file lintian binutils-mingw-w64-x86-64 python3
    clang libclang-rt-dev shellcheck
    locales tzdata diffoscope-minimal
    wine wine64 gcc-mingw-w64-x86-64-posix
    adwaita-qt6
    dbus libglib2.0-bin gsettings-desktop-schemas dconf-gsettings-backend dconf-service
    xdg-desktop-portal xdg-desktop-portal-gtk
)
# Packages for the Windows build made on Debian (tools/build-windows and the test command's wine
# stage): the MinGW-w64 compilers, wine to run the result, and the tools that unpack the toolkit's
# Windows kit and pack the zip.
LAUNCHER_WINDOWS_PACKAGES=(
    cmake ninja-build qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-translations-l10n
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 zstd zip unzip fonts-dejavu-core xvfb xauth xdotool
)
# Packages for building a release (tools/build-release) besides the build's and the Windows
# build's: the Debian package's dependencies read off the program and the tools that fix the
# archives' order, owners, modes and times.
LAUNCHER_RELEASE_PACKAGES=(
    dpkg-dev file git tar gzip strip-nondeterminism
)
# System locales that the tests run under besides C (the toolkit's texts must follow the chosen
# language whatever the system's).
LAUNCHER_TEST_LOCALES=(fr_FR.UTF-8)

launcher_other_systems_hint() {
    cat >&2 <<'TXT'
This is not a Debian or Ubuntu system, so nothing was installed. Install by hand:
  - CMake 3.21 or newer and a C++17 compiler;
  - Qt 6.4 or newer with the Widgets, Test and Linguist tools modules
    (Fedora: qt6-qtbase-devel qt6-qttools-devel qt6-linguist; Arch: qt6-base qt6-tools;
     macOS with Homebrew: qt cmake; Windows: the Qt online installer with CMake and Ninja);
  - for the tests: Python 3; the fr_FR.UTF-8 locale (the tests that need it skip without it);
    Xvfb and xdotool (the checks that start a real window); the accessibility bus
    (at-spi2-core), pyatspi, D-Bus, openbox and xprop (the check through the accessibility
    bus, Linux only); shellcheck
    (the check of the shell scripts); weston and Qt's Wayland platform plugin (the Wayland
    application id check, skipped without them); the Adwaita styles for Qt 6 (adwaita-qt);
    D-Bus, GLib's gsettings and gdbus, the GNOME desktop schemas with dconf, xdg-desktop-portal
    and xdg-desktop-portal-gtk (the colour scheme through the portal, skipped without them);
    desktop-file-utils, AppStream's appstreamcli, dpkg-dev, file and lintian (the install and
    package checks, Linux only); Ninja (the multi-configuration build); the MinGW-w64
    binutils' windres (the Windows icon check, skipped without it); clang with its sanitizer
    and libFuzzer runtimes (the fuzzing stage, skipped without clang++); wine and the MinGW-w64
    C compiler (the starts of a Windows game through wine, skipped without them).
TXT
}

# launcher_install_packages <package>...: installs those not yet installed.
launcher_install_packages() {
    if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
        launcher_other_systems_hint
        return 0
    fi
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Please install as root: apt-get install ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# launcher_generate_locales <locale>...: generates those that the system does not have yet
# (Debian's locale-gen, as root or through sudo); elsewhere, or when that fails, it says so and
# carries on: the tests that need a missing locale skip.
launcher_generate_locales() {
    local missing=() wanted have
    have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8$/utf8/')
    for wanted in "$@"; do
        local normal
        normal=$(printf '%s' "$wanted" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8$/utf8/')
        grep -qx "$normal" <<<"$have" || missing+=("$wanted")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ ! -f /etc/locale.gen ] || ! command -v locale-gen >/dev/null 2>&1; then
        echo "Not generated (no locale-gen here): ${missing[*]}; the tests that need them skip." >&2
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 || {
            echo "Please generate as root: ${missing[*]}; the tests that need them skip." >&2
            return 0
        }
        sudo=(sudo)
    fi
    local locale
    for locale in "${missing[@]}"; do
        # Uncomments the line, or adds it when the file has none.
        if grep -q "^# *$locale " /etc/locale.gen; then
            "${sudo[@]}" sed -i "s/^# *\($locale .*\)/\1/" /etc/locale.gen
        else
            echo "$locale ${locale#*.}" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        fi
    done
    echo "Generating: ${missing[*]}"
    "${sudo[@]}" locale-gen >/dev/null || echo "locale-gen failed; the tests that need it skip." >&2
}
