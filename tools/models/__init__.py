"""The game's models as a package of model families, written by tools/make_models.py:
  palette     the colours and paint mask
  mesh        the shapes (Mesh), profiles, window panes, Node and Model
  glb         the glTF 2.0 binary writer (also used by tools/town_layout.py for the town's blocks)
  van, cockpit, wheels, car, passengers, trees, street   one family of models each
  check       the check of written files through the engine's own model reader (model_check)
MODELS lists every model of data/models in the order they are written; each is a function
returning its Model, named as its file."""
from .car import car, car_far
from .cockpit import van_cockpit, van_steering_wheel
from .passengers import person, person_b, person_b_far, person_far, person_seated, person_seated_b
from .street import barrier, bench, street_lamp
from .trees import pine, pine_far, tree, tree_far
from .van import van
from .wheels import car_wheel, wheel

MODELS = [van, wheel, car, car_wheel, person, person_b, person_seated, person_seated_b, tree, pine, street_lamp, barrier, bench, tree_far,
          pine_far, car_far, person_far, person_b_far, van_cockpit, van_steering_wheel]
