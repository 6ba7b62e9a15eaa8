#!/usr/bin/env python3
"""Draws the mini-games' flat pictures (RGBA PNG) into content/minigames/art:
the guide dot and the spark of the cable trace, the arrow of the signal
swipes and the balloon of the gift rain. White where the game tints them.
Run from the repository root: python3 tools/make_minigame_art.py
"""
import os

from flat_pictures import bar, box, disc, ellipse, png, polygon, render, star

OUT = os.path.join("content", "minigames", "art")
WHITE = (255, 255, 255)


def picture(name, shapes, width, height):
    png(os.path.join(OUT, name), render(shapes, width, height), width, height)


def main():
    os.makedirs(OUT, exist_ok=True)
    picture("dot.png", [(disc(0, 0, 0.9), WHITE)], 32, 32)
    picture("spark.png", [(star(0, 0, 0.98, 0.42), (255, 214, 74)), (disc(0, 0, 0.3), WHITE)], 64, 64)
    picture("arrow.png", [(box(-0.9, -0.22, 0.15, 0.22, 0.08), WHITE),
                          (polygon((0.05, 0.62), (0.95, 0.0), (0.05, -0.62)), WHITE)], 96, 96)
    picture("balloon.png", [(bar(0.0, -0.62, 0.05, -0.98, 0.05), (120, 120, 120)),
                            (polygon((-0.1, -0.66), (0.1, -0.66), (0.0, -0.56)), WHITE),
                            (ellipse(0.0, 0.1, 0.55, 0.68), WHITE),
                            (ellipse(-0.2, 0.35, 0.1, 0.16), (255, 255, 255))], 96, 128)


if __name__ == "__main__":
    main()
