# Draws VelFileInfo_UI_Print.png, a small printer: the look of the "print this separation"
# toggle of the separations dialogs (the distortion images come from distortion_icons.py).
import struct
import sys
import zlib
from pathlib import Path

SIZE = 16
INK = (40, 40, 40, 255)
PAPER = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def png(pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def rectangle(pixels, left, top, right, bottom, outline, fill=None):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            if edge:
                pixels[y][x] = outline
            elif fill is not None:
                pixels[y][x] = fill


def printer():
    pixels = blank()
    rectangle(pixels, 4, 1, 11, 6, INK, PAPER)  # paper going in
    rectangle(pixels, 1, 6, 14, 11, INK, (150, 150, 150, 255))  # body
    rectangle(pixels, 4, 10, 11, 14, INK, PAPER)  # paper coming out
    pixels[8][12] = (60, 180, 75, 255)  # the ready light
    return pixels


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    (out / "VelFileInfo_UI_Print.png").write_bytes(png(printer()))
