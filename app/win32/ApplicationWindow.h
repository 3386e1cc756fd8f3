#pragma once

#include "Handles.h"
#include "PeerWindowProc.h"
#include "Win32Fonts.h"

#include <WindowSystem.h>

#include <windows.h>

#include <string>

// The program's hidden window, with what every window of the program shows. The hidden window
// carries the program's one taskbar button, captioned with the application title, and owns the
// three windows, so that none of them has a button of its own and they all leave the screen with
// the program when it is minimised. What the taskbar and the system do to it (activate, minimise,
// restore or close the program, end the session) goes to the application's events. Made by the
// application's peer, and handed to every window's peer.
class ApplicationWindow
{
public:
    // Raises EResNotFound when the icon cannot be loaded.
    ApplicationWindow(ApplicationEvents &application, const std::string &title);
    ApplicationWindow(const ApplicationWindow &) = delete;
    ApplicationWindow &operator=(const ApplicationWindow &) = delete;

    // The hidden window that owns every window of the program.
    HWND Window() const { return window.get(); }
    // The program icon MAINICON at the size of ICON_BIG or ICON_SMALL.
    HICON Icon(WPARAM size) const
    {
        return icons[size == ICON_SMALL ? ICON_SMALL : ICON_BIG].get();
    }
    // Under Wine, an icon with nothing to show, for the windows that Windows draws without one
    // (dialog frames, message boxes); nullptr on Windows. A window manager draws the title bars
    // there, and Wine hands it an icon for every window: Wine's own where the window has none.
    HICON BlankIcon() const { return blankIcon.get(); }
    // The windows' fonts and the scale of their designs.
    Win32Fonts &Fonts() { return fonts; }
    // Minimises the program as a whole: the hidden window, and with it every window it owns.
    void Minimise();
    // Queues the quit request behind every message already waiting: it comes back as
    // ApplicationEvents::QuitRequestTaken.
    void PostQuitRequest();
    ApplicationEvents &Events() const { return application; }

private:
    friend LRESULT CALLBACK PeerWindowProc<ApplicationWindow>(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void BringBack();

    ApplicationEvents &application;
    Win32Fonts fonts; // outlives every window that shows them
    UniqueIcon icons[2];
    UniqueIcon blankIcon;
    // Last, so that it goes first, before the icons it shows. Let go of at its WM_NCDESTROY.
    UniqueWindow window;
};
