#!/usr/bin/env bash
# Writes the packaged movies under assets/swf/ (tools/movies/make_movies.py). With --preview it
# then builds tools/movies/preview_movies.cpp against the dev build's platform library and draws
# contact sheets of every character action (dressed several ways) and every interface symbol
# into build/movies/, loading the movies through the game's own movie library.
# Usage: tools/make-movies.sh            write the movies
#        tools/make-movies.sh --preview  write them, then draw the review sheets
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--preview" ]; then
    python3 tools/movies/make_movies.py --mocks build/movies
    tools/movies/build-preview.sh
    build/movies/preview_movies . build/movies
else
    python3 tools/movies/make_movies.py
fi
