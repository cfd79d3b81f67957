#!/usr/bin/env python3
"""Prints the folder-level include graph of src/ and fails on an include that runs against the layers.

    python3 tools/include_graph.py [SRC]    # SRC defaults to this tree's src/; exit 1 on an arrow back

Each line is "from -> to (n)": n of the files in folder `from` include a header of folder `to`
(includes are written from src/, e.g. "platform/render/Camera.h"). The layers run one way: the
engine (platform/...) knows nothing of the game's folders, the UI nothing of the SDKs, the
renderer nothing of the vehicle, and the in-game display nothing of the mission (the mission
writes the display's flags, not the other way round).
"""
import collections
import pathlib
import re
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent / "src"
GAME_FOLDERS = ("ads", "ambience", "flow", "hud", "mission", "state", "app")
SDK_FOLDERS = ("platform/sdk",)

# (what may not include, what it may not include, why)
FORBIDDEN = [
    (("platform",), GAME_FOLDERS, "the engine includes nothing of the game"),
    (("platform/ui",), SDK_FOLDERS, "the UI knows nothing of the SDKs"),
    (("platform/render",), ("platform/vehicle",), "the renderer knows nothing of the vehicle"),
    (("hud",), ("mission",), "the in-game display knows nothing of the mission"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def within(folder, roots):
    return any(folder == root or folder.startswith(root + "/") for root in roots)


def include_graph(source=SOURCE):
    """{(from folder, to folder): set of including files}, folders relative to `source`."""
    edges = collections.defaultdict(set)
    for path in sorted(source.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.parent.relative_to(source).as_posix()
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = (source / included) if (source / included).exists() else (path.parent / included)
            if not target.exists():
                continue  # a header from outside src/
            to = target.resolve().parent.relative_to(source.resolve()).as_posix()
            if to != folder:
                edges[(folder, to)].add(path.relative_to(source).as_posix())
    return edges


def arrows_back(edges):
    for (origin, to), files in sorted(edges.items()):
        for sources, targets, why in FORBIDDEN:
            if within(origin, sources) and within(to, targets):
                yield origin, to, sorted(files), why


def main():
    edges = include_graph(pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else SOURCE)
    for (origin, to), files in sorted(edges.items()):
        print(f"{origin} -> {to} ({len(files)})")
    bad = list(arrows_back(edges))
    for origin, to, files, why in bad:
        print(f"error: {origin} -> {to}: {why}; included from {', '.join(files)}", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
