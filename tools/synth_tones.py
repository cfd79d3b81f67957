#!/usr/bin/env python3
"""Writes the game's short synthesized sounds into data/sounds (16-bit mono WAV, 22050 Hz).
Run from the repository root: python3 tools/synth_tones.py"""
import math
import struct
import wave

RATE = 22050


def tone(path, notes, seconds_per_note=0.18, volume=0.4):
    frames = bytearray()
    for freq in notes:
        count = int(RATE * seconds_per_note)
        for i in range(count):
            envelope = min(1.0, i / 200) * min(1.0, (count - i) / 800)
            sample = volume * envelope * math.sin(2 * math.pi * freq * i / RATE)
            frames += struct.pack("<h", int(sample * 32767))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


# Four level-start jingles.
tone("data/sounds/start1.wav", [523, 659, 784])
tone("data/sounds/start2.wav", [587, 740, 880])
tone("data/sounds/start3.wav", [659, 784, 988])
tone("data/sounds/start4.wav", [440, 554, 659, 880])
