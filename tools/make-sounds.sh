#!/usr/bin/env bash
# Writes the interface sounds under assets/sounds/common/ as short generated tones in MP3, then
# the battle's sounds and music (tools/sounds/battle_sounds.py: assets/sounds/battle/, effects/,
# actions/ and traps/), then the cut scene's music and the draw machine's sounds
# (tools/sounds/screen_sounds.py), then the guardian fusion's sounds (tools/sounds/guardian_sounds.py:
# assets/sounds/mix.mp3 and its rare chime). Needs sox and lame (the game itself only reads the
# committed MP3 files).
set -euo pipefail
cd "$(dirname "$0")/.."

out=assets/sounds/common
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tone named name from sox effects; -R keeps the output the same on every run.
make_tone() {
    local name=$1
    shift
    sox -q -R -n -r 44100 -c 1 -b 16 "$work/$name.wav" "$@"
    # Constant bit rate, no ID3 tag: small files that every MP3 decoder opens.
    lame --quiet -m m -b 64 --noreplaygain -t "$work/$name.wav" "$out/$name.mp3"
}

# A refused tap: a short low double buzz.
make_tone forbid synth 0.1 square 196 gain -14 fade t 0.005 0.1 0.02 pad 0 0.05 repeat 1
# An accepted tap: a quick high blip.
make_tone select synth 0.12 sine 1320 gain -6 fade t 0.005 0.12 0.06
# The start of the game: a rising two-note chime.
sox -q -R -n -r 44100 -c 1 -b 16 "$work/a.wav" synth 0.22 sine 523.25 gain -6 fade t 0.005 0.22 0.08
sox -q -R -n -r 44100 -c 1 -b 16 "$work/b.wav" synth 0.45 sine 783.99 gain -6 fade t 0.005 0.45 0.3
sox -q -R "$work/a.wav" "$work/b.wav" "$work/start.wav"
lame --quiet -m m -b 64 --noreplaygain -t "$work/start.wav" "$out/start.mp3"

ls -l "$out"

python3 tools/sounds/battle_sounds.py
python3 tools/sounds/screen_sounds.py
python3 tools/sounds/guardian_sounds.py
