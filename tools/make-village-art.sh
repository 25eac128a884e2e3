#!/usr/bin/env bash
# Draws the village hub's art: its pictures (tools/art/make_village_art.py: the village at dusk and
# the two free chests), its layout symbol with the signs (tools/movies/make_movies.py writes
# assets/swf/Village.svg with the other movies) and its music (tools/sounds/village_music.py).
# Leaves build/art/contact/village-scene.png, the whole hub as the game lays it out, to look at.
# Needs the tools packages: scripts/install-deps.sh --tools
set -euo pipefail
cd "$(dirname "$0")/.."

work=build/art
mkdir -p "$work"
if [ ! -x "$work/svgbake" ] || [ tools/art/svgbake.cpp -nt "$work/svgbake" ]; then
    # shellcheck disable=SC2046
    g++ -std=c++20 -O2 -Wall -Wextra -o "$work/svgbake" tools/art/svgbake.cpp \
        $(pkg-config --cflags --libs librsvg-2.0 cairo pugixml libpng libjpeg)
fi
python3 tools/movies/make_movies.py >/dev/null
python3 tools/art/make_village_art.py --bake "$work/svgbake" --work "$work"
python3 tools/sounds/village_music.py
