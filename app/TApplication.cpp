#include "TApplication.h"

#include "FailureTexts.h"
#include "TForm.h"

#include <algorithm>
#include <utility>

TApplication *Application = nullptr;

std::string TitleFromProgramFile(std::string_view path, const WindowSystem &system)
{
    std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return {};
    return std::string(name.substr(0, 1)) + system.LowerCase(name.substr(1));
}

TApplication::TApplication(WindowSystem &system, const std::string &programFile)
    : Title(TitleFromProgramFile(programFile, system))
    , system(system)
    , peer(system.MakeApplicationPeer(*this, Title))
{
    Application = this;
    ReportFailuresTo(this);
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this) {
        Application = nullptr;
        ReportFailuresTo(nullptr);
    }
}

std::unique_ptr<FormPeer> TApplication::MakeFormPeer(FormEvents &form, const FormDesign &design)
{
    return system.MakeFormPeer(form, design, MainForm ? &MainForm->Peer() : nullptr);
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

void TApplication::CloseRequested()
{
    if (MainForm)
        MainForm->Close();
}

int TApplication::SessionEnded()
{
    EndLoop();
    return RunExitSequence();
}

int TApplication::RunExitSequence()
{
    DestroyForms();
    return 0;
}

void TApplication::DestroyForms()
{
    // As the active window hides, the window system activates another: no choice of the user's,
    // and no window is to reload on its way out.
    Rearrange([this] {
        for (TForm *form : forms)
            form->Peer().Hide();
    });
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
    if (rearranging)
        return;
    std::erase(frontToBack, form);
    frontToBack.insert(frontToBack.begin(), form);
    if (FocusedWindow == form)
        return;
    // The note comes first: focus that returns while OnActivate runs is no new activation.
    FocusedWindow = form;
    if (form->OnActivate)
        Deliver([form] { form->OnActivate(form); });
}

void TApplication::Rearrange(const std::function<void()> &change)
{
    struct Restore
    {
        bool &rearranging;
        bool before;
        ~Restore() { rearranging = before; }
    } restore { rearranging, std::exchange(rearranging, true) };
    change();
}

void TApplication::Minimising(const std::function<void()> &change)
{
    // A window manager may still hand the activation about once the windows have left, and as
    // they come back: the window in front stays the program's choice.
    chosen = FrontWindow();
    Rearrange(change);
}

TForm *TApplication::FrontWindow() const
{
    const auto front = std::find_if(frontToBack.begin(), frontToBack.end(),
        [](TForm *form) { return form->Peer().Visible() && form->Peer().Enabled(); });
    return front == frontToBack.end() ? nullptr : *front;
}

void TApplication::ActivateFrontWindow()
{
    TForm *front = FrontWindow();
    if (!front)
        return;
    front->Peer().BringToFront();
    // A window that was active already hears of no activation from the window system.
    if (front->Peer().Active())
        FocusReceived(front);
}

bool TApplication::AcceptsSystemActivation(const TForm *form)
{
    // Once the window manager has activated the chosen window itself, it has the program's choice:
    // whatever it activates next is the user's doing.
    if (form == chosen)
        chosen = nullptr;
    return !chosen;
}

void TApplication::UserActed()
{
    chosen = nullptr;
}

void TApplication::ReportFailure(std::exception_ptr failure)
{
    const auto active
        = std::ranges::find_if(forms, [](TForm *form) { return form->Peer().Active(); });
    const bool programActive = active != forms.end();
    std::vector<TForm *> disabled;
    for (TForm *form : forms) {
        if (form->Peer().Visible() && form->Peer().Enabled())
            disabled.push_back(form);
    }
    struct Restore
    {
        TApplication &application;
        const std::vector<TForm *> &disabled;
        bool programActive;
        ~Restore()
        {
            // A window destroyed meanwhile (the session ended) is no longer among the forms.
            for (TForm *form : disabled) {
                if (std::ranges::find(application.forms, form) != application.forms.end())
                    form->Peer().SetEnabled(true);
            }
            // The window that was active, the program's frontmost, comes back in front. That is no
            // new activation: the focus note has not changed. The box may have opened before the
            // window manager activated that window (as its activation reports a failure), and
            // then hands the activation back by an order of its own: the window stays the
            // program's choice.
            if (programActive) {
                application.ActivateFrontWindow();
                application.chosen = application.FrontWindow();
            }
        }
    } restore { *this, disabled, programActive };
    for (TForm *form : disabled)
        form->Peer().SetEnabled(false);
    system.ShowErrorBox(
        FailureMessage(failure) + u".", Title, programActive ? &(*active)->Peer() : nullptr);
}
