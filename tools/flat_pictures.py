"""Flat pictures for the game's content tools: shapes as inside(x, y) tests,
drawn over each other with 4x4 supersampling and written as RGBA PNG with
zlib, so no image library is needed.

Coordinates run from -1 to 1 on the picture's height (y up); x keeps the
same scale, so a wide picture reaches past 1 on x.
"""
import math
import struct
import zlib

SS = 4  # samples per pixel side


def png(path, pixels, width, height):
    # Unfiltered rows: flat colours repeat whole pixels, which deflate better than any filter's residues.
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def render(shapes, width=128, height=128):
    """shapes: list of (inside(x, y) -> bool, (r, g, b)); later shapes paint over
    earlier ones. y runs from -1 (bottom) to 1 (top); x keeps the same scale."""
    aspect = width / height
    top_first = shapes[::-1]
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / width * 2 - 1) * aspect
                    y = 1 - (py + (sy + 0.5) / SS) / height * 2
                    for inside, c in top_first:
                        if inside(x, y):
                            for i in range(3):
                                acc[i] += c[i]
                            acc[3] += 255
                            break
            a = acc[3] / (SS * SS)
            row += [int(acc[i] / max(1, acc[3] / 255)) if a else 0 for i in range(3)] + [int(a)]
        rows.append(row)
    return rows


# --- shapes -------------------------------------------------------------------

def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def disc(cx, cy, r):
    return ellipse(cx, cy, r, r)


def box(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        dx = max(x0 + r - x, 0, x - x1 + r)
        dy = max(y0 + r - y, 0, y - y1 + r)
        return x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= r * r
    return inside


def arc(cx, cy, r, width, lo=0, hi=360):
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


def polygon(*pts):
    def inside(x, y):
        hit = False
        for i in range(len(pts)):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def star(cx, cy, outer, inner):
    return polygon(*[(cx + (outer if i % 2 == 0 else inner) * math.cos(math.radians(90 + i * 36)),
                      cy + (outer if i % 2 == 0 else inner) * math.sin(math.radians(90 + i * 36))) for i in range(10)])
