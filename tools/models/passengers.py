"""The passengers in two looks: the standing figure jointed at hips, shoulders and neck with its
one-second "walk", and the seated figure."""
import math

from .mesh import Mesh, Model, Node
from .palette import EYES, PAINT, SHOES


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


def person_far(look=LOOK_A, name="person_far"):
    """The standing passenger far away: the same figure standing still, so one part, one draw."""
    return Model(name, person(look, name).roots)


def person_b_far():
    return person_far(LOOK_B, "person_b_far")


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
