#!/usr/bin/env python3
"""Writes the game's models into data/models as glTF 2.0 binary files (.glb), then checks them.
    python3 tools/make_models.py          write every model and check what was written
    python3 tools/make_models.py --check  only check the files already in data/models
Standard library only. The output is the same bytes on every run; commit it with this tool.

The files keep to the model contract the engine's loader reads (restated in its header):
  - one BIN chunk, one buffer; triangles (mode 4), 16-bit indices; POSITION and NORMAL (float
    VEC3) and COLOR_0 (float VEC4). COLOR_0's rgb is the surface colour (the colour space of
    data/materials/*.json), its alpha the paint mask: 1 takes the MeshDrawer's material colour
    and glow (white parts show the paint exactly), 0 keeps the part's own colour;
  - metres; +Y up, the model's front toward +Z and its right side at glTF -X. The loader mirrors X
    into the game's frame (+X right). The shapes here are written in the game's frame, so a
    van's door "at +x" opens on its right, and mirrored (positions, normals, node translations,
    rotations, triangle order) as the files are written;
  - the origin on the ground under the model's centre (a person's feet), nothing of a standing
    model below y = 0; the wheels are centred on their axle, along X;
  - the person's jointed nodes "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR" and its looping
    clip "walk" (1 s a cycle, LINEAR keys); materials and textures are not used.
The check re-reads every file: chunk lengths, buffer views and accessors inside the buffer,
index ranges, outward-facing triangles, unit normals, colours in range, the clips' keys, and
each model's extent against the collider its prefab keeps beside it."""
import json
import math
import os
import struct
import sys

OUT = "data/models"

# ---- Colours: (r, g, b, paint mask) ---------------------------------------------------------
PAINT = (1.0, 1.0, 1.0, 1.0)          # takes the material's colour
LINING = (0.20, 0.22, 0.26, 0.0)      # inside of the van's walls
FLOOR = (0.17, 0.17, 0.19, 0.0)
FABRIC = (0.24, 0.27, 0.36, 0.0)
GLASS = (0.16, 0.22, 0.30, 0.0)
DARK = (0.07, 0.07, 0.08, 0.0)        # wheel wells, grille slots
TRIM = (0.20, 0.20, 0.22, 0.0)        # bumpers, rubber
HEADLIGHT = (0.96, 0.95, 0.86, 0.0)
TAILLIGHT = (0.78, 0.08, 0.06, 0.0)
INDICATOR = (0.95, 0.55, 0.10, 0.0)
PLATE = (0.92, 0.92, 0.88, 0.0)
TYRE = (0.08, 0.08, 0.09, 0.0)
RIM = (0.72, 0.73, 0.75, 0.0)
SHOES = (0.12, 0.10, 0.09, 0.0)
EYES = (0.08, 0.07, 0.07, 0.0)
BARK = (0.40, 0.28, 0.18, 0.0)
LEAVES = [(0.22, 0.48, 0.20, 0.0), (0.27, 0.53, 0.22, 0.0), (0.19, 0.42, 0.18, 0.0)]
NEEDLES = [(0.15, 0.36, 0.20, 0.0), (0.18, 0.40, 0.22, 0.0)]
POLE = (0.22, 0.23, 0.25, 0.0)
WOOD = (0.55, 0.36, 0.20, 0.0)
WHITE = (0.93, 0.93, 0.91, 0.0)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(v):
    n = math.sqrt(dot(v, v))
    return (v[0] / n, v[1] / n, v[2] / n)


def convex_2d(poly):
    """True when the polygon turns one way only (a prism's profile must, to be fanned)."""
    turns = set()
    for k in range(len(poly)):
        (ax, ay), (bx, by), (cx, cy) = poly[k], poly[(k + 1) % len(poly)], poly[(k + 2) % len(poly)]
        c = (bx - ax) * (cy - by) - (by - ay) * (cx - bx)
        if abs(c) > 1e-9:
            turns.add(c > 0)
    return len(turns) == 1


class Mesh:
    """Triangles in the game's frame, wound counter-clockwise seen from outside (cross product
    of the edges along the outward normal), each vertex with its colour and paint mask."""

    def __init__(self):
        self.vertices = []  # (position, normal, colour)
        self.indices = []

    def polygon(self, corners, color, outward=None, normals=None):
        """A flat convex polygon (or, with `normals`, one with a normal per corner). `outward`
        turns the corner order round when it runs the wrong way."""
        n = unit(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
        if len(corners) > 3:  # Newell's normal: robust for any convex polygon
            nx = ny = nz = 0.0
            for k, a in enumerate(corners):
                b = corners[(k + 1) % len(corners)]
                nx += (a[1] - b[1]) * (a[2] + b[2])
                ny += (a[2] - b[2]) * (a[0] + b[0])
                nz += (a[0] - b[0]) * (a[1] + b[1])
            n = unit((nx, ny, nz))
        if outward is not None and dot(n, outward) < 0:
            corners = corners[::-1]
            normals = normals[::-1] if normals else None
            n = (-n[0], -n[1], -n[2])
        base = len(self.vertices)
        for k, c in enumerate(corners):
            self.vertices.append((c, normals[k] if normals else n, color))
        for k in range(1, len(corners) - 1):
            self.indices += [base, base + k, base + k + 1]

    def box(self, lo, hi, color, face_color=None, faces="xXyYzZ"):
        """An axis-aligned box from corner `lo` to corner `hi`. `face_color(axis, sign, coord)`
        may colour single faces; `faces` leaves out the ones not named (x: -X side, X: +X side)."""
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        sides = {
            "x": ([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], (-1, 0, 0), 0, -1, x0),
            "X": ([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0), 0, 1, x1),
            "y": ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0), 1, -1, y0),
            "Y": ([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0), 1, 1, y1),
            "z": ([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1), 2, -1, z0),
            "Z": ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1), 2, 1, z1),
        }
        for key in faces:
            corners, outward, axis, sign, coord = sides[key]
            c = face_color(axis, sign, coord) if face_color else None
            self.polygon(corners, c or color, outward)

    def centred_box(self, centre, size, color):
        half = [s / 2 for s in size]
        self.box(tuple(c - h for c, h in zip(centre, half)), tuple(c + h for c, h in zip(centre, half)), color)

    def prism(self, profile, x0, x1, color, side_color=None):
        """A convex profile in the (z, y) plane extruded along X from x0 to x1. `side_color` colours
        the two flat ends (the faces at x0 and x1)."""
        assert convex_2d(profile), profile
        cz = sum(p[0] for p in profile) / len(profile)
        cy = sum(p[1] for p in profile) / len(profile)
        ends = side_color or color
        self.polygon([(x0, y, z) for z, y in profile], ends, (-1, 0, 0))
        self.polygon([(x1, y, z) for z, y in profile], ends, (1, 0, 0))
        for k, (za, ya) in enumerate(profile):
            zb, yb = profile[(k + 1) % len(profile)]
            mz, my = (za + zb) / 2 - cz, (ya + yb) / 2 - cy
            self.polygon([(x0, ya, za), (x1, ya, za), (x1, yb, zb), (x0, yb, zb)], color, (0, my, mz))

    def cylinder(self, centre, radius, length, color, axis="x", segments=16, cap_color=None, top_radius=None):
        """A round (smooth-sided) cylinder or, with `top_radius`, a cone frustum, along `axis`
        ("x" centred on `centre`; "y" standing on `centre`)."""
        top = radius if top_radius is None else top_radius

        def place(along, a, r):
            u, v = r * math.cos(a), r * math.sin(a)
            if axis == "x":
                return (centre[0] + along, centre[1] + u, centre[2] + v)
            if axis == "z":
                return (centre[0] + u, centre[1] + v, centre[2] + along)
            return (centre[0] + u, centre[1] + along, centre[2] + v)

        def normal(a):
            slope = (radius - top) / length
            if axis == "x":
                return unit((0.0, math.cos(a), math.sin(a)))
            if axis == "z":
                return unit((math.cos(a), math.sin(a), 0.0))
            return unit((math.cos(a), slope, math.sin(a)))

        a0, a1 = (0.0, length) if axis == "y" else (-length / 2, length / 2)
        angles = [2 * math.pi * k / segments for k in range(segments)]
        for a in angles:
            b = a + 2 * math.pi / segments
            corners = [place(a0, a, radius), place(a0, b, radius), place(a1, b, top), place(a1, a, top)]
            mid = normal((a + b) / 2)
            if top > 1e-6:
                self.polygon(corners, color, mid, [normal(a), normal(b), normal(b), normal(a)])
            else:
                self.polygon(corners[:3], color, mid, [normal(a), normal(b), normal((a + b) / 2)])
        caps = cap_color or color
        out = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}[axis]
        self.polygon([place(a0, a, radius) for a in angles], caps, (-out[0], -out[1], -out[2]))
        if top > 1e-6:
            self.polygon([place(a1, a, top) for a in angles], caps, out)

    def ball(self, centre, radius, color, rings=5, segments=8, squash=1.0):
        """A faceted sphere (flat faces: the low-polygon look of the trees' crowns)."""
        def point(i, j):
            t, p = math.pi * i / rings, 2 * math.pi * j / segments
            return (centre[0] + radius * math.sin(t) * math.cos(p), centre[1] + radius * squash * math.cos(t),
                    centre[2] + radius * math.sin(t) * math.sin(p))
        for i in range(rings):
            for j in range(segments):
                quad = [point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j)]
                corners = [c for k, c in enumerate(quad) if k == 0 or dist(c, quad[k - 1]) > 1e-9]
                if dist(corners[-1], corners[0]) < 1e-9:
                    corners.pop()
                mid = tuple(sum(c[k] for c in corners) / len(corners) for k in range(3))
                self.polygon(corners, color, sub(mid, centre))


