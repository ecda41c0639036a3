# Draws the small images of the layer change and ink panes: the flag-pair cells of the layer
# changes (HXP_Show, HXP_Hide: an eye, open or struck through; HXP_Lock_On, HXP_Lock: a padlock,
# closed or open; HXP_Printable, HXP_NonPrintable: a printer, plain or struck through), the
# abandon flag (Manager_Abandon: a red stop disc with a white bar) and the spread and choke
# segments (Manager_Spread, Manager_Choke: a square with arrows pointing out or in).
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 16
SAMPLES = 4  # per axis, for soft edges

DARK = (60, 60, 70)
RED = (200, 50, 45)
BLUE = (40, 100, 190)


def png(pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def render(shapes):
    """shapes: list of (test(x, y) -> bool, colour); later shapes paint over earlier ones."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for test, c in shapes:
                        if test(x, y):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(255 * acc[3] / n)))
        pixels.append(row)
    return pixels


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 <= math.hypot(x - cx, y - cy) <= r1


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def line(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    def test(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return test


def eye(struck):
    outline = lambda x, y: (((x - 8) / 7.2) ** 2 + ((y - 8) / 4.2) ** 2) <= 1 and (((x - 8) / 5.8) ** 2 + ((y - 8) / 3.0) ** 2) > 1
    shapes = [(outline, DARK), (disc(8, 8, 2.4), BLUE)]
    if struck:
        shapes.append((line(2, 14, 14, 2, 1.8), RED))
    return shapes


def padlock(closed):
    shackle = ring(8, 6.5 if closed else 5, 2.6, 4.0)
    upper = (lambda x, y: shackle(x, y) and y <= 7) if closed else (lambda x, y: shackle(x, y) and y <= 5 and not (x > 9 and y > 3.5))
    shapes = [(upper, DARK)]
    if closed:
        shapes.append((rect(4.0, 6.5, 5.4, 8), DARK))
        shapes.append((rect(10.6, 6.5, 12.0, 8), DARK))
    else:
        shapes.append((rect(4.0, 5, 5.4, 8), DARK))
    shapes.append((rect(3, 8, 13, 15), (200, 150, 40)))
    shapes.append((rect(7.3, 10, 8.7, 13), DARK))
    return shapes


def printer(struck):
    shapes = [
        (rect(4.5, 1.5, 11.5, 6), (250, 250, 250)),
        (lambda x, y: rect(4.5, 1.5, 11.5, 6)(x, y) and not rect(5.5, 2.5, 10.5, 6)(x, y), DARK),
        (rect(1.5, 6, 14.5, 12), DARK),
        (rect(4.5, 10, 11.5, 15), (250, 250, 250)),
        (lambda x, y: rect(4.5, 10, 11.5, 15)(x, y) and not rect(5.5, 10, 10.5, 14)(x, y), DARK),
        (rect(12, 7.5, 13, 8.5), (90, 200, 90)),
    ]
    if struck:
        shapes.append((line(2, 14, 14, 2, 1.8), RED))
    return shapes


def abandon():
    return [(disc(8, 8, 7.2), RED), (rect(4, 7, 12, 9), (255, 255, 255))]


def spread_or_choke(spread):
    shapes = [(rect(5.5, 5.5, 10.5, 10.5), BLUE)]
    for (cx, cy, ox, oy) in ((8, 8, -1, -1), (8, 8, 1, -1), (8, 8, -1, 1), (8, 8, 1, 1)):
        if spread:
            tip = (cx + 7 * ox, cy + 7 * oy)
            start = (cx + 3.5 * ox, cy + 3.5 * oy)
        else:
            tip = (cx + 3 * ox, cy + 3 * oy)
            start = (cx + 7.3 * ox, cy + 7.3 * oy)
        shapes.append((line(start[0], start[1], tip[0], tip[1], 1.4), DARK))
        # The head: two short strokes back from the tip.
        back = -1 if spread else 1
        shapes.append((line(tip[0], tip[1], tip[0] + back * 2.5 * ox, tip[1], 1.4), DARK))
        shapes.append((line(tip[0], tip[1], tip[0], tip[1] + back * 2.5 * oy, 1.4), DARK))
    return shapes


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    images = {
        "HXP_Show": eye(False),
        "HXP_Hide": eye(True),
        "HXP_Lock_On": padlock(True),
        "HXP_Lock": padlock(False),
        "HXP_Printable": printer(False),
        "HXP_NonPrintable": printer(True),
        "Manager_Abandon": abandon(),
        "Manager_Spread": spread_or_choke(True),
        "Manager_Choke": spread_or_choke(False),
    }
    for name, shapes in images.items():
        (out / f"{name}.png").write_bytes(png(render(shapes)))
