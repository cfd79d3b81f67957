#!/usr/bin/env python3
"""The layout tool's refusals of a level start, on the town as it ships: the shipped starts pass,
and a start whose chase camera would ride over a traffic lane (level 5's start as it once stood,
in the lane of a traffic loop) is refused. Writes no files."""
import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import town_layout  # noqa: E402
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


if __name__ == "__main__":
    unittest.main()
