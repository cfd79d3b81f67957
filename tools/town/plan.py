"""The town's plan, shared by its world (tools/town_layout.py) and its levels (town.levels): the
street grid and the off-road track, the materials written beside the prefabs, the scene-data
helpers, and the street graph with the routes and lanes driven along it."""
import heapq
import math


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


# ---- Materials and scene data ------------------------------------------------------------

materials = {}


def material(name, color, emission=None):
    materials[name] = {"color": color} if emission is None else {"color": color, "emission": emission}
    return "materials/%s.json" % name


PAVEMENT_TOP = 0.03  # the pavements' drawn height, where the waiting passengers stand
PAD_TOP = 0.08       # the pick-up and drop pads' markers, just over the road


def num(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def vec(v):
    return [float(num(c)) for c in v]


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


# ---- Places: the rounded corners, the dirt track, the traffic loops -------------------------

def corner_arc(corner):
    """The arc that rounds an outer corner: its centre, inside the corner block, the angle (radians,
    x = cos, z = sin) where it leaves the north-south street, and its signed sweep (a quarter turn)
    to where it meets the east-west one."""
    cx, cz = corner
    sx = 1 if cx == XS[0] else -1
    sz = 1 if cz == ZS[0] else -1
    centre = (cx + sx * CURVE_RADIUS, cz + sz * CURVE_RADIUS)
    return centre, math.atan2(0, -sx), math.copysign(math.pi / 2, sx * sz)


def track_point(angle):
    a = math.radians(angle)
    return (TRACK_CENTRE[0] + TRACK_RX * math.cos(a), TRACK_CENTRE[1] + TRACK_RZ * math.sin(a))


TRAFFIC_BLOCKS = [(3, 1), (0, 2), (1, 0), (3, 3)]


traffic_lanes = []  # (axis, fixed coordinate, from, to, heading) of every traffic lane, for the level checks


# ---- Routes: the street graph and the lanes driven along it ---------------------------------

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
