#!/usr/bin/env python3
"""Writes the village hub's music, assets/sounds/main/Dozov Uziz.mp3: a gentle evening loop of
eight bars at 72 beats a minute (about 27 s), a plucked pentatonic tune over a soft pad and a low
drone, with a wooden knock on each bar's first beat; every part is exactly the loop's length, so
the game's looping never stumbles. Made with the sound layers of battle_sounds.py.

Usage: village_music.py [--root repo]
Needs sox and lame; the game only reads the committed MP3 file.
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from battle_sounds import Sound  # noqa: E402

BPM = 72
BARS = 8
# D major pentatonic, unhurried: (note or None for a rest, beats).
MELODY = [("A4", 1.5), ("B4", 0.5), ("D5", 1), ("E5", 1),
          ("F#5", 2), ("E5", 1), ("D5", 1),
          ("B4", 1.5), ("A4", 0.5), ("B4", 1), ("D5", 1),
          ("A4", 3), (None, 1),
          ("D5", 1.5), ("E5", 0.5), ("F#5", 1), ("A5", 1),
          ("B5", 1), ("A5", 1), ("F#5", 2),
          ("E5", 1), ("D5", 1), ("B4", 1), ("E5", 1),
          ("D5", 3), (None, 1)]
# One chord a bar, held: the pad's root, third and fifth.
CHORDS = [("D4", "F#4", "A4"), ("G3", "B3", "D4"), ("B3", "D4", "F#4"), ("A3", "D4", "E4"),
          ("D4", "F#4", "A4"), ("G3", "B3", "E4"), ("E3", "G3", "B3"), ("A3", "D4", "F#4")]
DRONE = ["D2", "G2", "B1", "A1", "D2", "G2", "E2", "A1"]


def make(work, out):
    beat = 60 / BPM
    bar = 4 * beat
    length = BARS * bar
    s = Sound(work, "village")
    s.melody([(n, d * beat) for n, d in MELODY], "pluck", -11, fx=("lowpass", "4200"))
    # A quiet echo of the tune an octave down, half a beat late, like a second koto.
    s.melody([(None, beat / 2)] + [(n[:-1] + str(int(n[-1]) - 1) if n else None, d * beat) for n, d in MELODY][:-1]
             + [(None, MELODY[-1][1] * beat - beat / 2)], "pluck", -22, fx=("lowpass", "2500"))
    for voice in range(3):
        s.melody([(chord[voice], bar) for chord in CHORDS], "sine", -24, fx=("tremolo", "0.5", "25"))
    s.melody([(n, bar) for n in DRONE], "triangle", -22, fx=("lowpass", "400"))
    for k in range(BARS):
        s.tone(0.09, "sine", "880:420", -20, 0.002, 0.08, k * bar)
        s.noise(0.04, "pinknoise", -30, 0.002, 0.03, k * bar, ("bandpass", "1800", "600"))
    s.mix(out, ("reverb", "55"), peak=-5.0, length=length)
    print(f"village_music: {out}: {length:.1f} s")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="village_music_")
    try:
        make(work, os.path.join(args.root, "assets", "sounds", "main", "Dozov Uziz.mp3"))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
