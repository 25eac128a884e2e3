#!/usr/bin/env bash
# Draws the pictures of the result screen, the cut scene and the prize reveal
# (tools/screens/make_screen_art.py): the atlas "resultscreen", the five pictures of cut scene cs1
# and the prize reveal's atlases "draw" and "starani"; contact sheets land in build/screens/contact/.
# Their sounds are made by tools/make-sounds.sh.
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
python3 tools/screens/make_screen_art.py --bake "$bake" --work build/screens
