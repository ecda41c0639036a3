#!/usr/bin/env python3
"""Draws the activity library's category icons (ActionCategory_<Name>.png, 16 x 16 pixels).

Each icon is a few plain shapes, sampled 4 x 4 times a pixel and written as RGBA PNG with the
standard library only. Run from anywhere: the PNG files go to the Resources folder above.
"""
import math
import os
import struct
import zlib

SIZE = 16
SAMPLES = 4

INK = (70, 78, 92)
CYAN = (0, 160, 225)
MAGENTA = (220, 0, 130)
YELLOW = (250, 205, 0)
BLUE = (60, 120, 200)
GREEN = (80, 160, 80)
PAPER = (255, 255, 255)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def frame(x0, y0, x1, y1, width=1.0):
    outer, inner = rect(x0, y0, x1, y1), rect(x0 + width, y0 + width, x1 - width, y1 - width)
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width=1.0):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def line(x0, y0, x1, y1, width=1.0):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def polygon(*points):
    def inside(x, y):
        result = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result
    return inside


def rotated_frame(cx, cy, half, angle, width=1.0):
    c, s = math.cos(angle), math.sin(angle)
    def inside(x, y):
        u = (x - cx) * c + (y - cy) * s
        v = -(x - cx) * s + (y - cy) * c
        return max(abs(u), abs(v)) <= half and not max(abs(u), abs(v)) <= half - width
    return inside


# Each icon: shapes drawn in order, (shape, colour, opacity).
ICONS = {
    "All": [(rect(1.5, 1.5, 7, 7), BLUE, 1), (rect(9, 1.5, 14.5, 7), CYAN, 1),
            (rect(1.5, 9, 7, 14.5), GREEN, 1), (rect(9, 9, 14.5, 14.5), MAGENTA, 1)],
    "MediaBoxes": [(frame(1, 1, 15, 15), INK, 1), (frame(4, 4, 12, 12), BLUE, 1),
                   (rect(6.5, 6.5, 9.5, 9.5), BLUE, 0.5)],
    "ColorSeparations": [(disc(5.5, 6, 4.5), CYAN, 0.8), (disc(10.5, 6, 4.5), MAGENTA, 0.8),
                         (disc(8, 10.5, 4.5), YELLOW, 0.8)],
    "Document": [(polygon((3, 1), (10, 1), (13.5, 4.5), (13.5, 15), (3, 15)), PAPER, 1),
                 (frame(2.5, 0.5, 13.5, 15), INK, 1), (polygon((9.5, 0.5), (13.5, 4.5), (9.5, 4.5)), INK, 1),
                 (line(5, 7.5, 11.5, 7.5), INK, 0.7), (line(5, 10, 11.5, 10), INK, 0.7),
                 (line(5, 12.5, 9.5, 12.5), INK, 0.7)],
    "Images": [(rect(1, 2, 15, 14), PAPER, 1), (frame(0.5, 1.5, 15.5, 14.5), INK, 1),
               (polygon((1.5, 13.5), (6, 7), (9, 11), (11, 9), (14.5, 13.5)), GREEN, 1),
               (disc(11, 5.5, 1.8), YELLOW, 1)],
    "Layers": [(polygon((8, 7), (15, 10.5), (8, 14), (1, 10.5)), BLUE, 0.45),
               (polygon((8, 4.5), (15, 8), (8, 11.5), (1, 8)), BLUE, 0.7),
               (polygon((8, 2), (15, 5.5), (8, 9), (1, 5.5)), BLUE, 1)],
    "Output": [(rect(4, 1, 12, 6), PAPER, 1), (frame(3.5, 0.5, 12.5, 6), INK, 1),
               (rect(1, 6, 15, 11.5), INK, 1), (rect(4, 10, 12, 15.5), PAPER, 1),
               (frame(3.5, 9.5, 12.5, 15.5), INK, 1), (disc(13, 8, 0.9), GREEN, 1)],
    "Prepress": [(ring(8, 8, 5.5, 1.2), INK, 1), (line(8, 0.5, 8, 15.5, 1.2), INK, 1),
                 (line(0.5, 8, 15.5, 8, 1.2), INK, 1), (disc(8, 8, 2), MAGENTA, 1)],
    "StepAndRepeat": [(frame(x, y, x + 4, y + 6), INK if (x + y) % 2 == 0 else BLUE, 1)
                      for x in (0.5, 5.75, 11) for y in (1, 8.5)],
    "Transform": [(rotated_frame(8, 8, 4.5, 0.0), INK, 0.5), (rotated_frame(8, 8, 5, math.radians(30), 1.2), BLUE, 1),
                  (disc(8, 8, 1.2), BLUE, 1)],
}


def render(shapes):
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                    cr = cg = cb = ca = 0.0  # premultiplied, composited over
                    for inside, colour, opacity in shapes:
                        if inside(x, y):
                            cr = colour[0] * opacity + cr * (1 - opacity)
                            cg = colour[1] * opacity + cg * (1 - opacity)
                            cb = colour[2] * opacity + cb * (1 - opacity)
                            ca = opacity + ca * (1 - opacity)
                    r, g, b, a = r + cr, g + cg, b + cb, a + ca
            n = SAMPLES * SAMPLES
            alpha = a / n
            if alpha > 0:
                row.append((round(r / n / alpha), round(g / n / alpha), round(b / n / alpha), round(alpha * 255)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)
    for name, shapes in ICONS.items():
        write_png(os.path.join(folder, "ActionCategory_%s.png" % name), render(shapes))


if __name__ == "__main__":
    main()
