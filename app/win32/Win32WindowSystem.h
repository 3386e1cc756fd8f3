#pragma once

#include <WindowSystem.h>

class ApplicationWindow;

// The window system of the Windows program: user32 and gdi32, through their W functions.
class Win32WindowSystem : public WindowSystem
{
public:
    std::unique_ptr<ApplicationPeer> MakeApplicationPeer(
        ApplicationEvents &application, const std::string &title) override;
    // Every window is owned by the program's hidden window, which the application peer makes
    // first.
    std::unique_ptr<FormPeer> MakeFormPeer(
        FormEvents &form, const FormDesign &design, FormPeer *owner) override;
    std::string ProgramFile() const override;
    std::string LowerCase(std::string_view text) const override;
    void ShowErrorBox(
        const std::u16string &text, const std::string &title, FormPeer *over) override;
    void ShowFatalReport(std::exception_ptr failure) override;

private:
    ApplicationWindow *applicationWindow = nullptr; // owned by the application peer
};
