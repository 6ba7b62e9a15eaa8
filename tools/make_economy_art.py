#!/usr/bin/env python3
"""Draws the economy's pictures into content/economy: the coin (counter icon
and flying piece) and the upgrade screens' icons.

Plain shapes only, anti-aliased by 4x4 supersampling (flat_pictures).
Run from the repository root: python3 tools/make_economy_art.py
"""
import os

from flat_pictures import arc, bar, box, disc, png, polygon, render, star

OUT = os.path.join("content", "economy")

GOLD_DARK, GOLD, GOLD_LIGHT, WHITE = (196, 120, 20), (255, 190, 40), (255, 226, 120), (255, 255, 255)

COIN = [(disc(0, 0, 0.96), GOLD_DARK), (disc(0, 0, 0.84), GOLD), (disc(0, 0, 0.66), GOLD_DARK),
        (disc(0, 0, 0.6), GOLD), (star(0, 0, 0.48, 0.2), GOLD_LIGHT), (arc(0, 0, 0.9, 0.06, 100, 160), GOLD_LIGHT)]

ICONS = {
    "coin": (COIN, 96, 96),
    # the upgrade button's and the world buttons' arrow
    "arrow_up": ([(polygon((-0.7, 0.05), (0, 0.85), (0.7, 0.05)), WHITE), (box(-0.3, -0.85, 0.3, 0.1), WHITE)], 96, 96),
    # the rewarded offers' video badge
    "video": ([(box(-0.85, -0.55, 0.4, 0.55, 0.15), WHITE), (polygon((0.45, 0), (0.9, 0.4), (0.9, -0.4)), WHITE)],
              96, 96),
    "back": ([(polygon((-0.8, 0), (0, 0.75), (0, -0.75)), WHITE), (box(-0.1, -0.28, 0.8, 0.28), WHITE)], 96, 96),
    "check": ([(bar(-0.6, 0.0, -0.15, -0.45, 0.25), WHITE), (bar(-0.15, -0.45, 0.7, 0.55, 0.25), WHITE)], 96, 96),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, (shapes, w, h) in ICONS.items():
        path = os.path.join(OUT, name + ".png")
        png(path, render(shapes, w, h), w, h)
        print("wrote", path)
