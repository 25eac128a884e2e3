#!/usr/bin/env python3
"""Writes the sounds of the cut scene and the prize reveal as generated MP3s, with the pieces of
battle_sounds.py: the cut scene's music (assets/sounds/cutscene/cs1.mp3, a gentle loop: a slow koto
melody over soft pads and a distant bell, no drums) and the draw machine's sounds
(assets/sounds/draw/): "machinedraw" (the crank's ratchet, a rattle of capsules and a drop into the
chute), "rare" (a bright two-chime rise) and "superrare" (a rising run of plucked notes crowned by
a bell chord and a shimmer).

Usage: screen_sounds.py [--root repo]
Needs sox and lame; the game only reads the committed MP3 files.
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from battle_sounds import Sound, chime, hz, thump, ting  # noqa: E402

# A slow pentatonic line in G: two phrases of sixteen beats at 72 beats a minute (a 27 s loop).
STORY_MELODY = [("D5", 2), ("E5", 1), ("G5", 1), ("A5", 3), (None, 1), ("B5", 1.5), ("A5", 0.5), ("G5", 1), ("E5", 1),
                ("D5", 4),
                ("B4", 2), ("D5", 1), ("E5", 1), ("G5", 3), (None, 1), ("A5", 1.5), ("G5", 0.5), ("E5", 1), ("D5", 1),
                ("G4", 4)]
# Soft chords under it, four beats each, twice round.
STORY_PADS = [("G3", 4), ("E3", 4), ("C3", 4), ("D3", 4)]


def cutscene_music(work, out):
    s = Sound(work, "cs1")
    beat = 60 / 72
    s.melody([(n, d * beat) for n, d in STORY_MELODY], "pluck", -12, fx=("lowpass", "4200"))
    # The pads: two soft sines a fifth apart, swelling slowly under each chord.
    for fifth, gain in ((1.0, -20), (1.5, -26)):
        args = []
        for i, (note, beats) in enumerate(STORY_PADS * 2):
            dur = beats * beat
            if i:
                args.append(":")
            args += ["synth", f"{dur:.3f}", "sine", f"{hz(note) * fifth:.2f}", "gain", str(gain), "fade", "t",
                     f"{dur * 0.4:.3f}", f"{dur:.3f}", f"{dur * 0.4:.3f}"]
        s._layer(args + ["tremolo", "0.3", "25"])
    length = sum(d for _, d in STORY_MELODY) * beat
    # A temple bell far away at the start of each phrase.
    for at in (0.0, length / 2):
        s.tone(4.0, "sine", f"{hz('G4'):.0f}", -22, 0.003, 3.8, at)
        s.tone(3.0, "sine", f"{hz('G4') * 2.76:.0f}", -30, 0.003, 2.8, at)
    return s.mix(os.path.join(out, "cs1.mp3"), ("reverb", "60"), peak=-5.0, length=length)


def draw_sounds(work, out):
    made = []

    def make(name, build, length):
        s = Sound(work, name)
        build(s)
        made.append(s.mix(os.path.join(out, name + ".mp3"), ("reverb", "30"), length=length))

    def machine(s):
        # The ratchet: quick wooden clicks as the crank turns, then capsules rattling, then a drop.
        for k in range(9):
            at = k * 0.07
            s.noise(0.025, "whitenoise", -14, 0.001, 0.02, at, ("bandpass", "2200", "900"))
            s.tone(0.04, "sine", f"{700 + k * 30}", -20, 0.001, 0.035, at)
        for k in range(7):
            ting(s, 0.62 + k * 0.045, 1800 + (k * 337) % 900, -22, 0.12)
        thump(s, 1.0, 110, -10, 0.25)
        s.tone(0.2, "sine", "900:500", -16, 0.005, 0.18, 1.0)

    make("machinedraw", machine, 1.3)
    make("rare", lambda s: (chime(s, 0.0, hz("E6"), -10, 0.5), chime(s, 0.18, hz("B6"), -10, 0.8),
                            s.noise(0.6, "whitenoise", -30, 0.05, 0.5, 0.1, ("highpass", "7000"))), 1.1)
    make("superrare", lambda s: (s.melody([("C5", 0.07), ("E5", 0.07), ("G5", 0.07), ("C6", 0.07), ("E6", 0.07),
                                           ("G6", 0.5)], "pluck", -9),
                                 chime(s, 0.42, hz("C6"), -12, 1.0), chime(s, 0.42, hz("E6"), -14, 1.0),
                                 chime(s, 0.42, hz("G6"), -14, 1.0),
                                 s.tone(1.0, "sine", f"{hz('C7'):.0f}", -26, 0.2, 0.7, 0.45, ("tremolo", "9", "60")),
                                 thump(s, 0.42, 70, -12, 0.4)), 1.5)
    return made


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    sounds = os.path.join(args.root, "assets", "sounds")
    work = tempfile.mkdtemp(prefix="screen_sounds_")
    try:
        made = [cutscene_music(work, os.path.join(sounds, "cutscene"))]
        made += draw_sounds(work, os.path.join(sounds, "draw"))
        for path in made:
            print(f"screen_sounds: {os.path.relpath(path, args.root)}: {os.path.getsize(path) // 1024} KB")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
