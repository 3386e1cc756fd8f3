"""Where mutter draws a window's minimise button: found on a screenshot of its title bar, since the
button layout is the user's and the theme sets the sizes. The shell's screenshot call answers in
unsafe mode only, which the session has on.
"""

import os
import struct
import zlib

import dbus

from gnome_session import Failure


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing, as rows of (r, g, b)."""
    with open(path, "rb") as file:
        data = file.read()[8:]
    chunks, header = [], None
    while data:
        length, kind = struct.unpack(">I4s", data[:8])
        body, data = data[8:8 + length], data[12 + length:]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure(f"a screenshot of a kind not read here: depth {depth}, colour {colour}")
    step = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - corner), 2, corner))[2]
                line[i] = (line[i] + nearest) & 0xFF
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return rows


def minimise_button(session, frame):
    """The screen point of the minimise button on the title bar of the window whose frame is
    (x, y, width, height): of the dark marks at the title bar's right end, the close button's is
    the last and the minimise button's the one before it (the maximise button is not drawn for a
    window that cannot maximise)."""
    x, y, width, _ = frame
    band = 36
    path = os.path.join(session.work, "title-bar.png")
    screenshot = dbus.Interface(session.bus.get_object("org.gnome.Shell", "/org/gnome/Shell/Screenshot"),
                                "org.gnome.Shell.Screenshot")
    screenshot.ScreenshotArea(x, y, width, band, False, path)
    # The middle rows only, clear of the rounded corners, and inside the frame's border.
    rows = read_png(path)[band // 4:band * 3 // 4]
    dark = [0 < column < width - 2 and any(sum(row[column]) < 3 * 110 for row in rows)
            for column in range(width)]
    marks, start = [], None
    for column, is_dark in enumerate(dark + [False]):
        if is_dark and start is None:
            start = column
        elif not is_dark and start is not None:
            marks.append((start, column))
            start = None
    # The title sits in the middle; the buttons lie in the right third.
    buttons = [mark for mark in marks if mark[0] > width * 2 // 3]
    if len(buttons) < 2:
        raise Failure(f"no minimise button on the title bar: marks {marks}")
    left, right = buttons[-2]
    return x + (left + right) // 2, y + band // 2
