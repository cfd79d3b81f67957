#!/usr/bin/env python3
"""Writes the game's models into data/models as glTF 2.0 binary files (.glb), then checks them.
    python3 tools/make_models.py          write every model and check what was written
    python3 tools/make_models.py --check  only check the files already in data/models
Standard library only. The output is the same bytes on every run; commit it with this tool.

The files keep to the model contract the engine's loader reads (restated in its header):
  - one BIN chunk, one buffer; triangles (mode 4), 16-bit indices; POSITION and NORMAL (float
    VEC3) and COLOR_0 (float VEC4). COLOR_0's rgb is the surface colour (the colour space of
    data/materials/*.json), its alpha the paint mask: 1 takes the MeshDrawer's material colour
    and glow (white parts show the paint exactly), 0 keeps the part's own colour;
  - metres; +Y up, the model's front toward +Z and its right side at glTF -X. The loader mirrors X
    into the game's frame (+X right). The shapes here are written in the game's frame, so a
    van's door "at +x" opens on its right, and mirrored (positions, normals, node translations,
    rotations, triangle order) as the files are written;
  - the origin on the ground under the model's centre (a person's feet), nothing of a standing
    model below y = 0; the wheels are centred on their axle, along X;
  - the person's jointed nodes "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR" and its looping
    clip "walk" (1 s a cycle, LINEAR keys); materials and textures are not used.
The check reads every file back with the engine's own model reader (the C++ tool model_check,
built with the release preset on first use: see tools/models/check.py): the file's structure,
accessors and indices as the game reads them, then triangles with an area facing outward,
colours in range, the clips' keys, and each model's extent against the collider its prefab keeps
beside it. The model families are the package tools/models."""
import os
import sys

from models import MODELS
from models.check import check_all
from models.glb import write_glb

OUT = "data/models"


def main():
    if "--check" not in sys.argv[1:]:
        os.makedirs(OUT, exist_ok=True)
        for make in MODELS:
            write_glb(make(), os.path.join(OUT, make.__name__ + ".glb"))
    if check_all(MODELS, OUT):
        raise SystemExit("some models failed their check")


if __name__ == "__main__":
    main()
