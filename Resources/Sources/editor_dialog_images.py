#!/usr/bin/env python3
"""Draws the images of the server browser and the preferences window: Manager_Folder,
Manager_File and the Manager_File_<extension> images of the browser's rows, Prefs_Server and
Prefs_General of the preferences' tabs (its status lamps are the preflight window's, drawn by
Images/Sources/import_pane_icons.py).

Uses the shapes and the PNG writer of velui_images.py. Run: python3 Resources/Sources/editor_dialog_images.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import velui_images as v  # noqa: E402


def save(canvas, name):
    # velui_images writes "VelUI_<name>.png"; these images carry their own prefixes.
    canvas.png("__tmp")
    os.replace(os.path.join(v.OUT, "VelUI___tmp.png"), os.path.join(v.OUT, name + ".png"))


def folder(scale=1.0):
    c = v.Canvas(32, 32)
    body = (0.96, 0.80, 0.36, 1.0)
    c.fill(v.rounded(3, 7, 14, 12, 2.0), v.INK)
    c.fill(v.rounded(3, 9, 29, 27, 2.0), v.INK)
    c.fill(v.rounded(4.5, 10.5, 27.5, 25.5, 1.2), v.gradient((0.99, 0.86, 0.46, 1), body, 10, 26))
    c.fill(v.rounded(4.5, 8.5, 12.5, 11.5, 1.0), body)
    return c


def page(label_colour=None):
    c = v.Canvas(32, 32)
    outline = v.polygon([(7, 2.5), (20, 2.5), (26, 8.5), (26, 29.5), (7, 29.5)])
    inner = v.polygon([(8.3, 3.8), (19.4, 3.8), (24.7, 9.1), (24.7, 28.2), (8.3, 28.2)])
    c.fill(outline, v.INK)
    c.fill(inner, (1, 1, 1, 1))
    c.fill(v.polygon([(19.5, 3), (19.5, 9), (25.5, 9)]), (0.80, 0.82, 0.85, 1))
    for y in (13, 17, 21):
        c.fill(v.bar(11, y, 22, y, 0.7), (0.62, 0.65, 0.70, 1))
    if label_colour:
        c.fill(v.rounded(4, 19, 22, 27, 1.5), label_colour)
    return c


def main():
    save(folder(), "Manager_Folder")
    save(page(), "Manager_File")
    save(page((0.80, 0.15, 0.15, 1)), "Manager_File_pdf")
    save(page((0.20, 0.45, 0.80, 1)), "Manager_File_pal")
    save(page((0.25, 0.60, 0.30, 1)), "Manager_File_xml")

    # The server tab: a tower with two drive bays and a green light.
    c = v.Canvas(32, 32)
    c.fill(v.rounded(8, 2, 24, 30, 2.5), v.INK)
    c.fill(v.rounded(9.5, 3.5, 22.5, 28.5, 1.5), v.gradient((0.86, 0.88, 0.91, 1), (0.66, 0.69, 0.73, 1), 3, 29))
    for y in (8, 13):
        c.fill(v.rounded(11.5, y, 20.5, y + 3, 0.8), (0.40, 0.42, 0.46, 1))
    c.fill(v.disc(16, 24, 1.6), (0.30, 0.75, 0.30, 1))
    save(c, "Prefs_Server")

    # The units tab: a ruler with its marks.
    c = v.Canvas(32, 32)
    c.fill(v.rounded(2, 10, 30, 22, 1.5), v.INK)
    c.fill(v.rounded(3.2, 11.2, 28.8, 20.8, 1.0), v.gradient((0.99, 0.92, 0.60, 1), (0.93, 0.80, 0.36, 1), 11, 21))
    for i, x in enumerate(range(6, 28, 3)):
        length = 6 if i % 2 == 0 else 3.5
        c.fill(v.bar(x, 11.5, x, 11.5 + length, 0.55), v.INK)
    save(c, "Prefs_General")



if __name__ == "__main__":
    main()
