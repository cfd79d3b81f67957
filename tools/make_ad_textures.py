#!/usr/bin/env python3
"""Writes the small placeholder pictures of the ads controller template into data/textures/:
the banner background, the loading overlay and the cross-promotion pictures of three promoted
games. Solid colours with a one-pixel frame, as PNG written with zlib; run it again after editing
the table below."""

import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "textures"

# name: (width, height, fill RGB, frame RGB)
PICTURES = {
    "ad_background": (8, 8, (24, 24, 32), (24, 24, 32)),
    "loading_overlay": (16, 10, (0, 0, 0), (0, 0, 0)),
    "cp_city_bus_title": (160, 25, (230, 160, 30), (40, 40, 40)),
    "cp_city_bus_1": (40, 40, (250, 200, 60), (40, 40, 40)),
    "cp_city_bus_2": (40, 40, (220, 120, 20), (40, 40, 40)),
    "cp_city_bus_3": (40, 40, (180, 90, 10), (40, 40, 40)),
    "cp_tow_truck_title": (160, 25, (40, 120, 210), (20, 20, 60)),
    "cp_tow_truck_1": (40, 40, (90, 160, 240), (20, 20, 60)),
    "cp_tow_truck_2": (40, 40, (30, 90, 180), (20, 20, 60)),
    "cp_tow_truck_3": (40, 40, (10, 50, 120), (20, 20, 60)),
    "cp_hill_taxi_title": (160, 25, (60, 170, 80), (20, 60, 20)),
    "cp_hill_taxi_1": (40, 40, (120, 210, 120), (20, 60, 20)),
    "cp_hill_taxi_2": (40, 40, (40, 140, 60), (20, 60, 20)),
    "cp_hill_taxi_3": (40, 40, (20, 90, 40), (20, 60, 20)),
    "cp_native_city_bus": (150, 125, (230, 160, 30), (40, 40, 40)),
    "cp_native_tow_truck": (150, 125, (40, 120, 210), (20, 20, 60)),
    "cp_native_hill_taxi": (150, 125, (60, 170, 80), (20, 60, 20)),
}


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width: int, height: int, fill, frame) -> bytes:
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            rows.extend(frame if edge else fill)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (width, height, fill, frame) in PICTURES.items():
        (OUT / f"{name}.png").write_bytes(png(width, height, fill, frame))
    print(f"wrote {len(PICTURES)} pictures to {OUT}")


if __name__ == "__main__":
    main()
