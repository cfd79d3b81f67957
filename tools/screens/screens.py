#!/usr/bin/env python3
"""Helpers of scripts/screens (standard library only).

  screens.py data OUT EDIT...         copy data/ to OUT and apply each EDIT (below)
  screens.py prefs FILE KEY=VALUE...  write a preferences file holding these integer values
  screens.py compare A B              how many pixels of two PNGs differ by more than 8 levels;
                                      exit 1 when more than 0.5 % of them do, or the sizes differ

An EDIT of a data copy is one of
  FILE:OBJECT.FIELD=JSON              an object's own field (position, rotation, active...)
  FILE:OBJECT:COMPONENT.FIELD=JSON    a field of the object's first component of that type
  FILE:.FIELD=JSON                    a field at the top of the file (e.g. roster.json:.scenes=["x"])
  +SOURCE                             copy SOURCE (a file of tools/screens) into OUT's scenes/
where FILE is relative to the data folder and OBJECT a path of names from the file's top objects,
e.g. prefabs/Levels.prefab.json:Levels/StartPoints/startPoint1.position=[142.5,0.2,144].
"""
import json
import pathlib
import shutil
import sqlite3
import struct
import sys
import zlib

TOOL_DIR = pathlib.Path(__file__).resolve().parent


def strip_comments(text):
    """Scene data is JSON with // and /* */ comments; strings may hold slashes."""
    out, i, n, in_string = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_string:
            step = 2 if c == "\\" else 1
            out.append(text[i:i + step])
            i += step
            in_string = c != '"'
        elif c == '"':
            in_string = True
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def find_object(document, path):
    objects = document.get("objects") or [document["object"]]
    found = None
    for name in path.split("/"):
        found = next((o for o in objects if o.get("name") == name), None)
        if found is None:
            raise SystemExit(f"screens.py: no object '{name}' on the path '{path}'")
        objects = found.get("children", [])
    return found


def apply_edit(data_dir, edit):
    if edit.startswith("+"):
        source = TOOL_DIR / edit[1:]
        shutil.copy(source, data_dir / "scenes" / source.name)
        return
    target, value = edit.split("=", 1)
    file_name, where = target.split(":", 1)
    path = data_dir / file_name
    document = json.loads(strip_comments(path.read_text()))
    place, field = where.rsplit(".", 1)
    if place == "":
        holder = document
    else:
        object_path, _, component = place.partition(":")
        holder = find_object(document, object_path)
        if component:
            holder = next((c for c in holder.get("components", []) if c.get("type") == component), None)
            if holder is None:
                raise SystemExit(f"screens.py: no {component} on '{object_path}' in {file_name}")
    holder[field] = json.loads(value)
    path.write_text(json.dumps(document))


def make_data(out, edits):
    """OUT exists only once every edit is made, so a failed edit fails the picture's run."""
    out = pathlib.Path(out)
    staging = out.with_name(out.name + ".partial")
    for folder in (out, staging):
        if folder.exists():
            shutil.rmtree(folder)
    shutil.copytree(pathlib.Path(__file__).resolve().parents[2] / "data", staging)
    for edit in edits:
        apply_edit(staging, edit)
    staging.rename(out)


def make_prefs(file_name, pairs):
    pathlib.Path(file_name).unlink(missing_ok=True)
    with sqlite3.connect(file_name) as db:
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT")
        for pair in pairs:
            key, value = pair.split("=", 1)
            db.execute("INSERT INTO prefs (key, value) VALUES (?, ?)", (key, int(value)))
    db.close()


def read_png(file_name):
    """Width, height, channels and the unfiltered rows of an 8-bit, non-interlaced PNG."""
    data = pathlib.Path(file_name).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"screens.py: {file_name} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise SystemExit(f"screens.py: {file_name}: only 8-bit grey, RGB or RGBA PNGs without interlacing")
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            up_left = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def compare(a, b, levels=8, share=0.005):
    wa, ha, ca, rows_a = read_png(a)
    wb, hb, cb, rows_b = read_png(b)
    if (wa, ha, ca) != (wb, hb, cb):
        print(f"{a}: {wa}x{ha} against {wb}x{hb}")
        return 1
    differing = 0
    for row_a, row_b in zip(rows_a, rows_b):
        if row_a == row_b:
            continue
        for x in range(0, wa * ca, ca):
            if any(abs(row_a[x + c] - row_b[x + c]) > levels for c in range(ca)):
                differing += 1
    fraction = differing / (wa * ha)
    print(f"{pathlib.Path(a).name}: {differing} of {wa * ha} pixels differ ({fraction:.3%})")
    return 0 if fraction <= share else 1


def main(args):
    if len(args) >= 2 and args[0] == "data":
        make_data(args[1], args[2:])
    elif len(args) >= 2 and args[0] == "prefs":
        make_prefs(args[1], args[2:])
    elif len(args) == 3 and args[0] == "compare":
        return compare(args[1], args[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
