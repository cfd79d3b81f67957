"""The small car of the traffic and the car park, and its far form in a few faces."""
from .mesh import Mesh, Model, Node, clip, inset, side_glass, slope_glass
from .palette import DARK, HEADLIGHT, INDICATOR, PAINT, PLATE, TAILLIGHT, TRIM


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
