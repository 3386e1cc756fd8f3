#!/usr/bin/env python3
"""Draws the program icon MAINICON: two 32x32 images, one of 16 colours and one of 256, each a
palette PNG with a transparent background (16colours.png, 256colours.png).

Run it again after changing the drawing: python3 app/icon/make_icon.py
"""
import os
import struct
import zlib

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


def png(px, palette):
    """A 32x32 palette PNG of the pixels; index 0 is transparent, the palette follows it."""
    palette = [(0, 0, 0)] + palette
    rows = b''.join(b'\0' + bytes(0 if p is None else 1 + nearest(p, palette[1:]) for p in row)
                    for row in px)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 3, 0, 0, 0))
            + chunk(b'PLTE', b''.join(bytes(c) for c in palette))
            + chunk(b'tRNS', b'\0')
            + chunk(b'IDAT', zlib.compress(rows, 9))
            + chunk(b'IEND', b''))


def main():
    rich = draw(True)
    used = sorted({p for row in rich for p in row if p is not None})
    assert len(used) <= 255
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, data in (('16colours.png', png(draw(False), VGA)), ('256colours.png', png(rich, used))):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
