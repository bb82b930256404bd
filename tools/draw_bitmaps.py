#!/usr/bin/env python3
"""Draw the bitmaps of Faxsheet's resources.

Writes, into faxsheet/resources/ (or the folder given as the only argument):

  list_images.bmp     80 x 16, five 16 x 16 images for the destination lists:
                      0 open group, 1 group, 2 person, 3 plus sign,
                      4 person outline (a destination typed in by hand)
  page_portrait.bmp   97 x 127, a printed page standing upright
  page_landscape.bmp  127 x 97, the same page lying sideways
  list_images_32.bmp, page_portrait_2x.bmp, page_landscape_2x.bmp
                      the same drawn again at twice the size (160 x 32,
                      194 x 254, 254 x 194), for displays of 150 % and more

All six are uncompressed 8-bit bottom-up BMP files with a full 256-entry
colour table. The output depends on nothing but this script, so running it
again gives the same bytes.

Standard library only.
"""

import os
import struct
import sys

# --------------------------------------------------------------------------
# Canvas and BMP output


class Canvas:
    """A width x height grid of (r, g, b) tuples; (0, 0) is the top left."""

    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill_rect(self, left, top, right, bottom, colour):
        """Fills left <= x < right, top <= y < bottom."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame_rect(self, left, top, right, bottom, colour):
        """Draws the one-pixel outline of left <= x < right, top <= y < bottom."""
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def paste(self, other, at_x, at_y):
        for y in range(other.height):
            for x in range(other.width):
                self.put(at_x + x, at_y + y, other.get(x, y))


def bmp_bytes(canvas):
    """Encodes the canvas as an 8-bit BMP with a 256-entry colour table."""
    palette = []
    index = {}
    for row in canvas.pixels:
        for colour in row:
            if colour not in index:
                index[colour] = len(palette)
                palette.append(colour)
    if len(palette) > 256:
        raise ValueError("more than 256 colours in one picture")
    palette += [(0, 0, 0)] * (256 - len(palette))

    stride = (canvas.width + 3) & ~3
    pixels = bytearray()
    for row in reversed(canvas.pixels):  # bottom-up
        line = bytes(index[c] for c in row)
        pixels += line + b"\0" * (stride - len(line))

    colour_table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    info = struct.pack("<IiiHHIIiiII",
                       40, canvas.width, canvas.height, 1, 8, 0,
                       len(pixels), 2835, 2835, 256, 0)
    offset = 14 + len(info) + len(colour_table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + colour_table + bytes(pixels)


# --------------------------------------------------------------------------
# Colours

WHITE = (255, 255, 255)
OUTLINE = (48, 48, 64)
SKIN = (250, 206, 160)
SKIN_SHADE = (222, 168, 120)
HAIR = (112, 70, 34)
BLUE = (52, 110, 210)
BLUE_SHADE = (30, 70, 150)
GREEN = (64, 160, 80)
GREEN_SHADE = (36, 110, 52)
RED = (200, 70, 60)
RED_SHADE = (140, 40, 34)
FOLDER = (250, 212, 96)
FOLDER_LIGHT = (255, 236, 160)
FOLDER_BACK = (214, 168, 56)
FOLDER_EDGE = (150, 108, 24)
PLUS = (40, 150, 60)
PLUS_LIGHT = (120, 210, 120)
PLUS_EDGE = (20, 90, 36)

# --------------------------------------------------------------------------
# List images: small people drawn from masks.


def disc(cx, cy, r):
    """Pixels whose centres lie inside the circle."""
    return {(x, y)
            for y in range(int(cy - r) - 1, int(cy + r) + 2)
            for x in range(int(cx - r) - 1, int(cx + r) + 2)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r}


def shoulders(cx, top, bottom, half_width, round_height):
    """A bust: a rounded top of the given height over straight sides."""
    cells = set()
    for y in range(top, bottom):
        for x in range(int(cx - half_width) - 1, int(cx + half_width) + 2):
            dx = (x + 0.5 - cx) / half_width
            if abs(dx) > 1:
                continue
            dy = (y + 0.5 - (top + round_height)) / round_height
            if dy >= 0 or dx * dx + dy * dy <= 1:
                cells.add((x, y))
    return cells


def edge_of(cells, thickness=1):
    """The cells of a shape within `thickness` steps of a cell outside it
    (4-neighbourhood)."""
    edge = set()
    inside = set(cells)
    for _ in range(thickness):
        ring = {(x, y) for (x, y) in inside
                if not {(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)} <= inside}
        edge |= ring
        inside -= ring
    return edge


def draw_person(canvas, s, cx, head_cy, head_r, body_bottom, half_width,
                shirt, shirt_shade, filled=True):
    """Head and shoulders; body first, then the head over it. Every measure is
    given for 16-pixel art and multiplied by the scale `s`.

    The shoulders start on the head's lowest row, so the chin and the
    shoulders share one outline. With filled off only the outlines are drawn,
    over a white inside.
    """
    cx, head_cy, head_r = cx * s, head_cy * s, head_r * s
    body_bottom, half_width = body_bottom * s, half_width * s
    head = disc(cx, head_cy, head_r)
    body_top = max(y for (_, y) in head) - (s - 1)
    body = shoulders(cx, body_top, body_bottom, half_width, 3.0 * s)

    body_edge = edge_of(body, s)
    for (x, y) in body:
        if (x, y) in body_edge:
            colour = OUTLINE
        elif not filled:
            colour = WHITE
        elif x + 0.5 > cx + half_width * 0.45 or y >= body_bottom - 2 * s:
            colour = shirt_shade
        else:
            colour = shirt
        canvas.put(x, y, colour)

    head_edge = edge_of(head, s)
    for (x, y) in head:
        if (x, y) in head_edge:
            colour = OUTLINE
        elif not filled:
            colour = WHITE
        elif y + 0.5 < head_cy - head_r * 0.25:
            colour = HAIR
        elif x + 0.5 > cx + head_r * 0.45:
            colour = SKIN_SHADE
        else:
            colour = SKIN
        canvas.put(x, y, colour)


def image_person(s):
    c = Canvas(16 * s, 16 * s, WHITE)
    draw_person(c, s, 8.0, 4.6, 3.6, 16, 6.5, BLUE, BLUE_SHADE)
    return c


def image_person_outline(s):
    c = Canvas(16 * s, 16 * s, WHITE)
    draw_person(c, s, 8.0, 4.6, 3.6, 16, 6.5, BLUE, BLUE_SHADE, filled=False)
    return c


def image_group(s):
    """Three people: two at the back, one in front."""
    c = Canvas(16 * s, 16 * s, WHITE)
    draw_person(c, s, 4.0, 3.4, 2.6, 12, 4.0, GREEN, GREEN_SHADE)
    draw_person(c, s, 12.0, 3.4, 2.6, 12, 4.0, RED, RED_SHADE)
    draw_person(c, s, 8.0, 7.4, 3.0, 16, 5.5, BLUE, BLUE_SHADE)
    return c


def image_group_open(s):
    """Two people standing in an open folder."""
    c = Canvas(16 * s, 16 * s, WHITE)
    # Back of the folder with its tab on the left.
    back = {(x, y) for y in range(6 * s, 15 * s) for x in range(0, 14 * s)}
    back |= {(x, y) for y in range(4 * s, 6 * s) for x in range(0, 5 * s)}
    back_edge = edge_of(back, s)
    for (x, y) in back:
        c.put(x, y, FOLDER_EDGE if (x, y) in back_edge else FOLDER_BACK)

    draw_person(c, s, 7.0, 3.2, 2.7, 12, 3.8, GREEN, GREEN_SHADE)
    draw_person(c, s, 11.5, 4.4, 2.5, 12, 3.2, BLUE, BLUE_SHADE)

    # Front flap, opened forward: its top edge leans to the right.
    flap = set()
    for y in range(9 * s, 16 * s):
        lean = ((16 * s - 1 - y) * 2) // 3
        for x in range(lean, min(14 * s - 1 + lean, 16 * s - 1) + 1):
            flap.add((x, y))
    flap_edge = edge_of(flap, s)
    for (x, y) in flap:
        if (x, y) in flap_edge:
            colour = FOLDER_EDGE
        elif 10 * s <= y < 11 * s:
            colour = FOLDER_LIGHT
        else:
            colour = FOLDER
        c.put(x, y, colour)
    return c


def image_plus(s):
    """A plus sign: a member listed under its group."""
    c = Canvas(16 * s, 16 * s, WHITE)
    arm = {(x, y) for y in range(6 * s, 10 * s) for x in range(2 * s, 14 * s)}
    arm |= {(x, y) for y in range(2 * s, 14 * s) for x in range(6 * s, 10 * s)}
    edge = edge_of(arm, s)
    light_x = lambda x: 7 * s <= x < 8 * s
    for (x, y) in arm:
        if (x, y) in edge:
            colour = PLUS_EDGE
        elif light_x(x) or light_x(y):
            colour = PLUS_LIGHT if (light_x(x) and y < 8 * s) or (light_x(y) and x < 8 * s) else PLUS
        else:
            colour = PLUS
        c.put(x, y, colour)
    return c


def list_images(s):
    size = 16 * s
    strip = Canvas(5 * size, size, WHITE)
    for i, image in enumerate((image_group_open(s), image_group(s), image_person(s),
                               image_plus(s), image_person_outline(s))):
        strip.paste(image, i * size, 0)
    return strip


# --------------------------------------------------------------------------
# Sample printed page

PAPER = WHITE
PAGE_EDGE = (112, 112, 112)
SHADOW = (168, 168, 168)
SHADOW_SOFT = (212, 212, 212)
TITLE = (40, 40, 40)
TEXT = (96, 96, 96)
TEXT_LIGHT = (150, 150, 150)
RULE = (130, 130, 130)
LOGO = (46, 92, 170)
LOGO_LIGHT = (120, 160, 220)

# Length of each text line as a share of the text width, in tenths; a 0 ends
# a paragraph. The paragraphs are repeated as often as the page needs.
LINE_LENGTHS = (10, 10, 9, 10, 6, 0, 10, 9, 10, 10, 10, 4, 0, 10, 10, 8, 0)


def page_picture(width, height, s=1):
    """A white sheet with a grey edge, a drop shadow and some printed text.
    `width` and `height` are given for the plain picture; `s` scales the
    whole drawing."""
    width, height = width * s, height * s
    c = Canvas(width, height, WHITE)
    shadow = 3 * s
    right, bottom = width - shadow, height - shadow  # sheet: x < right, y < bottom

    # Drop shadow along the right and bottom edges, softer at its start.
    c.fill_rect(shadow, shadow, width, height, SHADOW)
    c.fill_rect(width - s, shadow, width, shadow + s, SHADOW_SOFT)
    c.fill_rect(shadow, height - s, shadow + s, height, SHADOW_SOFT)
    c.fill_rect(0, 0, right, bottom, PAPER)
    for k in range(s):
        c.frame_rect(k, k, right - k, bottom - k, PAGE_EDGE)

    margin = max(8, (right // s) // 10) * s
    left_x, right_x = margin, right - margin
    text_width = right_x - left_x
    y = margin

    # Letterhead: a small logo, a title and a sub-title, then a rule.
    logo = 9 * s
    c.fill_rect(left_x, y, left_x + logo, y + logo, LOGO)
    c.fill_rect(left_x + 2 * s, y + 2 * s, left_x + logo - 2 * s, y + logo - 2 * s, LOGO_LIGHT)
    c.fill_rect(left_x + 3 * s, y + 3 * s, left_x + logo - 3 * s, y + logo - 3 * s, LOGO)
    title_x = left_x + logo + 4 * s
    c.fill_rect(title_x, y + s, title_x + (right_x - title_x) * 7 // 10, y + 4 * s, TITLE)
    c.fill_rect(title_x, y + 6 * s, title_x + (right_x - title_x) * 4 // 10, y + 7 * s, TEXT_LIGHT)
    y += logo + 4 * s
    c.fill_rect(left_x, y, right_x, y + s, RULE)
    y += 5 * s

    # Date on the right, address block on the left.
    c.fill_rect(right_x - text_width // 4, y, right_x, y + s, TEXT)
    for share in (5, 6, 4):
        c.fill_rect(left_x, y, left_x + text_width * share // 10, y + s, TEXT)
        y += 3 * s
    y += 4 * s

    # Body text: whole paragraphs, as many as fit above the signature.
    foot = bottom - margin - 12 * s
    paragraphs = []
    current = []
    for share in LINE_LENGTHS:
        if share == 0:
            paragraphs.append(current)
            current = []
        else:
            current.append(share)
    i = 0
    while any(y + 3 * s * len(p) <= foot for p in paragraphs):
        paragraph = paragraphs[i % len(paragraphs)]
        i += 1
        if y + 3 * s * len(paragraph) > foot:
            continue  # too long for the room left: try a shorter one
        for share in paragraph:
            c.fill_rect(left_x, y, left_x + text_width * share // 10, y + s, TEXT)
            y += 3 * s
        y += 2 * s

    # Signature: a scribble over a short line.
    y = bottom - margin - 3 * s
    sign_x = left_x
    for k, dy in enumerate((0, -1, -2, -1, 0, 1, 0, -1, -2, -2, -1, 0, 1, 1, 0, -1)):
        c.fill_rect(sign_x + k * s, y + (dy - 3) * s, sign_x + (k + 1) * s, y + (dy - 2) * s, TITLE)
    c.fill_rect(left_x, y, left_x + text_width * 4 // 10, y + s, TEXT_LIGHT)
    return c


# --------------------------------------------------------------------------


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: draw_bitmaps.py [output folder]\n")
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) == 2 else os.path.join(here, "..", "faxsheet", "resources")
    pictures = {
        "list_images.bmp": list_images(1),
        "page_portrait.bmp": page_picture(97, 127),
        "page_landscape.bmp": page_picture(127, 97),
        "list_images_32.bmp": list_images(2),
        "page_portrait_2x.bmp": page_picture(97, 127, 2),
        "page_landscape_2x.bmp": page_picture(127, 97, 2),
    }
    for name, canvas in pictures.items():
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(bmp_bytes(canvas))
        print("wrote %s (%d x %d)" % (os.path.normpath(path), canvas.width, canvas.height))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
