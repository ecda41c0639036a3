# Draws the images of the "Manager" group: the reference points of the origin and start-corner
# panes (Manager_<point>.png and the selected look Manager_<point>_On.png, a frame with a marker
# at the point), the Add and Remove buttons of the list panes (a plus and a minus), and the
# template buttons (a page, a folder).
import struct
import sys
import zlib
from pathlib import Path

SIZE = 20
POINTS = {
    "TopLeft": (0, 0), "TopCenter": (1, 0), "TopRight": (2, 0),
    "CenterLeft": (0, 1), "Center": (1, 1), "CenterRight": (2, 1),
    "BottomLeft": (0, 2), "BottomCenter": (1, 2), "BottomRight": (2, 2),
}


def png(pixels):
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def draw(column, row, selected):
    clear = (0, 0, 0, 0)
    frame = (40, 90, 170, 255) if selected else (110, 110, 110, 255)
    fill = (205, 222, 246, 255) if selected else (250, 250, 250, 255)
    marker = (20, 70, 160, 255) if selected else (60, 60, 60, 255)
    pixels = [[clear] * SIZE for _ in range(SIZE)]
    low, high = 2, SIZE - 3
    for y in range(low, high + 1):
        for x in range(low, high + 1):
            edge = x in (low, high) or y in (low, high)
            pixels[y][x] = frame if edge else fill
    # Marker centres at the frame's corners, edge middles and centre.
    centres = [low + 1, SIZE // 2 - 1, high - 1]
    cx, cy = centres[column], centres[row]
    for y in range(cy - 2, cy + 3):
        for x in range(cx - 2, cx + 3):
            if low <= x <= high and low <= y <= high:
                pixels[y][x] = marker
    return pixels


def sign(plus):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    ink = (70, 70, 70, 255)
    middle = SIZE // 2
    for i in range(5, SIZE - 5):
        for w in (middle - 1, middle):
            pixels[w][i] = ink
            if plus:
                pixels[i][w] = ink
    return pixels


def template(folder):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    edge = (90, 90, 90, 255)
    fill = (236, 200, 110, 255) if folder else (255, 255, 255, 255)
    top, bottom, left, right = (6, 16, 2, 17) if folder else (2, 17, 5, 14)
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            pixels[y][x] = edge if x in (left, right) or y in (top, bottom) else fill
    if folder:
        for x in range(left, left + 6):
            pixels[top - 2][x] = edge
            pixels[top - 1][x] = fill if left < x < left + 5 else edge
    else:
        for y in (6, 9, 12):
            for x in range(left + 2, right - 1):
                pixels[y][x] = (150, 150, 150, 255)
    return pixels


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    for name, (column, row) in POINTS.items():
        (out / f"Manager_{name}.png").write_bytes(png(draw(column, row, False)))
        (out / f"Manager_{name}_On.png").write_bytes(png(draw(column, row, True)))
    (out / "Manager_Add.png").write_bytes(png(sign(True)))
    (out / "Manager_Remove.png").write_bytes(png(sign(False)))
    (out / "Manager_FileTemplate.png").write_bytes(png(template(False)))
    (out / "Manager_FolderTemplate.png").write_bytes(png(template(True)))
