#!/usr/bin/env python3
"""Draws the stream's emoji pictures (128 x 128 RGBA PNG) into content/stream/emoji.

Plain shapes only (discs, rings, arcs, stars), anti-aliased by 4x4
supersampling, written with zlib: no image library is needed.
Run from the repository root: python3 tools/make_stream_emoji.py
"""
import os

from flat_pictures import arc, bar, disc, png, render, star

SIZE = 128
OUT = os.path.join("content", "stream", "emoji")


def heart(x, y):
    x, y = x / 0.85, (y + 0.1) / 0.85
    return (x * x + y * y - 0.6) ** 3 - x * x * y ** 3 <= 0


YELLOW, DARK, RED, WHITE, BLUE, ORANGE = (255, 204, 51), (70, 40, 20), (230, 40, 70), (255, 255, 255), (80, 160, 255), (255, 120, 20)
FACE = [(disc(0, 0, 0.92), (200, 140, 20)), (disc(0, 0, 0.86), YELLOW)]
EYES = [(disc(-0.32, 0.25, 0.11), DARK), (disc(0.32, 0.25, 0.11), DARK)]

PICTURES = {
    "smile": FACE + EYES + [(arc(0, 0.05, 0.5, 0.1, 200, 340), DARK)],
    "laugh": FACE + [(arc(-0.32, 0.2, 0.13, 0.08, 20, 160), DARK), (arc(0.32, 0.2, 0.13, 0.08, 20, 160), DARK),
                     (lambda x, y: y < -0.1 and x * x + (y + 0.1) ** 2 <= 0.3, DARK),
                     (lambda x, y: y < -0.1 and x * x + (y + 0.1) ** 2 <= 0.3 and y > -0.25, WHITE),
                     (disc(-0.62, 0.0, 0.1), BLUE), (disc(0.62, 0.0, 0.1), BLUE)],
    "sad": FACE + EYES + [(arc(0, -0.6, 0.35, 0.1, 35, 145), DARK), (disc(0.42, 0.02, 0.07), BLUE)],
    "sleepy": FACE + [(bar(-0.45, 0.22, -0.2, 0.22, 0.08), DARK), (bar(0.2, 0.22, 0.45, 0.22, 0.08), DARK),
                      (disc(0, -0.38, 0.12), DARK)],
    "heart": [(heart, RED), (disc(-0.3, 0.28, 0.1), (255, 150, 170))],
    "star": [(star(0, 0, 0.95, 0.42), (255, 190, 0)), (star(0, 0, 0.75, 0.33), (255, 225, 80))],
    # the speed-up button's arrows, tinted by the button
    "arrow": [(lambda x, y: x >= -0.5 and abs(y) <= 0.75 * (0.7 - x) / 1.2, WHITE)],
    "fire": [(lambda x, y: x * x / 0.45 + (y + 0.25) ** 2 / 0.5 <= 1 or (y > 0 and abs(x) < 0.55 * (0.95 - y) and y < 0.95), ORANGE),
             (lambda x, y: x * x / 0.16 + (y + 0.35) ** 2 / 0.22 <= 1 or (y > -0.3 and abs(x) < 0.35 * (0.5 - y) and y < 0.5), YELLOW)],
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in PICTURES.items():
        png(os.path.join(OUT, name + ".png"), render(shapes, SIZE, SIZE), SIZE, SIZE)
        print("wrote", os.path.join(OUT, name + ".png"))
