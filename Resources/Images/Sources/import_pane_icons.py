# Draws the images of the PostScript import pane: the nine card buttons of its toolbar
# (PSIN_Page, PSIN_Fonts, PSIN_Colors, PSIN_Gradations, PSIN_Links, PSIN_OPI, PSIN_Images,
# PSIN_General, PSIN_Certified), the preflight controls button (PSIN_Cruise), and the alert
# level lamps of the preflight controls window (VelUI_Led_Green, VelUI_Led_Orange, VelUI_Led_Red).
# Each shape is sampled 4 x 4 times per pixel for soft edges.
import math
import struct
import sys
import zlib
from pathlib import Path

SAMPLES = 4


def png(size, pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def render(size, layers):
    """layers: (inside(x, y) -> bool, colour(x, y) -> (r, g, b)) painted in order."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for inside, paint in layers:
                        if inside(x, y):
                            colour = paint(x, y)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SAMPLES * SAMPLES
            if a:
                row.append((int(r / a), int(g / a), int(b / a), int(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return png(size, pixels)


def solid(colour):
    return lambda x, y: colour


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring(cx, cy, outer, inner):
    return lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def any_of(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


INK = (55, 60, 70)
PAPER = (250, 250, 250)
BLUE = (45, 105, 190)

S = 16


def page():
    return [(polygon([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)]), solid(INK)),
            (polygon([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)]), solid(PAPER)),
            (polygon([(9.5, 1.5), (12.5, 4.5), (9.5, 4.5)]), solid(INK)),
            (any_of(rect(5.5, 7, 10.5, 7.8), rect(5.5, 9.5, 10.5, 10.3), rect(5.5, 12, 9, 12.8)), solid(BLUE))]


def fonts():
    return [(any_of(segment(2.5, 14, 7, 2, 2.2), segment(7, 2, 11.5, 14, 2.2), segment(4.5, 10, 9.5, 10, 1.6)),
             solid(INK)),
            (any_of(segment(11, 9, 11, 14.5, 1.4), ring(12.7, 12.3, 2.6, 1.4)), solid(BLUE))]


def colors():
    return [(disc(6, 6, 4.2), solid((0, 170, 230))),
            (disc(10, 6, 4.2), solid((230, 0, 140))),
            (disc(8, 10.5, 4.2), solid((250, 220, 0))),
            (any_of(ring(6, 6, 4.2, 3.5), ring(10, 6, 4.2, 3.5), ring(8, 10.5, 4.2, 3.5)), solid(INK))]


def gradations():
    shade = lambda x, y: tuple(int(c + (255 - c) * (x - 2) / 12) for c in (20, 40, 120))
    return [(rect(1.5, 3, 14.5, 13), solid(INK)), (rect(2.5, 4, 13.5, 12), shade)]


def links():
    return [(any_of(ring(5.8, 10.2, 3.8, 2.3), ring(10.2, 5.8, 3.8, 2.3)), solid(INK)),
            (segment(6.5, 9.5, 9.5, 6.5, 1.6), solid(BLUE))]


def opi():
    return [(rect(1.5, 2.5, 14.5, 13.5), solid(INK)), (rect(2.5, 3.5, 13.5, 12.5), solid((215, 232, 250))),
            (polygon([(2.5, 12.5), (6.5, 7), (9, 10), (10.5, 8.5), (13.5, 12.5)]), solid((70, 140, 80))),
            (disc(11, 6, 1.5), solid((240, 190, 40)))]


def images():
    def checker(x, y):
        return (60, 110, 190) if (int((x - 2) // 3) + int((y - 2) // 3)) % 2 == 0 else (200, 215, 240)
    return [(rect(1.5, 1.5, 14.5, 14.5), solid(INK)), (rect(2, 2, 14, 14), checker)]


def general():
    teeth = []
    for k in range(8):
        angle = k * math.pi / 4
        teeth.append(segment(8 + 4.5 * math.cos(angle), 8 + 4.5 * math.sin(angle),
                             8 + 6.8 * math.cos(angle), 8 + 6.8 * math.sin(angle), 2.6))
    return [(any_of(ring(8, 8, 5.4, 2.2), *teeth), solid(INK))]


def certified():
    return [(disc(8, 8, 7), solid((60, 150, 70))),
            (any_of(segment(4.5, 8.3, 7, 11, 2), segment(7, 11, 11.8, 5, 2)), solid(PAPER))]


def cruise():
    return [(any_of(ring(6.5, 6.5, 5.2, 3.6), segment(10.2, 10.2, 14.5, 14.5, 2.6)), solid(INK)),
            (disc(6.5, 6.5, 3.6), solid((225, 238, 252))),
            (any_of(segment(4.5, 6.8, 6, 8.3, 1.2), segment(6, 8.3, 8.7, 5, 1.2)), solid((60, 150, 70)))]


def lamp(colour):
    light = tuple(min(255, c + 90) for c in colour)
    dark = tuple(int(c * 0.6) for c in colour)
    return [(disc(8, 8, 6.5), solid(dark)), (disc(8, 8, 5.5), solid(colour)), (disc(6.3, 6.2, 2), solid(light))]


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    for name, layers in (("Page", page()), ("Fonts", fonts()), ("Colors", colors()), ("Gradations", gradations()),
                         ("Links", links()), ("OPI", opi()), ("Images", images()), ("General", general()),
                         ("Certified", certified()), ("Cruise", cruise())):
        (out / f"PSIN_{name}.png").write_bytes(render(S, layers))
    for name, colour in (("Green", (40, 175, 60)), ("Orange", (240, 150, 20)), ("Red", (215, 45, 40))):
        (out / f"VelUI_Led_{name}.png").write_bytes(render(S, lamp(colour)))
