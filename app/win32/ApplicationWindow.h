#pragma once

#include "Handles.h"
#include "PeerWindowProc.h"
#include "Win32Fonts.h"

#include <WindowSystem.h>

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// The program's hidden window, with what every window of the program shows. The hidden window
// carries the program's one taskbar button, captioned with the application title, and owns the
// three windows, so that none of them has a button of its own and they all leave the screen with
// the program when it is minimised. What the taskbar and the system do to it (activate, minimise,
// restore or close the program, end the session) goes to the application's events. Under Wine the
// main window may carry the taskbar entry instead (MainWindowCarriesTaskbarEntry): it is then the
// window minimised and restored, and the hidden window still owns the others. Made by the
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
    // The main window's extended style for the taskbar: WS_EX_APPWINDOW when it carries the
    // program's taskbar entry itself (MainWindowCarriesTaskbarEntry), and the hidden window then
    // takes none (WS_EX_TOOLWINDOW) and shows after it (MainWindowShown); otherwise none, and under
    // Wine the hidden window shows now.
    DWORD MainWindowExStyle(std::wstring_view mainCaption);
    // The main window has shown; called again at each showing and activation, it does nothing.
    void MainWindowShown(HWND main);
    // Minimises the program as a whole: the hidden window, and with it every window it owns.
    void Minimise();
    // Queues the quit request behind every message already waiting: it comes back as
    // ApplicationEvents::QuitRequestTaken.
    void PostQuitRequest();
    // Brings the program back from its taskbar entry when the main window carries it.
    void MainWindowRestored() { BringBack(); }
    ApplicationEvents &Events() const { return application; }

private:
    friend LRESULT CALLBACK PeerWindowProc<ApplicationWindow>(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void BringBack();

    ApplicationEvents &application;
    Win32Fonts fonts; // outlives every window that shows them
    UniqueIcon icons[2];
    UniqueIcon blankIcon;
    std::wstring caption; // the application title
    HWND mainWithEntry = nullptr; // the main window when it carries the taskbar entry
    std::vector<HWND> minimised; // then, the windows shown when the program was minimised
    // Last, so that it goes first, before the icons it shows. Let go of at its WM_NCDESTROY.
    UniqueWindow window;
};
