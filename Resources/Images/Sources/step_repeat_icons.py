# Draws the images of the full step-and-repeat pane in the "Manager" group: the seven staggering
# patterns (Manager_Pattern<name>.png and the selected look _On: labels laid out as the pattern
# places them) and the two alternation images (Manager_Alternating<direction>.png: a label and
# its turned copy, one above the other or side by side).
import struct
import sys
import zlib
from pathlib import Path

SIZE = 20
CLEAR = (0, 0, 0, 0)


def png(pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def canvas(selected):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    frame = (40, 90, 170, 255) if selected else (150, 150, 150, 255)
    fill = (205, 222, 246, 255) if selected else (250, 250, 250, 255)
    for y in range(SIZE):
        for x in range(SIZE):
            edge = x in (0, SIZE - 1) or y in (0, SIZE - 1)
            pixels[y][x] = frame if edge else fill
    return pixels


def box(pixels, left, top, width, height, ink, round_shape=False):
    cx, cy = left + (width - 1) / 2, top + (height - 1) / 2
    for y in range(top, top + height):
        for x in range(left, left + width):
            if not (1 <= x < SIZE - 1 and 1 <= y < SIZE - 1):
                continue
            if round_shape and ((x - cx) / (width / 2)) ** 2 + ((y - cy) / (height / 2)) ** 2 > 1.0:
                continue
            pixels[y][x] = ink


# Labels of 4 by 4 pixels on a pitch of 6, from (2, 2).
def pattern(name, selected):
    pixels = canvas(selected)
    ink = (20, 70, 160, 255) if selected else (70, 70, 70, 255)
    round_shape = name.endswith("Round")
    for row in range(3):
        for column in range(3):
            x, y = 2 + 6 * column, 2 + 6 * row
            if name in ("HorMin1", "Horizontal", "HorRound") and row % 2 == 1:
                x += 3
                if name == "HorMin1" and column == 2:
                    continue
            if name in ("VertMin1", "Vertical", "VertRound") and column % 2 == 1:
                y += 3
                if name == "VertMin1" and row == 2:
                    continue
            box(pixels, x, y, 4, 4, ink, round_shape)
    return pixels


def arrow(pixels, left, top, up, ink):
    # A triangle in a 9 by 9 label, pointing up or down.
    for i in range(4):
        y = top + 2 + (i if up else 3 - i)
        for x in range(left + 4 - i, left + 5 + i):
            pixels[y][x] = ink


def alternating(vertical):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    frame = (110, 110, 110, 255)
    fill = (250, 250, 250, 255)
    ink = (30, 80, 160, 255)
    labels = [(5, 1), (5, 10)] if vertical else [(1, 5), (10, 5)]
    for index, (left, top) in enumerate(labels):
        for y in range(top, top + 9):
            for x in range(left, left + 9):
                edge = x in (left, left + 8) or y in (top, top + 8)
                pixels[y][x] = frame if edge else fill
        arrow(pixels, left, top, index == 0, ink)
    return pixels


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    for name in ("Rectangular", "HorMin1", "VertMin1", "Horizontal", "Vertical", "HorRound", "VertRound"):
        (out / f"Manager_Pattern{name}.png").write_bytes(png(pattern(name, False)))
        (out / f"Manager_Pattern{name}_On.png").write_bytes(png(pattern(name, True)))
    (out / "Manager_AlternatingVertical.png").write_bytes(png(alternating(True)))
    (out / "Manager_AlternatingHorizontal.png").write_bytes(png(alternating(False)))
