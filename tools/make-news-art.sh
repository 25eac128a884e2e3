#!/usr/bin/env bash
# Draws the news banners the local asset server hands out (tools/screens/news_art.py) into
# assets/news/, the football-cup event's atlas and page pictures (tools/screens/cup_art.py), and
# the profile picture of the local server's social graph (tools/screens/avatar_art.py).
# Needs the tools packages: scripts/install-deps.sh --tools
set -euo pipefail
cd "$(dirname "$0")/.."

bake=build/art/svgbake
mkdir -p build/art build/screens
if [ ! -x "$bake" ] || [ tools/art/svgbake.cpp -nt "$bake" ] || [ tools/art/quantize.h -nt "$bake" ]; then
    # shellcheck disable=SC2046
    g++ -std=c++20 -O2 -Wall -Wextra -o "$bake" tools/art/svgbake.cpp \
        $(pkg-config --cflags --libs librsvg-2.0 cairo pugixml libpng libjpeg)
fi
python3 tools/screens/news_art.py --bake "$bake" --work build/screens
python3 tools/screens/cup_art.py --bake "$bake" --work build/screens
python3 tools/screens/avatar_art.py --bake "$bake" --work build/screens
