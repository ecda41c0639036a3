# Draws the two distortion images of the output panes (HXP_VerticalDistortion.png and
# HXP_HorizontalDistortion.png): a page outline with a double arrow along the distorted axis.
import struct
import sys
import zlib
from pathlib import Path

SIZE = 20
CLEAR = (0, 0, 0, 0)
PAGE = (120, 120, 120, 255)
FILL = (250, 250, 250, 255)
ARROW = (30, 80, 160, 255)


def png(pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def draw(vertical):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    low, high = 3, SIZE - 4
    for y in range(low, high + 1):
        for x in range(low, high + 1):
            pixels[y][x] = PAGE if x in (low, high) or y in (low, high) else FILL
    middle = SIZE // 2
    def put(along, across):
        x, y = (across, along) if vertical else (along, across)
        pixels[y][x] = ARROW
    # The shaft across the whole image, and a head at each end.
    for along in range(1, SIZE - 1):
        for across in (middle - 1, middle):
            put(along, across)
    for step in range(1, 4):
        for across in (middle - 1 - step, middle + step):
            put(1 + step, across)
            put(SIZE - 2 - step, across)
    return pixels


def main(folder):
    out = Path(folder)
    (out / "HXP_VerticalDistortion.png").write_bytes(png(draw(True)))
    (out / "HXP_HorizontalDistortion.png").write_bytes(png(draw(False)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
