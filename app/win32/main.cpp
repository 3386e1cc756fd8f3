// Tarvelin for Windows: switches the game client in the working folder to one of six saved
// servers.

#include "Win32WindowSystem.h"

#include <Forms.h>
#include <Program.h>

#include <windows.h>

// The program takes no command line.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    Win32WindowSystem windowSystem;
    return RunProgram(windowSystem, CreateForms);
}