def dist(a, b):
    return math.sqrt(dot(sub(a, b), sub(a, b)))


def inset(poly, d):
    """A convex (z, y) polygon with every edge moved inward by d."""
    ccw = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(poly, poly[1:] + poly[:1])) > 0
    lines = []
    for a, b in zip(poly, poly[1:] + poly[:1]):
        ex, ey = b[0] - a[0], b[1] - a[1]
        n = math.hypot(ex, ey)
        nx, ny = (-ey / n, ex / n) if ccw else (ey / n, -ex / n)  # inward
        lines.append(((a[0] + nx * d, a[1] + ny * d), (ex, ey)))
    out = []
    for (p, e), (q, f) in zip(lines[-1:] + lines[:-1], lines):
        den = e[0] * f[1] - e[1] * f[0]
        t = ((q[0] - p[0]) * f[1] - (q[1] - p[1]) * f[0]) / den
        out.append((p[0] + e[0] * t, p[1] + e[1] * t))
    return out


def clip(poly, z, keep_above):
    """The part of a (z, y) polygon on one side of the line z = const."""
    out = []
    for a, b in zip(poly, poly[1:] + poly[:1]):
        ina, inb = (a[0] >= z) == keep_above, (b[0] >= z) == keep_above
        if ina:
            out.append(a)
        if ina != inb:
            t = (z - a[0]) / (b[0] - a[0])
            out.append((z, a[1] + (b[1] - a[1]) * t))
    return out


def side_glass(mesh, profile, x, outward_x, inner_x=None):
    """A window pane on a flat side at x, seen from outside; with `inner_x` also a face seen from
    inside (the van's far side, so its open windows do not show the sky through it)."""
    mesh.polygon([(x, y, z) for z, y in profile], GLASS, (outward_x, 0, 0))
    if inner_x is not None:
        mesh.polygon([(inner_x, y, z) for z, y in profile], GLASS, (-outward_x, 0, 0))


def slope_glass(mesh, a, b, half_width, inward, lift=0.006):
    """A pane on a sloped face running from (z, y) point a to b, across x = +-half_width, pulled in
    from the ends by `inward` and lifted off the face along its outward normal."""
    ez, ey = b[0] - a[0], b[1] - a[1]
    n = math.hypot(ez, ey)
    ez, ey = ez / n, ey / n
    nz, ny = ey, -ez  # outward for a profile walked front-to-back over the top
    if ny < 0:
        nz, ny = -nz, -ny
    pa = (a[0] + ez * inward + nz * lift, a[1] + ey * inward + ny * lift)
    pb = (b[0] - ez * inward + nz * lift, b[1] - ey * inward + ny * lift)
    mesh.polygon([(-half_width, pa[1], pa[0]), (half_width, pa[1], pa[0]), (half_width, pb[1], pb[0]),
                  (-half_width, pb[1], pb[0])], GLASS, (0, ny, nz))


class Node:
    def __init__(self, name, mesh=None, translation=(0.0, 0.0, 0.0), children=()):
        self.name, self.mesh, self.translation, self.children = name, mesh, translation, list(children)


class Model:
    def __init__(self, name, roots, clips=None):
        self.name, self.roots, self.clips = name, roots, clips or {}


# ---- Wheels ---------------------------------------------------------------------------------

def wheel_mesh(radius, width):
    """Tyre and rim, axle along X, centred on the origin; dark slots in the rim show it turning."""
    m = Mesh()
    m.cylinder((0, 0, 0), radius, width - 0.02, TYRE, segments=18)
    m.cylinder((0, 0, 0), radius * 0.62, width - 0.01, RIM, segments=14)
    m.cylinder((0, 0, 0), radius * 0.17, width, TRIM, segments=8)
    for k in range(5):
        a = 2 * math.pi * k / 5
        y, z = radius * 0.4 * math.cos(a), radius * 0.4 * math.sin(a)
        for sx in (-1, 1):  # one face each, on the rim's faces: seen from outside only
            x = sx * width / 2
            m.box((min(x, x - sx * 0.004), y - 0.03, z - 0.03), (max(x, x - sx * 0.004), y + 0.03, z + 0.03), DARK,
                  faces="X" if sx > 0 else "x")
    return m


# ---- The passenger van ------------------------------------------------------------------------

