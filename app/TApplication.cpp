#include "TApplication.h"

#include "EventDelivery.h"
#include "TForm.h"

#include <algorithm>

TApplication *Application = nullptr;

std::string TitleFromProgramFile(std::string_view path)
{
    std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return {};
    return std::string(name.substr(0, 1)) + LowerCase(name.substr(1));
}

TApplication::TApplication(const std::string &programFile)
    : Title(TitleFromProgramFile(programFile))
    , peer(MakeApplicationPeer(*this))
{
    Application = this;
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(TForm *form)
{
    forms.push_back(form);
    if (!MainForm) {
        MainForm = form;
        form->Peer().HandleNeeded(); // the main window's native window exists from the start
    }
}

void TApplication::RunMessageLoop()
{
    Running = true;
    struct ClearRunning
    {
        bool &running;
        ~ClearRunning() { running = false; }
    } clearRunning { Running };

    if (ShowMainForm)
        ShowMainWindow();
    if (!Terminated)
        peer->RunLoop();
}

void TApplication::ShowMainWindow()
{
    MainForm->ShowModeless();
}

void TApplication::RequestQuit()
{
    peer->PostQuitRequest();
}

void TApplication::EndLoop()
{
    Terminated = true;
    if (Running)
        peer->ExitLoop();
}

void TApplication::DestroyForms()
{
    for (TForm *form : forms)
        form->Peer().Hide();
    FocusedWindow = nullptr;
    frontToBack.clear();
    while (!forms.empty()) {
        TForm *last = forms.back();
        forms.pop_back();
        delete last;
    }
    MainForm = nullptr;
}

void TApplication::FocusReceived(TForm *form)
{
    std::erase(frontToBack, form);
    frontToBack.insert(frontToBack.begin(), form);
    if (FocusedWindow == form)
        return;
    // The note comes first: focus that returns while OnActivate runs is no new activation.
    FocusedWindow = form;
    if (form->OnActivate)
        Deliver([form] { form->OnActivate(form); });
}

void TApplication::ActivateNextWindow(TForm *closing)
{
    for (TForm *form : frontToBack) {
        if (form != closing && form->Peer().Visible() && form->Peer().Enabled()) {
            form->Peer().Show();
            return;
        }
    }
}
