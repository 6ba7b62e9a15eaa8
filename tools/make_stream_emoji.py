#!/usr/bin/env python3
"""Draws the stream's emoji pictures (128 x 128 RGBA PNG) into content/stream/emoji.

Plain shapes only (discs, rings, arcs, stars), anti-aliased by 4x4
supersampling, written with zlib: no image library is needed.
Run from the repository root: python3 tools/make_stream_emoji.py
"""
import math
import os
import struct
import zlib

SIZE = 128
SS = 4  # samples per pixel side
OUT = os.path.join("content", "stream", "emoji")


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def render(shapes):
    """shapes: list of (inside(x, y) -> bool, (r, g, b)); later shapes paint over earlier ones."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / SIZE * 2 - 1
                    y = 1 - (py + (sy + 0.5) / SS) / SIZE * 2
                    colour = None
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    if colour:
                        for i in range(3):
                            acc[i] += colour[i]
                        acc[3] += 255
            n = SS * SS
            a = acc[3] / n
            row += [int(acc[i] / max(1, acc[3] / 255)) if a else 0 for i in range(3)] + [int(a)]
        rows.append(row)
    return rows


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def arc(cx, cy, r, width, lo, hi):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        ang = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return abs(d - r) <= width / 2 and lo <= ang <= hi
    return inside


def bar(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2
    return inside


def star(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(90 + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    def inside(x, y):
        hit = False
        for i in range(10):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % 10]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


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
        png(os.path.join(OUT, name + ".png"), render(shapes))
        print("wrote", os.path.join(OUT, name + ".png"))
