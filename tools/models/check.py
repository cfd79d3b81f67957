"""The models' check: every written file read back by the engine's own model reader through the
C++ tool model_check (tools/model_check), built with the release preset on first use (or the
program SR_MODEL_CHECK names), then each model's extent against the collider its prefab keeps
beside it, standing models on the ground, and the figures' joints and walk."""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Each model's extent in the game's frame (min x, y, z; max x, y, z): the collider its prefab
# keeps beside it, or the place it must fit. The check refuses a model that leaves its box.
EXTENTS = {
    "van": ((-1.0, 0.0, -2.5), (1.0, 2.1, 2.5)),             # Van: BoxVolume 2.0 x 1.7 x 5.0 from 0.4, wheels below
    "wheel": ((-0.125, -0.36, -0.36), (0.125, 0.36, 0.36)),  # radius 0.36, width 0.25, centred
    "car": ((-0.93, 0.0, -2.1), (0.93, 1.505, 2.1)),          # ParkedCar: BoxVolume 1.8 x 1.45 x 4.2
    "car_wheel": ((-0.11, -0.34, -0.34), (0.11, 0.34, 0.34)),
    "person": ((-0.26, 0.0, -0.14), (0.26, 1.76, 0.2)),
    "person_seated": ((-0.26, -0.42, -0.2), (0.26, 0.92, 0.56)),
    "person_b": ((-0.26, 0.0, -0.14), (0.26, 1.76, 0.2)),
    "person_seated_b": ((-0.26, -0.42, -0.2), (0.26, 0.92, 0.56)),
    "tree": ((-2.0, 0.0, -2.0), (2.0, 6.3, 2.0)),            # trunk collider 0.5 wide, crown above 2.6
    "pine": ((-1.7, 0.0, -1.7), (1.7, 6.5, 1.7)),
    "street_lamp": ((-0.3, 0.0, -0.16), (0.3, 5.5, 1.75)),   # pole collider 0.3 x 5.5, arm over the road
    "barrier": ((-1.5, 0.0, -0.3), (1.5, 1.0, 0.3)),         # Barrier: BoxVolume 3 x 1 x 0.6
    "bench": ((-0.8, 0.0, -0.3), (0.8, 0.85, 0.3)),          # Bench: BoxVolume 1.6 x 0.85 x 0.6
    "tree_far": ((-2.0, 0.0, -2.0), (2.0, 6.3, 2.0)),
    "pine_far": ((-1.7, 0.0, -1.7), (1.7, 6.5, 1.7)),
    "car_far": ((-0.93, 0.0, -2.1), (0.93, 1.505, 2.1)),
    "person_far": ((-0.26, 0.0, -0.14), (0.26, 1.76, 0.2)),
    "person_b_far": ((-0.26, 0.0, -0.14), (0.26, 1.76, 0.2)),
    "van_cockpit": ((-1.2, 1.0, 1.0), (1.2, 2.1, 2.44)),     # inside the cab, the wing mirrors outside
    "van_steering_wheel": ((-0.22, -0.22, -0.04), (0.22, 0.22, 0.04)),
}
# Standing models whose lowest parts must reach down to their origin (nothing floats).
ON_THE_GROUND = {"person", "person_b", "person_far", "person_b_far", "tree", "pine", "street_lamp", "barrier", "bench", "tree_far", "pine_far"}


class Bad(Exception):
    pass


_program = None


def model_check_program():
    """The model_check executable, built (or brought up to date) once per run."""
    global _program
    if _program is None:
        _program = os.environ.get("SR_MODEL_CHECK")
    if _program is None:
        build = os.path.join(ROOT, "build", "release")
        steps = [] if os.path.exists(os.path.join(build, "CMakeCache.txt")) else [["cmake", "--preset", "release"]]
        steps.append(["cmake", "--build", "--preset", "release", "--target", "model_check"])
        for step in steps:
            done = subprocess.run(step, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if done.returncode:
                raise SystemExit("building model_check failed (%s):\n%s" % (" ".join(step), done.stdout))
        _program = os.path.join(build, "tools", "model_check", "model_check")
    return _program


def read_models(paths):
    """{path: report} for each file as model_check reads it: "vertices", "triangles", "nodes",
    "clips", "min" and "max" (the rest pose's extent in the game's frame), or "error"."""
    done = subprocess.run([model_check_program()] + list(paths), stdout=subprocess.PIPE, text=True)
    reports = {}
    for line in done.stdout.splitlines():
        report = json.loads(line)
        reports[report["path"]] = report
    if len(reports) != len(paths):
        raise SystemExit("model_check answered for %d of %d files (exit %d)" % (len(reports), len(paths), done.returncode))
    return reports


def extent(path):
    """The rest pose's extent (min, max) of one written file; raises Bad naming what is wrong."""
    report = read_models([path])[path]
    if "error" in report:
        raise Bad(report["error"])
    return report["min"], report["max"]


def fmt(v):
    return "(%s)" % ", ".join("%.2f" % c for c in v)


def check_all(models, folder):
    """Checks each model's file in `folder`, printing a line for each; returns the failures."""
    paths = {make.__name__: os.path.join(folder, make.__name__ + ".glb") for make in models}
    present = [p for p in paths.values() if os.path.exists(p)]
    reports = read_models(present) if present else {}
    failures = 0
    for name, path in paths.items():
        try:
            if path not in reports:
                raise Bad("missing")
            report = reports[path]
            if "error" in report:
                raise Bad(report["error"])
            lo, hi = report["min"], report["max"]
            (elo, ehi) = EXTENTS[name]
            if any(a < b - 1e-4 for a, b in zip(lo, elo)) or any(a > b + 1e-4 for a, b in zip(hi, ehi)):
                raise Bad("extent %s..%s leaves %s..%s" % (fmt(lo), fmt(hi), fmt(elo), fmt(ehi)))
            if name in ON_THE_GROUND and abs(lo[1]) > 1e-4:
                raise Bad("its lowest point is at y %.3f, not on the ground" % lo[1])
            if name in ("person", "person_b"):
                missing = {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"} - set(report["nodes"])
                if missing or "walk" not in report["clips"]:
                    raise Bad("needs the nodes %s and the clip walk" % sorted(missing))
            print("%-18s %6d bytes %5d vertices %5d triangles  %s..%s" % (
                name + ".glb", os.path.getsize(path), report["vertices"], report["triangles"], fmt(lo), fmt(hi)))
        except (Bad, KeyError) as e:
            failures += 1
            print("%s: %s" % (path, e), file=sys.stderr)
    return failures
