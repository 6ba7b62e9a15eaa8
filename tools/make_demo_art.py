#!/usr/bin/env python3
"""Draws the demo room's pictures into content/demo/ as PNG files.

Everything is drawn here from code, so the pictures are ours and can be
made again at any time:  python3 tools/make_demo_art.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "demo")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes 0..255, y down."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def rounded_box_alpha(x, y, w, h, r):
    # Signed distance to a rounded rectangle, antialiased over one pixel.
    qx = abs(x + 0.5 - w / 2) - (w / 2 - r)
    qy = abs(y + 0.5 - h / 2) - (h / 2 - r)
    d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return 1 - smooth(-0.5, 0.5, d)


def panel(x, y):
    a = rounded_box_alpha(x, y, 256, 128, 28)
    shade = 255 - 18 * y / 128
    return (shade, shade, 255, 235 * a)


def button(x, y):
    a = rounded_box_alpha(x, y, 256, 96, 46)
    t = y / 96
    return (236 - 30 * t, 64 - 20 * t, 92 - 20 * t, 255 * a)


def avatar(x, y):
    cx, cy = x + 0.5 - 64, y + 0.5 - 64
    d = math.hypot(cx, cy)
    a = 1 - smooth(60, 62, d)
    if d > 56:
        return (255, 255, 255, 255 * a)  # white ring
    r, g, b = 255, 214, 170  # face
    if cy < -14 and d > 34:
        r, g, b = 70, 44, 30  # hair
    for ex in (-18, 18):
        if math.hypot(cx - ex, cy + 2) < 6:
            r, g, b = 30, 30, 40
    if 14 < cy < 22 and abs(cx) < 16 and math.hypot(cx, cy - 4) > 12:
        r, g, b = 200, 70, 80  # smile
    return (r, g, b, 255 * a)


def wood(x, y):
    plank = y // 32
    grain = math.sin((x + plank * 37) * 0.09 + math.sin(y * 0.4 + plank) * 1.6) * 0.5 + 0.5
    seam = 0.55 if y % 32 < 2 or (x + plank * 53) % 128 < 2 else 1.0
    base = (176, 122, 76) if plank % 2 == 0 else (166, 112, 70)
    k = (0.85 + 0.15 * grain) * seam
    return (base[0] * k, base[1] * k, base[2] * k, 255)


def screen(x, y):
    t = y / 80
    r, g, b = 30 + 30 * t, 60 + 60 * t, 140 + 90 * t
    if 10 < y < 70 and 8 < x < 120 and y % 12 < 3 and x < 30 + (y * 37) % 90:
        r, g, b = 120, 255, 170  # lines of chat
    return (r, g, b, 255)


def poster(x, y):
    cx, cy = x - 48, y - 64
    r, g, b = 250, 205, 90
    if math.hypot(cx, cy + 8) < 26:
        r, g, b = 235, 80, 110
    if abs(cy - 40) < 6 and abs(cx) < 30:
        r, g, b = 60, 60, 90
    edge = x < 4 or y < 4 or x > 91 or y > 123
    return (255, 255, 255, 255) if edge else (r, g, b, 255)


def rug(x, y):
    d = max(abs(x - 64), abs(y - 64))
    band = (d // 10) % 2
    return (120, 60, 120, 255) if band else (200, 120, 90, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("panel.png", 256, 128, panel)
    write_png("button.png", 256, 96, button)
    write_png("avatar.png", 128, 128, avatar)
    write_png("wood.png", 128, 128, wood)
    write_png("screen.png", 128, 80, screen)
    write_png("poster.png", 96, 128, poster)
    write_png("rug.png", 128, 128, rug)


if __name__ == "__main__":
    main()
