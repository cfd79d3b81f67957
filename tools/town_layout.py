#!/usr/bin/env python3
"""Lays out the driving scene's world and writes it as two prefabs:
  data/prefabs/Town.prefab.json    streets on a grid with crossroads, the outer ring's corners rounded
                                   into bends, lane markings and pavements;
                                   blocks of buildings (windows, doors, roofs), parks, a car park,
                                   trees, street lamps that light at night; the off-road area with
                                   hills and a curved dirt track; walls round the world; the sun
                                   and its day-and-night clock; one-way traffic loops and their cars
  data/prefabs/Levels.prefab.json  the fifteen level groups (pick-up and drop points, passengers,
                                   barriers that close a shortcut, the route the autopilot drives)
                                   and the five start points
Every drawn thing that stands up carries a collider of its own size. Run from the repository root:
    python3 tools/town_layout.py
It prints each level's route length and checks the rules the levels keep (pick-ups apart, no pad
on a traffic lane the van arrives in or on a bend, longer routes as the levels go up)."""
import heapq
import json
import math
import os
import random

from models import check  # the models' check (the engine's own reader), shapes and glb writer
from models.glb import write_glb
from models.mesh import Mesh, Model, Node
from models.palette import PAINT

random.seed(12)

# ---- The street grid. x grows east, z north, y up; headings in degrees, 0 = north, 90 = east.
XS = [-140, -70, 0, 70, 140]   # north-south streets
ZS = [-105, -35, 35, 105, 175]  # east-west streets
ROAD = 10.0     # carriageway width, two lanes
LANE = 2.5      # lane centre from the street's axis
PAVEMENT = 3.0  # each side
SETBACK = ROAD / 2 + PAVEMENT + 1  # from the axis to a building's front
# The off-road area west of the town: a dirt track round an ellipse, reached by two dirt roads.
TRACK_CENTRE, TRACK_RX, TRACK_RZ, TRACK_WIDTH = (-240.0, 35.0), 55.0, 115.0, 9.0
TRACK_STEP = 15  # degrees between track nodes
TRACK_ENTRY = 37.5  # the track angles where the two dirt roads meet it (z = -35 and z = 105)
WORLD = (-335.0, 170.0, -135.0, 205.0)  # min x, max x, min z, max z inside the walls
# The outer ring's four corners are rounded: arcs of this radius on the street's axis, drawn as
# short straight pieces, driven by the traffic and the level routes through points on the arc.
CURVE_RADIUS = 25.0
CURVE_PIECE = 5  # degrees of arc per drawn piece of road
CURVE_NODE = 15    # degrees of arc between the points a car or a route steers through
ROUNDED_CORNERS = [(XS[0], ZS[0]), (XS[-1], ZS[0]), (XS[0], ZS[-1]), (XS[-1], ZS[-1])]

objects = []  # the town's objects, in scene order
materials = {}


def material(name, color, emission=None):
    materials[name] = {"color": color} if emission is None else {"color": color, "emission": emission}
    return "materials/%s.json" % name


GROUND = material("ground", [0.36, 0.52, 0.30, 1])
ROAD_MAT = material("road", [0.25, 0.25, 0.27, 1])
PAVEMENT_MAT = material("pavement", [0.62, 0.61, 0.58, 1])
MARKING = material("lane_marking", [0.95, 0.95, 0.9, 1])
DIRT = material("dirt", [0.55, 0.42, 0.28, 1])
OFFROAD_GROUND = material("offroad_ground", [0.45, 0.50, 0.30, 1])
HILL = material("hill", [0.40, 0.55, 0.30, 1])
WALL = material("wall", [0.55, 0.52, 0.48, 1])
LEAVES = material("leaves", [0.22, 0.48, 0.20, 1])
POLE = material("lamp_pole", [0.22, 0.23, 0.25, 1])
LAMP_GLASS = material("lamp_glass", [0.85, 0.85, 0.75, 1], [1.0, 0.85, 0.55, 1])
WINDOW = material("window", [0.20, 0.27, 0.36, 1], [0.95, 0.80, 0.45, 1])
DOOR = material("door", [0.35, 0.22, 0.14, 1])
ROOF = material("roof", [0.35, 0.33, 0.33, 1])
ROOF_RED = material("roof_red", [0.55, 0.22, 0.16, 1])
PARKING = material("parking", [0.32, 0.32, 0.34, 1])
WHEEL = material("wheel", [0.1, 0.1, 0.1, 1])
FACADES = [material("building_a", [0.85, 0.78, 0.68, 1]), material("building_b", [0.72, 0.74, 0.78, 1]),
           material("building_c", [0.80, 0.62, 0.52, 1]), material("building_d", [0.90, 0.86, 0.72, 1]),
           material("building_e", [0.62, 0.68, 0.60, 1]), material("building_f", [0.78, 0.70, 0.80, 1])]
# Shirts of the passengers P1..P5, the same as their seated figures'.
SHIRTS = ["materials/passenger.json", material("shirt_red", [0.80, 0.18, 0.16, 1]),
          material("shirt_green", [0.25, 0.60, 0.30, 1]), material("shirt_orange", [0.95, 0.55, 0.15, 1]),
          material("shirt_white", [0.92, 0.92, 0.90, 1])]
PAVEMENT_TOP = 0.03  # the pavements' drawn height, where the waiting passengers stand
PAD_TOP = 0.08       # the pick-up and drop pads' markers, just over the road
CAR_PAINTS = [material("car_red", [0.75, 0.12, 0.10, 1]), material("car_blue", [0.15, 0.30, 0.70, 1]),
              material("car_white", [0.90, 0.90, 0.88, 1]), material("car_green", [0.20, 0.50, 0.30, 1]),
              material("car_grey", [0.45, 0.46, 0.48, 1]), material("car_orange", [0.90, 0.50, 0.10, 1])]


