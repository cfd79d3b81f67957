#!/usr/bin/env python3
"""The layout tool's refusals of a level start, on the town as it ships: the shipped starts pass,
and a start whose chase camera would ride over a traffic lane (level 5's start as it once stood,
in the lane of a traffic loop) is refused; and a hill is drawn as its dome, nothing of it under
the ground. Writes no files."""
import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import town_layout  # noqa: E402
from models.mesh import Mesh, cross, sub  # noqa: E402
from town import levels as town_levels  # noqa: E402

town_layout.traffic()  # lays out the traffic loops, whose lanes the checks read


def lay_out_levels():
    with contextlib.redirect_stdout(io.StringIO()):
        return town_levels.levels()


class LevelStarts(unittest.TestCase):
    def test_the_shipped_starts_keep_the_chase_camera_off_the_traffic_lanes(self):
        lay_out_levels()  # no refusal

    def test_a_start_with_the_chase_camera_over_a_traffic_lane_is_refused(self):
        shipped = dict(town_levels.START_POINTS)
        grid = town_levels.grid
        try:
            for start in ((grid(1, 3), grid(1, 2), 0.3), (grid(1, 3), grid(1, 2), 0.9)):
                town_levels.START_POINTS[2] = start
                with self.assertRaises(SystemExit) as refused:
                    lay_out_levels()
                self.assertEqual(str(refused.exception), "startPoint2 puts the chase camera over a traffic lane")
        finally:
            town_levels.START_POINTS.update(shipped)


class Hills(unittest.TestCase):
    def test_a_hill_is_its_dome_on_the_ground_facing_up_with_nothing_under_it(self):
        dome = Mesh()
        dome.dome((-240, 35), 150, 3.5, (0.4, 0.55, 0.3, 0.0))
        heights = [position[1] for position, _, _ in dome.vertices]
        self.assertAlmostEqual(min(heights), 0, places=6)
        self.assertAlmostEqual(max(heights), 3.5, places=6)
        for k in range(0, len(dome.indices), 3):
            a, b, c = (dome.vertices[i][0] for i in dome.indices[k:k + 3])
            self.assertGreater(cross(sub(b, a), sub(c, a))[1], 0)  # wound to face the sky


if __name__ == "__main__":
    unittest.main()
