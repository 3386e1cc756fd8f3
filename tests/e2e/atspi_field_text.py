#!/usr/bin/env python3
"""Texts that an assistive tool sets into the settings dialog's fields, as Orca and voice-control
tools do through AT-SPI's EditableText.setTextContents, are the user's edits: "Uložit" saves them
as the fields' rules leave them, and the bytes of login.ini show it. The dialog is opened, the
fields set and "Uložit" pressed through AT-SPI alone.

Usage: atspi_field_text.py PROGRAM SCRATCH-FOLDER   (inside dbus-run-session, on an X display)
"""

import os
import sys

import pyatspi

from atspi_program import Program, named, press, wait_for

LINES = [b"Praha", b"Brno", b"Ostrava", b"Plzen", b"Olomouc", b"Liberec"]
LINES += [b"10.0.0.%d" % n for n in range(1, 7)] + [b"259%d" % n for n in range(1, 7)]

# The field's name, what it is set to, and the line of login.ini that "Uložit" then writes for it.
CASES = [
    ("Server 1: Název serveru", "Plzeň Ω\U0001F600\x1a sever\r\nLoginServer=6.6.6.6", 0,
     b"Plze\xf2  sever"),
    ("Server 2: IP adresa serveru", "10.9.9.9", 7, b"10.9.9.9"),
    ("Server 3: Port", "Ω\U0001F600", 14, b"2593"),
]


def saved(path, expected):
    with open(path, "rb") as server_list:
        return server_list.read() == expected


def main():
    program_file, scratch = sys.argv[1], sys.argv[2]
    game = os.path.join(scratch, "game")
    os.makedirs(game)
    path = os.path.join(game, "login.ini")
    with open(path, "wb") as server_list:
        server_list.write(b"".join(line + b"\r\n" for line in LINES))

    program = Program(program_file, game)
    try:
        main_window = program.window("Tarvelin")
        press(named(main_window, pyatspi.ROLE_MENU_ITEM, "Nastavení"))
        dialog = program.window("Nastavení serverů")

        def field(name):
            return named(dialog, pyatspi.ROLE_TEXT, name)

        wait_for(
            "the dialog's fields filled from login.ini",
            lambda: field(CASES[0][0]).queryText().getText(0, -1) == "Praha",
        )
        for name, text, _, _ in CASES:
            if not field(name).queryEditableText().setTextContents(text):
                raise AssertionError(f"the field {name!r} refused its text")
        press(named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Uložit"))

        expected = list(LINES)
        for _, _, line, saved_line in CASES:
            expected[line] = saved_line
        expected = b"".join(line + b"\r\n" for line in expected)
        try:
            wait_for("login.ini as saved", lambda: saved(path, expected), timeout=5)
        except AssertionError:
            with open(path, "rb") as server_list:
                raise AssertionError(f"login.ini holds {server_list.read()!r}, not {expected!r}")

        press(named(main_window, pyatspi.ROLE_MENU_ITEM, "Konec"))
        program.end_with(0)
    finally:
        program.kill()
    print("atspi field text: passed")


main()
