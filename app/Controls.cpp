#include "Controls.h"

#include "EventDelivery.h"

#include <algorithm>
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

void TCaptionControl::SetCaption(std::string_view caption)
{
    caption = caption.substr(0, ShownLength);
    // A caption that stays as it is costs nothing: every activation of the main window sets the
    // six names again, mostly unchanged.
    if (shown == caption)
        return;
    shown = caption;
    Peer().SetText(*shown);
}

void TButton::Click()
{
    if (OnClick)
        Deliver([this] { OnClick(this); });
}

TEdit::TEdit(std::string name, int maxLength)
    : TControl(std::move(name))
    , maxLength(maxLength > 0 ? std::size_t(maxLength) : std::string::npos)
{ }

std::string TEdit::Text() const
{
    if (untouched)
        return set;
    std::string text = Peer().Text();
    if (restKept)
        text.append(set, shownLength);
    return text;
}

void TEdit::SetText(std::string text)
{
    if (text.size() > maxLength)
        text.resize(maxLength);
    // The text is kept where it is: a fresh copy of megabytes costs a page fault for every few
    // kilobytes.
    set = std::move(text);
    shownLength = std::min(set.size(), ShownLength);
    lastShown = set.substr(0, shownLength);
    Peer().SetText(lastShown);
    untouched = true;
    restKept = true;
    replacedShown.clear();
    Modified = false;
}

void TEdit::Edited(bool replacedWhole)
{
    std::string shown = Peer().Text();
    if (replacedWhole && restKept && shownLength < set.size()) {
        restKept = false;
        replacedShown = std::move(lastShown);
    } else if (!restKept && shown == replacedShown) {
        restKept = true; // the replacement was undone
    }
    lastShown = std::move(shown);
    untouched = false;
    Modified = true;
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
