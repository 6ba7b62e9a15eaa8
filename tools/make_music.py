#!/usr/bin/env python3
"""Writes the game's two music loops as small mono WAV files.

    python3 tools/make_music.py            # writes content/audio/music/*.wav

Both loops are built from plain synthesis (soft pads, plucked notes, a
bass line) so they can be remade and changed here without any audio tool.
Each is a whole number of bars and ends where it begins, so it loops
without a click.
"""
import math
import os
import random
import struct
import wave

RATE = 16000
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "audio", "music")


def hz(note):
    """MIDI note number to hertz."""
    return 440.0 * 2 ** ((note - 69) / 12)


def add_note(buf, start, length, freq, volume, attack=0.01, decay=None, harmonics=(1.0,)):
    """Adds a note with a soft attack and an exponential decay (a pluck) or,
    without decay, a gentle release at its end (a pad)."""
    first = int(start * RATE)
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay) if decay else min(1.0, (length - t) / 0.3)
        s = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        j = (first + i) % len(buf)  # wraps, so a tail rings into the loop's start
        buf[j] += volume * env * s


def write(name, buf):
    peak = max(abs(s) for s in buf) or 1.0
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32767 * 0.8 * s / peak)) for s in buf))


def menu_loop():
    """A slow, warm progression: Cmaj7 Am7 Fmaj7 G6, two seconds each."""
    chords = [[60, 64, 67, 71], [57, 60, 64, 67], [53, 57, 60, 64], [55, 59, 62, 64]]
    melody = [76, 74, 72, 71, 72, 69, 67, 69]
    bar = 2.0
    buf = [0.0] * int(bar * len(chords) * RATE)
    for c, chord in enumerate(chords):
        for n in chord:
            add_note(buf, c * bar, bar, hz(n), 0.08, attack=0.4, harmonics=(1.0, 0.2))
        add_note(buf, c * bar, bar, hz(chord[0] - 12), 0.16, attack=0.05, harmonics=(1.0, 0.3))
    for i, n in enumerate(melody):
        add_note(buf, i * 1.0, 1.2, hz(n), 0.10, decay=0.5, harmonics=(1.0, 0.4, 0.1))
    return buf


def game_play_loop():
    """Upbeat at 120 beats a minute: Am F C G, an arpeggio in eighths over a
    bass on the beat and a light hi-hat."""
    chords = [[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]]
    beat = 0.5
    buf = [0.0] * int(beat * 4 * len(chords) * RATE)
    rng = random.Random(7)
    for c, chord in enumerate(chords):
        start = c * 4 * beat
        for b in range(4):
            add_note(buf, start + b * beat, beat, hz(chord[0] - 12), 0.22, decay=0.25, harmonics=(1.0, 0.5, 0.25))
        pattern = [0, 1, 2, 1, 0, 2, 1, 2]
        for e, step in enumerate(pattern):
            add_note(buf, start + e * beat / 2, beat, hz(chord[step] + 12), 0.09, decay=0.12, harmonics=(1.0, 0.6, 0.3))
        for e in range(8):  # hi-hat: a short burst of noise on every eighth
            first = int((start + e * beat / 2) * RATE)
            for i in range(int(0.03 * RATE)):
                buf[first + i] += 0.05 * math.exp(-i / (0.008 * RATE)) * (rng.random() * 2 - 1)
    return buf


if __name__ == "__main__":
    write("Menu.wav", menu_loop())
    write("GamePlay.wav", game_play_loop())
