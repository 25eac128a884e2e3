#!/usr/bin/env python3
"""Writes the battle's sounds as short generated MP3s: the battle scene's sounds and music
(assets/sounds/battle/), one sound per skill effect (assets/sounds/effects/, timed so its blow
lands with the effect's first hit frame), the swooshes (assets/sounds/actions/) and the traps
(assets/sounds/traps/). Each sound is a few layers made by sox (tones, plucked notes, filtered
noise), mixed, given a little room and normalised below full scale, then encoded by lame.

Usage: battle_sounds.py [--root repo] [--only battle effects actions traps]
Needs sox and lame; the game only reads the committed MP3 files.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "battle"))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

import effects  # noqa: E402

RATE = 44100
NOTES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(note):
    """The frequency of a note name such as "A4", "C#5" or "Eb3"."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", note)
    semis = NOTES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)] + (int(m.group(3)) - 4) * 12
    return 440.0 * 2 ** (semis / 12)


class Sound:
    """One sound being made: layers rendered by sox into a scratch folder, then mixed."""

    def __init__(self, work, name):
        self.work, self.name = work, name
        self.layers = []

    def _layer(self, args, delay=0.0):
        path = os.path.join(self.work, f"{self.name}_{len(self.layers)}.wav")
        effects_ = list(args) + (["pad", f"{delay:.3f}"] if delay > 0 else [])
        subprocess.run(["sox", "-q", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path] + effects_, check=True)
        self.layers.append(path)
        return self

    def tone(self, dur, wave, freq, gain=-12, attack=0.005, release=None, delay=0.0, fx=()):
        """A tone; freq may sweep ("440:880" is exponential, "440-880" linear)."""
        release = dur * 0.8 if release is None else release
        return self._layer(["synth", f"{dur:.3f}", wave, str(freq), "gain", str(gain),
                            "fade", "t" if wave != "pluck" else "q", f"{attack:.3f}", f"{dur:.3f}", f"{release:.3f}"]
                           + list(fx), delay)

    def noise(self, dur, colour="pinknoise", gain=-18, attack=0.01, release=None, delay=0.0, fx=()):
        release = dur * 0.8 if release is None else release
        return self._layer(["synth", f"{dur:.3f}", colour, "gain", str(gain), "fade", "t", f"{attack:.3f}",
                            f"{dur:.3f}", f"{release:.3f}"] + list(fx), delay)

    def melody(self, notes, wave="pluck", gain=-12, delay=0.0, fx=()):
        """Notes in a row: (note name or None for a rest, seconds)."""
        args = []
        for i, (note, dur) in enumerate(notes):
            if i:
                args.append(":")
            if note is None:
                args += ["synth", f"{dur:.3f}", "sine", "20", "gain", "-120"]
            else:
                args += ["synth", f"{dur:.3f}", wave, f"{hz(note):.2f}", "gain", str(gain), "fade", "q", "0.004",
                         f"{dur:.3f}", f"{dur * 0.85:.3f}"]
        return self._layer(args + list(fx), delay)

    def mix(self, out_mp3, post=("reverb", "20"), peak=-3.0, length=None):
        os.makedirs(os.path.dirname(out_mp3), exist_ok=True)
        wav = os.path.join(self.work, f"{self.name}_mix.wav")
        inputs = self.layers
        cmd = ["sox", "-V1", "-R"] + (["-m"] if len(inputs) > 1 else []) + inputs + [wav]
        cmd += ["highpass", "40", "lowpass", "9000"] + list(post)
        if length:
            # Exactly that long: a loop keeps its beat, an effect ends in time.
            cmd += ["pad", "0", f"{length:.3f}", "trim", "0", f"{length:.3f}"]
        cmd += ["gain", "-n", str(peak)]
        subprocess.run(cmd, check=True)
        # Constant bit rate, no ID3 tag: small files that every MP3 decoder opens.
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", "-t", wav, out_mp3], check=True)
        return out_mp3


# ---------------------------------------------------------------- pieces of sounds

def whoosh(s, start, dur, centre=1200, gain=-16):
    """Air rushing past: noise in a band, swelling and dying away."""
    return s.noise(dur, "pinknoise", gain, dur * 0.6, dur * 0.4, start,
                   ("sinc", f"{centre * 0.5:.0f}-{centre * 2:.0f}"))