VAN_HALF_WIDTH = 0.97   # outer skin; the slid-open door stands out to 1.0
VAN_WALL = 0.04
VAN_SILL, VAN_BELT, VAN_ROOF = 0.40, 1.25, 2.10
VAN_FLOOR = 0.48        # the floor's top: passengers' feet inside
VAN_STEP = 0.26         # the door step's top
VAN_REAR, VAN_FRONT = -2.44, 2.44
VAN_DOOR = (-0.55, 0.55, 2.0)  # the side door's opening: z from, z to, top
VAN_ARCHES = [(-1.95, -1.05), (1.05, 1.95)]
VAN_ARCH_TOP = 0.82
VAN_WINDOW = (1.30, 1.86)
VAN_SEATS = [(-0.5, 0.0), (0.45, -1.15), (-0.45, -1.15), (0.45, -2.05), (-0.45, -2.05)]  # the figures' hips (x, z)
VAN_SEAT_TOP = 0.90


def van_wall(m, side, z0, z1, y0, y1, openings):
    """One side's wall between z0..z1 and y0..y1 with rectangular openings (za, zb, ya, yb): the
    outer face painted, the inner faces and the openings' edges lined."""
    W, T = VAN_HALF_WIDTH, VAN_WALL
    x0, x1 = (W - T, W) if side > 0 else (-W, -W + T)
    cuts = sorted({z0, z1} | {c for o in openings for c in o[:2] if z0 < c < z1})

    def colour(axis, sign, coord):
        if axis == 0 and sign == side:
            return PAINT
        if axis == 2 and abs(coord - VAN_REAR) < 1e-6:
            return PAINT
        return LINING

    for za, zb in zip(cuts, cuts[1:]):
        holes = sorted((o[2], o[3]) for o in openings if o[0] <= za + 1e-9 and o[1] >= zb - 1e-9)
        y = y0
        for ya, yb in holes + [(y1, y1)]:
            if ya > y + 1e-9:
                m.box((x0, y, za), (x1, ya, zb), PAINT, colour)
            y = max(y, yb)


def van():
    m = Mesh()
    W, T = VAN_HALF_WIDTH, VAN_WALL
    door_z0, door_z1, door_top = VAN_DOOR
    wy0, wy1 = VAN_WINDOW
    arches = [(a, b, VAN_SILL, VAN_ARCH_TOP) for a, b in VAN_ARCHES]
    cab = 0.6  # where the cab's side walls and roof begin
    for side in (-1, 1):
        door = [(door_z0, door_z1, VAN_SILL, door_top)] if side > 0 else []
        van_wall(m, side, VAN_REAR, 1.45, VAN_SILL, VAN_BELT, arches + door)
        windows = [(-2.3, -0.7, wy0, wy1)] if side > 0 else [(-2.3, -1.4, wy0, wy1), (-1.25, -0.35, wy0, wy1),
                                                              (-0.2, 0.5, wy0, wy1)]
        van_wall(m, side, VAN_REAR, cab, VAN_BELT, VAN_ROOF - 0.06, windows + door)
        # The door side's windows are open, so the seated passengers show; the far side is glazed.
        if side < 0:
            for za, zb, ya, yb in windows:
                side_glass(m, [(za, ya), (zb, ya), (zb, yb), (za, yb)], -W - 0.006, -1, -W + T + 0.006)
        # The cab's side above the belt: its front edge runs along the windscreen (the pillar).
        cab_side = [(cab, VAN_BELT), (1.76, VAN_BELT), (1.12, 1.95), (cab, 1.95)]
        xs = (W - T, W) if side > 0 else (-W, -W + T)
        m.prism(cab_side, xs[0], xs[1], PAINT)
        side_glass(m, inset([(cab + 0.02, VAN_BELT), (1.76, VAN_BELT), (1.12, 1.95), (cab + 0.02, 1.95)], 0.06),
                   side * (W + 0.006), side)
        # Wheel houses: a dark ceiling over each arch and a dark inner side, boxed in inside.
        for za, zb in VAN_ARCHES:
            xo, xi = (W - T, 0.6) if side > 0 else (-W + T, -0.6)
            m.box((min(xo, xi), VAN_ARCH_TOP - 0.04, za), (max(xo, xi), VAN_ARCH_TOP, zb), DARK)
            m.box((min(xi, xi + side * -0.05), VAN_SILL - 0.05, za), (max(xi, xi + side * -0.05), VAN_ARCH_TOP, zb), DARK)
            if za < 0:  # the rear wheel houses stand up inside, under the seats
                m.box((min(xo, xi), VAN_FLOOR, za), (max(xo, xi), VAN_ARCH_TOP - 0.04, zb), LINING, faces="xXzZ")
    # Roof: the raised roof over the passengers, a lower one over the cab, a fairing between.
    m.box((-W, VAN_ROOF - 0.06, VAN_REAR), (W, VAN_ROOF, 0.45), PAINT,
          lambda axis, sign, c: LINING if axis == 1 and sign < 0 else None)
    m.box((-W, 1.93, 0.45), (W, 1.98, 1.14), PAINT, lambda axis, sign, c: LINING if axis == 1 and sign < 0 else None)
    m.prism([(0.45, 1.98), (1.14, 1.98), (0.45, VAN_ROOF)], -W, W, PAINT)
    # Windscreen between the cab's pillars, and the bonnet and dashboard block under it.
    slope_glass(m, (1.76, VAN_BELT + 0.02), (1.12, 1.93), W - T, 0.03)
    m.prism([(1.45, VAN_ARCH_TOP), (1.45, 1.30), (1.76, 1.27), (VAN_FRONT, 1.05), (VAN_FRONT, VAN_ARCH_TOP)], -W, W, PAINT)
    m.box((-W + T, VAN_ARCH_TOP, 1.42), (W - T, 1.30, 1.45), LINING)  # dashboard face
    m.box((-W, VAN_SILL, 1.95), (W, VAN_ARCH_TOP, VAN_FRONT), PAINT)  # nose under the bonnet
    m.cylinder((-0.45, 1.22, 1.32), 0.18, 0.03, TRIM, axis="z", segments=10)  # steering wheel
    # Rear wall with its two windows on the back doors.
    m.box((-W + T, VAN_SILL, VAN_REAR), (W - T, VAN_ROOF - 0.06, VAN_REAR + T), PAINT,
          lambda axis, sign, c: LINING if not (axis == 2 and sign < 0) else None)
    for x0, x1 in ((-0.86, -0.05), (0.05, 0.86)):
        for z, facing in ((VAN_REAR - 0.006, -1), (VAN_REAR + T + 0.006, 1)):
            m.polygon([(x0, wy0, z), (x1, wy0, z), (x1, wy1, z), (x0, wy1, z)], GLASS, (0, 0, facing))
    m.box((-0.01, VAN_SILL + 0.1, VAN_REAR - 0.008), (0.01, wy1, VAN_REAR), TRIM)  # the back doors' seam
    # Floor, with the step well at the side door.
    m.box((-W + T, VAN_SILL, VAN_REAR + T), (W - T, VAN_FLOOR, door_z0), FLOOR)
    m.box((-W + T, VAN_SILL, door_z1), (W - T, VAN_FLOOR, 1.45), FLOOR)
    m.box((-W + T, VAN_SILL, door_z0), (0.62, VAN_FLOOR, door_z1), FLOOR)
    m.box((0.62, VAN_STEP - 0.08, door_z0), (W, VAN_STEP, door_z1), TRIM)
    m.box((0.58, VAN_STEP, door_z0), (0.62, VAN_SILL, door_z1), TRIM)
    # Seats: the cab's two, then the benches the passengers take.
    for x0, x1, hip in ((-0.85, -0.1, 0.95), (0.1, 0.85, 0.95), (-0.92, -0.08, 0.0), (-0.92, 0.92, -1.15),
                        (-0.92, 0.92, -2.05)):
        m.box((x0, VAN_FLOOR, hip - 0.2), (x1, VAN_SEAT_TOP - 0.1, hip + 0.25), FABRIC)
        m.box((x0, VAN_SEAT_TOP - 0.1, hip - 0.22), (x1, VAN_SEAT_TOP, hip + 0.3), FABRIC)
        m.box((x0, VAN_SEAT_TOP, hip - 0.3), (x1, 1.55, hip - 0.2), FABRIC)
    # The sliding door, slid back along the right side: painted, with its window over the wall's.
    dz0, dz1 = door_z0 - 1.13, door_z1 - 1.13
    door_x = (W, 0.99)
    for lo, hi in (((door_x[0], VAN_ARCH_TOP + 0.03, dz0), (door_x[1], wy0, dz1)),
                   ((door_x[0], VAN_SILL + 0.02, -1.0), (door_x[1], VAN_ARCH_TOP + 0.03, dz1)),
                   ((door_x[0], wy1, dz0), (door_x[1], door_top, dz1)),
                   ((door_x[0], wy0, dz0), (door_x[1], wy1, dz0 + 0.1)),
                   ((door_x[0], wy0, dz1 - 0.1), (door_x[1], wy1, dz1))):
        m.box(lo, hi, PAINT, lambda axis, sign, c: LINING if axis == 0 and sign < 0 else None)
    m.box((0.99, 1.02, dz1 - 0.3), (1.0, 1.06, dz1 - 0.12), TRIM)  # handle
    for z0, z1 in ((1.0, 1.3), ):
        for side in (-1, 1):
            x = side * (W + 0.004)
            m.box((min(x, side * W), 1.08, z0), (max(x, side * W), 1.12, z1), TRIM)  # cab door handles
    # Front: bumper, grille, lights, plate. Back: bumper, lights, plate.
    m.box((-0.98, 0.30, 2.36), (0.98, 0.56, 2.49), TRIM)
    m.box((-0.56, 0.62, VAN_FRONT), (0.56, 0.92, VAN_FRONT + 0.02), DARK)
    for k in range(3):
        y = 0.68 + k * 0.08
        m.box((-0.54, y, VAN_FRONT + 0.02), (0.54, y + 0.025, VAN_FRONT + 0.03), TRIM)
    for side in (-1, 1):
        xa, xb = sorted((side * 0.62, side * 0.9))
        m.box((xa, 0.76, VAN_FRONT - 0.02), (xb, 0.95, VAN_FRONT + 0.03), HEADLIGHT)
        xa, xb = sorted((side * 0.9, side * 0.96))
        m.box((xa, 0.76, VAN_FRONT - 0.02), (xb, 0.95, VAN_FRONT + 0.02), INDICATOR)
        xa, xb = sorted((side * 0.76, side * 0.95))
        m.box((xa, 0.95, VAN_REAR - 0.03), (xb, 1.38, VAN_REAR + 0.01), TAILLIGHT)
        xa, xb = sorted((side * 0.76, side * 0.95))
        m.box((xa, 0.85, VAN_REAR - 0.03), (xb, 0.95, VAN_REAR + 0.01), INDICATOR)
    m.box((-0.26, 0.36, 2.49), (0.26, 0.5, 2.5), PLATE)
    m.box((-0.98, 0.30, -2.5), (0.98, 0.56, -2.36), TRIM)
    m.box((-0.26, 0.62, VAN_REAR - 0.012), (0.26, 0.76, VAN_REAR), PLATE, faces="z")
    return Model("van", [Node("Van", m)])


