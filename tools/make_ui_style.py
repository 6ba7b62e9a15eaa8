"""The pictures of the game's one visual style, written to content/ui/style/:
nine-slice panels and buttons, their soft shadow, the pill of small tags,
the loading spotlight, its glow and the icons that stand beside a word or instead of
it. Everything is drawn white (or grey) on transparent, so an Image's colour
tints it; shapes are signed distances, so edges are smooth at any size.

    python3 tools/make_ui_style.py

The slice borders the templates in content/ui/style/ use are printed for each
picture; change them together.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from flat_pictures import png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "ui", "style")


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# --- signed distances, in pixels; negative inside ----------------------------

def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def segment(px, py, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - half_width


def polygon(px, py, pts):
    d = min(segment(px, py, *pts[i], *pts[(i + 1) % len(pts)], 0) for i in range(len(pts)))
    inside = False
    for i in range(len(pts)):
        (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
        if (ya > py) != (yb > py) and px < (xb - xa) * (py - ya) / (yb - ya) + xa:
            inside = not inside
    return -d if inside else d


def union(*ds):
    return min(ds)


def cut(d, hole):
    return max(d, -hole)


def cover(d):
    """Share of a pixel inside the shape, from its distance to the edge."""
    return clamp(0.5 - d)


# --- pictures -------------------------------------------------------------------

def picture(width, height, shade):
    """shade(x, y) -> (grey 0..1, alpha 0..1) at the pixel centre (x right, y down)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            g, a = shade(x + 0.5, y + 0.5)
            v = int(round(clamp(g) * 255))
            row += [v, v, v, int(round(clamp(a) * 255))]
        rows.append(row)
    return rows


def write(name, width, height, shade, border=None):
    png(os.path.join(OUT, name), picture(width, height, shade), width, height)
    print(f"{name}: {width}x{height}" + (f", sliceBorder {border}" if border else ""))


def panel():
    # A white card with rounded corners of 36 px.
    s = 96
    write("panel.png", s, s, lambda x, y: (1, cover(rounded_box(x, y, s / 2, s / 2, s / 2, s / 2, 36))),
          [44, 44, 44, 44])


def button():
    # A face over a darker lip: the button stands off the card and sinks when pressed (the tint darkens it).
    w, h, r, lip = 96, 104, 30, 10

    def shade(x, y):
        whole = rounded_box(x, y, w / 2, h / 2, w / 2, h / 2, r)
        face = rounded_box(x, y, w / 2, (h - lip) / 2, w / 2, (h - lip) / 2, r)
        a = cover(whole)
        if cover(face) > 0:
            shine = 1 - 0.06 * smoothstep(0, h - lip, y)  # a little lighter at the top
            return (shine * cover(face) + 0.72 * (1 - cover(face)), a)
        return (0.72, a)

    write("button.png", w, h, shade, [40, 48, 40, 40])


def shadow():
    # The blur of a panel: reaches 32 px past its edge; a Shadow's spread is 32.
    s, spread, blur = 128, 32, 26

    def shade(x, y):
        d = rounded_box(x, y, s / 2, s / 2, s / 2 - spread, s / 2 - spread, 36)
        return (0, 0.85 * (1 - smoothstep(-blur * 0.5, blur, d)))

    write("shadow.png", s, s, shade, [60, 60, 60, 60])


def pill():
    s = 64
    write("pill.png", s, s, lambda x, y: (1, cover(circle(x, y, s / 2, s / 2, s / 2))), [31, 31, 31, 31])


def spotlight():
    # The loading iris: a dark stage with a soft pool of light in the middle,
    # clear at the very centre, so that growing it opens the view onto the room.
    s = 512

    def shade(x, y):
        d = math.hypot(x - s / 2, y - s / 2) / (s / 2)
        glow = 0.5 * (1 - smoothstep(0.10, 0.55, d))
        hole = smoothstep(0.07, 0.10, d)
        return (0.35 + glow, hole)

    write("spotlight.png", s, s, shade)


def glow():
    # The spotlight's pool of light without its hole: the stage behind the
    # first questions, before the room has loaded.
    s = 256

    def shade(x, y):
        d = math.hypot(x - s / 2, y - s / 2) / (s / 2)
        return (0.35 + 0.5 * (1 - smoothstep(0.0, 0.9, d)), 1)

    write("glow.png", s, s, shade)