def thump(s, at, low=70, gain=-4, dur=0.35):
    return (s.tone(dur, "sine", f"{low * 2:.0f}:{low * 0.6:.0f}", gain, 0.002, dur * 0.9, at)
            .noise(dur * 0.6, "brownnoise", gain - 6, 0.002, dur * 0.5, at, ("lowpass", "700")))


def ting(s, at, freq, gain=-14, dur=0.5):
    """A metallic ring: two detuned partials."""
    return (s.tone(dur, "sine", f"{freq:.0f}", gain, 0.002, dur * 0.95, at)
            .tone(dur * 0.7, "sine", f"{freq * 2.76:.0f}", gain - 6, 0.002, dur * 0.65, at))


def crackle(s, at, dur, gain=-16, rate=30):
    return s.noise(dur, "whitenoise", gain, 0.01, dur * 0.6, at, ("tremolo", str(rate), "90", "bandpass", "2500", "1500"))


def chime(s, at, freq, gain=-12, dur=0.6):
    return (s.tone(dur, "sine", f"{freq:.0f}", gain, 0.004, dur * 0.95, at)
            .tone(dur, "sine", f"{freq * 1.5:.0f}", gain - 8, 0.004, dur * 0.9, at + 0.04))


def growl(s, at, freq, dur=0.6, gain=-10):
    return s.tone(dur, "sawtooth", f"{freq:.0f}", gain, 0.05, dur * 0.5, at,
                  ("tremolo", "22", "60", "lowpass", "900"))


PITCH = {"fire": 220, "red": 196, "steel": 880, "wind": 660, "thunder": 520, "earth": 110, "poison": 330,
         "hex": 294, "shadow": 147, "light": 784, "gold": 523, "heal": 587, "water": 440, "spirit": 392,
         "ghost": 349, "pink": 698, "bone": 466, "smoke": 262, "moon": 622, "jade": 494, "pumpkin": 175,
         "crow": 415}


def hit_times(e):
    """When each of the effect's hits lands, as the game times them (12 fps, each hit frame held
    0.15 s)."""
    out, offset = [], 0.0
    for f in e.hits:
        offset += 0.15
        out.append((f - 1) / 12 + offset)
    return out


