#!/usr/bin/env bash
# Instructions one auto battle of BattleBench takes, counted under callgrind: a figure that holds on
# a busy machine, where the bench's battles a second swing with the load. Counts the bench function
# less the harness's set-up and tear-down, over the battles that ended.
#
#   bench/battle_instructions.sh [BUILD_DIR]      e.g. build/release
set -euo pipefail

build=$(realpath "${1:-build/release}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The bench finds the game's records from its source path, relative to its own folder.
cd "$build/bench"
valgrind --tool=callgrind --compress-strings=no --collect-atstart=no \
    "--toggle-collect=*BM_AutoBattle3v6*" --callgrind-out-file="$out/profile" \
    ./BattleBench --benchmark_min_time=1 2>&1 | grep BM_ || true
callgrind_annotate --inclusive=yes "$out/profile" >"$out/inclusive" 2>/dev/null

first() { grep -F "$1" "$out/inclusive" | head -1 | awk '{ gsub(",", "", $1); print $1 }'; }
total=$(grep 'PROGRAM TOTALS' "$out/inclusive" | awk '{ gsub(",", "", $1); print $1 }')
harness=$(( $(first 'BattleHarness::BattleHarness(') + $(first 'BattleHarness::~BattleHarness()') ))
battles=$(awk '/^cfn=/ { c = ($0 ~ /BattleManager::endNow\(\)$/) }
               /^calls=/ { if (c) { split($0, a, /[= ]/); s += a[2] } c = 0 }
               END { print s }' "$out/profile")
echo "battles $battles instructions_per_battle $(( (total - harness) / battles ))"
