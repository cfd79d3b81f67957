#!/usr/bin/env python3
"""Writes the game's synthesized sounds into data/sounds (16-bit mono WAV, 22050 Hz), and the level
music as Ogg Vorbis (music.ogg, streamed by the game rather than decoded whole), encoded by
oggenc (Debian's vorbis-tools, installed by scripts/setup).
Run from the repository root: python3 tools/synth_tones.py"""
import array
import math
import os
import struct
import subprocess
import tempfile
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


def write_ogg(path, samples, quality=1):
    """Encodes the samples as mono Ogg Vorbis through a temporary WAV file."""
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "samples.wav")
        write_wav(wav, samples)
        subprocess.run(["oggenc", "--quiet", "--discard-comments", "--serial", "1", "-q", str(quality), "-o", path, wav],
                       check=True)


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


class Random:
    """A small deterministic generator, so every run writes the same files."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def noise(self):
        return 2 * self.next() - 1


def add_note(track, start, seconds, freq, volume, attack=0.01, decay=3.0, harmonics=(1.0,)):
    """Adds one note into the looping track (a tail past its end wraps to the start)."""
    length = len(track)
    first, count = int(start * RATE), int(seconds * RATE)
    step = 2 * math.pi * freq / RATE
    attack_samples = max(1, int(attack * RATE))
    release = min(count, int(0.05 * RATE))
    for i in range(count):
        envelope = min(1.0, i / attack_samples) * math.exp(-decay * i / RATE) * min(1.0, (count - i) / release)
        phase = step * i
        value = sum(h * math.sin((n + 1) * phase) for n, h in enumerate(harmonics))
        track[(first + i) % length] += volume * envelope * value


def add_noise(track, start, seconds, volume, decay, random, smoothing=0.0):
    length, first = len(track), int(start * RATE)
    last = 0.0
    for i in range(int(seconds * RATE)):
        last = smoothing * last + (1 - smoothing) * random.noise()
        track[(first + i) % length] += volume * math.exp(-decay * i / RATE) * last


def music(bars=32, beats_per_minute=116):
    """The level music: 32 bars (about 66 s) of an easy-going tune in four sections, bass, pads,
    a lead line, a kick and hats, written so its end runs into its start without a seam."""
    beat = 60 / beats_per_minute
    bar = 4 * beat
    track = array.array("f", bytes(4 * int(bars * bar * RATE)))
    random = Random(2024)
    # Chords as MIDI roots with their minor or major third; four sections of eight bars.
    verse = [(57, "m"), (53, ""), (48, ""), (55, ""), (57, "m"), (53, ""), (50, "m"), (52, "")]
    chorus = [(53, ""), (55, ""), (48, ""), (57, "m"), (53, ""), (55, ""), (52, ""), (52, "")]
    bridge = [(50, "m"), (55, ""), (48, ""), (57, "m"), (50, "m"), (52, ""), (53, ""), (55, "")]
    sections = [verse, chorus, bridge, chorus]
    for section_index, section in enumerate(sections):
        for bar_index, (root, kind) in enumerate(section):
            start = (8 * section_index + bar_index) * bar
            third = 3 if kind == "m" else 4
            chord = [root, root + third, root + 7]
            for note in chord:  # the pad, soft and sustained
                add_note(track, start, bar, midi(note + 12), 0.035, attack=0.25, decay=0.4, harmonics=(1.0, 0.2))
            for b in (0, 2, 2.5):  # the bass on one, three and the and of three
                add_note(track, start + b * beat, 0.45 * beat if b == 2.5 else 0.9 * beat, midi(root - 12), 0.16,
                         decay=2.5, harmonics=(1.0, 0.5, 0.25))
            scale = chord + [root + 12, root + 12 + third]
            lead_volume = 0.05 if section_index == 2 else 0.07
            for eighth in range(8):  # the lead: chord tones on eighths, a few rests
                if random.next() < (0.35 if section_index == 0 else 0.2):
                    continue
                note = scale[int(random.next() * len(scale))] + 12
                add_note(track, start + eighth * beat / 2, beat / 2 * 0.9, midi(note), lead_volume, decay=4.0,
                         harmonics=(1.0, 0.35, 0.12))
            for b in range(4):  # kick on every beat, hats on the off-beats
                kick_start = int((start + b * beat) * RATE)
                for i in range(int(0.18 * RATE)):
                    t = i / RATE
                    track[(kick_start + i) % len(track)] += 0.22 * math.exp(-18 * t) * math.sin(2 * math.pi * (50 + 90 * math.exp(-30 * t)) * t)
                add_noise(track, start + (b + 0.5) * beat, 0.06, 0.05 if section_index else 0.03, 60, random)
    return track


def door(seconds=0.75, volume=0.5):
    """The sliding side door: a rolling rumble along its rail ending in a latch's clunk."""
    random = Random(77)
    last = 0.0
    count = int(RATE * seconds)
    slide = int(RATE * 0.55)
    for i in range(count):
        t = i / RATE
        last = 0.92 * last + 0.08 * random.noise()
        value = 0.0
        if i < slide:
            value += 2.5 * last * math.sin(math.pi * i / slide) * (0.7 + 0.3 * math.sin(2 * math.pi * 23 * t))
        else:
            u = (i - slide) / RATE
            value += math.exp(-30 * u) * (0.8 * math.sin(2 * math.pi * 140 * u) + 0.4 * math.sin(2 * math.pi * 420 * u))
        yield volume * value