def effect_sound(work, e, out):
    s = Sound(work, e.name)
    # The element sets the pitch; the name moves it a little, so two effects of one element and
    # motif still sound apart.
    key = sum((i + 1) * ord(c) for i, c in enumerate(e.name))
    base = PITCH[e.palette] * 2 ** ((key % 5 - 2) / 12) * (1 + (key % 11 - 5) * 0.012)
    hits = hit_times(e)
    first = hits[0]
    m, fam = e.motif, e.family
    # A soft bell in the effect's own pitch under its first blow: its signature.
    s.tone(0.45, "triangle", f"{base:.1f}", -20, 0.005, 0.4, first)
    if fam == "projectile":
        for h in hits:
            whoosh(s, max(0, h - 0.3), 0.3, 1500 if m in ("shuriken", "needle", "kunai") else 900)
            thump(s, h, 90, -8, 0.25)
            if m in ("shuriken", "kunai", "needle"):
                ting(s, h, base * 2, -12)
            elif m in ("fireball", "foxfire"):
                crackle(s, h, 0.5, -14)
            elif m == "spark":
                s.tone(0.18, "square", f"{base * 3:.0f}:{base:.0f}", -20, 0.002, 0.15, h, ("lowpass", "3000"))
            else:
                chime(s, h, base * 2, -12, 0.5)
    elif fam == "slash":
        for h in hits:
            if m == "bite":
                s.noise(0.08, "brownnoise", -6, 0.002, 0.06, h, ("lowpass", "1500")).noise(
                    0.08, "brownnoise", -8, 0.002, 0.06, h + 0.09, ("lowpass", "1200"))
            elif m == "lightning":
                crackle(s, h - 0.05, 0.4, -10, 45)
                s.tone(0.2, "square", f"{base * 2:.0f}:{base * 0.5:.0f}", -20, 0.002, 0.18, h, ("lowpass", "3500"))
            elif m == "feathers":
                s.noise(0.45, "pinknoise", -14, 0.05, 0.3, h - 0.25, ("tremolo", "16", "80", "bandpass", "1500", "1200"))
            whoosh(s, h - 0.12, 0.18, 3000, -10)
            if m not in ("bite", "feathers"):
                ting(s, h, base * 1.5, -16, 0.45)
            if m in ("cross", "swallow"):
                whoosh(s, h - 0.04, 0.16, 3400, -12)
                ting(s, h + 0.08, base * 1.78, -18, 0.4)
    elif fam == "impact":
        for i, h in enumerate(hits):
            if m in ("fist", "kick", "hammer", "staff", "rock", "pumpkin"):
                whoosh(s, h - 0.25, 0.25, 700, -14)
            thump(s, h, 55 if m != "kick" else 80, -3)
            if m == "drum":
                thump(s, h + 0.22, 70, -6, 0.3)
            elif m == "roar":
                growl(s, h - 0.05, base * 0.75, 0.7, -10)
            elif m in ("quake", "rock", "hammer", "staff"):
                s.noise(0.5, "brownnoise", -12, 0.05, 0.4, h, ("tremolo", "18", "70", "lowpass", "500"))
            if e.count > 1:
                thump(s, h + 0.17, 65, -7, 0.3)
    elif fam == "spirit":
        for f in (1.0, 1.5, 2.0):
            s.tone(first + 0.1, "sine", f"{base * f:.0f}", -20, first * 0.9, 0.1, 0, ("tremolo", "7", "40"))
        if m == "skulls":
            s.tone(0.6, "sine", f"{base * 1.5:.0f}:{base * 0.7:.0f}", -12, 0.01, 0.4, first, ("tremolo", "6", "50"))
        elif m == "roots":
            s.noise(0.5, "brownnoise", -10, 0.05, 0.3, first - 0.2, ("lowpass", "400", "tremolo", "12", "60"))
        elif m == "coil":
            s.noise(0.5, "whitenoise", -20, 0.1, 0.3, first - 0.2, ("highpass", "3500"))
        chime(s, first, base * 2, -8, 0.7)
        s.noise(0.4, "whitenoise", -24, 0.02, 0.35, first, ("highpass", "5000"))
    elif fam == "heal":
        steps = [1, 9 / 8, 5 / 4, 3 / 2, 2]
        for i, k in enumerate(steps):
            s.tone(0.5, "sine", f"{base * k:.0f}", -12, 0.01, 0.45, first - 0.3 + i * 0.08)
        chime(s, first + 0.1, base * 3, -14, 0.6)
    elif fam == "aura":
        s.tone(first + 0.2, "sine", f"{base * 0.5:.0f}:{base:.0f}", -10, first * 0.8, 0.2, 0, ("tremolo", "9", "40"))
        whoosh(s, 0.05, first, 600, -16)
        if m == "smoke":
            s.noise(0.7, "pinknoise", -10, 0.05, 0.5, first - 0.1, ("lowpass", "1200"))
        elif m == "stones":
            thump(s, first, 60, -6, 0.4)
        elif m in ("flames", "spirits"):
            crackle(s, first - 0.1, 0.6, -16)
        chime(s, first, base * 2, -12, 0.6)
    else:  # area
        thump(s, first, 40, -2, 0.6)
        s.noise(0.8, "brownnoise", -8, 0.005, 0.7, first, ("lowpass", "600"))
        if m in ("dragon", "fire", "oil", "breath", "flames"):
            whoosh(s, max(0, first - 0.35), 0.35, 600, -12)
            crackle(s, first, 0.7, -12)
        elif m == "snakes":
            s.noise(0.6, "whitenoise", -16, 0.1, 0.3, first - 0.3, ("highpass", "4000", "tremolo", "12", "60"))
        elif m == "toad":
            s.tone(0.3, "square", "140:90", -18, 0.01, 0.2, first - 0.3, ("tremolo", "20", "80", "lowpass", "1200"))
        elif m in ("roar", "tail", "jaws"):
            growl(s, first - 0.1, base * 0.5, 0.8, -8)
        elif m == "bones":
            s.noise(0.6, "whitenoise", -14, 0.01, 0.4, first - 0.1, ("tremolo", "28", "90", "bandpass", "2000", "800"))
        elif m in ("serpent", "wave"):
            chime(s, first - 0.25, base, -12, 0.8)
            s.noise(0.7, "pinknoise", -12, 0.2, 0.4, first - 0.2, ("lowpass", "900"))
        elif m == "pumpkins":
            s.tone(0.12, "sine", "300:700", -12, 0.002, 0.1, first - 0.15)
    return s.mix(out, ("reverb", "25"), length=1.35)


