#!/usr/bin/env bash
# Builds the libFuzzer targets (optimised, with ASan and UBSan) and runs each for a while, at most
# four at a time, seeded from the packaged files and the server's data; prints executions,
# executions a second and crashes per target. Corpora grow across runs under build/fuzz/corpus.
# Usage: scripts/fuzz.sh [seconds per target (default 60)] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
jobs_at_once=4
goal=10000000

scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
cmake --build --preset fuzz -j 6 --target "${targets[@]}"

out=build/fuzz
# Seeds are rebuilt from the sources each run; the corpus keeps what the fuzzer found.
seed_files() {
    case "$1" in
    fuzz_json_readers) find server/data -name '*.json' ;;
    display_xml_fuzz) find assets -name '*.xml' -o -name '*.fnt' ;;
    fuzz_movie_loader) find assets/swf -name '*.svg' -size -64k ;;
    image_decode_fuzz) find assets tests/fixtures/images \( -name '*.png' -o -name '*.jpg' -o -name '*.atf' \) -size -64k ;;
    esac
}
max_len() {
    case "$1" in
    fuzz_json_readers) echo 2048 ;;
    *) echo 16384 ;;
    esac
}

# The server's data files are large: each of their records is also a seed of its own, small
# enough to reach the readers within max_len, as a reply of the server would.
split_json_records() {
    python3 - "$1" "$2" "$(max_len fuzz_json_readers)" <<'PY'
import json, os, sys
folder, limit = sys.argv[2], int(sys.argv[3])
with open(sys.argv[1], encoding="utf-8") as f:
    data = json.load(f)
pending, written = [data], 0
while pending and written < 200:
    value = pending.pop(0)
    text = json.dumps(value, separators=(",", ":"), ensure_ascii=False)
    if len(text.encode()) <= limit:
        name = "%s-%d.json" % (os.path.basename(sys.argv[1]), written)
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write(text)
        written += 1
    elif isinstance(value, dict):
        pending.extend(value.values())
    elif isinstance(value, list):
        pending.extend(value)
PY
}

# Recording where each block was allocated costs a quarter of the speed; leaks are still found, and
# their input, run again with the target alone, shows where. The movie target keeps the records:
# its leak suppressions (fontconfig's caches) match on them.
asan_options() {
    local options="detect_leaks=1:allocator_may_return_null=1"
    [ "$1" = fuzz_movie_loader ] || options+=":malloc_context_size=0"
    echo "$options"
}

run_target() {
    local target="$1"
    local seeds="$out/seeds/$target" corpus="$out/corpus/$target" artifacts="$out/artifacts/$target/"
    rm -rf "$seeds"
    mkdir -p "$seeds" "$corpus" "$artifacts" "$out/logs"
    seed_files "$target" | while read -r file; do
        if [ "$target" = fuzz_json_readers ]; then
            split_json_records "$file" "$seeds"
        else
            cp "$file" "$seeds/"
        fi
    done
    local status=0
    ASAN_OPTIONS="$(asan_options "$target")" UBSAN_OPTIONS="print_stacktrace=1" \
        "$out/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" \
        >"$out/logs/$target.log" 2>&1 || status=$?
    echo "$status" >"$out/logs/$target.status"
}

started=$(date +%s)
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do
        wait -n || true
    done
    run_target "$target" &
done
wait

printf '%-22s %12s %8s %10s %8s %s\n' target executions seconds "exec/s" crashes "to $goal"
failed=0
for target in "${targets[@]}"; do
    log="$out/logs/$target.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    taken=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    status=$(cat "$out/logs/$target.status")
    crashes=$(find "$out/artifacts/$target" -type f -newermt "@$started" | wc -l)
    if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then
        crashes=1 # stopped without leaving an input: read the log
    fi
    [ "$crashes" -eq 0 ] || failed=1
    projection="-"
    if [ -n "${rate:-}" ] && [ "${rate:-0}" -gt 0 ]; then
        projection="$(awk -v g="$goal" -v r="$rate" 'BEGIN { printf "%.1f h", g / r / 3600 }')"
    fi
    printf '%-22s %12s %8s %10s %8s %s\n' "$target" "${runs:-?}" "${taken:-?}" "${rate:-?}" "$crashes" \
        "$projection"
done
echo "logs: $out/logs, crashing inputs: $out/artifacts/<target>/"
exit "$failed"