def num(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def vec(v):
    return [float(num(c)) for c in v]


def drawn(mesh, mat, far=None, far_share=None):
    """A MeshDrawer; `far` is the form it takes under `far_share` of the screen ("none": not drawn)."""
    d = {"type": "MeshDrawer", "mesh": mesh, "material": mat}
    if far:
        d["farMesh"] = far
    if far_share:
        d["farShare"] = far_share
    return d


def obj(name, position, scale=None, rotation=None, components=None, children=None, active=None):
    o = {"name": name, "position": vec(position)}
    if rotation is not None and any(abs(r) > 1e-6 for r in rotation):
        o["rotation"] = vec(rotation)
    if scale is not None:
        o["scale"] = vec(scale)
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def solid_box(name, centre, size, mat, yaw=0, mesh="box"):
    """A drawn box standing on its base with a collider of the same size."""
    return obj(name, centre, size, [0, yaw, 0],
               [{"type": "BoxVolume", "size": [1, 1, 1]}, drawn(mesh, mat)])


def flat(name, centre, size_x, size_z, mat, y, yaw=0):
    return obj(name, (centre[0], y, centre[1]), (size_x, 1, size_z), [0, yaw, 0], [drawn("plane", mat)])


# ---- Streets -------------------------------------------------------------------------------

def corner_arc(corner):
    """The arc that rounds an outer corner: its centre, inside the corner block, the angle (radians,
    x = cos, z = sin) where it leaves the north-south street, and its signed sweep (a quarter turn)
    to where it meets the east-west one."""
    cx, cz = corner
    sx = 1 if cx == XS[0] else -1
    sz = 1 if cz == ZS[0] else -1
    centre = (cx + sx * CURVE_RADIUS, cz + sz * CURVE_RADIUS)
    return centre, math.atan2(0, -sx), math.copysign(math.pi / 2, sx * sz)


def arc_pieces(name, corner, width, mat, y):
    """A band of the given width along a rounded corner, in pieces whose outer corners meet: no gaps
    at the outside of the bend; at the inside, where the pieces overlap, they are one material."""
    (ox, oz), start, sweep = corner_arc(corner)
    count = int(round(abs(math.degrees(sweep)) / CURVE_PIECE))
    step = sweep / count
    # Outer corners of neighbouring pieces meet (2 cm more, so no hairline shows between them).
    length = 2 * (CURVE_RADIUS + width / 2) * math.tan(abs(step) / 2) + 0.02
    pieces = []
    for k in range(count):
        a = start + step * (k + 0.5)
        pieces.append(flat("%s_%d" % (name, k), (ox + CURVE_RADIUS * math.cos(a), oz + CURVE_RADIUS * math.sin(a)),
                           width, length, mat, y, -math.degrees(a)))
    return pieces


def arc_dashes(corner, first):
    """The dashed centre line round a rounded corner, 3 m dashes 8 m apart as on the straights."""
    (ox, oz), start, sweep = corner_arc(corner)
    out, n, s = [], first, 2.5
    while s + 3 < CURVE_RADIUS * abs(sweep) - 2:
        a = start + math.copysign((s + 1.5) / CURVE_RADIUS, sweep)
        out.append(flat("Dash%d" % n, (ox + CURVE_RADIUS * math.cos(a), oz + CURVE_RADIUS * math.sin(a)),
                        0.3, 3, MARKING, 0.09, -math.degrees(a)))
        n += 1
        s += 8
    return out


def street_span(fixed, ends, along_x):
    """Where a street's carriageway runs between its two ends: to the kerb of the crossing street, or
    to the start of the bend at a rounded corner."""
    lo, hi = ends
    corner = (lambda c: (c, fixed)) if along_x else (lambda c: (fixed, c))
    lo = lo + CURVE_RADIUS if corner(lo) in ROUNDED_CORNERS else lo - ROAD / 2 - PAVEMENT
    hi = hi - CURVE_RADIUS if corner(hi) in ROUNDED_CORNERS else hi + ROAD / 2 + PAVEMENT
    return lo, hi


def dash_span(fixed, a, b, along_x):
    """Where the centre line's dashes run between two crossroads (or a crossroads and a bend)."""
    corner = (lambda c: (c, fixed)) if along_x else (lambda c: (fixed, c))
    lo = a + (CURVE_RADIUS + 2 if corner(a) in ROUNDED_CORNERS else ROAD / 2 + 4)
    hi = b - (CURVE_RADIUS + 5 if corner(b) in ROUNDED_CORNERS else ROAD / 2 + 4)
    return lo, hi


def streets():
    objects.append(obj("Ground", (0, 0, 0), (800, 1, 800), components=[
        {"type": "BoxVolume", "size": [1, 1, 1], "center": [0, -0.5, 0], "friction": 0.9}, drawn("plane", GROUND)]))
    roads, marks = [], []
    for x in XS:
        lo, hi = street_span(x, (ZS[0], ZS[-1]), False)
        roads.append(flat("PavementNS%d" % x, (x, (lo + hi) / 2), ROAD + 2 * PAVEMENT, hi - lo, PAVEMENT_MAT, 0.03))
        roads.append(flat("RoadNS%d" % x, (x, (lo + hi) / 2), ROAD, hi - lo, ROAD_MAT, 0.06))
    for z in ZS:
        lo, hi = street_span(z, (XS[0], XS[-1]), True)
        roads.append(flat("PavementEW%d" % z, ((lo + hi) / 2, z), hi - lo, ROAD + 2 * PAVEMENT, PAVEMENT_MAT, 0.03))
        roads.append(flat("RoadEW%d" % z, ((lo + hi) / 2, z), hi - lo, ROAD, ROAD_MAT, 0.06))
    for k, corner in enumerate(ROUNDED_CORNERS):
        roads += arc_pieces("PavementBend%d" % k, corner, ROAD + 2 * PAVEMENT, PAVEMENT_MAT, 0.03)
        roads += arc_pieces("RoadBend%d" % k, corner, ROAD, ROAD_MAT, 0.06)
    # Dashed centre lines between the crossroads and round the bends.
    n = 0
    for x in XS:
        for za, zb in zip(ZS, ZS[1:]):
            z, end = dash_span(x, za, zb, False)
            while z < end:
                marks.append(flat("Dash%d" % n, (x, z + 1.5), 0.3, 3, MARKING, 0.09))
                n += 1
                z += 8
    for z in ZS:
        for xa, xb in zip(XS, XS[1:]):
            x, end = dash_span(z, xa, xb, True)
            while x < end:
                marks.append(flat("Dash%d" % n, (x + 1.5, z), 3, 0.3, MARKING, 0.09))
                n += 1
                x += 8
    for corner in ROUNDED_CORNERS:
        bend = arc_dashes(corner, n)
        marks += bend
        n += len(bend)
    objects.append(obj("Streets", (0, 0, 0), children=roads + [obj("LaneMarkings", (0, 0, 0), children=marks)]))


# ---- Buildings, parks, car park ------------------------------------------------------------

# Window panes and doors stand this far proud of the walls (no two faces in one plane); the
# buildings' colliders take them in.
PROUD = 0.06
ROOF_SLAB, ROOF_EAVE = 0.3, 0.2  # the roof's thickness and how far it overhangs the walls
PANE, PANE_BAY, FLOOR_HEIGHT = 1.4, 2.6, 3.5  # a pane's side, its bay along the wall, a storey
DOOR_SIZE = (1.6, 2.4)
BLOCK_MODELS = "data/models/town"


def colour(mat):
    """A material's colour as a vertex colour that keeps itself (paint mask 0)."""
    return tuple(materials[mat.split("/")[-1][:-len(".json")]]["color"][:3]) + (0.0,)


def proud_box(mesh, side, centre, along, y0, y1, wall, colour_):
    """A box standing PROUD out of the wall at `wall` on `side` ("x": the -X face, "X", "z", "Z"),
    `along` wide round `centre` (its place along the wall); no face against the wall."""
    sign = 1 if side.isupper() else -1
    out = (wall, wall + sign * PROUD)
    a = (centre - along / 2, centre + along / 2)
    if side in "xX":
        lo, hi = (min(out), y0, a[0]), (max(out), y1, a[1])
    else:
        lo, hi = (a[0], y0, min(out)), (a[1], y1, max(out))
    mesh.box(lo, hi, colour_, faces="yY" + ("zZ" if side in "xX" else "xX") + side)


def building(mesh, name, offset, x0, z0, x1, z1, height, front):
    """Adds a building on the footprint [x0, x1] x [z0, z1] to its block's mesh, `offset` being the
    block model's origin; `front` is the heading its door faces. Walls, roof and door keep their own
    colours; the panes take the block's window material (its glow at night). Returns the building's
    collider, its drawn size."""
    cx, cz, w, d = (x0 + x1) / 2 - offset[0], (z0 + z1) / 2 - offset[1], x1 - x0, z1 - z0
    facade = colour(random.choice(FACADES))
    mesh.box((cx - w / 2, 0, cz - d / 2), (cx + w / 2, height, cz + d / 2), facade, faces="xXzZ")
    roof = colour(ROOF_RED if random.random() < 0.35 else ROOF)
    e = ROOF_EAVE
    mesh.box((cx - w / 2 - e, height, cz - d / 2 - e), (cx + w / 2 + e, height + ROOF_SLAB, cz + d / 2 + e), roof)
    if random.random() < 0.5:  # a roof house for the lift and stairs
        mesh.centred_box((cx + w * 0.2, height + ROOF_SLAB + 1, cz - d * 0.15), (w * 0.3, 2, d * 0.3), roof)
    # The door on the street side, in the middle of its wall; the ground floor's panes leave it room.
    fx, fz = math.sin(math.radians(front)), math.cos(math.radians(front))
    door_side = ("X" if fx > 0 else "x") if abs(fx) > 0.5 else ("Z" if fz > 0 else "z")
    walls = {"x": (cx - w / 2, cz, d), "X": (cx + w / 2, cz, d), "z": (cz - d / 2, cx, w), "Z": (cz + d / 2, cx, w)}
    plane, middle, _ = walls[door_side]
    proud_box(mesh, door_side, middle, DOOR_SIZE[0], 0, DOOR_SIZE[1], plane, colour(DOOR))
    for f in range(max(1, int((height - 1.5) / FLOOR_HEIGHT))):
        y = 2.2 + f * FLOOR_HEIGHT
        for side, (plane, middle, length) in walls.items():
            count = max(1, int((length - 2) / PANE_BAY))
            for k in range(count):
                along = (k - (count - 1) / 2) * PANE_BAY
                if f == 0 and side == door_side and abs(along) < (DOOR_SIZE[0] + PANE) / 2 + 0.2:
                    continue
                proud_box(mesh, side, middle + along, PANE, y - PANE / 2, y + PANE / 2, plane, PAINT)
    return obj(name, (cx, 0, cz), components=[
        {"type": "BoxVolume", "size": [w + 2 * PROUD, height + ROOF_SLAB, d + 2 * PROUD],
         "center": [0, (height + ROOF_SLAB) / 2, 0]}])


def block_model(name, origin, mesh, footprints):
    """Writes a block's buildings as data/models/town/<name>.glb and checks it: read back whole,
    standing on the ground, inside the block's footprints with their eaves and roof houses."""
    path = "%s/%s.glb" % (BLOCK_MODELS, name)
    write_glb(Model(name, [Node(name, mesh)]), path, "Shuttle Run tools/town_layout.py")
    try:
        lo, hi = check.extent(path)
    except check.Bad as e:
        raise SystemExit("%s: %s" % (path, e))
    m = ROOF_EAVE + 1e-4
    x0 = min(f[0] for f in footprints) - origin[0] - m
    x1 = max(f[2] for f in footprints) - origin[0] + m
    z0 = min(f[1] for f in footprints) - origin[1] - m
    z1 = max(f[3] for f in footprints) - origin[1] + m
    top = max(f[4] for f in footprints) + ROOF_SLAB + 2 + 1e-4
    if abs(lo[1]) > 1e-4 or lo[0] < x0 or lo[2] < z0 or hi[0] > x1 or hi[2] > z1 or hi[1] > top:
        raise SystemExit("%s: its extent leaves the block's buildings" % path)
    return "models/town/%s.glb" % name


def prefab(kind, name, position, yaw=0, scale=None, overrides=None):
    """An instance of data/prefabs/<kind>.prefab.json: the model with its collider beside it."""
    o = {"prefab": kind, "name": name, "position": vec(position)}
    if abs(yaw) > 1e-6:
        o["rotation"] = vec((0, yaw, 0))
    if scale is not None:
        o["scale"] = vec((scale, scale, scale))
    if overrides:
        o["overrides"] = overrides
    return o


def painted(part, paint):
    return {part: {"components": {"MeshDrawer": {"material": paint}}}}


def dressed(k):
    """Passenger P(k+1): the shirt and the look of the seated figure it becomes (Van.prefab.json's
    Seat1..Seat5: the second and fourth look the other way)."""
    drawer = {"material": SHIRTS[k % len(SHIRTS)]}
    if k % 2 == 1:
        drawer["mesh"] = "models/person_b.glb"
    return {".": {"components": {"MeshDrawer": drawer}}}


def tree(name, x, z, size=1.0):
    return prefab("Tree", name, (x, 0, z), scale=size)


def pine(name, x, z, size=1.0):
    return prefab("Pine", name, (x, 0, z), scale=size)


def parked_car(name, x, z, yaw):
    return prefab("ParkedCar", name, (x, 0, z), yaw, overrides=painted("Body", random.choice(CAR_PAINTS)))


def car_body(paint, ground):
    """The car model, its origin on the road: at height `ground` in the car's own frame."""
    return [obj("Body", (0, ground, 0), components=[drawn("models/car.glb", paint, "models/car_far.glb")])]


# How far the building at a rounded corner stands back from the block's corner along each street.
CORNER_BACK = math.ceil((CURVE_RADIUS - SETBACK) * (1 - math.sqrt(0.5)))


def blocks():
    out, greenery = [], []
    n_building = n_tree = 0
    parks = {(1, 2), (2, 0)}
    car_park = (0, 1)
    for i, (xa, xb) in enumerate(zip(XS, XS[1:])):
        for j, (za, zb) in enumerate(zip(ZS, ZS[1:])):
            x0, x1, z0, z1 = xa + SETBACK, xb - SETBACK, za + SETBACK, zb - SETBACK
            if (i, j) in parks:
                for k in range(10):
                    n_tree += 1
                    greenery.append(tree("ParkTree%d" % n_tree, random.uniform(x0 + 3, x1 - 3),
                                         random.uniform(z0 + 3, z1 - 3), random.uniform(0.8, 1.3)))
                # Benches along the park's north and south edges, facing the street.
                for k in range(3):
                    x = x0 + (x1 - x0) * (k + 1) / 4
                    greenery.append(prefab("Bench", "Bench%d_%d_%d" % (i, j, 2 * k), (x, 0, z1 - 1.2)))
                    greenery.append(prefab("Bench", "Bench%d_%d_%d" % (i, j, 2 * k + 1), (x, 0, z0 + 1.2), 180))
                continue
            if (i, j) == car_park:
                out.append(flat("CarPark", ((x0 + x1) / 2, (z0 + z1) / 2), x1 - x0, z1 - z0, PARKING, 0.04))
                cars = []
                for row, z in enumerate((z0 + 10, z1 - 10)):
                    for k in range(6):
                        if random.random() < 0.75:
                            cars.append(parked_car("Parked%d_%d" % (row, k), x0 + 8 + k * 7.5, z, 0 if row == 0 else 180))
                out.append(obj("ParkedCars", (0, 0, 0), children=cars))
                continue
            # Four buildings round a yard, each facing its nearest street, an alley between them, drawn
            # as one model (one draw) with a collider for each building.
            half_x, half_z = (x1 - x0) / 2, (z1 - z0) / 2
            origin, mesh, colliders, footprints = ((x0 + x1) / 2, (z0 + z1) / 2), Mesh(), [], []
            for (qa, qb) in [(0, 0), (1, 0), (0, 1), (1, 1)]:
                bx0 = x0 + qa * (half_x + 3)
                bz0 = z0 + qb * (half_z + 3)
                w = random.uniform(14, half_x - 3)
                d = random.uniform(14, half_z - 3)
                if qa == 1:
                    bx0 = x1 - w
                if qb == 1:
                    bz0 = z1 - d
                if (XS[i + qa], ZS[j + qb]) in ROUNDED_CORNERS:
                    # Back from the bend: the building's corner a metre inside the pavement's arc.
                    w, d = w - CORNER_BACK, d - CORNER_BACK
                    bx0 = x0 + CORNER_BACK if qa == 0 else x1 - CORNER_BACK - w
                    bz0 = z0 + CORNER_BACK if qb == 0 else z1 - CORNER_BACK - d
                front = (180 if qb == 0 else 0) if random.random() < 0.5 else (270 if qa == 0 else 90)
                n_building += 1
                height = random.choice([6.5, 9.5, 9.5, 13, 16.5, 20])
                colliders.append(building(mesh, "Building%d" % n_building, origin, bx0, bz0, bx0 + w, bz0 + d, height,
                                          front))
                footprints.append((bx0, bz0, bx0 + w, bz0 + d, height))
            name = "block_%d_%d" % (i, j)
            out.append(obj("Block_%d_%d" % (i, j), (origin[0], 0, origin[1]),
                           components=[drawn(block_model(name, origin, mesh, footprints), WINDOW)], children=colliders))
    objects.append(obj("Blocks", (0, 0, 0), children=out))
    # Trees along the outside of the grid, between the outer streets and the walls.
    for k in range(14):
        n_tree += 1
        greenery.append(tree("EdgeTree%d" % n_tree, random.uniform(XS[0], XS[-1]), ZS[-1] + 16 + random.uniform(0, 8)))
        n_tree += 1
        greenery.append(tree("EdgeTree%d" % n_tree, random.uniform(XS[0], XS[-1]), ZS[0] - 16 - random.uniform(0, 8)))
    for k in range(8):
        n_tree += 1
        greenery.append(tree("EdgeTree%d" % n_tree, XS[-1] + 16 + random.uniform(0, 6), random.uniform(ZS[0], ZS[-1])))
    objects.append(obj("Trees", (0, 0, 0), children=greenery))


# ---- Street lamps: lit at night by the clock ------------------------------------------------

night_lights = []


def lamps():
    out = []
    n = 0
    side = PAVEMENT_SIDE = ROAD / 2 + 1.2
    for x in XS:
        for za, zb in zip(ZS, ZS[1:]):
            for s, z in ((1, za + 22), (-1, zb - 22)):
                n += 1
                out.append(lamp("Lamp%d" % n, x + s * side, z, 270 if s > 0 else 90))
    for z in ZS:
        for xa, xb in zip(XS, XS[1:]):
            n += 1
            out.append(lamp("Lamp%d" % n, (xa + xb) / 2, z + side, 180))
    objects.append(obj("StreetLamps", (0, 0, 0), children=out))


def lamp(name, x, z, yaw):
    """A pole on the pavement with its arm over the road; the light is one of the night lights."""
    night_lights.append("StreetLamps/%s/Light" % name)
    return prefab("StreetLamp", name, (x, 0, z), yaw)


# ---- Off-road area and the edges of the world --------------------------------------------

def track_point(angle):
    a = math.radians(angle)
    return (TRACK_CENTRE[0] + TRACK_RX * math.cos(a), TRACK_CENTRE[1] + TRACK_RZ * math.sin(a))


def strip(name, a, b, width, mat, y):
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    return flat(name, ((ax + bx) / 2, (az + bz) / 2), width, length + width * 0.6, mat, y,
                math.degrees(math.atan2(bx - ax, bz - az)))


def offroad():
    parts = [flat("Meadow", ((WORLD[0] + XS[0] - 14) / 2, (WORLD[2] + WORLD[3]) / 2), XS[0] - 14 - WORLD[0],
                  WORLD[3] - WORLD[2], OFFROAD_GROUND, 0.02)]
    angles = [TRACK_ENTRY - TRACK_STEP * k for k in range(int(360 / TRACK_STEP))]
    for k, a in enumerate(angles):
        parts.append(strip("Track%d" % k, track_point(a), track_point(a - TRACK_STEP), TRACK_WIDTH, DIRT, 0.05))
    for k, z in enumerate((ZS[1], ZS[3])):
        entry = track_point(-TRACK_ENTRY if k == 0 else TRACK_ENTRY)
        parts.append(strip("DirtRoad%d" % k, (XS[0] - ROAD / 2, z), entry, ROAD - 1, DIRT, 0.05))
    # Gentle hills: the tops of large buried spheres, away from the track.
    hills = [(-300, -80, 130, 5), (-300, 150, 110, 4.5), (-240, 35, 150, 3.5), (-190, 175, 90, 3), (-175, -110, 90, 3)]
    for k, (x, z, r, h) in enumerate(hills):
        parts.append(obj("Hill%d" % k, (x, h - r, z), (2 * r, 2 * r, 2 * r),
                         components=[{"type": "SphereVolume", "radius": 0.5, "friction": 0.9}, drawn("sphere", HILL)]))
    for k in range(24):
        while True:
            x, z = random.uniform(WORLD[0] + 5, XS[0] - 25), random.uniform(WORLD[2] + 5, WORLD[3] - 5)
            # off the track and the dirt roads
            e = ((x - TRACK_CENTRE[0]) / TRACK_RX) ** 2 + ((z - TRACK_CENTRE[1]) / TRACK_RZ) ** 2
            if abs(math.sqrt(e) - 1) > 0.2 and min(abs(z - ZS[1]), abs(z - ZS[3])) > 12:
                break
        parts.append(pine("Pine%d" % k, x, z, random.uniform(1.0, 1.5)))
    objects.append(obj("OffRoad", (0, 0, 0), children=parts))

    x0, x1, z0, z1 = WORLD
    walls = [solid_box("WallSouth", ((x0 + x1) / 2, 0.75, z0 - 0.5), (x1 - x0 + 2, 1.5, 1), WALL),
             solid_box("WallNorth", ((x0 + x1) / 2, 0.75, z1 + 0.5), (x1 - x0 + 2, 1.5, 1), WALL),
             solid_box("WallWest", (x0 - 0.5, 0.75, (z0 + z1) / 2), (1, 1.5, z1 - z0 + 2), WALL),
             solid_box("WallEast", (x1 + 0.5, 0.75, (z0 + z1) / 2), (1, 1.5, z1 - z0 + 2), WALL)]
    objects.append(obj("WorldEdge", (0, 0, 0), children=walls))


# ---- Traffic: one-way loops clockwise round some blocks, in the lane next to the block ------

TRAFFIC_BLOCKS = [(3, 1), (0, 2), (1, 0), (3, 3)]
CARS_PER_LOOP = [8, 8, 7, 7]
traffic_lanes = []  # (axis, fixed coordinate, from, to, heading) of every traffic lane, for the level checks


def loop_nodes(i, j):
    """Clockwise round block (i, j) seen from above: north side east, east side south, and so on.
    Each side: a node just past the corner, one midway and one just before the next corner; a
    rounded corner has the points of its bend instead of the two next to it."""
    x0, x1, z0, z1 = XS[i] + LANE, XS[i + 1] - LANE, ZS[j] + LANE, ZS[j + 1] - LANE
    cut = 7
    corners = [(x0, z1), (x1, z1), (x1, z0), (x0, z0)]
    crossings = [(XS[i], ZS[j + 1]), (XS[i + 1], ZS[j + 1]), (XS[i + 1], ZS[j]), (XS[i], ZS[j])]  # on the axes
    nodes = []
    for k in range(4):
        (ax, az), (bx, bz) = corners[k], corners[(k + 1) % 4]
        length = math.hypot(bx - ax, bz - az)
        dx, dz = (bx - ax) / length, (bz - az) / length
        if crossings[k] not in ROUNDED_CORNERS:
            nodes.append((ax + dx * cut, az + dz * cut))
        nodes.append(((ax + bx) / 2, (az + bz) / 2))
        b = crossings[(k + 1) % 4]
        if b in ROUNDED_CORNERS:
            nodes += bend_points(crossings[k], b, crossings[(k + 2) % 4], LANE)
        else:
            nodes.append((bx - dx * cut, bz - dz * cut))
    traffic_lanes.extend([("z", z1, x0, x1, 90), ("x", x1, z0, z1, 180), ("z", z0, x0, x1, 270), ("x", x0, z0, z1, 0)])
    return nodes


FAR_WHEEL = 0.008  # a car's wheels are left out under this share of the screen (ParkedCar.prefab.json's too)
TRAFFIC_CAR_GROUND = 0.1  # a traffic car settles on its wheels with its origin this far under the road


def traffic_car(name, loop_path, position, yaw, start_index, paint):
    wheels, visuals = [], []
    mounts = [("WheelFL", -0.8, 1.3), ("WheelFR", 0.8, 1.3), ("WheelRL", -0.8, -1.3), ("WheelRR", 0.8, -1.3)]
    for wname, x, z in mounts:
        wheels.append(obj(wname, (x, 0.55, z), components=[
            {"type": "WheelCollider", "radius": 0.34, "suspensionDistance": 0.2, "spring": 30000, "damper": 3000}]))
        visuals.append(obj(wname + "Visual", (x, 0.34, z), components=[
            {"type": "AIWheelScript", "myWheelCollider": "Traffic/%s/%s" % (name, wname)}], children=[
            obj("Tyre", (0, 0, 0), components=[drawn("models/car_wheel.glb", WHEEL, "none", FAR_WHEEL)])]))
    return obj(name, (position[0], 0.25, position[1]), rotation=[0, yaw, 0], components=[
        {"type": "PhysicsBody", "mass": 1100, "angularDrag": 0.5},
        {"type": "MapMarker"},
        {"type": "BoxVolume", "size": [1.8, 1.1, 4.2], "center": [0, 0.95, 0]},
        {"type": "AICarScript", "pathGroup": "Traffic/" + loop_path, "maxSteer": 35, "distFromPath": 4,
         "currentPathObj": start_index, "topSpeed": 24, "maxTorque": 260, "BrakeTorque": 900,
         "centerOfMass": [0, 0.35, 0], "WheelFL": "Traffic/%s/WheelFL" % name, "WheelFR": "Traffic/%s/WheelFR" % name,
         "wheelRL": "Traffic/%s/WheelRL" % name, "wheelRR": "Traffic/%s/WheelRR" % name},
        {"type": "AudioSource", "clip": "sounds/engine.wav", "loop": True},
        {"type": "EngineHum", "hearingDistance": 35, "loudest": 0.45}],
        children=car_body(paint, TRAFFIC_CAR_GROUND) + wheels + visuals)


def traffic():
    parts = []
    n_car = 0
    for k, ((i, j), count) in enumerate(zip(TRAFFIC_BLOCKS, CARS_PER_LOOP)):
        nodes = loop_nodes(i, j)
        loop_name = "Loop%d" % (k + 1)
        # The last node stands on the first: the loop closes there and it is never steered to.
        path_nodes = [obj("N%d" % m, (x, 0, z)) for m, (x, z) in enumerate(nodes + [nodes[0]])]
        parts.append(obj(loop_name, (0, 0, 0), components=[{"type": "PathScript"}], children=path_nodes))
        # Cars spaced evenly along the loop, each heading for the node after where it starts.
        perimeter = [(nodes[m], nodes[(m + 1) % len(nodes)]) for m in range(len(nodes))]
        lengths = [math.dist(a, b) for a, b in perimeter]
        total = sum(lengths)
        for c in range(count):
            at = total * c / count
            m = 0
            while at > lengths[m]:
                at -= lengths[m]
                m += 1
            (ax, az), (bx, bz) = perimeter[m]
            t = at / lengths[m]
            position = (ax + (bx - ax) * t, az + (bz - az) * t)
            yaw = math.degrees(math.atan2(bx - ax, bz - az))
            n_car += 1
            parts.append(traffic_car("Car%d" % n_car, loop_name, position, yaw, (m + 1) % len(nodes),
                                     CAR_PAINTS[n_car % len(CAR_PAINTS)]))
    objects.append(obj("Traffic", (0, 0, 0), children=parts))


# ---- Sun and clock ------------------------------------------------------------------------

def sun():
    objects.append(obj("Sun", (0, 50, 0), rotation=[50, -30, 0], components=[
        {"type": "Light", "color": [1.0, 0.96, 0.88, 1], "intensity": 1}]))
    objects.append(obj("DayAndNight", (0, 0, 0), components=[
        {"type": "SunController", "sun": "Sun", "toChange": WINDOW, "speed": 0.08, "time": 9.5,
         "nightlights": night_lights}]))


# ---- Levels ---------------------------------------------------------------------------------

def grid(i, j):
    return ("g", i, j)


def track(k):
    return ("t", k)


def node_position(n):
    if n[0] == "g":
        return (XS[n[1]], ZS[n[2]])
    return track_point(TRACK_ENTRY - TRACK_STEP * n[1])


def street_graph():
    edges = {}

    def link(a, b):
        edges.setdefault(a, []).append(b)
        edges.setdefault(b, []).append(a)

    for i in range(len(XS)):
        for j in range(len(ZS)):
            if i + 1 < len(XS):
                link(grid(i, j), grid(i + 1, j))
            if j + 1 < len(ZS):
                link(grid(i, j), grid(i, j + 1))
    count = int(360 / TRACK_STEP)
    for k in range(count):
        link(track(k), track((k + 1) % count))
    # The dirt roads: z = -35 meets the track at -37.5 degrees, z = 105 at +37.5 (node 0).
    link(grid(0, 1), track(int(2 * TRACK_ENTRY / TRACK_STEP)))
    link(grid(0, 3), track(0))
    return edges


GRAPH = street_graph()


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def right_of(h):
    return (math.cos(math.radians(h)), -math.sin(math.radians(h)))


def shortest(start_from, start_node, goal_edge, blocked):
    """Cheapest walk from start_node (arrived from start_from: no turning back) to the point on
    goal_edge, entering it from either end. Turns cost a little, so routes keep straight."""
    best = {}
    queue = [(0.0, 0, start_node, start_from, [start_from, start_node])]
    counter = 1
    while queue:
        cost, _, node, came, path = heapq.heappop(queue)
        if (node, came) in best:
            continue
        best[(node, came)] = cost
        a, b = goal_edge
        if node in (a, b) and came != (b if node == a else a):
            return path
        for nxt in GRAPH[node]:
            if nxt == came or frozenset((node, nxt)) in blocked:
                continue
            turn = abs((heading(node_position(came), node_position(node)) -
                        heading(node_position(node), node_position(nxt)) + 180) % 360 - 180)
            step = math.dist(node_position(node), node_position(nxt)) + (8 if turn > 30 else 0)
            heapq.heappush(queue, (cost + step, counter, nxt, node, path + [nxt]))
            counter += 1
    raise SystemExit("no route to %s" % (goal_edge,))


def point_on(edge, fraction):
    (ax, az), (bx, bz) = node_position(edge[0]), node_position(edge[1])
    return (ax + (bx - ax) * fraction, az + (bz - az) * fraction)


def bend_points(p, n, q, lane):
    """Points round the rounded corner n, coming from p and going on to q, `lane` metres right of the
    street's axis: from where the bend leaves the street from p to where it meets the one to q."""
    centre = corner_arc(n)[0]

    def lane_point(towards, h):
        d = math.dist(n, towards)
        r = right_of(h)
        return (n[0] + (towards[0] - n[0]) / d * CURVE_RADIUS + r[0] * lane,
                n[1] + (towards[1] - n[1]) / d * CURVE_RADIUS + r[1] * lane)

    a = lane_point(p, heading(p, n))
    b = lane_point(q, heading(n, q))
    radius = math.dist(centre, a)
    start = math.atan2(a[1] - centre[1], a[0] - centre[0])
    sweep = (math.atan2(b[1] - centre[1], b[0] - centre[0]) - start + math.pi) % (2 * math.pi) - math.pi
    count = int(round(abs(math.degrees(sweep)) / CURVE_NODE))
    angles = [start + sweep * k / count for k in range(count + 1)]
    return [(centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)) for a in angles]


