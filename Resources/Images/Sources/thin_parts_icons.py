# Draws the two pictures of the thin-parts pane ("ProcessorUI" group): a shape of two thick
# blocks joined by a thin bridge, with a thin spur standing out of the right block. In
# ProcessorUI_ThinPartsAll.png every thin part is marked, in ProcessorUI_ThinPartsBounded.png
# only the bridge between the thick parts. The _On images are the selected look.
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 44, 30


def png(pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def draw(bounded_only, selected):
    clear = (0, 0, 0, 0)
    frame = (40, 90, 170, 255) if selected else (150, 150, 150, 255)
    back = (205, 222, 246, 255) if selected else (252, 252, 252, 255)
    shape = (90, 90, 90, 255)
    mark = (215, 60, 40, 255)
    pixels = [[clear] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            edge = x in (0, WIDTH - 1) or y in (0, HEIGHT - 1)
            pixels[y][x] = frame if edge else back

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pixels[y][x] = colour

    fill(5, 7, 14, 22, shape)     # left block
    fill(24, 7, 33, 22, shape)    # right block
    fill(15, 14, 23, 15, mark)    # the bridge between them
    fill(34, 14, 39, 15, shape if bounded_only else mark)  # the spur
    return pixels


def main(folder):
    out = Path(folder)
    for name, bounded in (("ThinPartsAll", False), ("ThinPartsBounded", True)):
        for suffix, selected in (("", False), ("_On", True)):
            (out / f"ProcessorUI_{name}{suffix}.png").write_bytes(png(draw(bounded, selected)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
