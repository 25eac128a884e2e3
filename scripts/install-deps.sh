#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing the game need.
# Skips what is already present; uses sudo when not run as root.
# Usage: scripts/install-deps.sh [--tools] [--fuzz] [--desktop]
#   --tools: also what the asset tools in tools/ and the real-window scripts need; --fuzz: the
#   compiler of the fuzz targets; --desktop: the virtual display that scripts/startup-time.py
#   runs the game on
set -euo pipefail

packages=(
    cmake g++ make pkg-config git ca-certificates openssl
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    librsvg2-dev libcairo2-dev libsqlite3-dev libcurl4-openssl-dev
    nlohmann-json3-dev libpugixml-dev libsodium-dev libpng-dev zlib1g-dev
    libcpp-httplib-dev fonts-dejavu-core fontconfig
    libgl1-mesa-dri xdg-utils
)

# The asset tools (tools/make-textures.sh, make-battle-art.sh) are Python scripts and a small
# rasteriser built on the librsvg, cairo, pugixml, libpng and libjpeg development packages above;
# tools/make-sounds.sh needs sox and lame. The scripts that play the game in a real window
# (scripts/lib/window.sh) need a virtual display, a way to send it clicks and keys, and a
# screenshot taker. The normal build needs none of this.
tools_packages=(
    python3 libjpeg-dev sox libsox-fmt-mp3 lame
    xvfb xdotool imagemagick
)
for option in "$@"; do
    case "$option" in
    --tools) packages+=("${tools_packages[@]}") ;;
    --fuzz) packages+=(clang python3) ;;
    --desktop) packages+=(xvfb python3) ;;
    *) echo "install-deps: unknown option >> $option" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