def lane_waypoints(path, lane=LANE):
    """Waypoints in the right-hand lane through the nodes of `path` (the first and last left out);
    round a rounded corner, the points of its bend."""
    points = []
    for prev, node, nxt in zip(path, path[1:], path[2:]):
        p, n, q = node_position(prev), node_position(node), node_position(nxt)
        if n in ROUNDED_CORNERS and node[0] == "g":
            points += bend_points(p, n, q, lane)
            continue
        h_in, h_out = heading(p, n), heading(n, q)
        r_in, r_out = right_of(h_in), right_of(h_out)
        turn = abs((h_in - h_out + 180) % 360 - 180)
        if turn < 30:
            points.append((n[0] + r_in[0] * lane, n[1] + r_in[1] * lane))
        else:
            points.append((n[0] + (r_in[0] + r_out[0]) * lane, n[1] + (r_in[1] + r_out[1]) * lane))
    return points


# Start points: (edge from, edge to, fraction of the way) heading toward `to`.
SCENE_START = (grid(2, 1), grid(2, 2), 0.5)  # where the scene puts the van
START_POINTS = {1: (grid(3, 0), grid(3, 1), 0.3), 2: (grid(1, 3), grid(1, 2), 0.3), 3: (grid(4, 2), grid(3, 2), 0.3),
                4: (grid(0, 1), track(5), 0.25), 5: (grid(1, 0), grid(2, 0), 0.3)}
