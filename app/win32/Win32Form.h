#pragma once

#include "Handles.h"
#include "PeerWindowProc.h"
#include "Win32Controls.h"

#include <WindowSystem.h>

#include <windows.h>

#include <vector>

class ApplicationWindow;

// A window's peer on Win32: a top-level window of our own class, owned by the program's hidden
// window (ApplicationWindow), with the design's controls as its children and its menu bar, if any.
// Minimising the main window minimises the program.
// The keys that a dialog manager would handle (Tab, the arrows, Enter, Esc) go to the window's
// rules before the message loop translates them.
class Win32Form : public FormPeer
{
public:
    Win32Form(
        FormEvents &form, const FormDesign &design, ApplicationWindow &application, bool main);
    Win32Form(const Win32Form &) = delete;
    Win32Form &operator=(const Win32Form &) = delete;

    std::unique_ptr<ControlPeer> MakeControl(
        ControlEvents &events, const ControlDesign &design, ControlPeer *parent) override;
    std::unique_ptr<ControlPeer> MakeMenuItem(
        ControlEvents &events, const MenuItemDesign &design) override;
    void ControlsMade(
        const std::vector<ControlPeer *> &tabChain, ControlPeer *defaultButton) override;
    void HandleNeeded() override;
    void Show() override;
    void BringToFront() override;
    void Hide() override;
    void SetEnabled(bool enabled) override;
    bool Visible() const override;
    bool Enabled() const override;
    bool Active() const override;

    HWND Window() const { return window.get(); }
    // The peer of one of the program's windows; nullptr for any other window.
    static Win32Form *FromWindow(HWND window);
    // A key pressed in this window or one of its controls (WM_KEYDOWN or WM_SYSKEYDOWN), before
    // it is translated: true when the program's keyboard rules used it.
    bool HandleKey(const MSG &message);

private:
    friend LRESULT CALLBACK PeerWindowProc<Win32Form>(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Activated();
    bool PointerOnFrame() const;
    void Command(WPARAM wParam, LPARAM lParam);
    LRESULT ControlColours(HDC dc, HWND child);
    NativeControl *ControlOf(HWND window) const;

    FormEvents &form;
    const FormDesign &design;
    ApplicationWindow &application;
    const bool main;
    UniqueMenu menu; // the menu bar, if any; the window destroys it with itself
    std::vector<NativeControl *> controls; // in the order made; owned by the TForm's components
    std::vector<NativeMenuItem *> menuItems;
    HWND focus = nullptr; // the control that gets the focus when the window is activated
    bool keyWentDown = false; // while the window is active; only then may an Alt tap be its own
    int nextId = 100; // never IDOK or IDCANCEL
    // Last, so that it goes first: the rest of the peer serves the window's messages until it is
    // gone. Let go of at its WM_NCDESTROY, which comes also when the system destroys it.
    UniqueWindow window;
};
