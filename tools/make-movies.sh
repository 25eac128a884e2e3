#!/usr/bin/env bash
# Writes the packaged movies under assets/swf/ (tools/movies/make_movies.py). With --preview it
# then builds tools/movies/preview_movies.cpp against the dev build's platform library and draws
# contact sheets of every character action (dressed several ways) and every interface symbol
# into build/movies/, loading the movies through the game's own movie library.
# Usage: tools/make-movies.sh            write the movies
#        tools/make-movies.sh --preview  write them, then draw the review sheets
set -euo pipefail
cd "$(dirname "$0")/.."

python3 tools/movies/make_movies.py

if [ "${1:-}" = "--preview" ]; then
    lib=build/dev/libtessaroc_platform.a
    if [ ! -f "$lib" ]; then
        echo "make-movies: $lib is missing; build the dev preset first (cmake --build --preset dev)." >&2
        exit 1
    fi
    mkdir -p build/movies
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -Wall -Wextra -Isrc -o build/movies/preview_movies tools/movies/preview_movies.cpp "$lib" \
        $(pkg-config --cflags --libs librsvg-2.0 cairo pugixml libpng zlib sdl2 SDL2_image)
    build/movies/preview_movies . build/movies
fi