# ---- The small car (traffic and parked) ------------------------------------------------------

CAR_HALF_WIDTH = 0.9
CAR_ARCHES = [(-1.72, -0.88), (0.88, 1.72)]


def car():
    m = Mesh()
    W = CAR_HALF_WIDTH
    sill, arch_top, waist = 0.26, 0.74, 0.99
    # Below the arches' tops: the three solid parts between and beyond the wheels, wheel wells dark.
    for z0, z1 in ((-2.06, CAR_ARCHES[0][0]), (CAR_ARCHES[0][1], CAR_ARCHES[1][0]), (CAR_ARCHES[1][1], 2.06)):
        m.box((-W, sill, z0), (W, arch_top, z1), PAINT)
    for za, zb in CAR_ARCHES:
        m.box((-0.62, sill, za), (0.62, arch_top, zb), DARK)
    m.prism([(-2.06, arch_top), (-2.06, 0.93), (-1.75, waist), (1.1, waist), (2.06, 0.86), (2.06, arch_top)], -W, W, PAINT)
    # The cabin and its glass.
    cabin = [(-1.7, waist), (-1.35, 1.45), (0.35, 1.45), (1.08, waist)]
    m.prism(cabin, -0.8, 0.8, PAINT)
    glass = inset(cabin, 0.07)
    glass = [(z, max(y, waist + 0.05)) for z, y in glass]
    for part in (clip(glass, -0.42, True), clip(glass, -0.54, False)):
        for side in (-1, 1):
            side_glass(m, part, side * 0.806, side)
    slope_glass(m, (1.08, waist), (0.35, 1.45), 0.72, 0.05)
    slope_glass(m, (-1.7, waist), (-1.35, 1.45), 0.72, 0.05)
    # Bumpers, grille, lights, plates.
    m.box((-0.92, 0.22, 1.98), (0.92, 0.44, 2.09), TRIM)
    m.box((-0.92, 0.22, -2.1), (0.92, 0.44, -1.98), TRIM)
    m.box((-0.4, 0.5, 2.06), (0.4, 0.7, 2.075), DARK)
    for side in (-1, 1):
        xa, xb = sorted((side * 0.5, side * 0.84))
        m.box((xa, 0.7, 1.97), (xb, 0.82, 2.07), HEADLIGHT)
        m.box((xa, 0.72, -2.07), (xb, 0.86, -1.97), TAILLIGHT)
        xa, xb = sorted((side * 0.84, side * 0.9))
        m.box((xa, 0.7, 1.97), (xb, 0.82, 2.07), INDICATOR)
    m.box((-0.25, 0.26, 2.09), (0.25, 0.38, 2.1), PLATE)
    m.box((-0.25, 0.5, -2.072), (0.25, 0.62, -2.06), PLATE, faces="z")
    return Model("car", [Node("Car", m)])


