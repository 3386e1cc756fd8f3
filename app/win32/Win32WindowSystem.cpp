#include "Win32WindowSystem.h"

#include "ErrorBox.h"
#include "UnderWine.h"
#include "WideText.h"
#include "Win32Application.h"
#include "Win32Form.h"

std::unique_ptr<ApplicationPeer> Win32WindowSystem::MakeApplicationPeer(
    ApplicationEvents &application, const std::string &title)
{
    auto made = std::make_unique<Win32Application>(application, title);
    applicationWindow = &made->Window();
    return made;
}

std::unique_ptr<FormPeer> Win32WindowSystem::MakeFormPeer(
    FormEvents &form, const FormDesign &design, FormPeer *owner)
{
    return std::make_unique<Win32Form>(form, design, *applicationWindow, owner == nullptr);
}

namespace {

// The full path of the running program file, which may be longer than MAX_PATH: the buffer grows
// until the path fits.
std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

std::string Win32WindowSystem::ProgramFile() const
{
    return BytesOf(ProgramPath());
}

std::string Win32WindowSystem::LowerCase(std::string_view text) const
{
    std::wstring wide = WideOf(text);
    // Lowers in place by count, so the length stays and embedded nulls don't end it.
    CharLowerBuffW(wide.data(), DWORD(wide.size()));
    return BytesOf(wide);
}

// The box is owned by the hidden window: the system places it on the screen, not over a window.
// Under Wine it is owned by the window it belongs to, when it belongs to one: Wine makes a window
// transient for its owner, and mutter keeps a dialog above that window alone, where the hidden
// window shows as a pixel of its own.
void Win32WindowSystem::ShowErrorBox(
    const std::u16string &text, const std::string &title, FormPeer *over)
{
    HWND owner = applicationWindow ? applicationWindow->Window() : nullptr;
    if (over && UnderWine())
        owner = static_cast<Win32Form *>(over)->Window();
    ::ShowErrorBox(owner, WideOf(text), WideOf(title),
        applicationWindow ? applicationWindow->BlankIcon() : nullptr);
}

void Win32WindowSystem::ShowFatalReport(std::exception_ptr failure)
{
    ::ShowFatalReport(failure, ProgramPath());
}
