#!/usr/bin/env python3
"""Lays out the mission content of the fifteen level groups in data/scenes/1.scene.json: for each
level a point holder (pick-up point first, drop point second), its waiting passengers beside the
pick-up point and a few barriers beside the route. Edit LEVELS and run from the repository root:
    python3 tools/level_layout.py
It rewrites only the "Levels" object of the scene file; everything else stays as it is."""
import math

SCENE = "data/scenes/1.scene.json"

# Where each level's van starts (the scene's van position, or its start point) and heading, degrees.
START = {"scene": ((0, 0), 0), 1: ((40, -20), 90), 2: ((-60, 35), 180), 3: ((120, 80), 270),
         4: ((-110, -90), 45), 5: ((15, 150), 135)}

# level: (start, pick-up (x, z), drop (x, z), passengers)
LEVELS = {
    1: ("scene", (0, 60), (0, 180), 3),
    2: ("scene", (0, 90), (0, 220), 3),
    3: ("scene", (0, 40), (0, 140), 2),
    4: (1, (95, -20), (165, -20), 3),
    5: (2, (-60, -25), (-60, -110), 1),
    6: (3, (80, 80), (80, 170), 1),
    7: (3, (70, 80), (70, -10), 2),
    8: (3, (85, 80), (120, 160), 2),
    9: (4, (-80, -60), (-45, -25), 2),
    10: (5, (50, 115), (90, 75), 1),
    11: ("scene", (0, 120), (0, 240), 2),
    12: ("scene", (0, 70), (0, 200), 2),
    13: (3, (75, 80), (75, 0), 2),
    14: (3, (90, 80), (60, 150), 2),
    15: (4, (-75, -55), (-40, -10), 2),
}


def fmt(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def level_group(n):
    start, pick, drop, count = LEVELS[n]
    (sx, sz), _ = START[start]
    # The van arrives heading from its start to the pick-up point; passengers wait on its right.
    dx, dz = pick[0] - sx, pick[1] - sz
    length = math.hypot(dx, dz)
    fx, fz = dx / length, dz / length
    rx, rz = fz, -fx
    passengers = []
    for i in range(count):
        along = (i - (count - 1) / 2) * 2.0
        px = pick[0] + rx * 8 + fx * along
        pz = pick[1] + rz * 8 + fz * along
        passengers.append('                { "prefab": "WaitingPassenger", "name": "P%d", "position": [%s, 0.9, %s] }'
                          % (i + 1, fmt(px), fmt(pz)))
    # Barriers beside the way from the pick-up point to the drop point, one on each side.
    mx, mz = (pick[0] + drop[0]) / 2, (pick[1] + drop[1]) / 2
    ex, ez = drop[0] - pick[0], drop[1] - pick[1]
    el = math.hypot(ex, ez)
    ox, oz = ez / el * 9, -ex / el * 9
    heading = math.degrees(math.atan2(ex, ez))
    barriers = [
        '                { "prefab": "Barrier", "name": "Barrier%d", "position": [%s, 0, %s], "rotation": [0, %s, 0] }'
        % (k + 1, fmt(mx + side * ox + ex / el * k * 12), fmt(mz + side * oz + ez / el * k * 12), fmt(heading))
        for k, side in enumerate((-1, 1))]
    passenger_lines = ",\n".join(passengers)
    barrier_lines = ",\n".join(barriers)
    return f'''        {{ "name": "Lev{n}", "children": [
            {{ "name": "Points", "components": [{{ "type": "PointsActive" }}], "children": [
                {{ "prefab": "PickUpPoint", "position": [{fmt(pick[0])}, 0.02, {fmt(pick[1])}],
                  "overrides": {{ ".": {{ "components": {{ "VanDetection": {{ "PassangerParent": "Levels/Lev{n}/Passengers" }} }} }} }} }},
                {{ "prefab": "DropPoint", "position": [{fmt(drop[0])}, 0.02, {fmt(drop[1])}] }}
            ] }},
            {{ "name": "Passengers", "components": [{{ "type": "PickUpCompleted" }}], "children": [
{passenger_lines}
            ] }},
            {{ "name": "Obstacles", "children": [
{barrier_lines}
            ] }}
        ] }}'''


def main():
    text = open(SCENE).read()
    begin = text.index('    { "name": "Levels", "children": [')
    end = text.index('    { "name": "StartPoints"')
    block = ('    { "name": "Levels", "children": [\n' + ",\n".join(level_group(n) for n in range(1, 16)) +
             "\n    ] },\n")
    open(SCENE, "w").write(text[:begin] + block + text[end:])


main()
