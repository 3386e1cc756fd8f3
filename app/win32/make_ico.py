#!/usr/bin/env python3
"""Packs the program icon's PNG images into a Windows .ico file of classic palette bitmaps: an
image of at most 16 colours becomes a 4-bit one, any other an 8-bit one, each with its
transparency as the AND mask. Reads palette PNGs (colour type 3, 8 bits per pixel) only.

Usage: make_ico.py OUTPUT.ico INPUT.png...
"""
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows of (r, g, b) or None for transparent)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunks.setdefault(kind, b'')
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', chunks[b'IHDR'])
    if (depth, colour_type, interlace) != (8, 3, 0):
        sys.exit(f'{path}: only 8-bit palette PNGs without interlacing are read')
    plte = chunks[b'PLTE']
    palette = [tuple(plte[i:i + 3]) for i in range(0, len(plte), 3)]
    alpha = chunks.get(b'tRNS', b'')
    raw = zlib.decompress(chunks[b'IDAT'])
    rows, previous = [], bytes(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        row = unfilter(line[0], bytearray(line[1:]), previous)
        previous = row
        rows.append([None if i < len(alpha) and alpha[i] < 128 else palette[i] for i in row])
    return width, height, rows


def unfilter(kind, row, previous):
    for x in range(len(row)):
        left = row[x - 1] if x else 0
        up = previous[x]
        corner = previous[x - 1] if x else 0
        if kind == 1:
            row[x] = (row[x] + left) & 0xff
        elif kind == 2:
            row[x] = (row[x] + up) & 0xff
        elif kind == 3:
            row[x] = (row[x] + (left + up) // 2) & 0xff
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            row[x] = (row[x] + best) & 0xff
    return bytes(row)


def padded(row):
    return row + b'\0' * (-len(row) % 4)


def dib(width, height, rows):
    """The image as the icon directory stores it: a BITMAPINFOHEADER of twice the height, the
    palette, the colour bits and the AND mask, both bottom-up."""
    colours = sorted({p for row in rows for p in row if p is not None})
    bits = 4 if len(colours) <= 16 else 8
    if len(colours) > 256:
        sys.exit('an icon image holds at most 256 colours')
    size = 1 << bits
    colours += [(0, 0, 0)] * (size - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    xor, mask = b'', b''
    for row in reversed(rows):
        indices = [0 if p is None else index[p] for p in row]
        if bits == 4:
            line = bytes(indices[x] << 4 | indices[x + 1] for x in range(0, width, 2))
        else:
            line = bytes(indices)
        xor += padded(line)
        mask += padded(bytes(
            sum(0x80 >> b for b in range(8) if row[x + b] is None) for x in range(0, width, 8)))
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, bits, 0, len(xor) + len(mask),
                         0, 0, size, 0)
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in colours)
    return bits, size, header + palette + xor + mask


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    images = []
    for path in sys.argv[2:]:
        width, height, rows = read_png(path)
        images.append((width, height) + dib(width, height, rows))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, bits, size, data in images:
        directory += struct.pack('<BBBBHHII', width % 256, height % 256, size % 256, 0, 1, bits,
                                 len(data), offset)
        offset += len(data)
    with open(sys.argv[1], 'wb') as f:
        f.write(directory + b''.join(image[4] for image in images))


if __name__ == '__main__':
    main()
