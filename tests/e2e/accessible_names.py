#!/usr/bin/env python3
"""What a screen reader reads of the real program's three windows, from the AT-SPI tree as Orca
finds it: the role of each window, the name of every edit and button, a name for every control,
and the about dialog's description, which a reader reads when a dialog opens.

Usage: accessible_names.py PROGRAM SCRATCH-FOLDER   (inside dbus-run-session, on an X display)
"""

import os
import sys

import pyatspi

from atspi_program import Program, controls, descendants, named, press, wait_for

SERVERS = ["Praha", "Brno", "Ostrava", "Plzen", "Olomouc", "Liberec"]
ADDRESSES = [f"10.0.0.{n}" for n in range(1, 7)]
PORTS = [str(2590 + n) for n in range(1, 7)]

# Per window: its role and the names of its edits and its buttons, in the order of the tree.
MAIN = (pyatspi.ROLE_FRAME, ["IP adresa", "Port"], SERVERS + ["OK"])
SETTINGS = (
    pyatspi.ROLE_DIALOG,
    [
        f"Server {server}: {column}"
        for server in range(1, 7)
        for column in ("Název serveru", "IP adresa serveru", "Port")
    ],
    ["Uložit", "Zrušit"],
)
ABOUT = (pyatspi.ROLE_DIALOG, [], [])
ABOUT_DESCRIPTION = (
    "Tarvelin v. 2.0 Druhé vylepšené vydání Tarvelinu s možností nastavování serverů. "
    "Tým Tarvelinu tym@example.org Web: example.org © 2026 Tým Tarvelinu"
)

# Containers that hold controls and have no text of their own on the window.
CONTAINERS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_MENU_BAR}

failures = []


def check(what, found, expected):
    if found != expected:
        failures.append(f"{what}: {found!r}, not {expected!r}")


def check_window(window, expected):
    role, edits, buttons = expected
    check(f"role of {window.name!r}", str(pyatspi.Role(window.getRole())), str(role))
    check(
        f"edits of {window.name!r}",
        [edit.name for edit in controls(window, pyatspi.ROLE_TEXT)],
        edits,
    )
    check(
        f"buttons of {window.name!r}",
        [button.name for button in controls(window, pyatspi.ROLE_PUSH_BUTTON)],
        buttons,
    )
    unnamed = [
        found.getRoleName()
        for found in descendants(window)
        if not found.name and found.getRole() not in CONTAINERS
    ]
    check(f"controls without a name in {window.name!r}", unnamed, [])


def main():
    program_file, scratch = sys.argv[1], sys.argv[2]
    game = os.path.join(scratch, "game")
    os.makedirs(game)
    with open(os.path.join(game, "login.ini"), "wb") as server_list:
        server_list.write("".join(f"{line}\r\n" for line in SERVERS + ADDRESSES + PORTS).encode())

    program = Program(program_file, game)
    try:
        main_window = program.window("Tarvelin")
        # The first activation has loaded the captions.
        wait_for(
            "captions from login.ini",
            lambda: [button.name for button in controls(main_window, pyatspi.ROLE_PUSH_BUTTON)][:1]
            == SERVERS[:1],
        )
        check_window(main_window, MAIN)

        press(named(main_window, pyatspi.ROLE_MENU_ITEM, "Nastavení"))
        check_window(program.window("Nastavení serverů"), SETTINGS)

        press(named(main_window, pyatspi.ROLE_MENU_ITEM, "O programu"))
        about = program.window("O programu Tarvelin")
        check_window(about, ABOUT)
        check("description of the about dialog", about.description, ABOUT_DESCRIPTION)

        press(named(main_window, pyatspi.ROLE_MENU_ITEM, "Konec"))
        program.end_with(0)
    finally:
        program.kill()

    for failure in failures:
        print(f"accessible names: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print("accessible names: passed")


main()
