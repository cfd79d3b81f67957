"""The tree and the pine, and their far forms in a few faces."""
from .mesh import Mesh, Model, Node
from .palette import BARK, LEAVES, NEEDLES


def tree():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.22, 3.4, BARK, axis="y", segments=8, top_radius=0.13)
    for (x, y, z, r), colour in zip([(0.0, 4.5, 0.0, 1.7), (0.7, 3.95, 0.35, 1.2), (-0.6, 4.05, -0.45, 1.25)], LEAVES):
        m.ball((x, y, z), r, colour)
    return Model("tree", [Node("Tree", m)])


def pine():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.2, 3.0, BARK, axis="y", segments=8, top_radius=0.12)
    for k, (y, r, h) in enumerate([(2.3, 1.6, 2.3), (3.5, 1.25, 2.1), (4.6, 0.9, 1.8)]):
        m.cylinder((0, y, 0), r, h, NEEDLES[k % 2], axis="y", segments=9, top_radius=0.0)
    return Model("pine", [Node("Pine", m)])


def tree_far():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.22, 3.4, BARK, axis="y", segments=4, top_radius=0.13)
    m.ball((0.0, 4.4, 0.0), 1.8, LEAVES[0], rings=3, segments=5)
    return Model("tree_far", [Node("Tree", m)])


def pine_far():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.2, 2.3, BARK, axis="y", segments=4, top_radius=0.15)
    m.cylinder((0, 2.3, 0), 1.6, 4.1, NEEDLES[0], axis="y", segments=6, top_radius=0.0)
    return Model("pine_far", [Node("Pine", m)])
