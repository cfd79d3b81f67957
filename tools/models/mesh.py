"""The shapes the models are built of, in the game's frame: vector helpers, the Mesh of triangles
(polygons, boxes, prisms, cylinders, domes, faceted balls), profile helpers, window panes, and the Node
and Model a glb file is written from."""
import math

from .palette import GLASS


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

    def dome(self, centre, radius, height, color, rings=4, segments=24):
        """The cap of a sphere of `radius` standing `height` high on the ground at `centre` (x, z):
        smooth, its rim on the ground, no face below it."""
        below = radius - height  # the sphere's centre under the ground
        rim = math.acos(below / radius)  # the cap's half angle from the top

        def point(i, j):
            t, p = rim * i / rings, 2 * math.pi * j / segments
            n = (math.sin(t) * math.cos(p), math.cos(t), math.sin(t) * math.sin(p))
            return (centre[0] + radius * n[0], radius * n[1] - below, centre[1] + radius * n[2]), n
        for i in range(rings):
            for j in range(segments):
                corners = [point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)]
                if i == 0:
                    corners = corners[:3]  # the top: one point
                self.polygon([c for c, _ in corners], color, (0, 1, 0), [n for _, n in corners])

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
