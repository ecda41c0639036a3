# Draws the row buttons of the list panes whose rows carry their own buttons ("VelUI" group):
# VelUI_AddItem.png, a plus in a green disc, and VelUI_RemoveItem.png, a minus in a red disc,
# each with a lighter look under the pointer (_Over) and a darker one while pressed (_Pressed).
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 16


def png(pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def disc(plus, shade=1.0):
    base = (60, 150, 70) if plus else (200, 60, 55)
    colour = tuple(min(255, int(channel * shade)) for channel in base)
    centre = (SIZE - 1) / 2
    radius = SIZE / 2 - 0.5
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Coverage of the disc edge, for a soft rim.
            distance = math.hypot(x - centre, y - centre)
            alpha = max(0.0, min(1.0, radius - distance + 0.5))
            bar = abs(y - centre) < 1.2 and abs(x - centre) < 4.6
            if plus:
                bar = bar or (abs(x - centre) < 1.2 and abs(y - centre) < 4.6)
            rgb = (255, 255, 255) if bar and alpha > 0 else colour
            row.append((*rgb, int(round(alpha * 255))))
        pixels.append(row)
    return pixels


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    for name, plus in (("AddItem", True), ("RemoveItem", False)):
        (out / f"VelUI_{name}.png").write_bytes(png(disc(plus)))
        (out / f"VelUI_{name}_Over.png").write_bytes(png(disc(plus, 1.2)))
        (out / f"VelUI_{name}_Pressed.png").write_bytes(png(disc(plus, 0.75)))