# ---- People -----------------------------------------------------------------------------------

class Look:
    """What tells two passengers apart besides the shirt (which the material paints)."""

    def __init__(self, skin, hair, trousers, long_hair):
        self.skin, self.hair, self.trousers, self.long_hair = skin, hair, trousers, long_hair


LOOK_A = Look((0.86, 0.66, 0.52, 0.0), (0.24, 0.16, 0.10, 0.0), (0.20, 0.24, 0.36, 0.0), False)
LOOK_B = Look((0.55, 0.37, 0.26, 0.0), (0.07, 0.06, 0.06, 0.0), (0.42, 0.36, 0.26, 0.0), True)
HIP = 0.93        # hip joints above the soles
SHOULDER = 0.49   # shoulders above the hips
NECK = 0.58       # the head's joint above the hips


def head_mesh(look):
    m = Mesh()
    m.box((-0.095, 0.0, -0.105), (0.095, 0.23, 0.105), look.skin)
    m.box((-0.102, 0.19, -0.115), (0.102, 0.24, 0.11), look.hair)
    if look.long_hair:  # down to the shoulders at the back and the sides
        m.box((-0.105, -0.06, -0.12), (0.105, 0.19, -0.06), look.hair)
        for sx in (-1, 1):
            xa, xb = sorted((sx * 0.095, sx * 0.105))
            m.box((xa, 0.02, -0.06), (xb, 0.19, 0.04), look.hair)
    else:
        m.box((-0.102, 0.06, -0.115), (0.102, 0.19, -0.07), look.hair)
    for sx in (-1, 1):
        xa, xb = sorted((sx * 0.03, sx * 0.06))
        m.box((xa, 0.12, 0.105), (xb, 0.145, 0.11), EYES)
    m.box((-0.016, 0.07, 0.105), (0.016, 0.12, 0.13), look.skin)
    return m


def torso_mesh(look):
    m = Mesh()
    m.box((-0.16, -0.08, -0.1), (0.16, 0.08, 0.1), look.trousers)          # hips
    m.box((-0.16, 0.08, -0.105), (0.16, 0.52, 0.105), PAINT)               # shirt
    m.box((-0.045, 0.52, -0.04), (0.045, NECK + 0.01, 0.05), look.skin)    # neck
    return m


def arm_mesh(look, side):
    """An arm hanging from its shoulder joint at the origin (x out to the side)."""
    m = Mesh()
    x0, x1 = sorted((side * 0.0, side * 0.085))
    c = (x0 + x1) / 2
    m.box((x0, -0.27, -0.05), (x1, 0.02, 0.05), PAINT)                          # sleeve
    m.box((c - 0.038, -0.55, -0.042), (c + 0.038, -0.27, 0.042), look.skin)     # forearm
    m.box((c - 0.035, -0.66, -0.045), (c + 0.035, -0.55, 0.04), look.skin)      # hand
    return m


def leg_mesh(look):
    m = Mesh()
    m.box((-0.07, -0.84, -0.08), (0.07, 0.04, 0.08), look.trousers)
    m.box((-0.062, -HIP, -0.09), (0.062, -0.84, 0.17), SHOES)
    return m


def rotation_x(degrees):
    a = math.radians(degrees) / 2
    return (math.sin(a), 0.0, 0.0, math.cos(a))


def person(look=LOOK_A, name="person"):
    """A standing passenger: jointed at the hips, shoulders and neck, with its walk."""
    legs = [Node("LegL", leg_mesh(look), (-0.09, 0.0, 0.0)), Node("LegR", leg_mesh(look), (0.09, 0.0, 0.0))]
    arms = [Node("ArmL", arm_mesh(look, -1), (-0.165, SHOULDER, 0.0)),
            Node("ArmR", arm_mesh(look, 1), (0.165, SHOULDER, 0.0))]
    head = Node("Head", head_mesh(look), (0.0, NECK, 0.0))
    torso = Node("Torso", torso_mesh(look), (0.0, HIP, 0.0), [head] + arms + legs)
    # One stride a second: a leg forward (a turn about -X), the arm on its side back; the hips dip
    # as the legs spread so the feet stay on the ground.
    keys = [k / 8 for k in range(9)]
    legs_swing, arms_swing, dip = 22.0, 18.0, 0.05
    swing = [math.cos(2 * math.pi * t) for t in keys]
    walk = [("LegL", "rotation", keys, [rotation_x(-legs_swing * s) for s in swing]),
            ("LegR", "rotation", keys, [rotation_x(legs_swing * s) for s in swing]),
            ("ArmL", "rotation", keys, [rotation_x(arms_swing * s) for s in swing]),
            ("ArmR", "rotation", keys, [rotation_x(-arms_swing * s) for s in swing]),
            ("Torso", "translation", keys, [(0.0, HIP - dip * s * s, 0.0) for s in swing])]
    return Model(name, [torso], {"walk": walk})


def person_b():
    return person(LOOK_B, "person_b")


def person_seated(look=LOOK_A, name="person_seated"):
    """A passenger sitting: the origin on the seat under the hips, thighs forward, shins down to a
    floor 0.42 m below the seat."""
    m = Mesh()
    for sx in (-1, 1):
        x = sx * 0.09
        m.box((x - 0.07, 0.0, -0.1), (x + 0.07, 0.15, 0.42), look.trousers)   # thigh
        m.box((x - 0.065, -0.36, 0.3), (x + 0.065, 0.0, 0.44), look.trousers) # shin
        m.box((x - 0.062, -0.42, 0.28), (x + 0.062, -0.36, 0.54), SHOES)
        ax0, ax1 = sorted((sx * 0.165, sx * 0.25))
        c = (ax0 + ax1) / 2
        m.box((ax0, 0.3, -0.1), (ax1, SHOULDER + 0.1, 0.0), PAINT)            # upper arm, sleeve
        m.box((c - 0.038, 0.16, -0.1), (c + 0.038, 0.3, -0.02), look.skin)    # elbow down to the lap
        m.box((c - 0.038, 0.16, -0.02), (c + 0.038, 0.23, 0.26), look.skin)   # forearm along the thigh
        m.box((c - 0.035, 0.15, 0.26), (c + 0.035, 0.22, 0.36), look.skin)    # hand
    m.box((-0.16, 0.0, -0.16), (0.16, 0.16, 0.06), look.trousers)             # seat of the trousers
    m.box((-0.16, 0.16, -0.155), (0.16, 0.6, 0.055), PAINT)                   # shirt
    m.box((-0.045, 0.6, -0.09), (0.045, 0.67, 0.0), look.skin)                # neck
    head = head_mesh(look)
    for position, normal, color in head.vertices:
        m.vertices.append(((position[0], position[1] + 0.66, position[2] - 0.05), normal, color))
    base = len(m.vertices) - len(head.vertices)
    m.indices += [base + i for i in head.indices]
    return Model(name, [Node("SeatedPerson", m)])


