#pragma once

#include <WindowSystem.h>

class Win32Application;

// The window system of the Windows program: user32 and gdi32, through their W functions.
class Win32WindowSystem : public WindowSystem
{
public:
    std::unique_ptr<ApplicationPeer> MakeApplicationPeer(
        ApplicationEvents &application, const std::string &title) override;
    // Every window is owned by the application peer's hidden window, made first.
    std::unique_ptr<FormPeer> MakeFormPeer(
        FormEvents &form, const FormDesign &design, FormPeer *owner) override;
    std::string ProgramFile() const override;
    std::string LowerCase(std::string_view text) const override;
    void ShowErrorBox(
        const std::u16string &text, const std::string &title, FormPeer *over) override;
    void ShowFatalReport(std::exception_ptr failure) override;

private:
    Win32Application *application = nullptr; // owned by the application object
};
