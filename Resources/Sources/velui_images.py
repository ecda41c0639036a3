#!/usr/bin/env python3
"""Draws the toolkit's own images (the VelUI_*.png files beside this folder).

Every picture is described here in a few shapes and rendered with 4 x 4 supersampling into a
straight-alpha RGBA PNG, using nothing but the standard library. Run it from anywhere to
rewrite the PNG files: python3 Resources/Sources/velui_images.py
"""
import math
import os
import struct
import zlib

SAMPLES = 4
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        # Premultiplied RGBA floats, composed shape by shape.
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, inside, colour):
        """Covers the pixels by the share of their sub-samples that `inside(x, y)` accepts;
        `colour` is (r, g, b, a) in 0..1, or a function of y giving it."""
        step = 1.0 / SAMPLES
        for py in range(self.height):
            for px in range(self.width):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                r, g, b, a = colour(py + 0.5) if callable(colour) else colour
                a *= hits / (SAMPLES * SAMPLES)
                p = self.pixels[py * self.width + px]
                for i, c in enumerate((r * a, g * a, b * a, a)):
                    p[i] = c + p[i] * (1.0 - a)

    def png(self, name):
        rows = []
        for py in range(self.height):
            row = bytearray([0])
            for px in range(self.width):
                r, g, b, a = self.pixels[py * self.width + px]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                row += bytes(max(0, min(255, round(c * 255))) for c in (r, g, b, a))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, "VelUI_" + name + ".png"), "wb") as out:
            out.write(data)


def rounded(left, top, right, bottom, radius):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def bar(x0, y0, x1, y1, half):
    """A stroke from (x0, y0) to (x1, y1), `half` wide on each side, with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= half * half
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def gradient(top, bottom, y0, y1):
    def colour(y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


INK = (0.25, 0.27, 0.30, 1.0)


def background(name, top, bottom, border):
    c = Canvas(16, 16)
    c.fill(rounded(0.5, 0.5, 15.5, 15.5, 3.5), border)
    c.fill(rounded(1.5, 1.5, 14.5, 14.5, 2.5), gradient(top, bottom, 1.5, 14.5))
    c.png(name)


def plus(name):
    c = Canvas(16, 16)
    c.fill(bar(4, 8, 12, 8, 1.1), INK)
    c.fill(bar(8, 4, 8, 12, 1.1), INK)
    c.png(name)


def minus(name):
    c = Canvas(16, 16)
    c.fill(bar(4, 8, 12, 8, 1.1), INK)
    c.png(name)


def main():
    background("BackgroundOff", (0.98, 0.98, 0.98, 1), (0.86, 0.87, 0.88, 1), (0.55, 0.57, 0.60, 1))
    background("BackgroundOver", (1.0, 1.0, 1.0, 1), (0.90, 0.93, 0.97, 1), (0.45, 0.55, 0.70, 1))
    background("BackgroundPressed", (0.72, 0.74, 0.77, 1), (0.82, 0.83, 0.85, 1), (0.40, 0.42, 0.45, 1))
    background("BackgroundOn", (0.70, 0.80, 0.95, 1), (0.55, 0.68, 0.90, 1), (0.25, 0.38, 0.62, 1))

    plus("Add")
    minus("Remove")

    # A folder: the tab, then the body, outlined in ink.
    c = Canvas(16, 16)
    folder = (0.96, 0.80, 0.36, 1.0)
    c.fill(rounded(1.5, 3.5, 7.5, 6.5, 1.0), INK)
    c.fill(rounded(1.5, 4.5, 14.5, 13.5, 1.0), INK)
    c.fill(rounded(2.5, 5.5, 13.5, 12.5, 0.5), folder)
    c.fill(rounded(2.5, 4.4, 6.5, 6.0, 0.5), folder)
    c.png("BrowseFile")

    # A cross in a ring: empties the path.
    c = Canvas(16, 16)
    c.fill(disc(8, 8, 6.5), (0.55, 0.57, 0.60, 1.0))
    c.fill(bar(5.5, 5.5, 10.5, 10.5, 1.0), (1, 1, 1, 1))
    c.fill(bar(10.5, 5.5, 5.5, 10.5, 1.0), (1, 1, 1, 1))
    c.png("ResetFile")

    # Segments of the level indicator, lit and unlit.
    for name, top, bottom in (("Level_On", (0.55, 0.85, 0.45, 1), (0.25, 0.62, 0.20, 1)),
                              ("Level_Off", (0.93, 0.93, 0.93, 1), (0.80, 0.80, 0.80, 1))):
        c = Canvas(8, 16)
        c.fill(rounded(0.5, 0.5, 7.5, 15.5, 1.5), (0.45, 0.47, 0.50, 1))
        c.fill(rounded(1.5, 1.5, 6.5, 14.5, 1.0), gradient(top, bottom, 1.5, 14.5))
        c.png(name)

    # The split view's dimple: a shaded disc with a highlight.
    c = Canvas(8, 8)
    c.fill(disc(4, 4, 3.5), (0.55, 0.57, 0.60, 1.0))
    c.fill(disc(4, 4, 2.5), gradient((0.70, 0.72, 0.75, 1), (0.95, 0.95, 0.96, 1), 1.5, 6.5))
    c.png("DividerKnob")

    # The menu indicator drawn beside an image: a small triangle pointing down.
    c = Canvas(7, 5)
    c.fill(polygon([(0.5, 0.8), (6.5, 0.8), (3.5, 4.5)]), INK)
    c.png("ForegroundMenuButton")

    # The selected row of a source list, stretched to the row.
    for name, top, bottom in (("SourceListSelectedItemBackgroundActive", (0.36, 0.58, 0.86, 1), (0.16, 0.38, 0.72, 1)),
                              ("SourceListSelectedItemBackgroundInactive", (0.72, 0.75, 0.80, 1), (0.58, 0.61, 0.67, 1))):
        c = Canvas(4, 20)
        c.fill(lambda x, y: True, gradient(top, bottom, 0.0, 20.0))
        c.fill(lambda x, y: y < 1.0, (1, 1, 1, 0.35))
        c.png(name)


if __name__ == "__main__":
    main()
