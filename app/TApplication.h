#pragma once

// The application shell. RunProgram makes the one TApplication over the window system it is given
// and has it make the three windows (Form1, Form2, Form3, hidden, in this order), which it owns
// for the whole run. RunMessageLoop shows the main window and dispatches events until the quit
// request arrives; the exit sequence then destroys the windows, the last made first.
//
// Activation: FocusedWindow notes which of the program's windows last had the keyboard focus. A
// window's OnActivate runs when the focus enters it while the note names another window or none;
// the note is set first. Error boxes and other programs never change the note.
//
// Which window becomes active when the active one goes (a dialog closes, the program comes back
// from the taskbar or from an error box) is the program's own choice, the same on every window
// system: its frontmost visible and enabled window, by the order in which the user last
// activated them. What a window manager activates on its own while a window hides or the program
// minimises is no choice of the user's, and changes neither that order nor the note; nor may a
// window manager hand the activation to another window of the program by an order of its own once
// the program has minimised or an error box has closed, until the window manager activates the
// window in front or the user acts (bringing the program back is the user's act). What a window
// manager activates once a dialog has closed is the user's (a pager, a task list, Alt+Tab): a
// window manager that passes the focus on as a window leaves passes it to the window activated
// last, the program's choice too.
//
// A failure that leaves a handler is shown in the error box (ReportFailure): the program's windows
// take no input while it is open, and afterwards the window that was active is active again, its
// control with the focus it had.

#include "EventDelivery.h"
#include "FormHost.h"
#include "WindowSystem.h"

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class TForm;

class TApplication final : public ApplicationEvents, public FormHost, public FailureReport
{
public:
    // Derives the title from the program file's path and sets the window system up.
    TApplication(WindowSystem &system, const std::string &programFile);
    ~TApplication();

    std::string Title; // Windows-1250
    TForm *MainForm = nullptr;
    bool Running = false;
    bool Terminated = false;

    // The program's window that last received the keyboard focus; none at start-up.
    TForm *FocusedWindow = nullptr;

    // Makes a window of class T, owned by the application object, which the window has for its
    // FormHost. The reference is set just before the construction begins, so that the window's
    // own code may already use the program-wide reference to it, and back to empty if the
    // construction fails. The first window made is the main window.
    template <class T> void CreateForm(T *&reference);

    // Shows the main window and dispatches events until the quit request has been taken.
    void RunMessageLoop();
    // Shows and activates the main window: the first activation runs here.
    void ShowMainWindow();
    // Queues the quit request and returns at once.
    void RequestQuit() override;
    // Ends the loop as soon as the running handler returns, also from inside an error box: the
    // quit request was taken from the queue, or the system logs off or shuts down.
    void EndLoop();
    // The exit sequence, after the loop or at the end of the session: hides every window, then
    // destroys them, the last made first. Returns the exit code of every normal end, 0.
    int RunExitSequence();
    // Hides every window, then destroys them, the last made first.
    void DestroyForms();

    const std::vector<TForm *> &Forms() const { return forms; }

    // Shows a failure that left a handler in the error box, titled with the application title.
    void ReportFailure(std::exception_ptr failure) override;

    // Called by a window when it becomes the active window: applies the activation rule.
    void FocusReceived(TForm *form) override;
    // Runs `change` (a window hiding) as a move of the program's own: the activations that the
    // window system hands out meanwhile are ignored.
    void Rearrange(const std::function<void()> &change) override;
    // Runs `change` (the program minimising) as Rearrange does; the window in front stays the
    // program's choice until the window manager activates it or the user acts (bringing the
    // program back from the taskbar is the user's act).
    void Minimising(const std::function<void()> &change) override;
    // Brings the program's frontmost visible and enabled window to the front and activates it;
    // its control that had the focus gets it back.
    void ActivateFrontWindow() override;
    // Whether a window manager may activate `form` on its own now: not while the program's choice
    // of another window stands, from when it minimises or an error box closes until the window
    // manager activates the chosen window or the user acts.
    bool AcceptsSystemActivation(const TForm *form) override;
    void UserActed() override;

private:
    std::unique_ptr<FormPeer> MakeFormPeer(FormEvents &form, const FormDesign &design) override;
    bool IsMainForm(const TForm *form) const override { return form == MainForm; }
    void QuitRequestTaken() override { EndLoop(); }
    void SessionEnding() override { EndLoop(); }
    int SessionEnded() override;
    void CloseRequested() override;
    void CameBack() override { ActivateFrontWindow(); }
    void Adopt(TForm *form);
    TForm *FrontWindow() const;

    WindowSystem &system;
    std::unique_ptr<ApplicationPeer> peer;
    std::vector<TForm *> forms; // in the order made
    std::vector<TForm *> frontToBack; // by the order of their last activation
    bool rearranging = false;
    // The window in front when the program minimised or an error box closed, until the window
    // manager activates it or the user acts.
    const TForm *chosen = nullptr;
};

// The one application object, from start-up to the end of the process.
extern TApplication *Application;

// The application title from the program file's path: the file name before its first period,
// every character but the first in lower case by the window system's rule ("SWITCHER.EXE" gives
// "Switcher").
std::string TitleFromProgramFile(std::string_view path, const WindowSystem &system);

template <class T> void TApplication::CreateForm(T *&reference)
{
    void *storage = ::operator new(sizeof(T));
    reference = static_cast<T *>(storage);
    try {
        new (storage) T(*this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    Adopt(reference);
}
