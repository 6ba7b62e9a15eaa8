#!/usr/bin/env python3
"""Draws the hand tutorials' pointing hand (120 x 170 RGBA PNG) into
content/ui/tutorial, with its SpriteInfo: the fingertip, in pixels from the
bottom-left corner, is the picture's pivot, so the hand presses, holds and
slides on the very spot it points at. The shadow is the same picture tinted.
Run from the repository root: python3 tools/make_tutorial_art.py
"""
import json
import os

from flat_pictures import box, disc, ellipse, png, render

OUT = os.path.join("content", "ui", "tutorial")
W, H = 120, 170
ASPECT = W / H

SKIN = (255, 218, 188)
LINE = (126, 84, 62)
SLEEVE = (64, 132, 230)
NAIL = (255, 236, 222)

# Coordinates: y from -1 (bottom) to 1 (top), x in the same units.
FINGER = (-0.30, 0.02, -0.03, 0.93, 0.135)
TIP = (-0.165, 0.86)


def hand(grow):
    """The hand's shapes, each grown by `grow` (the outline is a grown copy)."""
    g = grow
    x0, y0, x1, y1, r = FINGER
    return [
        box(x0 - g, y0 - g, x1 + g, y1 + g, r + g),                    # index finger
        box(-0.50 - g, -0.72 - g, 0.62 + g, 0.22 + g, 0.26 + g),       # fist
        disc(0.12, 0.17, 0.15 + g), disc(0.33, 0.14, 0.15 + g), disc(0.51, 0.08, 0.14 + g),  # knuckles
        ellipse(-0.50, -0.16, 0.17 + g, 0.30 + g),                     # thumb
    ]


def shapes():
    out = [(s, LINE) for s in hand(0.045)]
    out += [(s, SKIN) for s in hand(0)]
    x0, _, x1, y1, _ = FINGER
    out.append((ellipse((x0 + x1) / 2, y1 - 0.12, 0.085, 0.07), NAIL))
    out.append((box(-0.46, -1.0, 0.58, -0.70, 0.05), SLEEVE))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "hand.png"), render(shapes(), W, H), W, H)
    tip = [round((TIP[0] / ASPECT + 1) / 2 * W), round((TIP[1] + 1) / 2 * H)]
    with open(os.path.join(OUT, "hand.png.json"), "w") as f:
        json.dump({"type": "SpriteInfo", "pivot": tip}, f)
        f.write("\n")


if __name__ == "__main__":
    main()