SWOOSHES = {
    "a1": lambda s: (s.tone(0.5, "sine", "330:660", -12, 0.15, 0.3, 0.05, ("tremolo", "10", "40")),
                     whoosh(s, 0.1, 0.35, 900, -10)),
    "a2": lambda s: whoosh(s, 0.05, 0.35, 1800, -6),
    "a3": lambda s: (whoosh(s, 0.0, 0.3, 1300, -6), s.noise(0.15, "brownnoise", -12, 0.005, 0.12, 0.33, ("lowpass", "600"))),
    "a4": lambda s: (s.noise(0.15, "brownnoise", -10, 0.005, 0.1, 0.05, ("lowpass", "800")), whoosh(s, 0.1, 0.25, 1000, -10),
                     thump(s, 0.33, 60, -4, 0.4)),
}

TRAPS = {
    "trapseffect1": lambda s: (s.noise(0.25, "whitenoise", -22, 0.05, 0.05, 0.0, ("highpass", "3000", "tremolo", "40", "60")),
                               thump(s, 0.25, 45, -2, 0.6), s.noise(0.7, "brownnoise", -6, 0.005, 0.6, 0.25, ("lowpass", "700"))),
    "trapseffect2": lambda s: (s.tone(0.12, "triangle", "220:180", -6, 0.002, 0.1, 0.25),
                               s.noise(0.2, "brownnoise", -10, 0.002, 0.15, 0.25, ("bandpass", "900", "600"))),
    "trapseffect3": lambda s: (ting(s, 0.25, 1400, -10, 0.4), ting(s, 0.3, 1660, -12, 0.35)),
    "trapseffect4": lambda s: (s.noise(0.6, "pinknoise", -8, 0.05, 0.45, 0.22, ("bandpass", "1200", "1000", "tremolo", "14", "50")),
                               s.tone(0.2, "sine", "300:900", -14, 0.01, 0.15, 0.25)),
    "trapseffect5": lambda s: (s.noise(0.5, "brownnoise", -8, 0.05, 0.35, 0.2, ("lowpass", "500", "tremolo", "10", "70")),
                               s.tone(0.3, "triangle", "110:90", -12, 0.02, 0.25, 0.25)),
    "trapseffect6": lambda s: (s.noise(0.7, "whitenoise", -14, 0.02, 0.6, 0.25, ("bandpass", "2500", "2000")),
                               s.tone(0.15, "sine", "400:200", -14, 0.005, 0.12, 0.22)),
    "trapseffect7": lambda s: (s.tone(0.25, "square", "150:100", -16, 0.01, 0.2, 0.2, ("tremolo", "22", "80", "lowpass", "1000")),
                               thump(s, 0.5, 50, -3, 0.45)),
    "trapseffect8": lambda s: (s.noise(0.5, "whitenoise", -14, 0.05, 0.3, 0.2, ("highpass", "4000")),
                               s.noise(0.08, "brownnoise", -8, 0.002, 0.06, 0.45, ("lowpass", "1500"))),
    "trapseffect9": lambda s: (s.tone(0.3, "sine", "200:80", -8, 0.01, 0.25, 0.25, ("tremolo", "30", "60")),
                               s.noise(0.3, "brownnoise", -12, 0.01, 0.25, 0.25, ("lowpass", "900"))),
}
ORB_KEYS = {"trapseffect10": ("E5", "G#5", "B5"), "trapseffect11": ("D5", "F#5", "A5"),
            "trapseffect12": ("C5", "E5", "G5"), "trapseffect13": ("G4", "B4", "D5"),
            "trapseffect14": ("A4", "C#5", "E5"), "trapseffect15": ("F4", "A4", "C5")}
TERROR_KEYS = {"trapseffect17": "C4", "trapseffect18": "D4", "trapseffect19": "E4", "trapseffect20": "F4"}


def trap_sound(work, name, out):
    s = Sound(work, name)
    if name in TRAPS:
        TRAPS[name](s)
    elif name in ORB_KEYS:
        for i, note in enumerate(ORB_KEYS[name]):
            s.tone(0.6, "sine", f"{hz(note):.1f}", -10, 0.005, 0.55, 0.25 + i * 0.07)
        s.noise(0.3, "whitenoise", -26, 0.01, 0.28, 0.3, ("highpass", "6000"))
    else:
        root = hz(TERROR_KEYS[name])
        s.tone(0.8, "sine", f"{root:.1f}:{root / 2:.1f}", -8, 0.01, 0.6, 0.2, ("tremolo", "6", "60"))
        s.tone(0.8, "sine", f"{root * 1.19:.1f}:{root * 0.6:.1f}", -14, 0.01, 0.6, 0.2)
        thump(s, 0.25, 50, -6, 0.4)
    return s.mix(out, ("reverb", "30"), length=1.3)


