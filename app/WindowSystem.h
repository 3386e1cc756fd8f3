#pragma once

// How the program's windows are put together.
//
// The windows in ui/ (Unit1 to Unit3) are written against a small class library of our own:
// TApplication, TForm and the controls of Controls.h (TButton, TEdit, TLabel, TGroupBox,
// TMenuItem), with their texts as Windows-1250 bytes and their events as handlers taking the
// sender. That library is neutral: it knows no window system. Everything it decides is written
// once, here in app/: the order of start-up and exit, the activation rule (FocusedWindow) and the
// choice of the active window, closing and hiding, the dialog keys, the title, the catch around
// each event (Deliver), the error box's disabling of the windows, the rule for typed text.
//
// What a window system must do for it is the interface below: a WindowSystem object, which the
// entry point makes and hands to RunProgram, makes a peer for the application, one per window and
// one per control or menu command. Each window system implements it in a folder of its own
// (app/qt/ for Qt Widgets, app/win32/ for Win32; the tests have one of their own that draws
// nothing), and only there do toolkit types appear. A peer tells the program what the user did
// (a click, a typed change, a dialog key, a window that became active) through the narrow
// interfaces ControlEvents, FormEvents and ApplicationEvents; the program tells the peer what to
// show. Every window system raises every event of those interfaces, save the few whose comments
// name the window systems that raise them and say why the others need not.

#include "Design.h"
#include "SingleLineInput.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ControlPeer;

// The keys that a dialog manager would handle.
enum class DialogKey { Tab, ShiftTab, Enter, Escape, Left, Up, Right, Down };

// How a change of an edit's text that the program did not make came about.
enum class TextChange {
    // Typed, pasted, dropped, composed or set from outside, with not all of the text selected.
    Edit,
    // The same with all of the text selected: the change replaced or deleted the whole of it.
    EditOfWhole,
    // The edit's undo or redo, which brings back a text that the edit showed before.
    Undo,
};

// What a control or menu command on the screen reports.
class ControlEvents
{
public:
    // The user pressed the button or chose the menu command.
    virtual void Clicked() { }
    // An edit's text changed to `shown`, with the caret at `caret`, and the program did not change
    // it: whatever made the change (a key, any paste, a drop, an input method, an assistive tool,
    // another program), it is the user's. Returns what the edit is to show instead, when the
    // fields' rule made something else of the change.
    virtual std::optional<FieldText> Edited(
        std::u16string_view /*shown*/, std::size_t /*caret*/, TextChange /*how*/)
    {
        return std::nullopt;
    }

protected:
    ~ControlEvents() = default;
};

// What a window on the screen reports.
class FormEvents
{
public:
    // The window is about to show: its controls must exist.
    virtual void Showing() = 0;
    // The window became the active window.
    virtual void Activated() = 0;
    // The user asked the window to close (its close box, Alt+F4).
    virtual void CloseRequested() = 0;
    // A key that a dialog manager would handle, pressed with the focus on the control of
    // `focused` (nullptr when the window itself has it): true when it was used.
    virtual bool DialogKeyPressed(DialogKey key, ControlPeer *focused) = 0;
    // A window manager activates this window without a click in it: asked by a window system
    // whose window manager may hand the activation on by an order of its own as the program's
    // windows leave and come back, while the program itself chooses the window that takes it
    // (Win32 under Wine, where the window manager hears nothing of the program's own
    // activations). False while the program's choice of another window stands: the activation is
    // refused and the chosen window keeps it. An activation of the chosen window itself ends that
    // choice. A window system whose window manager hears of the program's activations (Qt's,
    // Windows itself) never asks.
    virtual bool AcceptsSystemActivation() = 0;

protected:
    ~FormEvents() = default;
};

