#!/usr/bin/env bash
# Rebuilds the packaged bitmap font assets/fonts/GameFont.{png,xml} from DejaVu Sans.
# Usage: tools/make_game_font.sh [size]   (default 32)
set -euo pipefail
cd "$(dirname "$0")/.."

size="${1:-32}"
font="$(fc-match -f '%{file}' 'DejaVu Sans')"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O2 -o "$work/make_game_font" tools/make_game_font.cpp \
    $(pkg-config --cflags --libs sdl2 SDL2_ttf SDL2_image)
mkdir -p assets/fonts
"$work/make_game_font" "$font" assets/fonts "$size"
