#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, playing and testing Burrowix need, if any is missing.
# Further package names on the command line are installed too (bench/run.sh adds its own).
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev libgl-dev
    qt6-translations-l10n qt6-wayland
    libsdl2-mixer-dev timgm6mb-soundfont
    libvorbis-dev libopusfile-dev libflac-dev libmpg123-dev libmodplug-dev
    fonts-ipafont-gothic
    python3-pil fonts-dejavu-core
    libgtest-dev strace
    desktop-file-utils appstream help2man
    xdg-utils
    locales
    xvfb xauth x11-utils xdotool dbus at-spi2-core python3-pyatspi weston
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Burrowix needs these Debian packages, which are not installed: ${missing[*]}" >&2
        echo "You are not root and sudo is not available. Ask an administrator to run, as root:" >&2
        echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
        echo "then run this script again." >&2
        exit 1
    fi
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
