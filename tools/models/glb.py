"""The glTF 2.0 binary writer: a Model in the game's frame written as a .glb file, mirrored into
glTF's axes (positions, normals, node translations, rotations and triangle order)."""
import json
import struct


def mirror_point(p):
    return (-p[0], p[1], p[2])


def mirror_rotation(q):
    return (q[0], -q[1], -q[2], q[3])


def write_glb(model, path, generator="Shuttle Run tools/make_models.py"):
    nodes, meshes, accessors, views = [], [], [], []
    blob = bytearray()

    def add_view(data, target=None):
        while len(blob) % 4:
            blob.append(0)
        view = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        blob.extend(data)
        views.append(view)
        return len(views) - 1

    def add_accessor(values, kind, component=5126, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[kind]
        flat = [c for v in values for c in (v if width > 1 else (v,))]
        fmt = "<%d%s" % (len(flat), "f" if component == 5126 else "H")
        accessor = {"bufferView": add_view(struct.pack(fmt, *flat), target), "componentType": component,
                    "count": len(values), "type": kind}
        if bounds:
            columns = list(zip(*values)) if width > 1 else [values]
            accessor["min"] = [min(c) for c in columns]
            accessor["max"] = [max(c) for c in columns]
        accessors.append(accessor)
        return len(accessors) - 1

    def add_node(node):
        index = len(nodes)
        entry = {"name": node.name}
        nodes.append(entry)
        if any(abs(c) > 0 for c in node.translation):
            entry["translation"] = [float(round(c, 6)) + 0.0 for c in mirror_point(node.translation)]
        if node.mesh is not None:
            mesh = node.mesh
            assert len(mesh.vertices) < 65536, model.name
            positions = [tuple(round(c, 6) + 0.0 for c in mirror_point(p)) for p, _, _ in mesh.vertices]
            normals = [tuple(round(c, 6) + 0.0 for c in mirror_point(n)) for _, n, _ in mesh.vertices]
            colours = [tuple(float(c) for c in col) for _, _, col in mesh.vertices]
            # Mirroring X turns each triangle's facing over: its order is reversed to keep it outward.
            indices = []
            for k in range(0, len(mesh.indices), 3):
                a, b, c = mesh.indices[k:k + 3]
                indices += [a, c, b]
            primitive = {"attributes": {"POSITION": add_accessor(positions, "VEC3", target=34962, bounds=True),
                                        "NORMAL": add_accessor(normals, "VEC3", target=34962),
                                        "COLOR_0": add_accessor(colours, "VEC4", target=34962)},
                         "indices": add_accessor(indices, "SCALAR", 5123, target=34963), "mode": 4}
            meshes.append({"name": node.name, "primitives": [primitive]})
            entry["mesh"] = len(meshes) - 1
        if node.children:
            entry["children"] = [add_node(child) for child in node.children]
        return index

    roots = [add_node(root) for root in model.roots]
    names = {n["name"]: k for k, n in enumerate(nodes)}
    animations = []
    for clip_name, channels in model.clips.items():
        samplers, targets = [], []
        for node_name, prop, times, values in channels:
            mirrored = [mirror_rotation(v) if prop == "rotation" else mirror_point(v) for v in values]
            mirrored = [tuple(round(c, 6) + 0.0 for c in v) for v in mirrored]
            samplers.append({"input": add_accessor(times, "SCALAR", bounds=True),
                             "output": add_accessor(mirrored, "VEC4" if prop == "rotation" else "VEC3"),
                             "interpolation": "LINEAR"})
            targets.append({"sampler": len(samplers) - 1, "target": {"node": names[node_name], "path": prop}})
        animations.append({"name": clip_name, "channels": targets, "samplers": samplers})
    while len(blob) % 4:
        blob.append(0)
    document = {"asset": {"version": "2.0", "generator": generator}, "scene": 0,
                "scenes": [{"name": model.name, "nodes": roots}], "nodes": nodes, "meshes": meshes,
                "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}]}
    if animations:
        document["animations"] = animations
    text = json.dumps(document, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(blob))
    out += struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob)
    with open(path, "wb") as f:
        f.write(out)
