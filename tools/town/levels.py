"""The fifteen levels: their start points, stops, passengers and the barriers closing a shortcut,
the route the autopilot drives, the checks the levels keep, and what the player is told (each
level's goal and par times)."""
import math

from .plan import (CURVE_RADIUS, LANE, PAD_TOP, PAVEMENT_TOP, ROAD, ROUNDED_CORNERS,
                   TRAFFIC_BLOCKS, XS, ZS, grid, heading, lane_waypoints, material,
                   node_position, obj, point_on, right_of, shortest, track, traffic_lanes,
                   vec)


# ---- The passengers ---------------------------------------------------------------------------

# Shirts of the passengers P1..P5, the same as their seated figures'.
SHIRTS = ["materials/passenger.json", material("shirt_red", [0.80, 0.18, 0.16, 1]),
          material("shirt_green", [0.25, 0.60, 0.30, 1]), material("shirt_orange", [0.95, 0.55, 0.15, 1]),
          material("shirt_white", [0.92, 0.92, 0.90, 1])]


def dressed(k):
    """Passenger P(k+1): the shirt and the look of the seated figure it becomes (Van.prefab.json's
    Seat1..Seat5: the second and fourth look the other way)."""
    drawer = {"material": SHIRTS[k % len(SHIRTS)]}
    if k % 2 == 1:
        drawer.update({"mesh": "models/person_b.glb", "farMesh": "models/person_b_far.glb"})
    return {".": {"components": {"MeshDrawer": drawer}}}


# ---- Levels ---------------------------------------------------------------------------------

# Start points: (edge from, edge to, fraction of the way) heading toward `to`.
SCENE_START = (grid(2, 1), grid(2, 2), 0.5)  # where the scene puts the van
START_POINTS = {1: (grid(3, 0), grid(3, 1), 0.3), 2: (grid(1, 2), grid(1, 1), 0.3), 3: (grid(4, 2), grid(3, 2), 0.3),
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


CHASE_CAMERA_BACK = 11  # the chase camera rides this far behind the van (Van.prefab.json's ChaseCamera offset)


def over_traffic_lane(point):
    """True when `point` lies over a traffic loop's lane, whichever way it runs."""
    x, z = point
    for axis, fixed, lo, hi, _ in traffic_lanes:
        along = x if axis == "z" else z
        across = z if axis == "z" else x
        if abs(across - fixed) < ROAD / 4 + 0.5 and lo - ROAD / 4 <= along <= hi + ROAD / 4:
            return True
    return False


def chase_camera_at(start):
    (x, z), h = start_pose(start)
    return (x - math.sin(math.radians(h)) * CHASE_CAMERA_BACK, z - math.cos(math.radians(h)) * CHASE_CAMERA_BACK)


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
    for name, start in [("the scene's start", SCENE_START)] + [("startPoint%d" % k, START_POINTS[k]) for k in START_POINTS]:
        if over_traffic_lane(chase_camera_at(start)):
            raise SystemExit("%s puts the chase camera over a traffic lane" % name)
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