LEVEL_START = {1: None, 2: None, 3: None, 4: 1, 5: 2, 6: 3, 7: 3, 8: 3, 9: 4, 10: 5, 11: None, 12: None, 13: 3, 14: 3,
               15: 4}

# level: pick-up edge and fraction, drop edge and fraction, passengers, shortcut closed by barriers
LEVELS = {
    1: ((grid(2, 2), grid(2, 3), 0.5), (grid(2, 3), grid(3, 3), 0.5), 3, (grid(2, 3), grid(2, 4))),
    2: ((grid(2, 2), grid(1, 2), 0.5), (grid(1, 3), grid(1, 4), 0.5), 3, (grid(2, 2), grid(2, 3))),
    3: ((grid(2, 2), grid(3, 2), 0.5), (grid(4, 3), grid(4, 4), 0.55), 2, (grid(3, 2), grid(3, 3))),
    4: ((grid(3, 1), grid(4, 1), 0.5), (grid(4, 2), grid(4, 3), 0.5), 3, (grid(3, 1), grid(2, 1))),
    5: ((grid(1, 1), grid(0, 1), 0.5), (grid(1, 0), grid(2, 0), 0.6), 1, (grid(0, 1), grid(0, 0))),
    6: ((grid(3, 2), grid(3, 3), 0.5), (grid(1, 3), grid(2, 3), 0.5), 1, (grid(3, 2), grid(2, 2))),
    7: ((grid(1, 1), grid(1, 2), 0.5), (grid(0, 0), grid(1, 0), 0.5), 2, (grid(2, 2), grid(2, 1))),
    8: ((grid(1, 4), grid(2, 4), 0.5), (grid(2, 3), grid(3, 3), 0.4), 2, (grid(2, 3), grid(2, 4))),
    9: ((track(12), track(13), 0.5), (track(20), track(21), 0.5), 2, (track(4), track(5))),
    10: ((grid(3, 0), grid(4, 0), 0.5), (grid(4, 1), grid(4, 2), 0.5), 1, (grid(3, 0), grid(3, 1))),
    11: ((grid(0, 0), grid(1, 0), 0.55), (track(8), track(9), 0.5), 2, (grid(1, 1), grid(0, 1))),
    12: ((grid(0, 4), grid(1, 4), 0.5), (grid(0, 1), grid(0, 2), 0.5), 2, (grid(2, 3), grid(2, 4))),
    13: ((grid(2, 3), grid(2, 4), 0.5), (grid(1, 3), grid(1, 4), 0.5), 2, (grid(2, 2), grid(2, 3))),
    14: ((grid(0, 3), grid(0, 4), 0.5), (track(1), track(2), 0.5), 2, (grid(1, 3), grid(2, 3))),
    15: ((track(14), track(15), 0.5), (grid(0, 2), grid(1, 2), 0.5), 3, (grid(0, 1), grid(1, 1))),
}


