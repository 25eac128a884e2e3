#!/usr/bin/env bash
# Draws every picture the battle screen loads (tools/battle/make_battle_art.py): skill effects,
# swooshes, cut-ins, traps, the acting-unit ring and the appearance flash, the battle
# backgrounds, and the atlases of guardians and creature-shaped enemies; contact sheets land in
# build/battle/contact/. With --preview it then composes mock battle screens and a line-up of
# the figures beside dressed ninja (build/battle/preview/; needs the dev build).
# Needs the tools packages: scripts/install-deps.sh --tools
# Usage: tools/make-battle-art.sh [--preview] [family...]   (families: effects swooshes cutins
#        traps markers creatures backgrounds; default all)
set -euo pipefail
cd "$(dirname "$0")/.."

preview=0
if [ "${1:-}" = "--preview" ]; then
    preview=1
    shift
fi

bake=build/art/svgbake
mkdir -p build/art build/battle
if [ ! -x "$bake" ] || [ tools/art/svgbake.cpp -nt "$bake" ] || [ tools/art/quantize.h -nt "$bake" ]; then
    # shellcheck disable=SC2046
    g++ -std=c++20 -O2 -Wall -Wextra -o "$bake" tools/art/svgbake.cpp \
        $(pkg-config --cflags --libs librsvg-2.0 cairo pugixml libpng libjpeg)
fi
if [ $# -gt 0 ]; then
    python3 tools/battle/make_battle_art.py --bake "$bake" --work build/battle --only "$@"
else
    python3 tools/battle/make_battle_art.py --bake "$bake" --work build/battle
fi

if [ "$preview" = 1 ]; then
    tools/movies/build-preview.sh
    python3 tools/battle/preview.py --bake "$bake" --shots build/movies/preview_movies --work build/battle
fi
