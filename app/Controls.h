#pragma once

// The controls of a window, as its handlers see them. A window (TForm) makes them from its design
// and owns them; each shows itself through a peer of the window system (WindowSystem.h). Texts are
// Windows-1250 bytes.

#include "WindowSystem.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// Something of a window with a designer name and a peer on the screen, which reports to it what
// the user did.
class TComponent : public TObject, public ControlEvents
{
public:
    explicit TComponent(std::string name);
    ~TComponent() override;

    const std::string Name;

    // Called once by the window that makes the component.
    virtual void Attach(std::unique_ptr<ControlPeer> peer);
    ControlPeer &Peer() const { return *peer; }

private:
    std::unique_ptr<ControlPeer> peer;
};

class TControl : public TComponent
{
public:
    using TComponent::TComponent;
    void SetFocus();

    // The most of a text that a control shows: a text of megabytes would only cost time to lay
    // out on every change and paint. One byte is one character in Windows-1250, so a cut here
    // never splits one.
    static constexpr std::size_t ShownLength = 256;

    // The group box the control stands in; nullptr in the client area.
    TControl *Parent = nullptr;
};

// A control that shows a caption: buttons, labels, group boxes.
class TCaptionControl : public TControl
{
public:
    using TControl::TControl;
    std::string Caption() const;
    // Shows the first ShownLength characters of `caption`.
    void SetCaption(std::string_view caption);

private:
    // What SetCaption showed last; none while the control shows its design's text.
    std::optional<std::string> shown;
};

class TButton : public TCaptionControl
{
public:
    using TCaptionControl::TCaptionControl;
    TNotifyEvent OnClick;
    // The user pressed the button: runs OnClick through the event delivery.
    void Click();
    void Clicked() override { Click(); }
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

// A single-line edit field. What the user may put into it is SingleLineInput's rule, held here at
// every change that the peer reports, whatever made it; what it shows and saves is decided here,
// for every window system alike.
//
// A text the program sets comes back byte for byte while the user leaves it alone, whatever the
// window system's edit can hold. A field may hold megabytes (a server name in login.ini has no
// limit), but an edit lays out its whole text on every change and paint; so the peer gets no more
// than the first ShownLength characters, which fill a field a hundred pixels wide many times over,
// and the rest stays here. Editing the shown part keeps the rest after it. A change that replaces
// or deletes the shown text while all of it is selected (as after Tab, which selects it) replaces
// the whole text; undoing that change brings the rest back.
class TEdit : public TControl
{
public:
    // `maxLength` 0 is no limit.
    TEdit(std::string name, int maxLength);
    // The peer's text, the design's, is the first that the program set.
    void Attach(std::unique_ptr<ControlPeer> peer) override;

    std::string Text() const;
    // Sets the text as the program's own, cut to the field's limit: Modified becomes false.
    void SetText(std::string text);
    // The peer's report that the user changed the shown text; returns what the rule made of it
    // when that differs.
    std::optional<FieldText> Edited(
        std::u16string_view shown, std::size_t caret, TextChange how) override;

    // True once the user has changed the text, false again when the program sets it.
    bool Modified = false;

private:
    // Takes `text` as the program's own, which the peer shows up to ShownLength.
    void Hold(std::string text);

    const std::size_t maxLength;
    std::string set; // the text as the program set it
    std::size_t shownLength = 0; // how much of `set` the peer was given; the rest follows it
    bool untouched = false; // the field still shows `set` as the program set it
    bool restKept = true;
    std::u16string shown; // what the peer shows, as the rule left it
    std::u16string replacedShown; // the shown text whose replacement dropped the rest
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
    void Clicked() override { Click(); }
};