def person_seated_b():
    return person_seated(LOOK_B, "person_seated_b")


# ---- Street furniture and trees ------------------------------------------------------------

def tree():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.22, 3.4, BARK, axis="y", segments=8, top_radius=0.13)
    for (x, y, z, r), colour in zip([(0.0, 4.5, 0.0, 1.7), (0.7, 3.95, 0.35, 1.2), (-0.6, 4.05, -0.45, 1.25)], LEAVES):
        m.ball((x, y, z), r, colour)
    return Model("tree", [Node("Tree", m)])


def pine():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.2, 3.0, BARK, axis="y", segments=8, top_radius=0.12)
    for k, (y, r, h) in enumerate([(2.3, 1.6, 2.3), (3.5, 1.25, 2.1), (4.6, 0.9, 1.8)]):
        m.cylinder((0, y, 0), r, h, NEEDLES[k % 2], axis="y", segments=9, top_radius=0.0)
    return Model("pine", [Node("Pine", m)])


# ---- Far forms: the same silhouettes in a few faces, for objects a few pixels tall ----------

def tree_far():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.22, 3.4, BARK, axis="y", segments=4, top_radius=0.13)
    m.ball((0.0, 4.4, 0.0), 1.8, LEAVES[0], rings=3, segments=5)
    return Model("tree_far", [Node("Tree", m)])


def pine_far():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.2, 2.3, BARK, axis="y", segments=4, top_radius=0.15)
    m.cylinder((0, 2.3, 0), 1.6, 4.1, NEEDLES[0], axis="y", segments=6, top_radius=0.0)
    return Model("pine_far", [Node("Pine", m)])


def car_far():
    m = Mesh()
    m.prism([(-2.06, 0.26), (-2.06, 0.93), (-1.75, 0.99), (1.1, 0.99), (2.06, 0.86), (2.06, 0.26)],
            -CAR_HALF_WIDTH, CAR_HALF_WIDTH, PAINT)
    cabin = [(-1.7, 0.99), (-1.35, 1.45), (0.35, 1.45), (1.08, 0.99)]
    m.prism(cabin, -0.8, 0.8, PAINT)
    for side in (-1, 1):
        side_glass(m, inset(cabin, 0.07), side * 0.806, side)
    slope_glass(m, (1.08, 0.99), (0.35, 1.45), 0.72, 0.05)
    slope_glass(m, (-1.7, 0.99), (-1.35, 1.45), 0.72, 0.05)
    return Model("car_far", [Node("Car", m)])


def street_lamp():
    """Pole, arm over the road (+Z) and the head's housing; the glowing glass under the housing is
    an object of its own (night lights it)."""
    m = Mesh()
    m.cylinder((0, 0, 0), 0.15, 0.5, POLE, axis="y", segments=10)
    m.cylinder((0, 0.5, 0), 0.11, 4.95, POLE, axis="y", segments=10, top_radius=0.075)
    m.box((-0.05, 5.4, -0.05), (0.05, 5.48, 1.42), POLE)
    m.box((-0.28, 5.39, 0.96), (0.28, 5.49, 1.74), POLE)
    return Model("street_lamp", [Node("StreetLamp", m)])


def barrier():
    """A road-closing barrier 3 m long, 1 m high: red bands take the material's colour."""
    m = Mesh()
    foot = [(-0.3, 0.0), (0.3, 0.0), (0.3, 0.18), (0.16, 0.45), (-0.16, 0.45), (-0.3, 0.18)]  # (z, y)
    bands = 6
    for k in range(bands):
        x0, x1 = -1.5 + 3.0 * k / bands, -1.5 + 3.0 * (k + 1) / bands
        colour = PAINT if k % 2 == 0 else WHITE
        m.prism(foot, x0, x1, colour)
        m.box((x0, 0.45, -0.16), (x1, 1.0, 0.16), colour)
    for side in (-1, 1):  # reflectors on both faces
        for x in (-1.0, 0.0, 1.0):
            z0, z1 = sorted((side * 0.16, side * 0.165))
            m.box((x - 0.08, 0.75, z0), (x + 0.08, 0.87, z1), HEADLIGHT)
    return Model("barrier", [Node("Barrier", m)])


def bench():
    """A park bench 1.6 m long facing +Z: wooden slats on two iron frames."""
    m = Mesh()
    for x in (-0.65, 0.65):
        m.box((x - 0.03, 0.0, -0.22), (x + 0.03, 0.42, -0.16), POLE)
        m.box((x - 0.03, 0.0, 0.18), (x + 0.03, 0.42, 0.24), POLE)
        m.box((x - 0.03, 0.38, -0.25), (x + 0.03, 0.42, 0.27), POLE)
        m.box((x - 0.03, 0.42, -0.27), (x + 0.03, 0.85, -0.22), POLE)
    for k in range(3):
        z = -0.24 + k * 0.17
        m.box((-0.8, 0.42, z), (0.8, 0.46, z + 0.14), WOOD)
    for k in range(2):
        y = 0.56 + k * 0.16
        m.box((-0.8, y, -0.3), (0.8, y + 0.12, -0.26), WOOD)
    return Model("bench", [Node("Bench", m)])


def wheel():
    return Model("wheel", [Node("Wheel", wheel_mesh(0.36, 0.25))])


def car_wheel():
    return Model("car_wheel", [Node("Wheel", wheel_mesh(0.34, 0.22))])


MODELS = [van, wheel, car, car_wheel, person, person_b, person_seated, person_seated_b, tree, pine, street_lamp, barrier, bench, tree_far,
          pine_far, car_far]

# Each model's extent in the game's frame (min x, y, z; max x, y, z): the collider its prefab
# keeps beside it, or the place it must fit. The check refuses a model that leaves its box.
EXTENTS = {
    "van": ((-1.0, 0.0, -2.5), (1.0, 2.1, 2.5)),             # Van: BoxVolume 2.0 x 1.7 x 5.0 from 0.4, wheels below
    "wheel": ((-0.125, -0.36, -0.36), (0.125, 0.36, 0.36)),  # radius 0.36, width 0.25, centred
    "car": ((-0.93, 0.0, -2.1), (0.93, 1.505, 2.1)),          # ParkedCar: BoxVolume 1.8 x 1.45 x 4.2
    "car_wheel": ((-0.11, -0.34, -0.34), (0.11, 0.34, 0.34)),
    "person": ((-0.26, 0.0, -0.14), (0.26, 1.76, 0.2)),
    "person_seated": ((-0.26, -0.42, -0.2), (0.26, 0.92, 0.56)),
    "person_b": ((-0.26, 0.0, -0.14), (0.26, 1.76, 0.2)),
    "person_seated_b": ((-0.26, -0.42, -0.2), (0.26, 0.92, 0.56)),
    "tree": ((-2.0, 0.0, -2.0), (2.0, 6.3, 2.0)),            # trunk collider 0.5 wide, crown above 2.6
    "pine": ((-1.7, 0.0, -1.7), (1.7, 6.5, 1.7)),
    "street_lamp": ((-0.3, 0.0, -0.16), (0.3, 5.5, 1.75)),   # pole collider 0.3 x 5.5, arm over the road
    "barrier": ((-1.5, 0.0, -0.3), (1.5, 1.0, 0.3)),         # Barrier: BoxVolume 3 x 1 x 0.6
    "bench": ((-0.8, 0.0, -0.3), (0.8, 0.85, 0.3)),          # Bench: BoxVolume 1.6 x 0.85 x 0.6
    "tree_far": ((-2.0, 0.0, -2.0), (2.0, 6.3, 2.0)),
    "pine_far": ((-1.7, 0.0, -1.7), (1.7, 6.5, 1.7)),
    "car_far": ((-0.93, 0.0, -2.1), (0.93, 1.505, 2.1)),
}
# Standing models whose lowest parts must reach down to their origin (nothing floats).
ON_THE_GROUND = {"person", "person_b", "tree", "pine", "street_lamp", "barrier", "bench", "tree_far", "pine_far"}


