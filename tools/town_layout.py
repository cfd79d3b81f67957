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
on a traffic lane the van arrives in or on a bend, no level start with the chase camera over a
traffic lane, longer routes as the levels go up). The street
plan, routes and scene-data helpers are tools/town/plan.py, the levels tools/town/levels.py."""
import json
import math
import os
import random

from models import check  # the models' check (the engine's own reader), shapes and glb writer
from models.glb import write_glb
from models.mesh import Mesh, Model, Node
from models.palette import PAINT
from town.levels import SCENE_START, levels, start_pose
from town.plan import (CURVE_PIECE, CURVE_RADIUS, LANE, PAVEMENT, ROAD,
                       ROUNDED_CORNERS, SETBACK, TRACK_CENTRE, TRACK_ENTRY, TRACK_RX,
                       TRACK_RZ, TRACK_STEP, TRACK_WIDTH, TRAFFIC_BLOCKS, WORLD, XS,
                       ZS, bend_points, corner_arc, material, materials, num, obj,
                       track_point, traffic_lanes, vec)

random.seed(12)


objects = []  # the town's objects, in scene order

# ---- The town's materials and drawn objects --------------------------------------------------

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
CAR_PAINTS = [material("car_red", [0.75, 0.12, 0.10, 1]), material("car_blue", [0.15, 0.30, 0.70, 1]),
              material("car_white", [0.90, 0.90, 0.88, 1]), material("car_green", [0.20, 0.50, 0.30, 1]),
              material("car_grey", [0.45, 0.46, 0.48, 1]), material("car_orange", [0.90, 0.50, 0.10, 1])]


def drawn(mesh, mat, far=None, far_share=None):
    """A MeshDrawer; `far` is the form it takes under `far_share` of the screen ("none": not drawn)."""
    d = {"type": "MeshDrawer", "mesh": mesh, "material": mat}
    if far:
        d["farMesh"] = far
    if far_share:
        d["farShare"] = far_share
    return d


def solid_box(name, centre, size, mat, yaw=0, mesh="box"):
    """A drawn box standing on its base with a collider of the same size."""
    return obj(name, centre, size, [0, yaw, 0],
               [{"type": "BoxVolume", "size": [1, 1, 1]}, drawn(mesh, mat)])


def flat(name, centre, size_x, size_z, mat, y, yaw=0):
    return obj(name, (centre[0], y, centre[1]), (size_x, 1, size_z), [0, yaw, 0], [drawn("plane", mat)])


# ---- Streets -------------------------------------------------------------------------------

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
    """A pane or door standing PROUD out of the wall at `wall` on `side` ("x": the -X face, "X",
    "z", "Z"), `along` wide round `centre` (its place along the wall): its outward face only. Its
    edges, a few centimetres deep, would be a fifth of the town's triangles for a pixel or two."""
    sign = 1 if side.isupper() else -1
    out = (wall, wall + sign * PROUD)
    a = (centre - along / 2, centre + along / 2)
    if side in "xX":
        lo, hi = (min(out), y0, a[0]), (max(out), y1, a[1])
    else:
        lo, hi = (a[0], y0, min(out)), (a[1], y1, max(out))
    mesh.box(lo, hi, colour_, faces=side)


def building(mesh, name, offset, x0, z0, x1, z1, height, front):
    """Adds a building on the footprint [x0, x1] x [z0, z1] to its block's mesh, `offset` being the
    block model's origin; `front` is the heading its door faces. Walls, roof and door keep their own
    colours; the panes take the block's window material (its glow at night). Returns the building's
    collider, its drawn size."""
    cx, cz, w, d = (x0 + x1) / 2 - offset[0], (z0 + z1) / 2 - offset[1], x1 - x0, z1 - z0
    facade = colour(random.choice(FACADES))
    roof = colour(ROOF_RED if random.random() < 0.35 else ROOF)
    roof_house = random.random() < 0.5  # for the lift and stairs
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
    # The walls and the roof after the door and panes in front of them, so the depth test leaves
    # out the wall behind each pane rather than shading it first.
    mesh.box((cx - w / 2, 0, cz - d / 2), (cx + w / 2, height, cz + d / 2), facade, faces="xXzZ")
    e = ROOF_EAVE
    mesh.box((cx - w / 2 - e, height, cz - d / 2 - e), (cx + w / 2 + e, height + ROOF_SLAB, cz + d / 2 + e), roof)
    if roof_house:
        mesh.centred_box((cx + w * 0.2, height + ROOF_SLAB + 1, cz - d * 0.15), (w * 0.3, 2, d * 0.3), roof)
    return obj(name, (cx, 0, cz), components=[
        {"type": "BoxVolume", "size": [w + 2 * PROUD, height + ROOF_SLAB, d + 2 * PROUD],
         "center": [0, (height + ROOF_SLAB) / 2, 0]}])


