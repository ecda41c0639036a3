#!/usr/bin/env python3
"""Draws the images of the trap rule editor (image modules "SnareUI" and "trapX") as PNG files
in the resource folder. The drawings are this project's own; run the script again after
changing one. Pure Python: 4 x 4 supersampling, zlib for the PNG stream."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)  # Resources/
SS = 4

INK = (0.20, 0.22, 0.26, 1.0)
TRAP = (0.93, 0.55, 0.10, 1.0)
MARK = (0.85, 0.15, 0.10, 1.0)
BLUE = (0.16, 0.45, 0.80, 1.0)
GREY = (0.55, 0.57, 0.60, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * (w * SS) for _ in range(h * SS)]

    def _blend(self, x, y, c):
        r, g, b, a = c
        R, G, B, A = self.px[y][x]
        oa = a + A * (1 - a)
        if oa <= 0:
            return
        self.px[y][x] = ((r * a + R * A * (1 - a)) / oa, (g * a + G * A * (1 - a)) / oa,
                         (b * a + B * A * (1 - a)) / oa, oa)

    def fill(self, inside, c, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for sy in range(max(0, int(y0 * SS)), min(self.h * SS, int(math.ceil(y1 * SS)))):
            for sx in range(max(0, int(x0 * SS)), min(self.w * SS, int(math.ceil(x1 * SS)))):
                x, y = (sx + 0.5) / SS, (sy + 0.5) / SS
                if inside(x, y):
                    self._blend(sx, sy, c)

    def rect(self, x0, y0, x1, y1, c):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, c, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, c):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, c):
        self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2, c)

    def line(self, x0, y0, x1, y1, width, c, round_ends=True):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = ((x - x0) * dx + (y - y0) * dy) / length2
            if not round_ends and (t < 0 or t > 1):
                return False
            t = min(1, max(0, t))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
        self.fill(inside, c)

    def polygon(self, points, c):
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
        self.fill(inside, c)

    def save(self, name):
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.px[y * SS + sy][x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = SS * SS
                a = acc[3] / n
                if a > 0:
                    row += bytes([round(255 * acc[0] / n / a), round(255 * acc[1] / n / a),
                                  round(255 * acc[2] / n / a), round(255 * a)])
                else:
                    row += bytes(4)
            rows.append(bytes(row))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


def modified_dot(c):
    c.circle(c.w - 2.5, 2.5, 2.3, MARK)


# Segment and shape images: truncation, caps, corners. 20 x 16.
def shape(name, modified=False):
    c = Canvas(20, 16)
    if name.startswith("trunc"):
        c.rect(2, 2, 10, 14, (0.75, 0.85, 0.95, 1.0))
        c.rect(10, 2, 18, 14, (0.95, 0.90, 0.55, 1.0))
        if name.endswith("center"):
            c.rect(7.5, 2, 12.5, 14, TRAP)
        else:
            c.rect(10, 2, 15, 14, TRAP)
        c.line(10, 1.5, 10, 14.5, 1.2, INK, False)
    elif name.startswith("caps"):
        kind = name.split("_")[1]
        if kind == "perpendicular":
            c.rect(2, 5, 15, 11, TRAP)
        elif kind == "round":
            c.rect(2, 5, 13, 11, TRAP)
            c.circle(13, 8, 3, TRAP)
        else:
            c.polygon([(2, 5), (12, 5), (17, 11), (2, 11)], TRAP)
        c.line(2, 8, 14, 8, 1.0, INK, False)
    elif name.startswith("join"):
        # A stroke 5 wide along the path (3, 11.5) - (11, 11.5) - (11, 3), joined three ways.
        kind = name.split("_")[1]
        c.rect(3, 9, 11, 14, TRAP)
        c.rect(8.5, 3, 13.5, 11.5, TRAP)
        if kind == "round":
            c.fill(lambda x, y: x >= 11 and y >= 11.5 and math.hypot(x - 11, y - 11.5) <= 2.5, TRAP)
        elif kind == "miter":
            c.rect(11, 11.5, 13.5, 14, TRAP)
        else:
            c.polygon([(11, 14), (13.5, 11.5), (11, 11.5)], TRAP)
        c.line(3, 11.5, 11, 11.5, 1.0, INK, False)
        c.line(11, 11.5, 11, 3, 1.0, INK, False)
    if modified:
        modified_dot(c)
    return c


SHAPES = ["trunc_center", "trunc_edge", "caps_perpendicular", "caps_round", "caps_tangent",
          "join_round", "join_bevel", "join_miter"]


def arrow(kind, modified=False):
    c = Canvas(15, 15)
    col = MARK if modified else INK
    if kind in ("LeftToRight", "Bidirectional"):
        c.line(2, 7.5, 11, 7.5, 1.6, col)
        c.polygon([(13.5, 7.5), (9.5, 4), (9.5, 11)], col)
    if kind in ("RightToLeft", "Bidirectional"):
        c.line(4, 7.5, 13, 7.5, 1.6, col)
        c.polygon([(1.5, 7.5), (5.5, 4), (5.5, 11)], col)
    return c


def swatch(kind):
    c = Canvas(15, 15)
    c.rect(0, 0, 15, 15, INK)
    if kind == "Empty":
        c.rect(1, 1, 14, 14, WHITE)
        c.line(2, 13, 13, 2, 1.0, MARK)
    elif kind == "FlatPaint":
        # Template: the colour goes where red is full; the black frame stays black.
        c = Canvas(15, 15)
        c.rect(0, 0, 15, 15, (0, 0, 0, 1))
        c.rect(1, 1, 14, 14, (1, 0, 0, 1))
    elif kind == "Background":
        c.rect(1, 1, 14, 14, WHITE)
        for i in range(-14, 15, 4):
            c.line(1 + i, 14, 14 + i, 1, 0.8, GREY, False)
    elif kind == "Image":
        c.rect(1, 1, 14, 14, (0.70, 0.85, 1.0, 1))
        c.polygon([(1, 14), (6, 7), (10, 12), (12, 9), (14, 14)], (0.30, 0.60, 0.30, 1))
        c.circle(10.5, 4.5, 1.8, (1.0, 0.85, 0.2, 1))
    elif kind == "OverprintingPaints":
        c.rect(1, 1, 14, 14, WHITE)
        c.circle(5.5, 7.5, 4, (0.0, 0.70, 0.95, 0.8))
        c.circle(9.5, 7.5, 4, (0.95, 0.0, 0.55, 0.7))
    return c


def trap_button(kind, modified=False):
    c = Canvas(16, 16)
    c.rect(1, 3, 8, 13, (0.75, 0.85, 0.95, 1.0))
    c.rect(8, 3, 15, 13, (0.95, 0.90, 0.55, 1.0))
    if kind == "NormalTrap":
        c.rect(8, 3, 11, 13, TRAP)
    elif kind == "PullbackTrap":
        c.rect(8, 3, 11, 13, WHITE)
        c.line(9.5, 4, 9.5, 12, 1.0, TRAP)
    else:  # the knockout: the lighter colour is cut back under the darker one
        c.rect(5, 3, 8, 13, WHITE)
    c.line(8, 2.5, 8, 13.5, 1.0, INK, False)
    if modified:
        modified_dot(c)
    return c


def toolbar(kind):
    c = Canvas(20, 20)
    if kind == "UpdateTraps":
        c.ring(10, 10, 6, 2, BLUE)
        c.rect(10, 2, 18, 9, (0, 0, 0, 0))
        c.polygon([(10, 1.5), (15, 4), (10, 7)], BLUE)
        c.rect(8, 8, 12, 12, TRAP)
    elif kind == "SwapTrapDirection":
        c.line(3, 7, 14, 7, 1.8, INK)
        c.polygon([(17, 7), (13, 3.5), (13, 10.5)], INK)
        c.line(6, 13, 17, 13, 1.8, INK)
        c.polygon([(3, 13), (7, 9.5), (7, 16.5)], INK)
    elif kind == "ZoomToSelectedEdges":
        c.ring(8.5, 8.5, 5, 2, INK)
        c.line(12, 12, 17, 17, 2.6, INK)
        c.line(6, 8.5, 11, 8.5, 1.2, TRAP)
        c.line(8.5, 6, 8.5, 11, 1.2, TRAP)
    elif kind == "HideUnselectedEntries":
        for i, y in enumerate((4, 9, 14)):
            colour = BLUE if i == 1 else (0.75, 0.76, 0.78, 1)
            c.rect(3, y, 17, y + 3, colour)
        c.line(3, 17, 17, 3, 1.6, MARK)
    elif kind == "Action":
        for i in range(8):
            a = i * math.pi / 4
            c.line(10 + 4 * math.cos(a), 10 + 4 * math.sin(a), 10 + 7 * math.cos(a), 10 + 7 * math.sin(a), 2.6, INK,
                   False)
        c.circle(10, 10, 5.5, INK)
        c.circle(10, 10, 2.2, (0, 0, 0, 0))
        c.fill(lambda x, y: math.hypot(x - 10, y - 10) <= 2.2, (0.93, 0.93, 0.93, 1))
    return c


def gradient():
    c = Canvas(4, 24)
    for y in range(24):
        g = 0.36 - 0.18 * y / 23
        c.rect(0, y, 4, y + 1, (g, g, g + 0.02, 1))
    return c


def location_icon(kind):
    """Where the rule-sheet presets come from: a folder on this computer ("LocalIcon") or the
    workflow server's engine ("OrbelleEngineIcon")."""
    c = Canvas(20, 20)
    if kind == "LocalIcon":
        c.polygon([(2, 5), (8, 5), (10, 7), (18, 7), (18, 16), (2, 16)], BLUE)
        c.rect(2, 8.5, 18, 16, (0.36, 0.60, 0.90, 1.0))
        c.line(5, 12.5, 15, 12.5, 1.2, WHITE)
    else:
        c.rect(3, 3, 17, 17, INK)
        for y in (6, 10, 14):
            c.line(5.5, y, 11, y, 1.2, GREY)
            c.circle(14, y, 1.0, TRAP)
    return c


