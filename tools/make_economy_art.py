#!/usr/bin/env python3
"""Draws the economy's pictures: the coin (counter icon and flying piece) and
the upgrade screens' icons into content/economy, the computer's screen
pictures into content/room/screens and the galaxy rug's picture.

Plain shapes only, anti-aliased by 4x4 supersampling (flat_pictures).
Run from the repository root: python3 tools/make_economy_art.py
"""
import math
import os

from flat_pictures import arc, bar, box, disc, ellipse, png, polygon, render, star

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



# ---- the room's computer-screen pictures (content/room/screens) ---------------

SCREENS_OUT = os.path.join("content", "room", "screens")
W, H = 256, 160  # x runs to +-1.6 at this aspect


def bands(top, bottom, n=16, x0=-2, x1=2):
    """A vertical gradient from `top` to `bottom` colour in n bands."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3))
        out.append((box(x0, 1 - (i + 1) * 2 / n, x1, 1 - i * 2 / n + 0.01), c))
    return out


def code_lines(seed_colours):
    shapes = [(box(-2, -1, 2, 1), (22, 30, 60))]
    widths = [1.6, 1.1, 2.2, 0.8, 1.9, 1.3, 2.4, 0.9, 1.7]
    for i, w in enumerate(widths):
        y = 0.8 - i * 0.19
        indent = -1.4 + (i % 3) * 0.2
        shapes.append((box(indent, y - 0.05, indent + w, y + 0.05, 0.04), seed_colours[i % len(seed_colours)]))
    return shapes


def matrix():
    shapes = [(box(-2, -1, 2, 1), (0, 8, 0))]
    for col in range(14):
        x = -1.5 + col * 0.23
        for row in range(10):
            if (col * 7 + row * 3) % 5 == 0:
                continue
            y = 1 - row * 0.2 - (col % 3) * 0.06
            g = 90 + ((col * 37 + row * 53) % 165)
            shapes.append((box(x, y - 0.13, x + 0.12, y, 0.03), (20, g, 40)))
    return shapes


SCREENS = {
    "code": code_lines([(120, 220, 255), (255, 200, 90), (140, 255, 160), (255, 120, 160)]),
    "game": bands((110, 190, 255), (200, 235, 255), 12) + [
        (ellipse(-0.9, -1.4, 1.3, 0.9), (80, 180, 90)), (ellipse(1.0, -1.5, 1.5, 0.95), (60, 160, 80)),
        (box(-2, -1, 2, -0.62), (150, 100, 60)), (box(-2, -0.66, 2, -0.56), (90, 200, 90)),
        (box(-0.35, -0.56, -0.05, -0.1, 0.05), (230, 60, 60)), (disc(-0.2, -0.02, 0.12), (250, 210, 180)),
        (box(0.4, 0.0, 0.9, 0.18), (190, 120, 60)), (disc(0.55, 0.4, 0.09), (255, 210, 40)),
        (disc(0.8, 0.4, 0.09), (255, 210, 40)), (disc(1.2, 0.7, 0.16), (255, 255, 255))],
    "chat": [(box(-2, -1, 2, 1), (30, 24, 48))] + [
        (box(-1.45 + (i % 2) * 0.5, 0.62 - i * 0.38, 0.35 + (i % 2) * 1.1, 0.9 - i * 0.38, 0.12), c)
        for i, c in enumerate([(120, 90, 220), (250, 90, 150), (70, 170, 230), (240, 180, 60), (110, 200, 140)])],
    "stats": [(box(-2, -1, 2, 1), (18, 22, 34))] + [
        (box(-1.4 + i * 0.34, -0.8, -1.2 + i * 0.34, -0.8 + h), (90, 200, 255) if i % 2 else (150, 110, 255))
        for i, h in enumerate([0.4, 0.7, 0.5, 1.0, 0.8, 1.3, 1.1, 1.5])] + [
        (bar(-1.4, 0.0, -0.4, 0.5, 0.05), (255, 200, 80)), (bar(-0.4, 0.5, 0.6, 0.3, 0.05), (255, 200, 80)),
        (bar(0.6, 0.3, 1.4, 0.85, 0.05), (255, 200, 80))],
    "matrix": matrix(),
    "wallpaper": bands((255, 150, 90), (120, 60, 160), 16) + [
        (disc(0.5, 0.15, 0.35), (255, 230, 140)),
        (polygon((-2, -1), (-1.1, 0.1), (-0.4, -0.5), (0.3, 0.2), (1.2, -0.6), (2, -0.2), (2, -1)), (60, 30, 90)),
        (polygon((-2, -1), (-0.6, -0.35), (0.5, -0.8), (1.4, -0.4), (2, -1)), (40, 20, 60))],
    "pizza": [(box(-2, -1, 2, 1), (250, 240, 225)), (disc(0, 0, 0.86), (255, 255, 255)), (disc(0, 0, 0.74), (235, 170, 80)),
              (disc(0, 0, 0.64), (230, 70, 50))] + [
        (disc(0.42 * math.cos(a), 0.42 * math.sin(a), 0.1), (250, 235, 180))
        for a in [0.3, 1.4, 2.5, 3.6, 4.7, 5.6]] + [(disc(0, 0, 0.1), (120, 160, 60))],
    "nosignal": [(box(-2, -1, 2, 1), (40, 40, 46))] + [
        (box(-1.6 + i * 0.46, -1, -1.14 + i * 0.46, 1), c)
        for i, c in enumerate([(200, 200, 200), (220, 210, 60), (60, 200, 210), (70, 200, 80), (200, 70, 200),
                               (210, 60, 60), (60, 70, 210)])] + [(box(-0.9, -0.2, 0.9, 0.2, 0.08), (20, 20, 24))],
    "error": [(box(-2, -1, 2, 1), (30, 80, 200)), (disc(-0.3, 0.3, 0.08), (255, 255, 255)),
              (disc(0.3, 0.3, 0.08), (255, 255, 255)), (arc(0, -0.35, 0.45, 0.09, 35, 145), (255, 255, 255)),
              (box(-1.2, -0.75, 1.2, -0.68), (200, 220, 255))],
}

# The galaxy rug's picture (content/room/upgrades).
GALAXY = [(box(-2, -1, 2, 1), (24, 20, 58)), (ellipse(-0.4, 0.1, 1.1, 0.5), (60, 40, 120)),
          (ellipse(0.5, -0.2, 0.8, 0.35), (90, 50, 140)), (disc(0, 0, 0.22), (250, 220, 140))] + [
    (star(x, y, r, r * 0.45), (255, 255, 255)) for x, y, r in
    [(-1.4, 0.7, 0.09), (1.3, 0.6, 0.07), (-0.9, -0.7, 0.06), (0.9, -0.75, 0.08), (1.6, -0.1, 0.05),
     (-1.7, -0.2, 0.05), (0.2, 0.8, 0.06), (-0.2, -0.5, 0.04)]]

# Round button pictures of the overview (content/economy).
ROUND = {"round": [(disc(0, 0, 0.96), WHITE)], "ring": [(arc(0, 0, 0.88, 0.12), WHITE)]}


def write(path, shapes, w, h):
    png(path, render(shapes, w, h), w, h)
    print("wrote", path)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, (shapes, w, h) in ICONS.items():
        write(os.path.join(OUT, name + ".png"), shapes, w, h)
    os.makedirs(SCREENS_OUT, exist_ok=True)
    for name, shapes in SCREENS.items():
        write(os.path.join(SCREENS_OUT, name + ".png"), shapes, W, 256 if name == "matrix" else H)
    write(os.path.join("content", "room", "upgrades", "rug_galaxy.png"), GALAXY, 256, 192)
    for name, shapes in ROUND.items():
        write(os.path.join(OUT, name + ".png"), shapes, 128, 128)