def town_model(name, mesh):
    """Writes a mesh of the town as data/models/town/<name>.glb and reads it back with the engine's
    reader; returns its name for a MeshDrawer and its extent (min, max)."""
    path = "%s/%s.glb" % (BLOCK_MODELS, name)
    write_glb(Model(name, [Node(name, mesh)]), path, "Shuttle Run tools/town_layout.py")
    try:
        return "models/town/%s.glb" % name, check.extent(path)
    except check.Bad as e:
        raise SystemExit("%s: %s" % (path, e))


def block_model(name, origin, mesh, footprints):
    """Writes a block's buildings as data/models/town/<name>.glb and checks it: read back whole,
    standing on the ground, inside the block's footprints with their eaves and roof houses."""
    drawer, (lo, hi) = town_model(name, mesh)
    m = ROOF_EAVE + 1e-4
    x0 = min(f[0] for f in footprints) - origin[0] - m
    x1 = max(f[2] for f in footprints) - origin[0] + m
    z0 = min(f[1] for f in footprints) - origin[1] - m
    z1 = max(f[3] for f in footprints) - origin[1] + m
    top = max(f[4] for f in footprints) + ROOF_SLAB + 2 + 1e-4
    if abs(lo[1]) > 1e-4 or lo[0] < x0 or lo[2] < z0 or hi[0] > x1 or hi[2] > z1 or hi[1] > top:
        raise SystemExit("%s: its extent leaves the block's buildings" % drawer)
    return drawer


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
    # Gentle hills: the tops of large buried spheres, away from the track. Each collides as its
    # sphere; all are drawn as one model of their domes above the ground (none of the sphere
    # under the ground, where the renderer would shade it only for the ground to hide it).
    hills = [(-300, -80, 130, 5), (-300, 150, 110, 4.5), (-240, 35, 150, 3.5), (-190, 175, 90, 3), (-175, -110, 90, 3)]
    domes = Mesh()
    for k, (x, z, r, h) in enumerate(hills):
        parts.append(obj("Hill%d" % k, (x, h - r, z), (2 * r, 2 * r, 2 * r),
                         components=[{"type": "SphereVolume", "radius": 0.5, "friction": 0.9}]))
        domes.dome((x, z), r, h, colour(HILL))
    parts.append(obj("Hills", (0, 0, 0), components=[drawn(town_model("hills", domes)[0], HILL)]))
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

CARS_PER_LOOP = [8, 8, 7, 7]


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


def lamp_material(name, color, glow):
    """A lamp's lens: it glows whenever it is shown (VehicleLights shows it while lit)."""
    materials[name] = {"color": color, "emission": glow, "keywords": ["_EMISSION"]}
    return "materials/%s.json" % name


LAMP_LENSES = {  # each lamp's lens colour and where its pair sits on a small car (x to each side, y, z)
    "HeadLights": (lamp_material("headlight", [1, 1, 0.92, 1], [1, 0.95, 0.8, 1]), 0.6, 0.8, 2.11),
    "TailLights": (lamp_material("tail_light", [0.5, 0.05, 0.05, 1], [0.7, 0.05, 0.05, 1]), 0.65, 0.95, -2.11),
    "BrakeLights": (lamp_material("brake_light", [1, 0.1, 0.1, 1], [1, 0.15, 0.1, 1]), 0.4, 0.95, -2.12),
}


def car_lamps(ground):
    """The traffic car's lamps, each a pair of lenses shown while it is lit."""
    lamps = []
    for lamp, (mat, x, y, z) in LAMP_LENSES.items():
        lenses = [obj(side, (sx * x, y - ground, z), (0.32, 0.14, 0.04), components=[drawn("box", mat, "none", 0.01)])
                  for side, sx in (("Left", -1), ("Right", 1))]
        lamps.append(obj(lamp, (0, 0, 0), children=lenses, active=False))
    return lamps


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
        {"type": "EngineHum", "hearingDistance": 35, "loudest": 0.45},
        {"type": "VehicleLights", "nightMaterial": "materials/window.json", "head": "Traffic/%s/HeadLights" % name,
         "tail": "Traffic/%s/TailLights" % name, "brake": "Traffic/%s/BrakeLights" % name}],
        children=car_body(paint, TRAFFIC_CAR_GROUND) + wheels + visuals + car_lamps(TRAFFIC_CAR_GROUND))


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


# ---- Writing the prefabs ---------------------------------------------------------------------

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


if __name__ == "__main__":
    main()