# ---------------------------------------------------------------- scene sounds and music

def music(s, bpm, bars, melody, bass, drums, key_gain=-14):
    """A loop: a plucked melody, a soft bass, drums; every part exactly bars long."""
    beat = 60 / bpm
    s.melody([(n, d * beat) for n, d in melody], "pluck", key_gain, fx=("lowpass", "5000"))
    s.melody([(n, d * beat) for n, d in bass], "sine", key_gain - 2, fx=("tremolo", "3", "20"))
    for i, (at, kind) in enumerate(drums):
        t = at * beat
        if kind == "taiko":
            thump(s, t, 60, -8, 0.45)
        elif kind == "small":
            s.tone(0.15, "sine", "260:160", -16, 0.002, 0.14, t)
        else:
            s.noise(0.06, "whitenoise", -30, 0.002, 0.05, t, ("highpass", "6000"))
    return bars * 4 * beat


def pattern(bars, hits):
    """Drum hits (beat within the bar, kind) repeated for every bar."""
    return [(b * 4 + at, kind) for b in range(bars) for at, kind in hits]


BATTLE_MELODY = [("D5", 1), ("F5", 0.5), ("G5", 0.5), ("A5", 1), ("C6", 1), ("A5", 1.5), ("G5", 0.5), ("F5", 1), ("D5", 1),
                 ("C5", 1), ("D5", 0.5), ("F5", 0.5), ("G5", 2), (None, 1), ("A5", 0.5), ("G5", 0.5),
                 ("F5", 1), ("G5", 1), ("A5", 1), ("D6", 1), ("C6", 1.5), ("A5", 0.5), ("G5", 1), ("F5", 1),
                 ("G5", 1), ("A5", 0.5), ("G5", 0.5), ("F5", 1), ("D5", 1), ("D5", 3), (None, 3)]
BATTLE_BASS = [("D3", 4), ("D3", 4), ("Bb2", 4), ("C3", 4), ("D3", 4), ("F3", 4), ("C3", 4), ("D3", 4)]
BOSS_MELODY = [("A4", 0.5), ("A4", 0.5), ("C5", 1), ("A4", 0.5), ("E5", 1.5), ("D5", 1), ("C5", 1), ("A4", 1), ("G4", 1),
               ("A4", 0.5), ("A4", 0.5), ("C5", 1), ("D5", 0.5), ("E5", 1.5), ("G5", 1), ("E5", 2), (None, 1),
               ("A5", 1), ("G5", 0.5), ("E5", 0.5), ("D5", 1), ("E5", 1), ("C5", 1), ("A4", 1), ("G4", 1), ("A4", 1),
               ("C5", 0.5), ("D5", 0.5), ("E5", 1), ("D5", 1), ("C5", 1), ("A4", 3), (None, 1)]
BOSS_BASS = [("A2", 4), ("A2", 4), ("F2", 4), ("G2", 4), ("A2", 4), ("C3", 4), ("G2", 4), ("A2", 4)]


