#pragma once

#include "ApplicationWindow.h"

#include <WindowSystem.h>

#include <string>

// The application's peer on Win32: the message loop, and the program's hidden window
// (ApplicationWindow).
class Win32Application : public ApplicationPeer
{
public:
    // Raises EResNotFound when the icon cannot be loaded.
    Win32Application(ApplicationEvents &application, const std::string &title);

    void RunLoop() override;
    void ExitLoop() override;
    void PostQuitRequest() override { window.PostQuitRequest(); }

    ApplicationWindow &Window() { return window; }

private:
    ApplicationEvents &application;
    ApplicationWindow window;
};
