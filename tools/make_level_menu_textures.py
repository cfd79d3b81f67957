#!/usr/bin/env python3
"""Writes the pictures of the legacy level menu into data/textures/: its background, a button per
level 1 to 12 with the level's number on it (a 5 x 7 pixel digit drawn large, since the menu's
buttons have no caption), the same pressed, and the lock box. PNG through make_ad_textures' writer."""

import struct
import zlib

from make_ad_textures import OUT, chunk

DIGITS = {  # 5 x 7, one string per row
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}
LOCK = ["01110", "10001", "10001", "11111", "11011", "11011", "11111"]  # a padlock


def picture(width, height, fill, frame, glyphs=(), ink=(255, 255, 255), scale=4):
    pixels = [[frame if x in (0, 1, width - 2, width - 1) or y in (0, 1, height - 2, height - 1) else fill
               for x in range(width)] for y in range(height)]
    text_width = len(glyphs) * 6 * scale - scale
    left, top = (width - text_width) // 2, (height - 7 * scale) // 2
    for i, glyph in enumerate(glyphs):
        for row, bits in enumerate(glyph):
            for column, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[top + row * scale + dy][left + (i * 6 + column) * scale + dx] = ink
    rows = bytearray()
    for line in pixels:
        rows.append(0)
        for rgb in line:
            rows.extend(rgb)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "menu_background.png").write_bytes(picture(32, 20, (22, 30, 50), (250, 200, 40)))
    (OUT / "menu_lock.png").write_bytes(picture(50, 40, (40, 40, 48), (90, 90, 100), [LOCK], (250, 200, 40)))
    for level in range(1, 13):
        glyphs = [DIGITS[d] for d in str(level)]
        (OUT / f"menu_level{level}.png").write_bytes(picture(50, 40, (40, 130, 210), (20, 60, 120), glyphs))
        (OUT / f"menu_level{level}_down.png").write_bytes(picture(50, 40, (30, 90, 160), (20, 60, 120), glyphs))
    print(f"wrote the level menu's pictures to {OUT}")


if __name__ == "__main__":
    main()