def start_pose(start):
    a, b, f = start
    p = point_on((a, b), f)
    h = heading(node_position(a), node_position(b))
    r = right_of(h)
    return (p[0] + r[0] * LANE, p[1] + r[1] * LANE), h


def level_route(n):
    pick_spec, drop_spec, count, shortcut = LEVELS[n]
    start = START_POINTS[LEVEL_START[n]] if LEVEL_START[n] else SCENE_START
    blocked = {frozenset(shortcut)}
    pick_edge, drop_edge = (pick_spec[0], pick_spec[1]), (drop_spec[0], drop_spec[1])
    to_pick = shortest(start[0], start[1], pick_edge, blocked)
    # Arrived at the pick-up from the end the route reached: drive on through the edge's far end.
    arrived_from = to_pick[-1]
    far_end = pick_edge[1] if arrived_from == pick_edge[0] else pick_edge[0]
    to_drop = shortest(arrived_from, far_end, drop_edge, blocked)
    return start, to_pick, far_end, to_drop


def length_of(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def waypoint_objects(name, points):
    return obj(name, (0, 0, 0), children=[obj("W%d" % k, (x, 0, z)) for k, (x, z) in enumerate(points)])


def barrier_row(edge, name_from=1):
    """Fatal barriers across a street (each one's length across), kerb to kerb and over the pavements:
    the shortcut is shut."""
    a, b = node_position(edge[0]), node_position(edge[1])
    m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    h = heading(a, b)
    r = right_of(h)
    out = []
    for k, off in enumerate((-6.6, -3.3, 0, 3.3, 6.6)):
        out.append({"prefab": "Barrier", "name": "Barrier%d" % (name_from + k),
                    "position": vec((m[0] + r[0] * off, 0, m[1] + r[1] * off)), "rotation": vec((0, h, 0))})
    return out


def lane_of(point, h):
    r = right_of(h)
    return (point[0] + r[0] * LANE, point[1] + r[1] * LANE)


def on_traffic_lane(point, h):
    """True when a van arriving at `point` heading `h` would stand in a traffic loop's lane going its way."""
    x, z = lane_of(point, h)
    for axis, fixed, lo, hi, lane_heading in traffic_lanes:
        along = x if axis == "z" else z
        across = z if axis == "z" else x
        if abs(across - fixed) < 1 and lo - 1 <= along <= hi + 1 and abs(((h - lane_heading) + 180) % 360 - 180) < 30:
            return True
    return False


def traffic_edges():
    sides = set()
    for i, j in TRAFFIC_BLOCKS:
        for a, b in (((i, j), (i + 1, j)), ((i, j + 1), (i + 1, j + 1)), ((i, j), (i, j + 1)), ((i + 1, j), (i + 1, j + 1))):
            sides.add(frozenset((grid(*a), grid(*b))))
    return sides


PAD_HALF = 5  # half the side of a pick-up or drop pad

# ---- What the player is told: the places of a level's stops, and its par times -------------

STREET_NAMES = {("x", XS[0]): "West Road", ("x", XS[1]): "Mill Street", ("x", XS[2]): "High Street",
                ("x", XS[3]): "Church Street", ("x", XS[4]): "East Road",
                ("z", ZS[0]): "South Road", ("z", ZS[1]): "Station Road", ("z", ZS[2]): "Market Street",
                ("z", ZS[3]): "Park Lane", ("z", ZS[4]): "North Road"}
PARKS = {(1, 2), (2, 0)}  # the blocks of blocks() without buildings
CAR_PARK = (0, 1)
# The par rule: the time the passengers take to board (measured: 11 s for any number of them,
# as they walk at once), an allowance for pulling away and stopping, and the level's route at a
# steady speed. The autopilot drives carefully (36 km/h on the straight, slower into turns and near
# the stops, a stop for anything close ahead) and lands between the two: three stars take a
# driver who keeps the speed up through the town and stops on the pad the first time.
BOARDING_SECONDS = 11
PAR_THREE = (2, 11.0)  # seconds for pulling away and stopping, metres a second over the route (40 km/h)
PAR_TWO = (10, 7.0)    # (25 km/h)


def par(length, rule):
    allowance, speed = rule
    return round(BOARDING_SECONDS + allowance + length / speed)


def place_of(edge):
    """How the player is told where a stop on `edge` is: by the park or car park beside it, on the
    dirt track, or on its street."""
    a, b = edge
    if a[0] == "t" or b[0] == "t":
        return "on the dirt track"
    (i1, j1), (i2, j2) = a[1:], b[1:]
    if i1 == i2:
        beside = {(i1 - 1, min(j1, j2)), (i1, min(j1, j2))}
        street = STREET_NAMES[("x", XS[i1])]
    else:
        beside = {(min(i1, i2), j1 - 1), (min(i1, i2), j1)}
        street = STREET_NAMES[("z", ZS[j1])]
    if beside & PARKS:
        return "by the park"
    if CAR_PARK in beside:
        return "at the car park"
    return "on " + street


def destination(place):
    """"on Park Lane" as a place to go to: "to Park Lane"; "by the park": "to the park"."""
    return "to " + place.split(" ", 1)[1]


def level_goal(n, count, pick_edge, drop_edge, length):
    people = "1 passenger" if count == 1 else "%d passengers" % count
    return {"name": "Level%d" % n, "components": [{
        "type": "LevelGoal", "level": n,
        "goal": "pick up %s %s, take them %s" % (people, place_of(pick_edge), destination(place_of(drop_edge))
                                                  if place_of(drop_edge) != place_of(pick_edge) else "further along it"),
        "parThreeStars": par(length, PAR_THREE), "parTwoStars": par(length, PAR_TWO)}]}


def levels():
    groups, lengths, picks, goals = [], {}, {}, []
    for n, plan in LEVELS.items():
        if frozenset(plan[3]) in traffic_edges():
            raise SystemExit("level %d: its barriers would close a traffic loop" % n)
    for n in range(1, 16):
        pick_spec, drop_spec, count, shortcut = LEVELS[n]
        start, to_pick, far_end, to_drop = level_route(n)
        (sx, sz), _ = start_pose(start)
        pick = point_on((pick_spec[0], pick_spec[1]), pick_spec[2])
        drop = point_on((drop_spec[0], drop_spec[1]), drop_spec[2])
        pick_far = far_end
        drop_far = drop_spec[1] if to_drop[-1] == drop_spec[0] else drop_spec[0]
        first_leg = [(sx, sz)] + lane_waypoints(to_pick + [pick_far]) + [pick]
        second_leg = [pick] + lane_waypoints(to_drop + [drop_far]) + [drop]
        lengths[n] = length_of(first_leg) + length_of(second_leg)
        goals.append(level_goal(n, count, (pick_spec[0], pick_spec[1]), (drop_spec[0], drop_spec[1]), lengths[n]))
        picks[n] = pick
        arrive_heading = heading(first_leg[-2], pick)
        drop_heading = heading(second_leg[-2], drop)
        for what, point, h in (("pick-up", pick, arrive_heading), ("drop", drop, drop_heading)):
            if on_traffic_lane(point, h):
                raise SystemExit("level %d: the %s point stands in a traffic lane the van arrives in" % (n, what))
            if any(math.dist(point, c) < CURVE_RADIUS + PAD_HALF for c in ROUNDED_CORNERS):
                raise SystemExit("level %d: the %s point stands on a bend" % (n, what))
        # Passengers wait on the pavement to the van's right.
        r = right_of(arrive_heading)
        f = (math.sin(math.radians(arrive_heading)), math.cos(math.radians(arrive_heading)))
        passengers = []
        for k in range(count):
            along = (k - (count - 1) / 2) * 1.6
            px, pz = pick[0] + r[0] * 7 + f[0] * along, pick[1] + r[1] * 7 + f[1] * along
            passengers.append({"prefab": "WaitingPassenger", "name": "P%d" % (k + 1),
                               "position": vec((px, PAVEMENT_TOP, pz)), "rotation": vec((0, arrive_heading - 90, 0)),
                               "overrides": dressed(k)})
        groups.append({"name": "Lev%d" % n, "children": [
            {"name": "Points", "components": [{"type": "PointsActive"}], "children": [
                {"prefab": "PickUpPoint", "position": vec((pick[0], PAD_TOP, pick[1])), "rotation": vec((0, arrive_heading, 0)),
                 "overrides": {".": {"components": {"VanDetection": {"PassangerParent": "Lev%d/Passengers" % n}}}}},
                {"prefab": "DropPoint", "position": vec((drop[0], PAD_TOP, drop[1])), "rotation": vec((0, drop_heading, 0))}]},
            {"name": "Passengers", "components": [{"type": "PickUpCompleted"}], "children": passengers},
            {"name": "Obstacles", "children": barrier_row(shortcut)},
            {"name": "Route", "children": [waypoint_objects("ToPickUp", first_leg[1:]),
                                           waypoint_objects("ToDrop", second_leg[1:])]}]})
    for a in range(1, 16):
        for b in range(a + 1, 16):
            if math.dist(picks[a], picks[b]) < 20:
                raise SystemExit("levels %d and %d have their pick-ups %.0f m apart" % (a, b, math.dist(picks[a], picks[b])))
    if lengths[15] < 2 * lengths[1]:
        raise SystemExit("level 15's route is not twice level 1's")
    for n, goal in zip(range(1, 16), goals):
        pars = goal["components"][0]
        print("level %2d: route %4.0f m, par %3d s for three stars, %3d s for two" %
              (n, lengths[n], pars["parThreeStars"], pars["parTwoStars"]))
    starts = []
    for k in range(1, 6):
        (x, z), h = start_pose(START_POINTS[k])
        starts.append({"name": "startPoint%d" % k, "position": vec((x, 0.2, z)), "rotation": vec((0, h % 360, 0))})
    return ({"object": {"name": "Levels", "children": groups + [{"name": "StartPoints", "children": starts}]}},
            {"object": {"name": "LevelGoals", "children": goals}})


def write_json(path, comment, data):
    with open(path, "w") as out:
        out.write(comment)
        out.write(json.dumps(data, separators=(",", ":")).replace('{"name"', '\n{"name"').replace('{"prefab"', '\n{"prefab"'))
        out.write("\n")


def main():
    os.makedirs(BLOCK_MODELS, exist_ok=True)
    streets()
    blocks()
    lamps()
    offroad()
    traffic()
    sun()
    (scene_x, scene_z), _ = start_pose(SCENE_START)
    level_data, goal_data = levels()
    write_json("data/prefabs/Town.prefab.json",
               "// The driving scene's town and off-road area, written by tools/town_layout.py: edit the tool\n"
               "// and run it again rather than this file.\n",
               {"object": {"name": "Town", "children": objects}})
    write_json("data/prefabs/Levels.prefab.json",
               "// The fifteen level groups and the five start points, written by tools/town_layout.py.\n"
               "// Each group: Points (pick-up, drop), Passengers, Obstacles (barriers closing a shortcut),\n"
               "// Route (the way the autopilot drives: ToPickUp and ToDrop waypoints).\n", level_data)
    write_json("data/prefabs/LevelGoals.prefab.json",
               "// Each level's goal as the player is told it and its par times for three and two stars, written\n"
               "// by tools/town_layout.py from the level's stops and route length.\n", goal_data)
    for name, m in materials.items():
        with open("data/materials/%s.json" % name, "w") as out:
            out.write(json.dumps(m) + "\n")
    print("the scene's van stands at (%s, 0, %s) heading north" % (num(scene_x), num(scene_z)))


main()
