#!/usr/bin/env python3
"""Draw the sample profile's logo, tools/faxhost/sample/logo.bmp.

A 160 x 80 picture for inserting into a cover sheet: a green disc with a
white leaf and a dark word mark beside it. An uncompressed 8-bit BMP with a
full colour table, like the library's own bitmaps; the same bytes every run.

Standard library only.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_bitmaps import Canvas, bmp_bytes  # noqa: E402

WHITE = (255, 255, 255)
GREEN = (46, 125, 50)
LIGHT = (165, 214, 167)
DARK = (33, 33, 33)


def logo():
    canvas = Canvas(160, 80, WHITE)
    cx, cy, r = 38, 40, 30
    for y in range(80):
        for x in range(160):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                canvas.put(x, y, GREEN)
    # A leaf: the overlap of two discs, with its vein.
    for y in range(80):
        for x in range(160):
            a = (x - (cx - 9)) ** 2 + (y - (cy - 9)) ** 2 <= 20 * 20
            b = (x - (cx + 9)) ** 2 + (y - (cy + 9)) ** 2 <= 20 * 20
            if a and b:
                canvas.put(x, y, WHITE)
    for i in range(-13, 14):
        canvas.put(cx + i, cy - i, LIGHT)
    # The word mark: two lines of letter blocks.
    x = 78
    for width in (9, 7, 8, 8, 6, 9, 8):
        canvas.fill_rect(x, 26, x + width, 40, DARK)
        x += width + 3
    canvas.fill_rect(78, 48, 152, 52, GREEN)
    canvas.fill_rect(78, 56, 130, 60, LIGHT)
    return canvas


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    path = argv[1] if len(argv) > 1 else os.path.join(here, "faxhost", "sample", "logo.bmp")
    with open(path, "wb") as out:
        out.write(bmp_bytes(logo()))
    print("wrote", path)


if __name__ == "__main__":
    main(sys.argv)
