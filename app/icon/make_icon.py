#!/usr/bin/env python3
"""Draws the program icon and writes MAINICON.ico: two 32x32 images, 16 and 256 colours.

Run it again after changing the drawing: python3 app/icon/make_icon.py
"""
import os
import struct

SIZE = 32

# The 16 colours of the classic VGA palette, in its usual order.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def draw(rich):
    """Returns 32 rows of 32 pixels, None for transparent. `rich` adds shading."""
    px = [[None] * SIZE for _ in range(SIZE)]

    # A server tower.
    for y in range(2, 30):
        for x in range(4, 20):
            edge = x in (4, 19) or y in (2, 29)
            if edge:
                px[y][x] = (40, 40, 48)
            elif rich:
                shade = 215 - (y - 3) * 3 + (x - 5) * 1
                px[y][x] = (shade, shade, min(255, shade + 12))
            else:
                px[y][x] = (192, 192, 192)
    # Three drive bays, each with a lamp.
    for top in (6, 12, 18):
        for x in range(7, 17):
            px[top][x] = (64, 64, 72) if rich else (128, 128, 128)
            px[top + 2][x] = (250, 250, 250) if rich else (255, 255, 255)
        for y in range(top, top + 2):
            for x in range(7, 17):
                if px[y][x] is not None and y == top + 1:
                    px[y][x] = (96, 96, 110) if rich else (128, 128, 128)
        px[top + 1][15] = (40, 220, 60) if rich else (0, 255, 0)
        px[top + 1][14] = (20, 150, 40) if rich else (0, 128, 0)
    # The power switch.
    for y in range(24, 27):
        for x in range(10, 13):
            px[y][x] = (30, 90, 200) if rich else (0, 0, 128)

    # An arrow to the right: the switch to another server.
    for y in range(17, 28):
        half = abs(y - 22)
        for x in range(16, 31):
            inside = (x <= 23 and 20 <= y <= 24) or (x > 23 and x - 23 <= 6 - half)
            border = inside and (x == 16 or (x <= 23 and y in (20, 24) and x < 23)
                                 or (x > 23 and x - 23 == 6 - half) or (x == 23 and half >= 2))
            if border:
                px[y][x] = (110, 50, 0) if rich else (128, 0, 0)
            elif inside:
                if rich:
                    g = 200 - (y - 17) * 8
                    px[y][x] = (255, max(90, g), 20)
                else:
                    px[y][x] = (255, 255, 0)
    return px


def nearest(colour, palette):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))


def image(bits, px, palette):
    """One icon image: BITMAPINFOHEADER, palette, colour bits bottom-up, then the AND mask."""
    colours = 1 << bits
    palette = palette + [(0, 0, 0)] * (colours - len(palette))
    row_bytes = (SIZE * bits + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):
        indices = [0 if p is None else nearest(p, palette) for p in px[y]]
        row = bytearray(row_bytes)
        for x, i in enumerate(indices):
            if bits == 8:
                row[x] = i
            else:
                row[x // 2] |= i << (4 if x % 2 == 0 else 0)
        xor += row
        m = bytearray(4)
        for x, p in enumerate(px[y]):
            if p is None:
                m[x // 8] |= 0x80 >> (x % 8)
        mask += m
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, bits, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    return header + pal + bytes(xor) + bytes(mask)


def main():
    sixteen = image(4, draw(False), VGA)
    rich = draw(True)
    used = sorted({p for row in rich for p in row if p is not None})
    assert len(used) <= 255
    two_five_six = image(8, rich, [(0, 0, 0)] + used)

    images = [(16, 4, sixteen), (0, 8, two_five_six)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for colour_count, bits, data in images:
        out += struct.pack('<BBBBHHII', SIZE, SIZE, colour_count, 0, 1, bits, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, _, data in images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'MAINICON.ico')
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
