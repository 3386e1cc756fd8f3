#pragma once

// How the program's windows are put together.
//
// The windows in ui/ (Unit1 to Unit3) are written against a small class library of our own:
// TApplication, TForm and the controls of Controls.h (TButton, TEdit, TLabel, TGroupBox,
// TMenuItem), with their texts as Windows-1250 bytes and their events as handlers taking the
// sender. That library is neutral: it knows no window system. Everything it decides is written
// once, here in app/: the order of start-up and exit, the activation rule (FocusedWindow) and the
// choice of the active window, closing and hiding, the dialog keys, the title, the catch around
// each event (Deliver), the rule for typed text.
//
// What a window system must do for it is the interface below: a peer for the application, one per
// window and one per control or menu command, made by MakeApplicationPeer, MakeFormPeer and the
// window peer's MakeControl and MakeMenuItem. Each window system implements it in a folder of its
// own (app/qt/ for Qt Widgets, app/win32/ for Win32), and only there do toolkit types appear. A
// peer tells its neutral object what the user did (a click, a typed change, a dialog key, a window
// that became active) by calling it; the neutral object tells the peer what to show. Besides the
// peers, a window system provides the error boxes (ErrorReporting.h), the raise site for the fatal
// report (ThrowSite.h) and the entry point, which sets the toolkit up and calls RunProgram with
// CreateForms.

#include "Design.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TApplication;
class TComponent;
class TControl;
class TButton;
class TForm;

// A control, or a menu item, on the screen. Texts are Windows-1250 bytes.
class ControlPeer
{
public:
    virtual ~ControlPeer() = default;
    // The caption of a button, label, group box or menu item, or the text of an edit.
    virtual std::string Text() const = 0;
    // Taken by value: an edit keeps a long text, which a caller can then hand over without a copy.
    virtual void SetText(std::string text) = 0;
    // Takes the keyboard focus as a dialog key gives it: an edit selects its whole text.
    virtual void SetFocus() = 0;
    // Whether the control can take the focus now: it is shown and enabled.
    virtual bool CanFocus() const = 0;
};

// A window on the screen.
class FormPeer
{
public:
    virtual ~FormPeer() = default;
    // Makes the control of a design row in the client area (parent nullptr) or in a group box.
    virtual std::unique_ptr<ControlPeer> MakeControl(
        TComponent &control, const ControlDesign &design, ControlPeer *parent)
        = 0;
    virtual std::unique_ptr<ControlPeer> MakeMenuItem(
        TComponent &item, const MenuItemDesign &design)
        = 0;
    // Every control exists. The first control of `tabChain`, or the window itself when the chain
    // is empty, gets the focus when the window is first shown; `defaultButton` (none when nullptr)
    // looks the part. The dialog keys pressed in the window go to TForm::DialogKeyPressed.
    virtual void ControlsMade(const std::vector<TControl *> &tabChain, TButton *defaultButton) = 0;
    // Makes the native window now, still hidden.
    virtual void HandleNeeded() = 0;
    // Makes the window visible if it is hidden, brings it to the front and activates it.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual bool Enabled() const = 0;
    virtual bool Active() const = 0;
};

// The application's side of the window system: the message loop and the taskbar button.
class ApplicationPeer
{
public:
    virtual ~ApplicationPeer() = default;
    // Dispatches events until ExitLoop.
    virtual void RunLoop() = 0;
    // Ends RunLoop as soon as the running handler returns, also from inside an error box.
    virtual void ExitLoop() = 0;
    // Queues the quit request behind every event already waiting; TApplication::EndLoop runs
    // when it is taken from the queue.
    virtual void PostQuitRequest() = 0;
};

// Sets the application up (title, icon MAINICON, font, style). Raises EResNotFound when the icon
// cannot be loaded.
std::unique_ptr<ApplicationPeer> MakeApplicationPeer(TApplication &application);
std::unique_ptr<FormPeer> MakeFormPeer(TForm &form, const FormDesign &design, TForm *owner);

// The full path of the running program file.
std::string ProgramFile();
// The text in lower case, by the window system's rule for letters.
std::string LowerCase(std::string_view text);
// Runs `endSession` from the message loop when the system logs off or shuts down.
void CatchEndOfSession(std::function<void()> endSession);
