"""The van's cockpit as the driver sees it, drawn only from the driver's seat: the instrument hood
with the speed dial over the dashboard, the mirror inside the windscreen and the wing mirrors;
and the steering wheel, a model of its own that the van turns with its steering."""
import math

from .mesh import Mesh, Model, Node
from .palette import DARK, LINING, TRIM, WHITE

MIRROR = (0.55, 0.62, 0.70, 0.0)   # the sky seen in a mirror
DIAL = (0.05, 0.06, 0.07, 0.0)
DASH = (0.12, 0.12, 0.14, 0.0)
NEEDLE = (0.95, 0.45, 0.10, 0.0)
DRIVER_X = -0.45                   # the driver's seat and wheel, left of the centre
WHEEL_RADIUS, RIM = 0.19, 0.025


def ring(m, radius, thickness, color, segments=20):
    """A flat-sided ring round the Z axis at the origin (the steering wheel's rim): open in the
    middle, so the dashboard and the road show through it."""
    r0, r1, h = radius - thickness / 2, radius + thickness / 2, thickness / 2
    for k in range(segments):
        a, b = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        ca, sa, cb, sb = math.cos(a), math.sin(a), math.cos(b), math.sin(b)
        mid = (math.cos((a + b) / 2), math.sin((a + b) / 2), 0.0)
        m.polygon([(r1 * ca, r1 * sa, -h), (r1 * cb, r1 * sb, -h), (r1 * cb, r1 * sb, h), (r1 * ca, r1 * sa, h)], color, mid)
        m.polygon([(r0 * ca, r0 * sa, -h), (r0 * cb, r0 * sb, -h), (r0 * cb, r0 * sb, h), (r0 * ca, r0 * sa, h)], color,
                  (-mid[0], -mid[1], 0.0))
        for z in (-h, h):
            m.polygon([(r0 * ca, r0 * sa, z), (r1 * ca, r1 * sa, z), (r1 * cb, r1 * sb, z), (r0 * cb, r0 * sb, z)], color,
                      (0.0, 0.0, 1.0 if z > 0 else -1.0))


def van_steering_wheel():
    """Centred on its hub, the rim round the column (Z, toward the dashboard): two spokes across
    and one down, so its turning shows."""
    m = Mesh()
    ring(m, WHEEL_RADIUS, RIM * 2, DARK)
    m.cylinder((0.0, 0.0, 0.01), 0.05, 0.05, TRIM, axis="z", segments=12)
    inner = WHEEL_RADIUS - RIM
    for lo, hi in (((-inner, -0.012, -0.008), (-0.045, 0.012, 0.008)), ((0.045, -0.012, -0.008), (inner, 0.012, 0.008)),
                   ((-0.012, -inner, -0.008), (0.012, -0.045, 0.008))):
        m.box(lo, hi, TRIM)
    m.box((-0.02, 0.155, -0.014), (0.02, 0.19, 0.014), WHITE)  # the top mark
    return Model("van_steering_wheel", [Node("SteeringWheel", m)])


def van_cockpit():
    """In the van's frame (the van model's origin): what the chase view never needs. Each piece
    comes before what it covers from the driver's seat, so the depth test leaves the covered
    surfaces unshaded."""
    m = Mesh()
    x = DRIVER_X
    # The instrument hood in front of the driver with the speed dial (left) and the engine's dial
    # (right) under it, needle, face and rim in turn, then the dashboard's top under the windscreen.
    cy, r = 1.35, 0.026
    for dial_x in (x - 0.055, x + 0.055):
        m.polygon([(dial_x - 0.002, cy, 1.506), (dial_x - 0.018, cy + 0.012, 1.506), (dial_x - 0.016, cy + 0.015, 1.506)],
                  NEEDLE, (0, 0, -1))
        m.cylinder((dial_x, cy, 1.508), r - 0.005, 0.002, DIAL, axis="z", segments=16)
        m.cylinder((dial_x, cy, 1.512), r, 0.004, WHITE, axis="z", segments=16)
    m.polygon([(x - 0.15, 1.32, 1.515), (x + 0.15, 1.32, 1.515), (x + 0.15, 1.38, 1.515), (x - 0.15, 1.38, 1.515)], DIAL,
              (0, 0, -1))
    m.box((x - 0.17, 1.38, 1.50), (x + 0.17, 1.40, 1.64), DASH)
    m.box((x - 0.16, 1.32, 1.52), (x + 0.16, 1.38, 1.64), LINING)
    m.box((-0.93, 1.30, 1.44), (0.93, 1.32, 1.68), DASH)
    # The wheel's column down into the dashboard.
    m.box((x - 0.035, 1.08, 1.24), (x + 0.035, 1.15, 1.44), TRIM)
    # The mirror inside the windscreen, on its stem from the roof.
    m.polygon([(-0.15, 1.73, 1.138), (0.15, 1.73, 1.138), (0.15, 1.79, 1.138), (-0.15, 1.79, 1.138)], MIRROR, (0, 0, -1))
    m.box((-0.16, 1.72, 1.14), (0.16, 1.80, 1.17), DARK)
    m.box((-0.012, 1.80, 1.15), (0.012, 1.93, 1.17), TRIM)
    # The wing mirrors outside the cab's doors, facing back.
    for side in (-1, 1):
        xa, xb = sorted((side * 1.0, side * 1.2))
        m.polygon([(xa + 0.01, 1.29, 1.715), (xb - 0.01, 1.29, 1.715), (xb - 0.01, 1.49, 1.715), (xa + 0.01, 1.49, 1.715)],
                  MIRROR, (0, 0, -1))
        m.box((xa, 1.28, 1.72), (xb, 1.50, 1.78), DARK)
        arm = sorted((side * 0.97, side * 1.0))
        m.box((arm[0], 1.36, 1.73), (arm[1], 1.42, 1.77), DARK)
    return Model("van_cockpit", [Node("Cockpit", m)])
