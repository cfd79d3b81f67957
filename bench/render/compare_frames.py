#!/usr/bin/env python3
"""The game's frame beside the reference renderer's, on the same cores, in interleaved rounds.

Each round runs, one after another under Xvfb at 1280 x 800 and for each core count: the reference
town of ../shared/render-reference (2048 shadow map), then the windowed game in these views as
played (HUD, minimap and banner on):

  level1         level 1's start, the van standing
  level2         level 2's start (the street past the car park)
  night          level 6's start at hour 21 (a copy of the data folder whose clock starts then):
                 lamps lit, windows glowing, the van's headlights on the road and its tail lights
                 lit, traffic with its lights coming the other way
  garage         the main menu in its garage, the van on its turntable (the Main scene opened
                 straight away, as the start-up screen opens it; no consent question)
  cockpit        level 1's start from the driver's seat (VIEW pressed in frame 10): dashboard,
                 dials, steering wheel and mirrors in front of the street by day
  cockpit_night  level 6's start at hour 21 from the driver's seat: the night view's street
                 through the windscreen, lit by the van's headlights

Timing starts only once a view is reached: each run leaves out its first 60 frames, or more where
a view's taps or presses (`--press PATH@FRAME`, `--tap X,Y@FRAME`, also among the extra options)
come later, up to 30 frames past the last of them (FRAMESHIM_SKIP and TRIANGLESHIM_SKIP).

The reference's frame shim (built here from its sources, never kept in the repository) times
every frame swap to swap without the program's sleeps and counts draw calls; triangle_shim.c
beside this script counts the triangles. Two cores are `taskset -c 0,1` with LP_NUM_THREADS=2,
eight `taskset -c 0-7` with LP_NUM_THREADS=8. Printed per view and core count: the medians over
the rounds of p50 and p90 (ms), draw calls and triangles per frame, and the median of the rounds'
ratios ours / reference (each round's p50 over the reference's p50 in the same round).

To measure a change, give `--build` more than once (e.g. the unchanged build first; BUILD,DATA
gives that build its own data folder, e.g. the unchanged checkout's): every build runs every view
in the same rounds, and the column "vs first" is the median of the rounds' ratios to the first
build's same view. `--leave-out LIST` adds a run of the first build without the draws of the
programs LIST names (frame_parts_shim.c: e.g. "vInk" the UI, "vFromMiddle" the light pools,
"void main() {}" the shadow pass), to see what a part of the frame costs.

With --pictures DIR each run of the game also saves its last frame, which the timing leaves out, as
DIR/VIEW-CORES.png: the picture of exactly what was measured.

Usage (from the repository root, after `cmake --build --preset release --target shuttle-run`):
  python3 bench/render/compare_frames.py [--rounds 5] [--frames 240] [--cores 2,8] [--views level1,level2,night,garage,cockpit,cockpit_night]
      [--reference DIR] [--build build/release]... [--leave-out LIST]... [--pictures DIR] [--data data] [-- extra shuttle-run options]
The machine's load average is printed before and after: other work on the same cores slows both
programs alike within a round, which is why the ratio is taken round by round.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORES = {2: "0,1", 8: "0-7"}
VIEWS = {
    "level1": ["--scene", "1", "--level", "1"],
    "level2": ["--scene", "1", "--level", "2"],
    "night": ["--scene", "1", "--level", "6"],
    "garage": ["--scene", "Main", "--consent", "non-personalised"],
    "cockpit": ["--scene", "1", "--level", "1", "--press", "GUI/HUD/InGamePanel/Camera@10"],
    "cockpit_night": ["--scene", "1", "--level", "6", "--press", "GUI/HUD/InGamePanel/Camera@10"],
}
NIGHT_VIEWS = {"night", "cockpit_night"}
WARM_UP_FRAMES = 60
SETTLE_FRAMES = 30  # after a view's last tap: the screen it opens is drawn and its shaders are built
MEASURED_FRAMES = 60  # at least, after the warm-up
FIELD = re.compile(r"(\w+)=(\S+)")


def default_reference():
    common = subprocess.run(["git", "rev-parse", "--git-common-dir"], cwd=ROOT, capture_output=True, text=True).stdout
    main_checkout = os.path.dirname(os.path.abspath(os.path.join(ROOT, common.strip() or ".git")))
    return os.path.join(os.path.dirname(main_checkout), "shared", "render-reference")


def build_tools(reference, out):
    os.makedirs(out, exist_ok=True)
    sdl = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True, check=True).stdout.split()
    steps = [
        ["gcc", "-O2", os.path.join(reference, "refscene.c"), "-o", os.path.join(out, "refscene"), *sdl, "-lGLESv2", "-lm"],
        ["gcc", "-O2", "-shared", "-fPIC", os.path.join(reference, "frameshim.c"), "-o", os.path.join(out, "frameshim.so"), "-ldl"],
        ["gcc", "-O2", "-shared", "-fPIC", os.path.join(ROOT, "bench", "render", "triangle_shim.c"), "-o",
         os.path.join(out, "triangle_shim.so"), "-ldl"],
        ["gcc", "-O2", "-shared", "-fPIC", os.path.join(ROOT, "bench", "render", "frame_parts_shim.c"), "-o",
         os.path.join(out, "frame_parts_shim.so"), "-ldl"],
    ]
    for step in steps:
        subprocess.run(step, check=True)


def warm_up(command):
    """The frames to leave out of a run of `command`: the warm-up, and the frames up to its last tap."""
    taps = [int(value.rsplit("@", 1)[1]) for option, value in zip(command, command[1:])
            if option in ("--press", "--tap") and "@" in value]
    return max([WARM_UP_FRAMES] + [frame + SETTLE_FRAMES for frame in taps])


def night_data(data, folder):
    """A copy of the data folder whose day-and-night clock starts at hour 21."""
    shutil.copytree(data, folder)
    town = os.path.join(folder, "prefabs", "Town.prefab.json")
    with open(town) as f:
        text = f.read()
    text, changed = re.subn(r'("type":\s*"SunController"[^}]*?"time":\s*)[0-9.]+', r"\g<1>21", text)
    if changed != 1:
        sys.exit("compare_frames: no SunController time in " + town)
    with open(town, "w") as f:
        f.write(text)


def run(command, skip, cores, tag, tools, results, pictures, leave_out=""):
    """Runs `command` under Xvfb on `cores` with the shims, leaving out its first `skip` frames and
    the draws `leave_out` names; returns the frame and triangle figures."""
    if pictures and tag != "reference":
        command = [*command, "--screenshot", os.path.join(pictures, f"{tag}-{cores}.png")]
    for name in ("frames.txt", "triangles.txt"):
        path = os.path.join(results, name)
        if os.path.exists(path):
            os.remove(path)
    env = dict(os.environ, LP_NUM_THREADS=str(cores), FRAMESHIM_TAG=tag, FRAMESHIM_SKIP=str(skip), TRIANGLESHIM_SKIP=str(skip),
               FRAMESHIM_OUT=os.path.join(results, "frames.txt"), TRIANGLESHIM_OUT=os.path.join(results, "triangles.txt"),
               PARTS_SKIP=leave_out, LD_PRELOAD=":".join(os.path.join(tools, shim) for shim in
                                                         ("frame_parts_shim.so", "frameshim.so", "triangle_shim.so")))
    full = ["taskset", "-c", CORES[cores], "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", *command]
    done = subprocess.run(full, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    figures = {}
    for name in ("frames.txt", "triangles.txt"):
        path = os.path.join(results, name)
        if not os.path.exists(path):
            sys.exit(f"compare_frames: {tag} on {cores} cores wrote no {name} (exit {done.returncode}):\n{done.stderr[-2000:]}")
        with open(path) as f:
            figures.update({k: float(v) for k, v in FIELD.findall(f.read()) if k != "tag"})
    return figures


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--frames", type=int, default=240, help="frames per run; the first 60 (or up to 30 past a view's last tap) are warm-up")
    parser.add_argument("--cores", default="2,8")
    parser.add_argument("--views", default=",".join(VIEWS))
    parser.add_argument("--reference", default=default_reference())
    parser.add_argument("--build", action="append", help="a build folder (default build/release), or BUILD,DATA; repeatable")
    parser.add_argument("--leave-out", action="append", default=[], help="a run of the first build without these draws")
    parser.add_argument("--data", default=os.path.join(ROOT, "data"), help="the game's data folder")
    parser.add_argument("--pictures", help="a folder for each view's last frame (VIEW-CORES.png)")
    parser.add_argument("extra", nargs="*", help="after --: more shuttle-run options for the game's views")
    args = parser.parse_args()
    cores = [int(c) for c in args.cores.split(",")]
    views = args.views.split(",")
    if any(c not in CORES for c in cores) or any(v not in VIEWS for v in views):
        sys.exit("compare_frames: cores are 2 or 8, views " + ", ".join(VIEWS))
    if args.pictures:
        args.pictures = os.path.abspath(args.pictures)
        os.makedirs(args.pictures, exist_ok=True)
    builds = [(b.split(",", 1) + [args.data])[:2] for b in args.build or [os.path.join(ROOT, "build", "release")]]
    for build, _ in builds:
        if not os.access(os.path.join(build, "shuttle-run"), os.X_OK):
            sys.exit("compare_frames: no " + os.path.join(build, "shuttle-run") + " (build the release preset first)")
    # (label, build, data, leave-out): the first build under the views' own names
    variants = [("", *builds[0], "")] + [
        ("@" + os.path.basename(os.path.normpath(b)) + ("" if d == args.data else "," + os.path.basename(os.path.normpath(d))),
         b, d, "") for b, d in builds[1:]]
    variants += [(" -" + leave_out, *builds[0], leave_out) for leave_out in args.leave_out]

    with tempfile.TemporaryDirectory() as scratch:
        tools = os.path.join(ROOT, "build", "bench-render")
        build_tools(args.reference, tools)
        night = {}  # each data folder's copy at hour 21
        for data in {d for _, _, d, _ in variants}:
            night[data] = os.path.join(scratch, "night-data%d" % len(night))
            night_data(data, night[data])
        reference = [os.path.join(tools, "refscene"), "--mode", "town", "--shadows", "1", "--frames", str(args.frames)]
        programs = {"reference": (reference, WARM_UP_FRAMES, "")}
        first = {}  # each program's first build's program, for "vs first"
        for view in views:
            for label, build, data, leave_out in variants:
                command = [os.path.join(build, "shuttle-run"), *VIEWS[view], "--frames", str(args.frames), "--prefs",
                           os.path.join(scratch, "prefs.sqlite"), "--data", night[data] if view in NIGHT_VIEWS else data,
                           *args.extra]
                programs[view + label] = (command, warm_up(command), leave_out)
                first[view + label] = view
        shortest = max(skip for _, skip, _ in programs.values()) + MEASURED_FRAMES
        if args.frames < shortest:
            sys.exit(f"compare_frames: --frames {args.frames} leaves too few frames after the warm-up (at least {shortest})")
        print(f"load average before: {load()}", flush=True)
        figures = {(name, c): [] for name in programs for c in cores}
        for round_number in range(1, args.rounds + 1):
            for c in cores:
                for name, (command, skip, leave_out) in programs.items():
                    figures[(name, c)].append(run(command, skip, c, name, tools, scratch, args.pictures, leave_out))
            print(f"round {round_number} done, load average {load()}", flush=True)

    width = max(13, *(len(name) for name in programs))
    print(f"\n{'view':<{width}} {'cores':>5} {'p50 ms':>8} {'p90 ms':>8} {'draws':>6} {'triangles':>10} {'ratio':>6}"
          f" {'vs first':>8}")
    for c in cores:
        reference = figures[("reference", c)]
        for name in programs:
            rounds = figures[(name, c)]
            ratio = statistics.median(r["p50_ms"] / ref["p50_ms"] for r, ref in zip(rounds, reference))
            versus = ""
            if name in first:
                base = figures[(first[name], c)]
                versus = f"{statistics.median(r['p50_ms'] / b['p50_ms'] for r, b in zip(rounds, base)):>8.2f}"
            print(f"{name:<{width}} {c:>5} {statistics.median(r['p50_ms'] for r in rounds):>8.1f} "
                  f"{statistics.median(r['p90_ms'] for r in rounds):>8.1f} {statistics.median(r['draws_p50'] for r in rounds):>6.0f} "
                  f"{statistics.median(r['triangles_p50'] for r in rounds):>10.0f} {ratio:>6.2f} {versus}")
    print(f"load average after: {load()}")


if __name__ == "__main__":
    main()
