#!/usr/bin/env python3
"""Draws the senders' and viewers' portraits (128 x 128 RGBA PNG, the followers'
crowd 270 x 125) into content/senders/pictures.

Flat shapes only (ellipses, rounded boxes, arcs, polygons), anti-aliased by
4x4 supersampling, written with zlib: no image library is needed. Few flat
colours keep every file a few kilobytes.
Run from the repository root: python3 tools/make_portraits.py
"""
import math
import multiprocessing
import os

from flat_pictures import arc, bar, box, disc, ellipse, png, polygon, render, star

OUT = os.path.join("content", "senders", "pictures")


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def either(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def moved(shapes, ox, oy, scale):
    """The same picture drawn smaller somewhere else (for the crowd)."""
    return [((lambda f: lambda x, y: f((x - ox) / scale, (y - oy) / scale))(f), c) for f, c in shapes]


def clipped(shapes, frame):
    return [((lambda f: lambda x, y: frame(x, y) and f(x, y))(f), c) for f, c in shapes]


# --- palette ------------------------------------------------------------------

INK, WHITE, PINK = (52, 36, 44), (255, 255, 255), (255, 138, 150)
SKINS = {"light": (255, 221, 196), "fair": (246, 200, 160), "tan": (222, 164, 112),
         "olive": (198, 142, 92), "brown": (156, 98, 62), "deep": (104, 64, 42)}
HAIR = {"black": (40, 32, 38), "brown": (110, 66, 38), "blond": (242, 196, 92), "red": (206, 88, 44),
        "grey": (190, 190, 200), "violet": (150, 96, 220), "teal": (40, 180, 170), "pink": (250, 120, 180),
        "auburn": (150, 60, 40)}

ROUNDED = box(-1, -1, 1, 1, 0.32)
ROUND = disc(0, 0, 1)


# --- people -------------------------------------------------------------------

def hair_shapes(style, colour):
    """(behind the head, over the head) for a hair style."""
    cap = minus(ellipse(0, 0.2, 0.45, 0.45), lambda x, y: y < 0.3 + 0.12 * x)
    back, front = [], [cap]
    if style == "short":
        front = [minus(ellipse(0, 0.2, 0.44, 0.43), lambda x, y: y < 0.34 - 0.15 * x)]
    elif style == "bob":
        back = [either(box(-0.5, -0.18, 0.5, 0.3, 0.12), ellipse(0, 0.22, 0.5, 0.46))]
    elif style == "long":
        back = [either(box(-0.53, -0.5, 0.53, 0.3, 0.2), ellipse(0, 0.22, 0.53, 0.46))]
    elif style == "bun":
        front = [cap, disc(0, 0.7, 0.17)]
    elif style == "pigtails":
        back = [disc(-0.5, 0.02, 0.17), disc(0.5, 0.02, 0.17)]
    elif style == "curly":
        curls = [disc(0.43 * math.cos(math.radians(a)), 0.2 + 0.4 * math.sin(math.radians(a)), 0.13)
                 for a in range(0, 181, 30)]
        front = [either(minus(ellipse(0, 0.22, 0.44, 0.42), lambda x, y: y < 0.32), *curls)]
    elif style == "afro":
        back = [disc(0, 0.28, 0.62)]
        front = [minus(ellipse(0, 0.22, 0.44, 0.42), lambda x, y: y < 0.36)]
    elif style == "spiky":
        spikes = [polygon((x - 0.13, 0.45), (x + 0.02, 0.78 - abs(x) * 0.4), (x + 0.15, 0.45)) for x in (-0.3, -0.1, 0.1, 0.3)]
        front = [either(minus(ellipse(0, 0.2, 0.44, 0.43), lambda x, y: y < 0.36), *spikes)]
    elif style == "bald":
        front = []
    return [(f, colour) for f in back], [(f, colour) for f in front]


def person(skin, hair, style, shirt, frame, bg, props=(), smile="smile", brows=False, small=False):
    back, front = hair_shapes(style, hair)
    shade = mix(skin, INK, 0.15)
    bgs = [(frame, bg), (disc(0, 0.05, 0.8), mix(bg, WHITE, 0.18))]
    body = [(ellipse(0, -1.06, 0.82, 0.58), shirt),
            (box(-0.16, -0.56, 0.16, -0.15, 0.05), shade),
            (ellipse(0, -0.5, 0.16, 0.07), shade)]
    head = [(disc(-0.4, 0.06, 0.09), skin), (disc(0.4, 0.06, 0.09), skin), (ellipse(0, 0.1, 0.4, 0.47), skin)]
    face = [(disc(-0.15, 0.07, 0.058), INK), (disc(0.15, 0.07, 0.058), INK)]
    if not small:  # details a crowd's tiny heads would only blur
        face += [(disc(-0.24, -0.08, 0.065), mix(skin, PINK, 0.45)), (disc(0.24, -0.08, 0.065), mix(skin, PINK, 0.45)),
                 (disc(-0.13, 0.09, 0.02), WHITE), (disc(0.17, 0.09, 0.02), WHITE)]
    if brows:
        face += [(bar(-0.22, 0.2, -0.09, 0.22, 0.035), mix(hair, INK, 0.3)), (bar(0.09, 0.22, 0.22, 0.2, 0.035), mix(hair, INK, 0.3))]
    if smile == "open":
        mouth = lambda x, y: y < -0.1 and x * x + (y + 0.1) ** 2 <= 0.021
        face += [(mouth, INK), (both(mouth, disc(0, -0.3, 0.09)), PINK)]
    else:
        face += [(arc(0, -0.03, 0.15, 0.045, 210, 330), INK)]
    shapes = bgs + back + body + head + front + face
    for prop in props:
        shapes += PROPS[prop](skin, hair, shirt)
    return clipped(shapes, frame)


def cap_prop(skin, hair, shirt, colour=(228, 60, 50)):
    crown = both(ellipse(0, 0.28, 0.46, 0.4), lambda x, y: y > 0.33)
    return [(crown, colour), (ellipse(0.28, 0.34, 0.36, 0.07), mix(colour, INK, 0.25)),
            (disc(0, 0.5, 0.1), (255, 214, 90)), (disc(0, 0.5, 0.045), colour)]


def glasses_prop(skin, hair, shirt):
    frame = (60, 60, 80)
    return [(arc(-0.15, 0.07, 0.11, 0.035), frame), (arc(0.15, 0.07, 0.11, 0.035), frame),
            (bar(-0.04, 0.09, 0.04, 0.09, 0.03), frame)]


def bow_prop(skin, hair, shirt, colour=(255, 90, 140)):
    return [(polygon((0.26, 0.52), (0.06, 0.66), (0.1, 0.4)), colour),
            (polygon((0.26, 0.52), (0.46, 0.66), (0.42, 0.4)), colour), (disc(0.26, 0.53, 0.06), mix(colour, INK, 0.2))]


def headphones_prop(skin, hair, shirt, colour=(60, 64, 90), light=(80, 230, 220)):
    return [(arc(0, 0.1, 0.49, 0.08, 15, 165), colour),
            (box(-0.56, -0.08, -0.38, 0.22, 0.08), colour), (box(0.38, -0.08, 0.56, 0.22, 0.08), colour),
            (box(-0.54, 0.0, -0.5, 0.14, 0.02), light), (box(0.5, 0.0, 0.54, 0.14, 0.02), light),
            (bar(-0.46, -0.02, -0.2, -0.2, 0.035), colour), (disc(-0.19, -0.2, 0.05), colour)]


def beanie_prop(skin, hair, shirt, colour=(70, 70, 90)):
    return [(both(ellipse(0, 0.24, 0.46, 0.44), lambda x, y: y > 0.3), colour),
            (box(-0.47, 0.26, 0.47, 0.4, 0.05), mix(colour, WHITE, 0.15)), (disc(0, 0.7, 0.09), mix(colour, WHITE, 0.15))]


def mask_prop(skin, hair, shirt):
    band = either(box(-0.43, 0.0, 0.43, 0.16, 0.06), polygon((-0.43, 0.12), (-0.62, 0.22), (-0.58, 0.05)))
    return [(band, INK), (disc(-0.15, 0.07, 0.075), WHITE), (disc(0.15, 0.07, 0.075), WHITE),
            (disc(-0.13, 0.07, 0.04), INK), (disc(0.17, 0.07, 0.04), INK)]


def stripes_prop(skin, hair, shirt):
    body = ellipse(0, -1.06, 0.82, 0.58)
    return [(both(body, lambda x, y: math.floor(y / 0.12) % 2 == 0), WHITE)]


def star_badge_prop(skin, hair, shirt):
    gold = (255, 200, 40)
    return [(star(0.3, -0.72, 0.14, 0.06), gold), (star(-0.62, 0.62, 0.1, 0.04), gold), (star(0.66, 0.5, 0.07, 0.03), gold),
            (polygon((-0.2, 0.55), (-0.24, 0.75), (-0.1, 0.64), (0, 0.8), (0.1, 0.64), (0.24, 0.75), (0.2, 0.55)), gold)]


def hoodie_prop(skin, hair, shirt):
    return [(minus(ellipse(0, -0.56, 0.32, 0.14), ellipse(0, -0.54, 0.18, 0.08)), mix(shirt, WHITE, 0.2)),
            (bar(-0.1, -0.64, -0.12, -0.84, 0.03), WHITE), (bar(0.1, -0.64, 0.12, -0.84, 0.03), WHITE)]


def beard_prop(skin, hair, shirt):
    return [(minus(both(ellipse(0, -0.02, 0.41, 0.4), lambda x, y: y < -0.02), ellipse(0, -0.12, 0.17, 0.1)), hair),
            (bar(-0.12, -0.04, 0.12, -0.04, 0.05), hair)]


PROPS = {"cap": cap_prop, "glasses": glasses_prop, "bow": bow_prop, "headphones": headphones_prop,
         "beanie": beanie_prop, "mask": mask_prop, "stripes": stripes_prop, "star": star_badge_prop,
         "hoodie": hoodie_prop, "beard": beard_prop}


# --- animals and others -------------------------------------------------------

def dog():
    fur, dark, cream, bg = (196, 128, 70), (120, 72, 40), (250, 226, 190), (120, 200, 140)
    return clipped([(ROUNDED, bg), (disc(0, 0.05, 0.8), mix(bg, WHITE, 0.18)),
                    (ellipse(0, -1.1, 0.75, 0.55), fur), (box(-0.4, -0.62, 0.4, -0.5, 0.05), (230, 60, 70)),
                    (disc(0, -0.66, 0.08), (255, 210, 70)),
                    (ellipse(0, 0.08, 0.44, 0.44), fur), (ellipse(0.18, 0.16, 0.16, 0.18), cream),
                    (ellipse(-0.46, 0.05, 0.15, 0.32), dark), (ellipse(0.46, 0.05, 0.15, 0.32), dark),
                    (ellipse(0, -0.14, 0.24, 0.17), cream), (ellipse(0, -0.04, 0.09, 0.065), INK),
                    (arc(-0.07, -0.16, 0.07, 0.035, 200, 340), INK), (arc(0.07, -0.16, 0.07, 0.035, 200, 340), INK),
                    (ellipse(0.03, -0.27, 0.06, 0.08), PINK),
                    (disc(-0.17, 0.16, 0.055), INK), (disc(0.17, 0.16, 0.055), INK),
                    (disc(-0.15, 0.18, 0.018), WHITE), (disc(0.19, 0.18, 0.018), WHITE)], ROUNDED)


def cat():
    fur, stripe, bg, eye = (240, 160, 80), (210, 112, 50), (250, 200, 120), (110, 190, 90)
    whisker = (120, 80, 60)
    return clipped([(ROUNDED, bg), (disc(0, 0.05, 0.8), mix(bg, WHITE, 0.25)),
                    (ellipse(0, -1.1, 0.72, 0.55), fur),
                    (polygon((-0.42, 0.2), (-0.36, 0.66), (-0.08, 0.4)), fur), (polygon((0.42, 0.2), (0.36, 0.66), (0.08, 0.4)), fur),
                    (polygon((-0.34, 0.3), (-0.32, 0.54), (-0.16, 0.4)), PINK), (polygon((0.34, 0.3), (0.32, 0.54), (0.16, 0.4)), PINK),
                    (ellipse(0, 0.04, 0.46, 0.39), fur),
                    (polygon((-0.06, 0.42), (0.06, 0.42), (0, 0.26)), stripe),
                    (polygon((-0.2, 0.4), (-0.12, 0.41), (-0.15, 0.3)), stripe), (polygon((0.2, 0.4), (0.12, 0.41), (0.15, 0.3)), stripe),
                    (ellipse(0, -0.14, 0.2, 0.12), (255, 236, 210)),
                    (ellipse(-0.17, 0.08, 0.08, 0.09), eye), (ellipse(0.17, 0.08, 0.08, 0.09), eye),
                    (ellipse(-0.17, 0.08, 0.025, 0.075), INK), (ellipse(0.17, 0.08, 0.025, 0.075), INK),
                    (polygon((-0.05, -0.06), (0.05, -0.06), (0, -0.11)), PINK),
                    (arc(-0.045, -0.14, 0.045, 0.03, 200, 360), INK), (arc(0.045, -0.14, 0.045, 0.03, 180, 340), INK),
                    (bar(-0.22, -0.1, -0.5, -0.05, 0.02), whisker), (bar(-0.22, -0.14, -0.5, -0.17, 0.02), whisker),
                    (bar(0.22, -0.1, 0.5, -0.05, 0.02), whisker), (bar(0.22, -0.14, 0.5, -0.17, 0.02), whisker)], ROUNDED)


def other():
    bg, figure, mark = (150, 160, 190), (96, 104, 140), WHITE
    return clipped([(ROUNDED, bg), (disc(0, 0.05, 0.8), mix(bg, WHITE, 0.18)),
                    (ellipse(0, -1.06, 0.82, 0.58), figure), (ellipse(0, 0.1, 0.4, 0.47), figure),
                    (arc(0, 0.22, 0.14, 0.08, 0, 200), mark), (arc(0, 0.22, 0.14, 0.08, 300, 360), mark),
                    (bar(0.12, 0.15, 0.0, 0.04, 0.08), mark), (bar(0, 0.04, 0, -0.04, 0.08), mark),
                    (disc(0, -0.16, 0.05), mark)], ROUNDED)


CROWD = [  # (x, y, scale, skin, hair colour, style, shirt)
    (-1.55, 0.28, 0.42, "tan", "black", "bun", (250, 120, 90)),
    (-0.78, 0.32, 0.42, "light", "red", "curly", (90, 170, 250)),
    (0.0, 0.3, 0.42, "deep", "black", "afro", (250, 200, 70)),
    (0.78, 0.32, 0.42, "fair", "blond", "bob", (150, 110, 230)),
    (1.55, 0.28, 0.42, "brown", "teal", "spiky", (90, 210, 140)),
    (-1.17, -0.25, 0.48, "olive", "brown", "short", (240, 90, 140)),
    (-0.39, -0.22, 0.48, "fair", "pink", "pigtails", (70, 200, 210)),
    (0.39, -0.22, 0.48, "brown", "black", "short", (255, 150, 60)),
    (1.17, -0.25, 0.48, "light", "violet", "long", (100, 130, 240)),
]


def followers():
    width, height = 270, 125
    aspect = width / height
    frame = box(-aspect, -1, aspect, 1, 0.32)
    bg = (96, 70, 180)
    shapes = [(frame, bg)]
    for x, y, s, skin, hair, style, shirt in CROWD:
        # Each head is a portrait without its own background.
        portrait = person(SKINS[skin], HAIR[hair], style, shirt, lambda x, y: True, bg, small=True)[2:]
        shapes += moved(portrait, x, y, s)
    return clipped(shapes, frame), width, height


# --- the cast -----------------------------------------------------------------

def p(skin, hair, style, shirt, bg, props=(), frame=ROUNDED, **kw):
    return lambda: person(SKINS[skin], HAIR[hair], style, shirt, frame, bg, props, **kw)


def v(skin, hair, style, shirt, bg, props=(), **kw):
    return p(skin, hair, style, shirt, bg, props, frame=ROUND, **kw)


PICTURES = {
    "streamer": p("fair", "violet", "bob", (60, 180, 240), (40, 30, 80), ("hoodie", "headphones"), smile="open"),
    "mom": p("tan", "brown", "long", (236, 96, 120), (255, 196, 140), ()),
    "dad": p("tan", "black", "short", (90, 130, 200), (150, 200, 240), ("glasses", "beard"), brows=True),
    "brother": p("tan", "black", "spiky", (80, 190, 120), (255, 220, 110), (), smile="open"),
    "sister": p("tan", "brown", "pigtails", (250, 170, 60), (190, 160, 250), ("bow",)),
    "dog": dog,
    "cat": cat,
    "courier": p("olive", "black", "short", (228, 60, 50), (255, 214, 120), ("cap",), smile="open"),
    "intruder": p("light", "black", "bald", (50, 50, 64), (110, 120, 150), ("stripes", "beanie", "mask")),
    "special_follower": p("brown", "pink", "curly", (150, 90, 230), (60, 40, 120), ("star",), smile="open"),
    "riri": p("fair", "teal", "bun", (255, 120, 160), (80, 200, 210), ("headphones",), smile="open"),
    "other": other,
    "viewer_01": v("light", "blond", "short", (90, 170, 250), (255, 200, 90)),
    "viewer_02": v("deep", "black", "afro", (250, 200, 70), (120, 90, 200), smile="open"),
    "viewer_03": v("fair", "red", "long", (80, 200, 140), (250, 150, 120), ("glasses",)),
    "viewer_04": v("brown", "black", "bald", (240, 110, 80), (100, 200, 230), ("beard",), brows=True),
    "viewer_05": v("olive", "brown", "bun", (250, 230, 120), (230, 110, 160)),
    "viewer_06": v("tan", "pink", "bob", (60, 60, 90), (140, 220, 170), smile="open"),
    "viewer_07": v("light", "grey", "short", (150, 110, 200), (250, 220, 150), ("glasses",)),
    "viewer_08": v("deep", "teal", "spiky", (255, 150, 60), (60, 80, 150), smile="open"),
    "viewer_09": v("fair", "brown", "curly", (230, 80, 110), (170, 210, 250)),
    "viewer_10": v("brown", "auburn", "pigtails", (90, 190, 210), (255, 180, 200), ("bow",), smile="open"),
    "viewer_11": v("tan", "black", "short", (70, 120, 90), (240, 170, 80), ("beanie",)),
    "viewer_12": v("olive", "violet", "long", (40, 40, 60), (120, 230, 210), ("headphones",)),
}


# The two streamers of the first-run choice, as the room dresses them
# (characters/StreamerA.json and StreamerB.json), drawn large for its cards.
def chooser(skin, hair, style, shirt, bg, props=()):
    return lambda: (person(skin, hair, style, shirt, ROUNDED, bg, props, smile="open"), 256, 256)


PICTURES["streamer_a"] = chooser((241, 198, 165), (46, 31, 23), "short", (242, 153, 74), (60, 110, 200))
PICTURES["streamer_b"] = chooser((201, 142, 102), (27, 27, 47), "long", (155, 89, 182), (230, 90, 140), ("bow",))


def draw(name):
    result = PICTURES[name]() if name != "followers" else followers()
    shapes, width, height = result if isinstance(result, tuple) else (result, 128, 128)
    path = os.path.join(OUT, name + ".png")
    png(path, render(shapes, width, height), width, height)
    return path


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    with multiprocessing.Pool() as pool:
        for path in pool.imap(draw, list(PICTURES) + ["followers"]):
            print("wrote", path, os.path.getsize(path), "bytes")
