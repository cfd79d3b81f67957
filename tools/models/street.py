"""Street furniture: the street lamp, the road-closing barrier and the park bench."""
from .mesh import Mesh, Model, Node
from .palette import HEADLIGHT, PAINT, POLE, WHITE, WOOD


def street_lamp():
    """Pole, arm over the road (+Z) and the head's housing; the glowing glass under the housing is
    an object of its own (night lights it)."""
    m = Mesh()
    m.cylinder((0, 0, 0), 0.15, 0.5, POLE, axis="y", segments=10)
    m.cylinder((0, 0.5, 0), 0.11, 4.95, POLE, axis="y", segments=10, top_radius=0.075)
    m.box((-0.05, 5.4, -0.05), (0.05, 5.48, 1.42), POLE)
    m.box((-0.28, 5.39, 0.96), (0.28, 5.49, 1.74), POLE)
    return Model("street_lamp", [Node("StreetLamp", m)])


def barrier():
    """A road-closing barrier 3 m long, 1 m high: red bands take the material's colour."""
    m = Mesh()
    foot = [(-0.3, 0.0), (0.3, 0.0), (0.3, 0.18), (0.16, 0.45), (-0.16, 0.45), (-0.3, 0.18)]  # (z, y)
    bands = 6
    for k in range(bands):
        x0, x1 = -1.5 + 3.0 * k / bands, -1.5 + 3.0 * (k + 1) / bands
        colour = PAINT if k % 2 == 0 else WHITE
        m.prism(foot, x0, x1, colour)
        m.box((x0, 0.45, -0.16), (x1, 1.0, 0.16), colour)
    for side in (-1, 1):  # reflectors on both faces
        for x in (-1.0, 0.0, 1.0):
            z0, z1 = sorted((side * 0.16, side * 0.165))
            m.box((x - 0.08, 0.75, z0), (x + 0.08, 0.87, z1), HEADLIGHT)
    return Model("barrier", [Node("Barrier", m)])


def bench():
    """A park bench 1.6 m long facing +Z: wooden slats on two iron frames."""
    m = Mesh()
    for x in (-0.65, 0.65):
        m.box((x - 0.03, 0.0, -0.22), (x + 0.03, 0.42, -0.16), POLE)
        m.box((x - 0.03, 0.0, 0.18), (x + 0.03, 0.42, 0.24), POLE)
        m.box((x - 0.03, 0.38, -0.25), (x + 0.03, 0.42, 0.27), POLE)
        m.box((x - 0.03, 0.42, -0.27), (x + 0.03, 0.85, -0.22), POLE)
    for k in range(3):
        z = -0.24 + k * 0.17
        m.box((-0.8, 0.42, z), (0.8, 0.46, z + 0.14), WOOD)
    for k in range(2):
        y = 0.56 + k * 0.16
        m.box((-0.8, y, -0.3), (0.8, y + 0.12, -0.26), WOOD)
    return Model("bench", [Node("Bench", m)])