def with_state(icon, state):
    """The icon on the background of a button state: hovered, pressed or switched on."""
    colour = {"Over": (0.85, 0.89, 0.95, 1.0), "Pressed": (0.62, 0.70, 0.82, 1.0), "On": (0.72, 0.80, 0.92, 1.0)}[state]
    c = Canvas(icon.w, icon.h)
    c.fill(lambda x, y: 0.5 <= x <= c.w - 0.5 and 0.5 <= y <= c.h - 0.5, colour)
    for y in range(len(icon.px)):
        for x in range(len(icon.px[0])):
            if icon.px[y][x][3] > 0:
                c._blend(x, y, icon.px[y][x])
    return c


def save_states(icon, name, toggle):
    """A button of the toolkit looks for these beside its plain image."""
    icon.save(name)
    for state in ("Over", "Pressed") + (("On",) if toggle else ()):
        with_state(icon, state).save(name + "_" + state)


def main():
    for name in SHAPES:
        shape(name).save("trapX_" + name)
        save_states(shape(name), "SnareUI_" + name, False)
        save_states(shape(name, True), "SnareUI_" + name + "_modified", False)
    for name in ("caps", "join"):  # the shape of an unknown value
        c = Canvas(20, 16)
        c.ring(10, 8, 4, 1.4, GREY)
        save_states(c, "SnareUI_" + name, False)
        c.circle(17.5, 2.5, 2.3, MARK)
        save_states(c, "SnareUI_" + name + "_modified", False)
    for kind in ("LeftToRight", "RightToLeft", "Bidirectional"):
        arrow(kind).save("SnareUI_" + kind)
        arrow(kind, True).save("SnareUI_" + kind + "_modified")
    for kind in ("Empty", "FlatPaint", "Background", "Image", "OverprintingPaints"):
        swatch(kind).save("SnareUI_" + kind)
    for kind in ("NormalTrap", "PullbackTrap", "ReverseTrap"):
        save_states(trap_button(kind), "SnareUI_" + kind, True)
        save_states(trap_button(kind, True), "SnareUI_" + kind + "_modified", True)
    for kind in ("UpdateTraps", "SwapTrapDirection", "ZoomToSelectedEdges", "HideUnselectedEntries", "Action"):
        save_states(toolbar(kind), "SnareUI_" + kind, kind in ("ZoomToSelectedEdges", "HideUnselectedEntries"))
    gradient().save("SnareUI_DarkGradientFill")
    for kind in ("LocalIcon", "OrbelleEngineIcon"):
        location_icon(kind).save("SnareUI_" + kind)


if __name__ == "__main__":
    main()
