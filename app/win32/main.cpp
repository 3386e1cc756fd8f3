// Tarvelin for Windows: switches the game client in the working folder to one of six saved
// servers.

#include <Program.h>
#include <TApplication.h>

#include <Unit1.h>
#include <Unit2.h>
#include <Unit3.h>

#include <windows.h>

namespace {

void CreateForms(TApplication &application)
{
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}

} // namespace

// The program takes no command line.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return RunProgram(CreateForms);
}