# --- icons: 96 x 96, white, drawn on a 0..96 grid ------------------------------

ICON = 96


def gear(x, y):
    c = ICON / 2
    ang = math.atan2(y - c, x - c)
    teeth = 30 + 6 * smoothstep(-0.3, 0.3, math.cos(ang * 8))
    return cut(circle(x, y, c, c, teeth), circle(x, y, c, c, 12))


def close(x, y):
    return union(segment(x, y, 24, 24, 72, 72, 7), segment(x, y, 72, 24, 24, 72, 7))


def play(x, y):
    return polygon(x, y, [(30, 18), (78, 48), (30, 78)]) - 2


def check(x, y):
    return union(segment(x, y, 20, 50, 40, 70, 8), segment(x, y, 40, 70, 78, 28, 8))


def retry(x, y):
    c = ICON / 2
    ring = abs(circle(x, y, c, c, 26)) - 7
    ang = math.degrees(math.atan2(c - y, x - c)) % 360
    arc = ring if not (20 < ang < 80) else 1e9
    head = polygon(x, y, [(60, 10), (84, 30), (56, 40)])
    return union(arc, head)


def heart(x, y):
    return union(circle(x, y, 34, 38, 18), circle(x, y, 62, 38, 18),
                 polygon(x, y, [(17, 44), (79, 44), (48, 80)]))


def eye(x, y):
    c = ICON / 2
    lens = max(circle(x, y, c, c + 40, 58), circle(x, y, c, c - 40, 58))
    return cut(lens, cut(circle(x, y, c, c, 14), circle(x, y, c, c, 6)))


def star(x, y):
    c = ICON / 2
    pts = [(c + (40 if i % 2 == 0 else 17) * math.cos(math.radians(-90 + i * 36)),
            c + 4 + (40 if i % 2 == 0 else 17) * math.sin(math.radians(-90 + i * 36))) for i in range(10)]
    return polygon(x, y, pts) - 1


def person(x, y):
    return union(circle(x, y, 48, 30, 16), rounded_box(x, y, 48, 72, 28, 18, 16))


def speaker(x, y):
    body = polygon(x, y, [(14, 38), (30, 38), (50, 20), (50, 76), (30, 58), (14, 58)])
    waves = [abs(circle(x, y, 50, 48, r)) - 4 if x > 56 else 1e9 for r in (16, 30)]
    return union(body, *waves)


def note(x, y):
    return union(circle(x, y, 32, 70, 13), circle(x, y, 68, 62, 13), segment(x, y, 43, 70, 43, 22, 4),
                 segment(x, y, 79, 62, 79, 14, 4), segment(x, y, 43, 22, 79, 14, 6))


def vibrate(x, y):
    phone = cut(rounded_box(x, y, 48, 48, 18, 32, 6), rounded_box(x, y, 48, 46, 11, 22, 2))
    sides = [segment(x, y, sx, 34, sx, 62, 4) for sx in (16, 80)]
    return union(phone, *sides)


def home(x, y):
    roof = polygon(x, y, [(48, 14), (86, 48), (10, 48)])
    body = cut(rounded_box(x, y, 48, 62, 26, 20, 3), rounded_box(x, y, 48, 70, 8, 14, 2))
    return union(roof, body)


def coin(x, y):
    c = ICON / 2
    return cut(circle(x, y, c, c, 36), abs(circle(x, y, c, c, 24)) - 3)


def arrow(x, y):
    return union(segment(x, y, 20, 48, 72, 48, 7), segment(x, y, 52, 26, 74, 48, 7), segment(x, y, 52, 70, 74, 48, 7))


def chat(x, y):
    return union(rounded_box(x, y, 48, 42, 36, 26, 14), polygon(x, y, [(26, 60), (46, 60), (22, 82)]))


ICONS = {"gear": gear, "close": close, "play": play, "check": check, "retry": retry, "heart": heart, "eye": eye,
         "star": star, "person": person, "sound": speaker, "music": note, "vibrate": vibrate, "home": home,
         "coin": coin, "arrow": arrow, "chat": chat}


def icons():
    os.makedirs(os.path.join(OUT, "icons"), exist_ok=True)
    for name, shape in ICONS.items():
        write(os.path.join("icons", name + ".png"), ICON, ICON, lambda x, y, f=shape: (1, cover(f(x, y))))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    panel()
    button()
    shadow()
    pill()
    spotlight()
    glow()
    icons()