def scene_sounds(work, out):
    made = []

    def make(name, build, post=("reverb", "30"), length=None):
        s = Sound(work, name)
        build(s)
        made.append(s.mix(os.path.join(out, name + ".mp3"), post, length=length))

    make("dead", lambda s: (s.tone(0.7, "sine", "520:130", -8, 0.01, 0.6), s.noise(0.5, "pinknoise", -16, 0.05, 0.4, 0.1,
                                                                                 ("lowpass", "1500"))))
    make("dodge", lambda s: whoosh(s, 0.0, 0.28, 2200, -6))
    make("charge", lambda s: (s.tone(0.8, "sine", "220:660", -8, 0.3, 0.3, 0, ("tremolo", "11", "50")),
                              s.tone(0.8, "sine", "330:990", -16, 0.3, 0.3)))
    make("battlestart", lambda s: (thump(s, 0, 50, -4, 0.8), s.tone(1.4, "sine", "110", -10, 0.005, 1.3, 0, ("tremolo", "5", "30")),
                                   s.tone(1.2, "sine", "165", -14, 0.005, 1.1, 0.02),
                                   s.melody([("D5", 0.15), ("A5", 0.15), ("D6", 0.5)], "pluck", -10, 0.35)))
    make("bossbattle", lambda s: (thump(s, 0, 45, -2, 0.6), thump(s, 0.18, 55, -6, 0.4),
                                  s.tone(0.6, "sawtooth", "73", -16, 0.01, 0.5, 0, ("lowpass", "500"))), length=0.8)
    make("drop", lambda s: (s.melody([("E6", 0.08), ("B6", 0.3)], "pluck", -8), s.tone(0.35, "sine", "2637", -20, 0.005, 0.3, 0.08)))
    make("victory", lambda s: (s.melody([("G4", 0.15), ("C5", 0.15), ("E5", 0.15), ("G5", 0.45), ("E5", 0.15), ("G5", 1.2)],
                                        "pluck", -8),
                               s.melody([("C4", 0.6), ("G3", 0.45), ("C4", 1.2)], "sine", -12),
                               thump(s, 0.6, 60, -8, 0.4), thump(s, 1.05, 60, -8, 0.5)))
    make("levelup", lambda s: (s.melody([("C5", 0.1), ("E5", 0.1), ("G5", 0.1), ("C6", 0.1), ("E6", 0.1), ("G6", 0.7)],
                                        "pluck", -8), s.tone(0.9, "sine", "1047:2093", -20, 0.2, 0.6, 0.3)))
    make("defeat", lambda s: (s.melody([("A4", 0.4), ("G4", 0.4), ("E4", 0.4), ("D4", 1.4)], "pluck", -8),
                              s.melody([("A2", 0.8), ("E2", 1.8)], "sine", -12)))

    def loop(name, bpm, melody, bass, hits):
        s = Sound(work, name)
        length = music(s, bpm, 8, melody, bass, pattern(8, hits))
        made.append(s.mix(os.path.join(out, name + ".mp3"), ("reverb", "35"), peak=-4.0, length=length))

    loop("battlebgm", 104, BATTLE_MELODY, BATTLE_BASS, [(0, "taiko"), (2, "small"), (2.5, "small"), (1, "shaker"),
                                                           (3, "shaker"), (3.5, "shaker")])
    loop("bossbgm", 120, BOSS_MELODY, BOSS_BASS, [(0, "taiko"), (1.5, "taiko"), (2, "small"), (3, "taiko"), (0.5, "shaker"),
                                                    (1, "shaker"), (2.5, "shaker"), (3.5, "shaker")])
    return made


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--only", nargs="*")
    args = ap.parse_args()
    only = set(args.only or ["battle", "effects", "actions", "traps"])
    sounds = os.path.join(args.root, "assets", "sounds")
    work = tempfile.mkdtemp(prefix="battle_sounds_")
    try:
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(6) as pool:
            if "battle" in only:
                jobs.append(pool.submit(scene_sounds, work, os.path.join(sounds, "battle")))
            if "effects" in only:
                with open(os.path.join(args.root, "server", "data", "skills.json"), encoding="utf-8") as f:
                    skills = json.load(f)["skills"]
                for e in effects.effects(skills):
                    jobs.append(pool.submit(effect_sound, work, e, os.path.join(sounds, "effects", e.name + ".mp3")))
            if "actions" in only:
                for name, build in SWOOSHES.items():
                    def swoosh(name=name, build=build):
                        s = Sound(work, name)
                        build(s)
                        return s.mix(os.path.join(sounds, "actions", name + ".mp3"), length=0.9)
                    jobs.append(pool.submit(swoosh))
            if "traps" in only:
                with open(os.path.join(args.root, "src", "data", "TrapData.cpp"), encoding="utf-8") as f:
                    names = sorted(set(re.findall(r'\{\d{5}, \{"[^"]*", \d+, "([^"]+)"', f.read())))
                for name in names:
                    jobs.append(pool.submit(trap_sound, work, name, os.path.join(sounds, "traps", name + ".mp3")))
            made = []
            for job in jobs:
                result = job.result()
                made += result if isinstance(result, list) else [result]
        # Each sound must be told apart by ear; two that came out the same are surely not.
        seen = {}
        for path in made:
            with open(path, "rb") as f:
                digest = hashlib.sha1(f.read()).hexdigest()
            if digest in seen:
                raise SystemExit(f"battle_sounds :: two sounds came out the same >> {seen[digest]}, {path}")
            seen[digest] = path
        print(f"battle_sounds: {len(made)} sounds")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
