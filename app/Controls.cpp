#include "Controls.h"

#include "EventDelivery.h"

#include <utility>

TComponent::TComponent(std::string name)
    : Name(std::move(name))
{ }

TComponent::~TComponent() = default;

void TComponent::Attach(std::unique_ptr<ControlPeer> madePeer)
{
    peer = std::move(madePeer);
}

void TControl::SetFocus()
{
    Peer().SetFocus();
}

std::string TCaptionControl::Caption() const
{
    return Peer().Text();
}

void TCaptionControl::SetCaption(const std::string &caption)
{
    // A caption that stays as it is costs nothing: every activation of the main window sets the
    // six names again, mostly unchanged.
    if (Caption() != caption)
        Peer().SetText(caption);
}

void TButton::Click()
{
    if (OnClick)
        Deliver([this] { OnClick(this); });
}

std::string TEdit::Text() const
{
    return Peer().Text();
}

void TEdit::SetText(std::string text)
{
    Peer().SetText(std::move(text));
    Modified = false;
}

std::string TMenuItem::Caption() const
{
    return Peer().Text();
}

void TMenuItem::Click()
{
    if (OnClick)
        Deliver([this] { OnClick(this); });
}
