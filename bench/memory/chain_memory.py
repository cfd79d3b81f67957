#!/usr/bin/env python3
"""The windowed game's memory over all fifteen levels.

Plays `shuttle-run --autopilot --chain` in a window (under Xvfb at 1280 x 800 when there is no
display) from a fresh preferences file, samples the process's resident memory every 50 ms and,
when each level is won, records its resident memory (VmRSS), the peak so far (VmHWM) and what the
memory is made of, from /proc/<pid>/smaps:

  heap      anonymous read-write memory: malloc's heap and arenas, ours and the GL driver's alike
  jit       anonymous executable memory: the shaders llvmpipe compiled to machine code
  gpu       the driver's shared buffers (/dev/dri, memfd, SysV shared memory: window images)
  game      the shuttle-run executable's pages
  driver    Mesa's and LLVM's libraries (libgallium, *_dri.so, libLLVM, libGL*, libEGL, libglapi)
  libs      every other shared library (C++ runtime, SDL, Bullet, SQLite...)
  other     stacks, vdso and the rest

Usage (from the repository root, after `cmake --build --preset release --target shuttle-run`):
  python3 bench/memory/chain_memory.py [--build build/release] [--json out.json] [-- extra shuttle-run options]
The environment passes through, so e.g. LP_NUM_THREADS=2 or MALLOC_ARENA_MAX=2 can be compared.
Exit code: the game's (0 when all fifteen levels were won).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SAMPLE_SECONDS = 0.05
WON = re.compile(r"Autopilot: level (\d+) (won|lost)")
DRIVING = re.compile(r"Autopilot: driving level (\d+)")
DRIVER_LIBRARIES = ("libgallium", "_dri.so", "libLLVM", "libGL", "libEGL", "libglapi", "libgbm", "libdrm", "libxcb-glx",
                    "libvulkan", "libGLX")


def read_status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM", "Threads"):
                values[key] = int(rest.split()[0])
    return values


def categorise(pid, executable):
    """Resident kilobytes of each kind of mapping."""
    kinds = dict.fromkeys(("heap", "jit", "gpu", "game", "driver", "libs", "other"), 0)
    kind = "other"
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+$", fields[0]):
                perms, path = fields[1], " ".join(fields[5:])
                if path in ("", "[heap]"):
                    kind = "jit" if "x" in perms else "heap"
                elif path.startswith(("/dev/dri", "/memfd:", "/SYSV", "/dev/shm", "/dev/zero")):
                    kind = "gpu"
                elif os.path.realpath(path) == executable:
                    kind = "game"
                elif any(name in path for name in DRIVER_LIBRARIES):
                    kind = "driver"
                elif path.startswith("/") and ".so" in path:
                    kind = "libs"
                else:
                    kind = "other"
            elif fields[0] == "Rss:":
                kinds[kind] += int(fields[1])
    return kinds


def mb(kb):
    return round(kb / 1024, 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the build folder holding shuttle-run")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("extra", nargs="*", help="more shuttle-run options (after --)")
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):  # start again inside a virtual display of the reference size
        xvfb = shutil.which("xvfb-run")
        if not xvfb:
            sys.exit("chain_memory: no display and no xvfb-run (scripts/setup installs it)")
        os.execv(xvfb, [xvfb, "-a", "-s", "-screen 0 1280x800x24", sys.executable] + sys.argv)

    executable = os.path.realpath(os.path.join(args.build, "shuttle-run"))
    with tempfile.TemporaryDirectory() as scratch:
        # Line-buffered, so each level's line arrives while the game is still at its end.
        command = ["stdbuf", "-oL", executable, "--autopilot", "--chain", "--prefs", os.path.join(scratch, "prefs.sqlite")] + args.extra
        game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        level, peaks, levels = 0, {}, []
        lock = threading.Lock()
        done = threading.Event()

        def sample():
            while not done.is_set():
                try:
                    rss = read_status(game.pid)["VmRSS"]
                except (OSError, KeyError):
                    return
                with lock:
                    peaks[level] = max(peaks.get(level, 0), rss)
                time.sleep(SAMPLE_SECONDS)

        sampler = threading.Thread(target=sample, daemon=True)
        sampler.start()
        started = time.monotonic()
        for line in game.stdout:
            if m := DRIVING.search(line):
                with lock:
                    level = int(m.group(1))
            elif (m := WON.search(line)) and m.group(2) == "won":
                try:
                    status = read_status(game.pid)
                    kinds = categorise(game.pid, executable)
                except OSError:
                    break
                with lock:
                    entry = {"level": int(m.group(1)), "seconds": round(time.monotonic() - started),
                             "rssMb": mb(status["VmRSS"]), "levelPeakMb": mb(max(peaks.get(level, 0), status["VmRSS"])),
                             "hwmMb": mb(status["VmHWM"]), "threads": status["Threads"],
                             "madeOfMb": {k: mb(v) for k, v in kinds.items()}}
                levels.append(entry)
                print(f"level {entry['level']:2}: {entry['rssMb']:6.1f} MB resident, {entry['levelPeakMb']:6.1f} MB "
                      f"at most while driving it, peak {entry['hwmMb']:6.1f} MB, {entry['threads']} threads "
                      f"({entry['seconds']} s)", flush=True)
            elif "[error]" in line or "Autopilot: level" in line and "lost" in line:
                print(line.rstrip(), flush=True)
        code = game.wait()
        done.set()

    if not levels:
        print(f"chain_memory: no level was won (exit {code})")
        return code or 1
    first, last = levels[0], levels[-1]
    # VmHWM is kept by the kernel and may miss a peak that was given back quickly; the samples may
    # miss a short one: the peak is the higher of the two.
    peak = max(max(entry["hwmMb"], entry["levelPeakMb"]) for entry in levels)
    summary = {"levels": levels, "peakMb": peak, "growthMb": round(last["rssMb"] - first["rssMb"], 1),
               "exitCode": code}
    print(f"peak {summary['peakMb']} MB; resident after level {first['level']} {first['rssMb']} MB, after level "
          f"{last['level']} {last['rssMb']} MB: growth {summary['growthMb']} MB over {len(levels)} levels")
    print("after the last level, resident MB by kind: " +
          ", ".join(f"{k} {v}" for k, v in last["madeOfMb"].items()))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(summary, f, indent=2)
    return code


if __name__ == "__main__":
    sys.exit(main())
