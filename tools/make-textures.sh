#!/usr/bin/env bash
# Draws the packaged textures of the start-up and common screens (atlas pages, atlas XMLs, the
# logo and the landing text field) and the icon sheets of the data sets' records, and then
# converts the five common atlas pages and the icon sheets to ".atf".
# Needs the tools packages: scripts/install-deps.sh --tools
# Usage: tools/make-textures.sh            draw, pack and convert
#        tools/make-textures.sh --atf-only  only convert the committed pages to ".atf"
set -euo pipefail
cd "$(dirname "$0")/.."

work=build/art
common=assets/textures/common
atlases=(icongroup common bg connecting tab)

convert_atf() {
    if [ ! -f tools/make_atf.py ]; then
        echo "make-textures: tools/make_atf.py is not there yet; skipped the .atf step."
        echo "make-textures: run 'tools/make-textures.sh --atf-only' once the converter has landed."
        return 0
    fi
    for a in "${atlases[@]}"; do
        python3 tools/make_atf.py "$common/$a.png" "$common/$a.atf"
        echo "make-textures: $common/$a.atf"
    done
    for page in assets/textures/icons/*.png; do
        python3 tools/make_atf.py "$page" "${page%.png}.atf"
        echo "make-textures: ${page%.png}.atf"
    done
}

if [ "${1:-}" = "--atf-only" ]; then
    convert_atf
    exit 0
fi

mkdir -p "$work"
if [ ! -x "$work/svgbake" ] || [ tools/art/svgbake.cpp -nt "$work/svgbake" ]; then
    # shellcheck disable=SC2046
    g++ -std=c++20 -O2 -Wall -Wextra -o "$work/svgbake" tools/art/svgbake.cpp \
        $(pkg-config --cflags --libs librsvg-2.0 cairo pugixml libpng libjpeg)
fi
python3 tools/art/make_textures.py --bake "$work/svgbake" --work "$work"
python3 tools/art/make_icon_sheets.py --bake "$work/svgbake" --work "$work"
python3 tools/art/preview.py --bake "$work/svgbake" --work "$work"
convert_atf
echo "make-textures: contact sheets in $work/contact/ (icon sheets: icons-*.png), mock screens in $work/preview/"
