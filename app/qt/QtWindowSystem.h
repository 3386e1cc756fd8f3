/*
 * Declares the factory that gives the program its application and window peers, with a few
 * services for paths, letter case and error boxes. Peers are returned as unique_ptr, so the caller
 * owns them, while the object itself holds no state.
 */
#pragma once

#include <WindowSystem.h>

// The window system of the Linux program: Qt Widgets.
class QtWindowSystem : public WindowSystem
{
public:
    std::unique_ptr<ApplicationPeer> MakeApplicationPeer(
        ApplicationEvents &application, const std::string &title) override;
    std::unique_ptr<FormPeer> MakeFormPeer(
        FormEvents &form, const FormDesign &design, FormPeer *owner) override;
    std::string ProgramFile() const override;
    std::string LowerCase(std::string_view text) const override;
    void ShowErrorBox(
        const std::u16string &text, const std::string &title, FormPeer *over) override;
    void ShowFatalReport(std::exception_ptr failure) override;
};
