#!/usr/bin/env python3
"""Writes the guardian screen's fusion sound as a generated MP3, with the pieces of
battle_sounds.py: "mix" (assets/sounds/mix.mp3), played when the fed materials flash into the
guardian and again when its skills rise: a bubbling swirl that climbs and opens into a soft bell
chord. (The evolution's chime is the prize reveal's "rare", assets/sounds/draw/rare.mp3.)

Usage: guardian_sounds.py [--root repo]
Needs sox and lame; the game only reads the committed MP3 files.
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from battle_sounds import Sound, chime, hz, whoosh  # noqa: E402


def mix(work, out):
    s = Sound(work, "mix")
    # The swirl: air circling faster and higher, and a bubbling tone gliding up under it.
    whoosh(s, 0.0, 0.62, 1600, -18)
    s.noise(0.6, "pinknoise", -24, 0.3, 0.25, 0.0, ("tremolo", "14", "70", "bandpass", "2600", "1800"))
    s.tone(0.58, "sine", f"{hz('A4'):.0f}:{hz('A5'):.0f}", -16, 0.12, 0.2, 0.0, ("tremolo", "16", "55"))
    s.tone(0.58, "triangle", f"{hz('E5'):.0f}:{hz('E6'):.0f}", -26, 0.2, 0.2, 0.02, ("tremolo", "11", "45"))
    # The bloom: a bell chord a fourth above where the swirl ends, and a shimmer fading out.
    chime(s, 0.52, hz("D6"), -13, 0.75)
    chime(s, 0.56, hz("A6"), -17, 0.7)
    s.tone(0.7, "sine", f"{hz('D5'):.0f}", -20, 0.01, 0.65, 0.52)
    s.noise(0.5, "whitenoise", -34, 0.05, 0.45, 0.55, ("highpass", "7500"))
    return s.mix(out, ("reverb", "35"), length=1.3)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="guardian_sounds_")
    try:
        path = mix(work, os.path.join(args.root, "assets", "sounds", "mix.mp3"))
        print(f"guardian_sounds: {os.path.relpath(path, args.root)}: {os.path.getsize(path) // 1024} KB")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
