"""The van's wheel and the small car's: tyre and rim on an axle along X."""
import math

from .mesh import Mesh, Model, Node
from .palette import DARK, RIM, TRIM, TYRE


def wheel_mesh(radius, width):
    """Tyre and rim, axle along X, centred on the origin; dark slots in the rim show it turning."""
    m = Mesh()
    m.cylinder((0, 0, 0), radius, width - 0.02, TYRE, segments=18)
    m.cylinder((0, 0, 0), radius * 0.62, width - 0.01, RIM, segments=14)
    m.cylinder((0, 0, 0), radius * 0.17, width, TRIM, segments=8)
    for k in range(5):
        a = 2 * math.pi * k / 5
        y, z = radius * 0.4 * math.cos(a), radius * 0.4 * math.sin(a)
        for sx in (-1, 1):  # one face each, on the rim's faces: seen from outside only
            x = sx * width / 2
            m.box((min(x, x - sx * 0.004), y - 0.03, z - 0.03), (max(x, x - sx * 0.004), y + 0.03, z + 0.03), DARK,
                  faces="X" if sx > 0 else "x")
    return m


def wheel():
    return Model("wheel", [Node("Wheel", wheel_mesh(0.36, 0.25))])


def car_wheel():
    return Model("car_wheel", [Node("Wheel", wheel_mesh(0.34, 0.22))])
