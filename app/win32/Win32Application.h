#pragma once

#include "Handles.h"
#include "PeerWindowProc.h"
#include "Win32Fonts.h"

#include <WindowSystem.h>

#include <windows.h>

// The application's peer on Win32. Its hidden window carries the program's one taskbar button,
// captioned with the application title, and owns the three windows, so that none of them has a
// button of its own and they all leave the screen with the program when it is minimised.
class Win32Application : public ApplicationPeer
{
public:
    // Raises EResNotFound when the icon cannot be loaded.
    Win32Application(ApplicationEvents &application, const std::string &title);
    Win32Application(const Win32Application &) = delete;
    Win32Application &operator=(const Win32Application &) = delete;

    void RunLoop() override;
    void ExitLoop() override;
    void PostQuitRequest() override;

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
    ApplicationEvents &Events() const { return application; }

private:
    friend LRESULT CALLBACK PeerWindowProc<Win32Application>(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Restore();

    ApplicationEvents &application;
    Win32Fonts fonts; // outlives every window that shows them
    UniqueIcon icons[2];
    UniqueIcon blankIcon;
    // Last, so that it goes first, before the icons it shows. Let go of at its WM_NCDESTROY.
    UniqueWindow window;
};
