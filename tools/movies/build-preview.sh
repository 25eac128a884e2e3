#!/usr/bin/env bash
# Builds the movie review tool (tools/movies/preview_movies.cpp) against the dev build's platform
# library into build/movies/preview_movies; the review sheets of the movies and of the battle art
# both draw dressed figures with it.
set -euo pipefail
cd "$(dirname "$0")/../.."

lib=build/dev/libtessaroc_platform.a
if [ ! -f "$lib" ]; then
    echo "build-preview: $lib is missing; build the dev preset first (cmake --build --preset dev)." >&2
    exit 1
fi
mkdir -p build/movies
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -Wall -Wextra -Isrc -o build/movies/preview_movies tools/movies/preview_movies.cpp "$lib" \
    $(pkg-config --cflags --libs librsvg-2.0 cairo pugixml libpng zlib sdl2 SDL2_image libsodium)
