# Draws the images of the PostScript output pane and its separations dialog:
# HXP_VerticalDistortion.png and HXP_HorizontalDistortion.png, a page outline with a
# double-headed arrow across it (up and down, left and right), and VelFileInfo_UI_Print.png,
# a small printer, the look of the "print this separation" toggle.
import struct
import sys
import zlib
from pathlib import Path

SIZE = 16
INK = (40, 40, 40, 255)
ARROW = (30, 100, 200, 255)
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


def distortion(vertical):
    pixels = blank()
    rectangle(pixels, 2, 2, 13, 13, INK, PAPER)
    # The arrow: a shaft through the middle and a head at each end.
    for i in range(3, 13):
        if vertical:
            pixels[i][7] = pixels[i][8] = ARROW
        else:
            pixels[7][i] = pixels[8][i] = ARROW
    for step in range(1, 3):
        for tip, direction in ((3, 1), (12, -1)):
            at = tip + direction * step
            for offset in (7 - step, 8 + step):
                if vertical:
                    pixels[at][offset] = ARROW
                else:
                    pixels[offset][at] = ARROW
    return pixels


def printer():
    pixels = blank()
    rectangle(pixels, 4, 1, 11, 6, INK, PAPER)  # paper going in
    rectangle(pixels, 1, 6, 14, 11, INK, (150, 150, 150, 255))  # body
    rectangle(pixels, 4, 10, 11, 14, INK, PAPER)  # paper coming out
    pixels[8][12] = (60, 180, 75, 255)  # the ready light
    return pixels


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    (out / "HXP_VerticalDistortion.png").write_bytes(png(distortion(True)))
    (out / "HXP_HorizontalDistortion.png").write_bytes(png(distortion(False)))
    (out / "VelFileInfo_UI_Print.png").write_bytes(png(printer()))
