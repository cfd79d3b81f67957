"""The passenger van: long body, raised roof, cab with a sloped bonnet, windscreen, glazed far side,
the sliding side door standing open on its right over a step, benches inside, lights, bumpers."""
from .mesh import Mesh, Model, Node, inset, side_glass, slope_glass
from .palette import DARK, FABRIC, FLOOR, GLASS, HEADLIGHT, INDICATOR, LINING, PAINT, PLATE, TAILLIGHT, TRIM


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
        # The frame is open inside the glass, so from the driver's seat the window shows the street
        # and the pillar along the windscreen stays as slim as it looks from outside.
        xs = (W - T, W) if side > 0 else (-W, -W + T)
        for frame in ([(1.68, VAN_BELT), (1.76, VAN_BELT), (1.12, 1.95), (1.04, 1.95)],  # the windscreen's pillar
                      [(cab, VAN_BELT), (cab + 0.08, VAN_BELT), (cab + 0.08, 1.95), (cab, 1.95)],
                      [(cab, 1.89), (1.12, 1.89), (1.12, 1.95), (cab, 1.95)]):
            m.prism(frame, xs[0], xs[1], PAINT)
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
    # Windscreen between the cab's pillars, and the dashboard and bonnet block under it: the
    # dashboard's face first, so from the driver's seat the bonnet's back behind it is never shaded.
    slope_glass(m, (1.76, VAN_BELT + 0.02), (1.12, 1.93), W - T, 0.03)
    m.box((-W + T, VAN_ARCH_TOP, 1.42), (W - T, 1.30, 1.45), LINING)  # dashboard face
    m.prism([(1.45, VAN_ARCH_TOP), (1.45, 1.30), (1.76, 1.27), (VAN_FRONT, 1.05), (VAN_FRONT, VAN_ARCH_TOP)], -W, W, PAINT)
    m.box((-W, VAN_SILL, 1.95), (W, VAN_ARCH_TOP, VAN_FRONT), PAINT)  # nose under the bonnet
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