# ---- glb writer -----------------------------------------------------------------------------

def mirror_point(p):
    return (-p[0], p[1], p[2])


def mirror_rotation(q):
    return (q[0], -q[1], -q[2], q[3])


def write_glb(model, path, generator="Shuttle Run tools/make_models.py"):
    nodes, meshes, accessors, views = [], [], [], []
    blob = bytearray()

    def add_view(data, target=None):
        while len(blob) % 4:
            blob.append(0)
        view = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        blob.extend(data)
        views.append(view)
        return len(views) - 1

    def add_accessor(values, kind, component=5126, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[kind]
        flat = [c for v in values for c in (v if width > 1 else (v,))]
        fmt = "<%d%s" % (len(flat), "f" if component == 5126 else "H")
        accessor = {"bufferView": add_view(struct.pack(fmt, *flat), target), "componentType": component,
                    "count": len(values), "type": kind}
        if bounds:
            columns = list(zip(*values)) if width > 1 else [values]
            accessor["min"] = [min(c) for c in columns]
            accessor["max"] = [max(c) for c in columns]
        accessors.append(accessor)
        return len(accessors) - 1

    def add_node(node):
        index = len(nodes)
        entry = {"name": node.name}
        nodes.append(entry)
        if any(abs(c) > 0 for c in node.translation):
            entry["translation"] = [float(round(c, 6)) + 0.0 for c in mirror_point(node.translation)]
        if node.mesh is not None:
            mesh = node.mesh
            assert len(mesh.vertices) < 65536, model.name
            positions = [tuple(round(c, 6) + 0.0 for c in mirror_point(p)) for p, _, _ in mesh.vertices]
            normals = [tuple(round(c, 6) + 0.0 for c in mirror_point(n)) for _, n, _ in mesh.vertices]
            colours = [tuple(float(c) for c in col) for _, _, col in mesh.vertices]
            # Mirroring X turns each triangle's facing over: its order is reversed to keep it outward.
            indices = []
            for k in range(0, len(mesh.indices), 3):
                a, b, c = mesh.indices[k:k + 3]
                indices += [a, c, b]
            primitive = {"attributes": {"POSITION": add_accessor(positions, "VEC3", target=34962, bounds=True),
                                        "NORMAL": add_accessor(normals, "VEC3", target=34962),
                                        "COLOR_0": add_accessor(colours, "VEC4", target=34962)},
                         "indices": add_accessor(indices, "SCALAR", 5123, target=34963), "mode": 4}
            meshes.append({"name": node.name, "primitives": [primitive]})
            entry["mesh"] = len(meshes) - 1
        if node.children:
            entry["children"] = [add_node(child) for child in node.children]
        return index

    roots = [add_node(root) for root in model.roots]
    names = {n["name"]: k for k, n in enumerate(nodes)}
    animations = []
    for clip_name, channels in model.clips.items():
        samplers, targets = [], []
        for node_name, prop, times, values in channels:
            mirrored = [mirror_rotation(v) if prop == "rotation" else mirror_point(v) for v in values]
            mirrored = [tuple(round(c, 6) + 0.0 for c in v) for v in mirrored]
            samplers.append({"input": add_accessor(times, "SCALAR", bounds=True),
                             "output": add_accessor(mirrored, "VEC4" if prop == "rotation" else "VEC3"),
                             "interpolation": "LINEAR"})
            targets.append({"sampler": len(samplers) - 1, "target": {"node": names[node_name], "path": prop}})
        animations.append({"name": clip_name, "channels": targets, "samplers": samplers})
    while len(blob) % 4:
        blob.append(0)
    document = {"asset": {"version": "2.0", "generator": generator}, "scene": 0,
                "scenes": [{"name": model.name, "nodes": roots}], "nodes": nodes, "meshes": meshes,
                "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}]}
    if animations:
        document["animations"] = animations
    text = json.dumps(document, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(blob))
    out += struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob)
    with open(path, "wb") as f:
        f.write(out)


# ---- Check ----------------------------------------------------------------------------------

class Bad(Exception):
    pass


def quat_rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = cross(u, v)
    t = (2 * t[0], 2 * t[1], 2 * t[2])
    c = cross(u, t)
    return (v[0] + w * t[0] + c[0], v[1] + w * t[1] + c[1], v[2] + w * t[2] + c[2])


def check_glb(path):
    """Reads a written file back as a loader would and returns (vertices, triangles, extent in the
    game's frame); raises Bad naming what is wrong."""
    data = open(path, "rb").read()
    if len(data) < 20:
        raise Bad("shorter than a header")
    magic, version, length = struct.unpack_from("<4sII", data)
    if magic != b"glTF" or version != 2 or length != len(data):
        raise Bad("header: magic %r, version %d, length %d of %d bytes" % (magic, version, length, len(data)))
    json_len, json_kind = struct.unpack_from("<I4s", data, 12)
    if json_kind != b"JSON" or json_len % 4 or 20 + json_len + 8 > len(data):
        raise Bad("JSON chunk")
    doc = json.loads(data[20:20 + json_len])
    bin_len, bin_kind = struct.unpack_from("<I4s", data, 20 + json_len)
    bin_start = 28 + json_len
    if bin_kind != b"BIN\0" or bin_len % 4 or bin_start + bin_len != len(data):
        raise Bad("BIN chunk")
    if len(doc.get("buffers", [])) != 1 or "uri" in doc["buffers"][0] or doc["buffers"][0]["byteLength"] > bin_len:
        raise Bad("expected one buffer inside the BIN chunk")
    blob = data[bin_start:bin_start + bin_len]
    views = doc["bufferViews"]
    for k, v in enumerate(views):
        if v["buffer"] != 0 or v["byteOffset"] % 4 or v["byteOffset"] + v["byteLength"] > len(blob):
            raise Bad("bufferView %d outside the buffer" % k)

    def read(index, kind, component=5126):
        a = doc["accessors"][index]
        width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[a["type"]]
        if a["type"] != kind or a["componentType"] != component:
            raise Bad("accessor %d: %s/%d, expected %s/%d" % (index, a["type"], a["componentType"], kind, component))
        size = 4 if component == 5126 else 2
        view = views[a["bufferView"]]
        start = view["byteOffset"] + a.get("byteOffset", 0)
        if a.get("byteOffset", 0) + a["count"] * width * size > view["byteLength"]:
            raise Bad("accessor %d runs past its bufferView" % index)
        flat = struct.unpack_from("<%d%s" % (a["count"] * width, "f" if size == 4 else "H"), blob, start)
        if component == 5126 and not all(math.isfinite(c) for c in flat):
            raise Bad("accessor %d holds a number that is not finite" % index)
        values = [flat[i:i + width] for i in range(0, len(flat), width)] if width > 1 else list(flat)
        if "min" in a:
            columns = list(zip(*values)) if width > 1 else [values]
            if any(abs(min(c) - m) > 1e-5 for c, m in zip(columns, a["min"])) or \
               any(abs(max(c) - m) > 1e-5 for c, m in zip(columns, a["max"])):
                raise Bad("accessor %d: min/max do not match its data" % index)
        return values

    nodes = doc["nodes"]
    parents = {}
    for k, n in enumerate(nodes):
        for c in n.get("children", []):
            if c in parents or c >= len(nodes):
                raise Bad("node %d has a bad child %d" % (k, c))
            parents[c] = k
    vertices = triangles = 0
    lo, hi = [math.inf] * 3, [-math.inf] * 3

    def world(k, p):  # rest pose, through the node's parents
        while k is not None:
            n = nodes[k]
            p = quat_rotate(n.get("rotation", (0, 0, 0, 1)), p)
            t = n.get("translation", (0, 0, 0))
            p = (p[0] + t[0], p[1] + t[1], p[2] + t[2])
            k = parents.get(k)
        return p

    for k, n in enumerate(nodes):
        if "mesh" not in n:
            continue
        for prim in doc["meshes"][n["mesh"]]["primitives"]:
            if prim.get("mode", 4) != 4:
                raise Bad("mesh %d: not triangles" % n["mesh"])
            attrs = prim["attributes"]
            pos = read(attrs["POSITION"], "VEC3")
            nor = read(attrs["NORMAL"], "VEC3")
            col = read(attrs["COLOR_0"], "VEC4")
            idx = read(prim["indices"], "SCALAR", 5123)
            if not (len(pos) == len(nor) == len(col)) or len(idx) % 3 or not idx:
                raise Bad("mesh %d: attribute counts or index count" % n["mesh"])
            if max(idx) >= len(pos):
                raise Bad("mesh %d: index %d past %d vertices" % (n["mesh"], max(idx), len(pos)))
            if any(abs(dot(v, v) - 1) > 1e-3 for v in nor):
                raise Bad("mesh %d: a normal that is not of unit length" % n["mesh"])
            if any(not 0 <= c <= 1 for v in col for c in v) or any(v[3] not in (0.0, 1.0) for v in col):
                raise Bad("mesh %d: a colour out of 0..1 or a paint mask other than 0 or 1" % n["mesh"])
            for t in range(0, len(idx), 3):
                a, b, c = (pos[i] for i in idx[t:t + 3])
                face = cross(sub(b, a), sub(c, a))
                mean = [sum(nor[i][j] for i in idx[t:t + 3]) for j in range(3)]
                if dot(face, face) < 1e-14:
                    raise Bad("mesh %d: triangle %d has no area" % (n["mesh"], t // 3))
                if dot(face, mean) <= 0:
                    raise Bad("mesh %d: triangle %d faces inward (against its normals)" % (n["mesh"], t // 3))
            for p in pos:
                w = world(k, p)
                w = (-w[0], w[1], w[2])  # back into the game's frame
                lo = [min(a, b) for a, b in zip(lo, w)]
                hi = [max(a, b) for a, b in zip(hi, w)]
            vertices += len(pos)
            triangles += len(idx) // 3
    names = [n.get("name") for n in nodes]
    for anim in doc.get("animations", []):
        for ch in anim["channels"]:
            s = anim["samplers"][ch["sampler"]]
            if ch["target"]["node"] >= len(nodes) or ch["target"]["path"] not in ("rotation", "translation", "scale"):
                raise Bad("clip %s: a channel's target" % anim["name"])
            times = read(s["input"], "SCALAR")
            values = read(s["output"], "VEC4" if ch["target"]["path"] == "rotation" else "VEC3")
            if len(times) != len(values) or any(b <= a for a, b in zip(times, times[1:])) or times[0] < 0:
                raise Bad("clip %s: key times must rise, one value each" % anim["name"])
            if s.get("interpolation", "LINEAR") not in ("LINEAR", "STEP"):
                raise Bad("clip %s: interpolation %s" % (anim["name"], s["interpolation"]))
            if ch["target"]["path"] == "rotation" and any(abs(dot4(q, q) - 1) > 1e-4 for q in values):
                raise Bad("clip %s: a rotation that is not of unit length" % anim["name"])
            if values[0] != values[-1]:
                raise Bad("clip %s: its last key does not close the loop" % anim["name"])
    return vertices, triangles, names, [a.get("name") for a in doc.get("animations", [])], (lo, hi)


def dot4(a, b):
    return sum(x * y for x, y in zip(a, b))


def check_all():
    failures = 0
    for make in MODELS:
        name = make.__name__
        path = os.path.join(OUT, name + ".glb")
        try:
            if not os.path.exists(path):
                raise Bad("missing")
            vertices, triangles, names, clips, (lo, hi) = check_glb(path)
            (elo, ehi) = EXTENTS[name]
            if any(a < b - 1e-4 for a, b in zip(lo, elo)) or any(a > b + 1e-4 for a, b in zip(hi, ehi)):
                raise Bad("extent %s..%s leaves %s..%s" % (fmt(lo), fmt(hi), fmt(elo), fmt(ehi)))
            if name in ON_THE_GROUND and abs(lo[1]) > 1e-4:
                raise Bad("its lowest point is at y %.3f, not on the ground" % lo[1])
            if name in ("person", "person_b"):
                missing = {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"} - set(names)
                if missing or "walk" not in clips:
                    raise Bad("needs the nodes %s and the clip walk" % sorted(missing))
            print("%-18s %6d bytes %5d vertices %5d triangles  %s..%s" % (
                name + ".glb", os.path.getsize(path), vertices, triangles, fmt(lo), fmt(hi)))
        except (Bad, KeyError, ValueError, struct.error) as e:
            failures += 1
            print("%s: %s" % (path, e), file=sys.stderr)
    return failures


def fmt(v):
    return "(%s)" % ", ".join("%.2f" % c for c in v)


def main():
    if "--check" not in sys.argv[1:]:
        os.makedirs(OUT, exist_ok=True)
        for make in MODELS:
            write_glb(make(), os.path.join(OUT, make.__name__ + ".glb"))
    if check_all():
        raise SystemExit("some models failed their check")


if __name__ == "__main__":  # tools/town_layout.py imports the shapes and the writer
    main()
