"""The models' colours: (r, g, b, paint mask). A mask of 1 takes the MeshDrawer's material colour
(white shows the paint exactly) and glow; 0 keeps the part's own colour."""
PAINT = (1.0, 1.0, 1.0, 1.0)          # takes the material's colour
LINING = (0.20, 0.22, 0.26, 0.0)      # inside of the van's walls
FLOOR = (0.17, 0.17, 0.19, 0.0)
FABRIC = (0.24, 0.27, 0.36, 0.0)
GLASS = (0.16, 0.22, 0.30, 0.0)
DARK = (0.07, 0.07, 0.08, 0.0)        # wheel wells, grille slots
TRIM = (0.20, 0.20, 0.22, 0.0)        # bumpers, rubber
HEADLIGHT = (0.96, 0.95, 0.86, 0.0)
TAILLIGHT = (0.78, 0.08, 0.06, 0.0)
INDICATOR = (0.95, 0.55, 0.10, 0.0)
PLATE = (0.92, 0.92, 0.88, 0.0)
TYRE = (0.08, 0.08, 0.09, 0.0)
RIM = (0.72, 0.73, 0.75, 0.0)
SHOES = (0.12, 0.10, 0.09, 0.0)
EYES = (0.08, 0.07, 0.07, 0.0)
BARK = (0.40, 0.28, 0.18, 0.0)
LEAVES = [(0.22, 0.48, 0.20, 0.0), (0.27, 0.53, 0.22, 0.0), (0.19, 0.42, 0.18, 0.0)]
NEEDLES = [(0.15, 0.36, 0.20, 0.0), (0.18, 0.40, 0.22, 0.0)]
POLE = (0.22, 0.23, 0.25, 0.0)
WOOD = (0.55, 0.36, 0.20, 0.0)
WHITE = (0.93, 0.93, 0.91, 0.0)