def brake_squeal(seconds=0.9, volume=0.28):
    """Brakes squealing: a high, wavering whistle that swells and fades."""
    count = int(RATE * seconds)
    phase = 0.0
    for i in range(count):
        t = i / RATE
        freq = 2300 + 60 * math.sin(2 * math.pi * 7 * t) + 120 * t
        phase += 2 * math.pi * freq / RATE
        envelope = min(1.0, i / 1200) * min(1.0, (count - i) / 4000)
        yield volume * envelope * (math.sin(phase) + 0.25 * math.sin(2 * phase))


def tyre_loop(seconds=1.0, volume=0.5):
    """Tyres scrubbing in a hard turn: a seamless loop of filtered noise with a slow flutter; the
    game sets its loudness by how hard the van turns."""
    random = Random(31)
    count = int(RATE * seconds)
    low = band = 0.0
    for i in range(count):
        t = i / RATE
        # A state-variable band-pass around 1.1 kHz, fluttering with whole cycles over the loop.
        x = random.noise()
        f = 2 * math.sin(math.pi * (1100 + 150 * math.sin(2 * math.pi * 6 * t)) / RATE)
        low += f * band
        high = x - low - 0.35 * band
        band += f * high
        yield volume * 0.5 * band


def impact(seconds, thump_hz, ring_hz, noise_decay, seed, volume=0.8):
    """A collision: a low thump, a metallic ring and a burst of crunching noise."""
    random = Random(seed)
    last = 0.0
    for i in range(int(RATE * seconds)):
        t = i / RATE
        last = 0.5 * last + 0.5 * random.noise()
        thump = math.sin(2 * math.pi * thump_hz * t) * math.exp(-12 * t)
        ring = math.sin(2 * math.pi * ring_hz * t) * math.exp(-7 * t) * 0.25
        yield volume * (0.55 * thump + ring + 0.45 * last * math.exp(-noise_decay * t))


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
write_ogg("data/sounds/music.ogg", music())
write_wav("data/sounds/arrival.wav", bell([880, 660]))
write_wav("data/sounds/star.wav", bell([1319], 0.3))  # each star of a level's result
write_wav("data/sounds/horn.wav", horn())
write_wav("data/sounds/engine.wav", engine_loop())
write_wav("data/sounds/click.wav", click())
write_wav("data/sounds/door.wav", door())
write_wav("data/sounds/brake_squeal.wav", brake_squeal())
write_wav("data/sounds/tyres.wav", tyre_loop())
# Three collisions, light to heavy; the game plays them louder and lower the harder the hit.
write_wav("data/sounds/impact1.wav", impact(0.45, 70, 610, 14, 11))
write_wav("data/sounds/impact2.wav", impact(0.55, 55, 470, 10, 12))
write_wav("data/sounds/impact3.wav", impact(0.7, 45, 830, 7, 13))
