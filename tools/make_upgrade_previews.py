#!/usr/bin/env python3
"""Draws the upgrade offers' preview pictures from the objects themselves.

For every object of every upgrade slot (content/economy/slots/*.json) it
reads the object's template, places each of its meshes as the room would
(positions, rotations and scales down the tree, nested templates too) and
draws the meshes as seen from the front (rugs from above), far ones first,
in their materials' colours, into the picture the slot names
(previewSprite). So a preview always shows the object as it is built.

Run from the repository root: python3 tools/make_upgrade_previews.py
"""
import glob
import json
import math
import os
import struct
import zlib

from flat_pictures import box, ellipse, png, polygon, render

CONTENT = "content"
SIZE = 192
VIEWS = {"rugs": "top", "chairs": "back"}


def load(path):
    with open(os.path.join(CONTENT, path)) as f:
        return json.load(f)


def hex_colour(text):
    text = text.lstrip("#")
    return [int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)]


def png_average(path):
    """The mean colour of an RGBA PNG written without interlacing."""
    data = open(os.path.join(CONTENT, path), "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, prev, total, rows = zlib.decompress(idat), width * 4, bytearray(width * 4), [0, 0, 0], []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(width):
            for k in range(3):
                total[k] += line[x * 4 + k]
        prev = line
    return [t / (width * height * 255) for t in total]


def material_colour(path):
    m = load(path)
    colour = hex_colour(m.get("baseColor", "#FFFFFF"))
    if m.get("mainTexture"):
        colour = [c * t for c, t in zip(colour, png_average(m["mainTexture"]))]
    emission = hex_colour(m.get("emissionColor", "#000000"))
    return tuple(int(255 * min(1, c + e)) for c, e in zip(colour, emission))


def rotation(degrees):
    """Rotation matrix of Euler angles in degrees, applied z, then x, then y."""
    x, y, z = (math.radians(a) for a in degrees)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def meshes(node, parent=None):
    """(shape, corners in object space, centre, colour) for every mesh below `node`."""
    if "template" in node:
        merged = dict(load(node["template"]))
        merged.update({k: v for k, v in node.items() if k != "template"})
        node = merged
    basis, origin = parent or ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0])
    if parent is not None:
        local = [[c * s for c in row] for row, s in zip(rotation(node.get("rotation", [0, 0, 0])), [1, 1, 1])]
        scale = node.get("scale", [1, 1, 1])
        local = [[local[i][j] * scale[j] for j in range(3)] for i in range(3)]
        origin = [o + d for o, d in zip(origin, apply(basis, node.get("position", [0, 0, 0])))]
        basis = mul(basis, local)
    out = []
    for c in node.get("components", []):
        if c.get("type") == "MeshRenderer" and c.get("material"):
            out.append((c.get("mesh", "Box"), basis, origin, material_colour(c["material"])))
    for child in node.get("children", []):
        out += meshes(child, (basis, origin))
    return out


UNIT_CORNERS = [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]


def hull(points):
    points = sorted(set(points))
    if len(points) < 3:
        return points
    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in points:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(points):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def project(p, view):
    # The room's camera looks along +z: "front" is its view, "back" the view
    # from the other side (a chair is seen from where one sits down), "top"
    # from above with the wall up.
    if view == "top":
        return (p[0], -p[2], -p[1])
    if view == "back":
        return (-p[0], p[1], -p[2])
    return (p[0], p[1], p[2])


def shapes_of(parts, view):
    placed = []
    for shape, basis, origin, colour in parts:
        corners = UNIT_CORNERS
        if shape in ("Plane", "Quad"):
            corners = [(x, 0, z) for x in (-0.5, 0.5) for z in (-0.5, 0.5)] if shape == "Plane" else \
                      [(x, y, 0) for x in (-0.5, 0.5) for y in (-0.5, 0.5)]
        world = [[o + d for o, d in zip(origin, apply(basis, c))] for c in corners]
        flat = [project(w, view) for w in world]
        centre = [sum(f[i] for f in flat) / len(flat) for i in range(3)]
        outline = hull([(round(f[0], 5), round(f[1], 5)) for f in flat])
        if len(outline) < 3:
            continue
        xs, ys = [p[0] for p in outline], [p[1] for p in outline]
        round_shape = shape == "Sphere" or (shape in ("Cylinder", "Capsule") and view == "top")
        placed.append((centre[2], outline, round_shape, (min(xs), min(ys), max(xs), max(ys)), colour))
    placed.sort(key=lambda p: -p[0])  # far first
    return placed


def draw(placed):
    x0 = min(p[3][0] for p in placed); y0 = min(p[3][1] for p in placed)
    x1 = max(p[3][2] for p in placed); y1 = max(p[3][3] for p in placed)
    scale = 1.7 / max(x1 - x0, y1 - y0, 1e-3)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    fit = lambda x, y: ((x - cx) * scale, (y - cy) * scale)
    shapes = []
    for _, outline, round_shape, (a, b, c, d), colour in placed:
        if round_shape:
            (ex0, ey0), (ex1, ey1) = fit(a, b), fit(c, d)
            shapes.append((ellipse((ex0 + ex1) / 2, (ey0 + ey1) / 2, max((ex1 - ex0) / 2, 1e-3),
                                   max((ey1 - ey0) / 2, 1e-3)), colour))
        else:
            shapes.append((polygon(*[fit(x, y) for x, y in outline]), colour))
    return shapes


if __name__ == "__main__":
    for slot_file in sorted(glob.glob(os.path.join(CONTENT, "economy", "slots", "*.json"))):
        slot = json.load(open(slot_file))
        view = VIEWS.get(slot["dataId"], "front")
        for o in slot["upgradeableObjects"]:
            parts = meshes(load(o["objectTemplate"]))
            out = os.path.join(CONTENT, o["previewSprite"])
            os.makedirs(os.path.dirname(out), exist_ok=True)
            png(out, render(draw(shapes_of(parts, view)), SIZE, SIZE), SIZE, SIZE)
            print("wrote", out)