// What the application's side of the window system reports.
class ApplicationEvents
{
public:
    // The quit request was taken from the queue.
    virtual void QuitRequestTaken() = 0;
    // The system logs off or shuts down: the loop ends as soon as the running handler returns.
    virtual void SessionEnding() = 0;
    // The program is to end as the main window's close box ends it (the taskbar's Close). Raised
    // where the taskbar button is a window of the application's own (Win32); where it is the main
    // window's (Qt), its Close reaches the main window.
    virtual void CloseRequested() = 0;
    // The program came back to the front as a whole (from the taskbar): its frontmost window is
    // to be active. Raised where the taskbar button is a window of the application's own, which
    // takes no activation (Win32); where it is the main window's, the main window is activated.
    virtual void CameBack() = 0;
    // The user pressed a key or a mouse button in one of the program's windows, pointed at one of
    // them to activate it, or brought the program back from the taskbar: it ends the program's
    // choice that FormEvents::AcceptsSystemActivation keeps. Raised by the window systems that ask
    // that; the others may leave it unraised.
    virtual void UserActed() = 0;
    // Runs `change` (the program minimising) as a move of the program's own: the activations that
    // the window system hands out meanwhile are ignored, and the window in front stays the
    // program's choice (FormEvents::AcceptsSystemActivation). Raised where the program minimises
    // its windows itself (Win32); where the window manager minimises them (Qt), the peer drops a
    // hand-off to a window that is hidden already.
    virtual void Minimising(const std::function<void()> &change) = 0;
    // The system logs off or shuts down and ends the process as soon as this notice returns
    // (Windows): the loop ends and the exit sequence runs now, from within the notice. Returns the
    // exit code to end the process with.
    virtual int SessionEnded() = 0;

protected:
    ~ApplicationEvents() = default;
};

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
        ControlEvents &events, const ControlDesign &design, ControlPeer *parent)
        = 0;
    virtual std::unique_ptr<ControlPeer> MakeMenuItem(
        ControlEvents &events, const MenuItemDesign &design)
        = 0;
    // Every control exists. The first control of `tabChain`, or the window itself when the chain
    // is empty, gets the focus when the window is first shown; `defaultButton` (none when nullptr)
    // looks the part. The dialog keys pressed in the window go to FormEvents::DialogKeyPressed,
    // with the peer of the control of the chain that has the focus.
    virtual void ControlsMade(
        const std::vector<ControlPeer *> &tabChain, ControlPeer *defaultButton)
        = 0;
    // Makes the native window now, still hidden.
    virtual void HandleNeeded() = 0;
    // Makes the window visible if it is hidden, brings it to the front and activates it: the user
    // asked for this window.
    virtual void Show() = 0;
    // Brings the visible window to the front and activates it: the program's own choice after
    // another of its windows went.
    virtual void BringToFront() = 0;
    virtual void Hide() = 0;
    // A disabled window takes no input; enabling it again gives its focused control back the
    // focus it had.
    virtual void SetEnabled(bool enabled) = 0;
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
    // Queues the quit request behind every event already waiting; it comes back as
    // ApplicationEvents::QuitRequestTaken.
    virtual void PostQuitRequest() = 0;
};

// A window system.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // Sets the application up (title, icon MAINICON, font, style) and watches for the end of the
    // session. Raises EResNotFound when the icon cannot be loaded.
    virtual std::unique_ptr<ApplicationPeer> MakeApplicationPeer(
        ApplicationEvents &application, const std::string &title)
        = 0;
    // The main window has no owner; every other window is owned by it.
    virtual std::unique_ptr<FormPeer> MakeFormPeer(
        FormEvents &form, const FormDesign &design, FormPeer *owner)
        = 0;

    // The full path of the running program file.
    virtual std::string ProgramFile() const = 0;
    // The text in lower case, by the window system's rule for letters.
    virtual std::string LowerCase(std::string_view text) const = 0;

    // Cancels a mouse capture and shows the modal error box: a stop icon, the text and an OK
    // button, titled `title`, centred over `over` where the system places boxes so.
    virtual void ShowErrorBox(const std::u16string &text, const std::string &title, FormPeer *over)
        = 0;
    // Shows the "Application Error" box for a failure that no handler caught, with where it was
    // raised in the program file.
    virtual void ShowFatalReport(std::exception_ptr failure) = 0;
};
