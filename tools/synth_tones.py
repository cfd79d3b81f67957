#!/usr/bin/env python3
"""Writes the game's synthesized sounds into data/sounds (16-bit mono WAV, 22050 Hz).
Run from the repository root: python3 tools/synth_tones.py"""
import math
import struct
import wave

RATE = 22050


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def jingle(notes, seconds_per_note=0.18, volume=0.4):
    """Short rising notes (the level-start clips)."""
    for freq in notes:
        count = int(RATE * seconds_per_note)
        for i in range(count):
            envelope = min(1.0, i / 200) * min(1.0, (count - i) / 800)
            yield volume * envelope * math.sin(2 * math.pi * freq * i / RATE)


def chords(progression, seconds_per_chord=2.0, volume=0.12):
    """A soft loop of sustained chords (the level music)."""
    for chord in progression:
        count = int(RATE * seconds_per_chord)
        for i in range(count):
            envelope = min(1.0, i / 2000) * min(1.0, (count - i) / 2000)
            yield volume * envelope * sum(math.sin(2 * math.pi * f * i / RATE) for f in chord)


def bell(notes, seconds_per_note=0.5, volume=0.35):
    """A falling bell-like chime (the arrival sound)."""
    for freq in notes:
        for i in range(int(RATE * seconds_per_note)):
            t = i / RATE
            yield volume * math.exp(-4 * t) * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))


def horn(seconds=0.45, volume=0.35):
    """A two-tone van horn: square-ish waves a minor third apart, with a quick attack and release."""
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, i / 300) * min(1.0, (count - i) / 600)
        tone = sum(math.tanh(3 * math.sin(2 * math.pi * f * t)) for f in (392, 466))
        yield volume * 0.5 * envelope * tone


def crash(seconds=0.7, volume=0.6):
    """A crash: a low thump under a burst of noise that dies away (deterministic noise)."""
    state = 12345
    for i in range(int(RATE * seconds)):
        t = i / RATE
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        noise = state / 0x3FFFFFFF - 1.0
        thump = math.sin(2 * math.pi * 60 * t) * math.exp(-9 * t)
        yield volume * (0.6 * thump + 0.5 * noise * math.exp(-6 * t))


def click(seconds=0.03, volume=0.5):
    """A short, soft tick for a button press."""
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        yield volume * math.exp(-160 * t) * math.sin(2 * math.pi * 1800 * t)


def engine_loop(base=55.0, cycles=22, volume=0.3):
    """One seamless loop of the engine at idle: whole periods of a pulsing low tone with its
    harmonics, so the game can pitch it up with the revs without a click at the seam."""
    count = int(round(RATE * cycles / base))
    for i in range(count):
        phase = 2 * math.pi * cycles * i / count
        yield volume * (0.6 * math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase + 0.5)
                        + 0.1 * math.sin(0.5 * phase) * math.sin(phase))


write_wav("data/sounds/start1.wav", jingle([523, 659, 784]))
write_wav("data/sounds/start2.wav", jingle([587, 740, 880]))
write_wav("data/sounds/start3.wav", jingle([659, 784, 988]))
write_wav("data/sounds/start4.wav", jingle([440, 554, 659, 880]))
write_wav("data/sounds/music.wav", chords([(220, 277, 330), (196, 247, 294), (175, 220, 262), (196, 247, 294)]))
write_wav("data/sounds/arrival.wav", bell([880, 660]))
write_wav("data/sounds/horn.wav", horn())
write_wav("data/sounds/crash.wav", crash())
write_wav("data/sounds/engine.wav", engine_loop())
write_wav("data/sounds/click.wav", click())
