#pragma once

#include "Controls.h"
#include "Design.h"
#include "FormHost.h"
#include "WindowSystem.h"

#include <memory>
#include <string_view>
#include <vector>

// A window of the program: built from its design, held by the application object (its FormHost)
// for the whole run, and closed or shown the way the program's windows are. Closing the main window
// ends the program; closing any other window hides it.
//
// The controls are made when the window first shows or a control is first asked for, so that a
// dialog the user never opens costs the start-up nothing. The menu bar's commands exist from the
// start.
class TForm : public TObject, private FormEvents
{
public:
    // The window keeps the design for its whole run, and its peer keeps it too: a design made for
    // the call would be gone before the controls are made from it.
    TForm(const FormDesign &design, FormHost &host);
    TForm(const FormDesign &&design, FormHost &host) = delete;
    ~TForm() override;

    const std::string Name;

    // The window's OnActivate event: runs when the keyboard focus enters this window from another
    // window of the program, or from none (see TApplication::FocusReceived).
    TNotifyEvent OnActivate;

    // Closes the window as its close box would: the main window asks for the end of the program,
    // any other window hides and hands the activation on.
    void Close();
    // Makes the window visible if it is hidden, brings it to the front and activates it; returns
    // at once.
    void ShowModeless();

    // A control or menu command of the design, by its designer name; nullptr when there is none
    // of that name and class. Asking for one makes the window's controls if they do not exist yet:
    // the main window asks from its constructor, so its controls exist from the start, while a
    // dialog asks in ControlsMade, once it first shows.
    template <class T> T *Component(std::string_view name)
    {
        MakeControls();
        return dynamic_cast<T *>(Find(name));
    }

    // The keys a dialog manager would handle, pressed with the focus on the control of the tab
    // chain whose peer is `focused` (the window itself has it when no control of the chain has
    // that peer), by the program's own rules: Tab and Shift+Tab go through the tab chain, the
    // arrows on a button go round the controls of its group, Enter presses the focused button
    // or, from an edit, the default button, and Esc does nothing, as no window has a cancel
    // button. True when the key was used.
    bool DialogKeyPressed(DialogKey key, ControlPeer *focused) override;

    FormPeer &Peer() const { return *peer; }
    // Makes the controls if they do not exist yet.
    void MakeControls();

protected:
    // Runs once the controls exist: where a window finds the controls its handlers use.
    virtual void ControlsMade() { }

private:
    void Showing() override { MakeControls(); }
    void Activated() override;
    void CloseRequested() override { Close(); }
    bool AcceptsSystemActivation() override;
    TComponent *Find(std::string_view name) const;
    std::unique_ptr<TControl> MakeControl(const ControlDesign &design);
    std::vector<TControl *> TabChain() const;
    TControl *ChainControlOf(const ControlPeer *peer) const;
    void MoveFocus(TControl *from, int step, bool withinGroup);

    FormHost &host;
    const FormDesign &design;
    std::unique_ptr<FormPeer> peer;
    std::vector<std::unique_ptr<TComponent>> components; // destroyed before the peer
    bool built = false;
    std::vector<TControl *> tabChain;
    TButton *defaultButton = nullptr;
};
