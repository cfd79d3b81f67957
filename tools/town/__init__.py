"""The driving scene's town as tools/town_layout.py lays it out: plan (the street grid, routes and
scene-data helpers) and levels (the fifteen levels and what the player is told)."""
