#pragma once

// The controls of a window, as its handlers see them. A window (TForm) makes them from its design
// and owns them; each shows itself through a peer of the window system (WindowSystem.h). Texts are
// Windows-1250 bytes.

#include "WindowSystem.h"

#include <functional>
#include <memory>
#include <string>

// The sender of every event.
class TObject
{
public:
    virtual ~TObject() = default;
};

// An event handler of a window: a member function taking the sender.
using TNotifyEvent = std::function<void(TObject *Sender)>;

template <class Form> TNotifyEvent Handler(Form *form, void (Form::*method)(TObject *))
{
    return [form, method](TObject *sender) { (form->*method)(sender); };
}

// Something of a window with a designer name and a peer on the screen.
class TComponent : public TObject
{
public:
    explicit TComponent(std::string name);
    ~TComponent() override;

    const std::string Name;

    // Called once by the window that makes the component.
    void Attach(std::unique_ptr<ControlPeer> peer);
    ControlPeer &Peer() const { return *peer; }

private:
    std::unique_ptr<ControlPeer> peer;
};

class TControl : public TComponent
{
public:
    using TComponent::TComponent;
    void SetFocus();
};

// A control that shows a caption: buttons, labels, group boxes.
class TCaptionControl : public TControl
{
public:
    using TControl::TControl;
    std::string Caption() const;
    void SetCaption(const std::string &caption);
};

class TButton : public TCaptionControl
{
public:
    using TCaptionControl::TCaptionControl;
    TNotifyEvent OnClick;
    // The user pressed the button: runs OnClick through the event delivery.
    void Click();
};

class TLabel : public TCaptionControl
{
public:
    using TCaptionControl::TCaptionControl;
};

class TGroupBox : public TCaptionControl
{
public:
    using TCaptionControl::TCaptionControl;
};

// A single-line edit field.
class TEdit : public TControl
{
public:
    using TControl::TControl;
    std::string Text() const;
    // Sets the text as the program's own: Modified becomes false.
    void SetText(std::string text);

    // True once the user has changed the text, false again when the program sets it.
    bool Modified = false;
};

// A command of a window's menu bar.
class TMenuItem : public TComponent
{
public:
    using TComponent::TComponent;
    std::string Caption() const;
    TNotifyEvent OnClick;
    // The user chose the command: runs OnClick through the event delivery.
    void Click();
};
