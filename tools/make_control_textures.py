#!/usr/bin/env python3
"""Writes the pictures of the on-screen driving controls into data/textures/: the steering wheel,
the pedal, the steer arrows and the round button face; and the star of a level's result, filled
and as an outline (an empty star). Each is drawn from signed distances
(negative inside a shape), smoothed over a pixel, as 8-bit RGBA PNG written with zlib; the UI
tints them with each element's colour. Run it again after editing a shape below."""

import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "textures"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(name, width, height, shade):
    """shade(u, v) -> (r, g, b, a) in 0..1, with u, v from -1 to 1 across the picture."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            u = (x + 0.5) / width * 2 - 1
            v = (y + 0.5) / height * 2 - 1
            rows.extend(max(0, min(255, round(c * 255))) for c in shade(u, v))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    (OUT / f"{name}.png").write_bytes(data)


def coverage(distance, pixel):
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def over(top, bottom):
    """Porter-Duff 'over' of two (r, g, b, a) colours."""
    a = top[3] + bottom[3] * (1 - top[3])
    if a == 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * top[3] + bottom[i] * bottom[3] * (1 - top[3])) / a for i in range(3)) + (a,)


def layer(color, distance, pixel):
    return color[:3] + (color[3] * coverage(distance, pixel),)


def segment_distance(u, v, ax, ay, bx, by):
    px, py, dx, dy = u - ax, v - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t)


def rounded_box(u, v, hw, hh, r):
    qx, qy = abs(u) - hw + r, abs(v) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def wheel(u, v):
    px = 2 / 256
    d = math.hypot(u, v)
    rim = abs(d - 0.84) - 0.12
    spokes = min(segment_distance(u, v, 0, 0.05, -0.8, 0.05), segment_distance(u, v, 0, 0.05, 0.8, 0.05),
                 segment_distance(u, v, 0, 0, 0, 0.8)) - 0.08
    hub = d - 0.24
    color = (0, 0, 0, 0)
    color = over(layer((0.12, 0.12, 0.14, 0.95), min(rim, spokes, hub), px), color)
    color = over(layer((0.32, 0.32, 0.36, 1), abs(d - 0.84) - 0.05, px), color)  # the grip's highlight
    color = over(layer((0.85, 0.15, 0.1, 1), max(rim, abs(u) - 0.07, v + 0.6), px), color)  # straight-ahead mark
    color = over(layer((0.55, 0.55, 0.6, 1), hub + 0.1, px), color)
    return color


def pedal(u, v):
    px = 2 / 128
    body = rounded_box(u, v, 0.9, 0.95, 0.25)
    color = layer((0.2, 0.2, 0.22, 0.92), body, px)
    ribs = abs(((v + 1) * 4) % 1 - 0.5) * 2 / 4 - 0.05  # five grooves across
    color = over(layer((0.6, 0.6, 0.64, 1), max(ribs, rounded_box(u, v, 0.7, 0.8, 0.1)), px), color)
    return color


def arrow(direction):
    def shade(u, v):
        px = 2 / 128
        disc = math.hypot(u, v) - 0.95
        color = layer((0.1, 0.12, 0.16, 0.7), disc, px)
        x = u * direction
        tip = max(-x - 0.35, x * 0.6 + abs(v) - 0.4)  # a triangle pointing toward `direction`
        return over(layer((1, 1, 1, 1), max(tip, -0.55 - x), px), color)
    return shade


def round_button(u, v):
    px = 2 / 128
    d = math.hypot(u, v)
    color = layer((1, 1, 1, 0.9), d - 0.95, px)
    return over(layer((0.8, 0.8, 0.8, 1), abs(d - 0.86) - 0.03, px), color)


STAR = [(0.95 * (1 if k % 2 == 0 else 0.42) * math.sin(math.pi * k / 5),
         -0.95 * (1 if k % 2 == 0 else 0.42) * math.cos(math.pi * k / 5) + 0.06) for k in range(10)]


def star_distance(u, v):
    """Signed distance to a five-pointed star, one point up."""
    edges = list(zip(STAR, STAR[1:] + STAR[:1]))
    d = min(segment_distance(u, v, ax, ay, bx, by) for (ax, ay), (bx, by) in edges)
    inside = False
    for (ax, ay), (bx, by) in edges:
        if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -d if inside else d


def star(u, v):
    return layer((1, 1, 1, 1), star_distance(u, v), 2 / 128)


def star_outline(u, v):
    return layer((1, 1, 1, 1), abs(star_distance(u, v) + 0.04) - 0.04, 2 / 128)


def main():
    write_png("control_wheel", 256, 256, wheel)
    write_png("control_pedal", 128, 256, pedal)
    write_png("control_left", 128, 128, arrow(-1))
    write_png("control_right", 128, 128, arrow(1))
    write_png("control_button", 128, 128, round_button)
    write_png("star", 128, 128, star)
    write_png("star_outline", 128, 128, star_outline)


if __name__ == "__main__":
    main()
