#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Burrowix need, if any is missing.
# Further package names on the command line are installed too (bench/run.sh adds its own).
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev libgl-dev
    libsdl2-mixer-dev timgm6mb-soundfont
    fonts-ipafont-gothic
    python3-pil fonts-dejavu-core
    libgtest-dev
    xdg-utils
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
