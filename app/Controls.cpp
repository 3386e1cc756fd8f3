#include "Controls.h"

#include "EventDelivery.h"

#include <Cp1250.h>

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

void TEdit::Attach(std::unique_ptr<ControlPeer> madePeer)
{
    TControl::Attach(std::move(madePeer));
    Hold(Peer().Text());
}

std::string TEdit::Text() const
{
    if (untouched)
        return set;
    std::string text = EncodeCp1250(shown);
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
    Hold(std::move(text));
    Peer().SetText(set.substr(0, shownLength));
}

void TEdit::Hold(std::string text)
{
    set = std::move(text);
    shownLength = std::min(set.size(), ShownLength);
    shown = DecodeCp1250(std::string_view(set).substr(0, shownLength));
    untouched = true;
    restKept = true;
    replacedShown.clear();
    Modified = false;
}

std::optional<FieldText> TEdit::Edited(std::u16string_view now, std::size_t caret, TextChange how)
{
    std::optional<FieldText> made;
    Deliver([&] {
        // An undo brings back what the field held, which the rule let in or the program set.
        made = how == TextChange::Undo ? FieldText { std::u16string(now), caret }
                                       : UserChange(shown, now, caret, maxLength);
        if (made->text != shown) {
            if (how == TextChange::EditOfWhole && restKept && shownLength < set.size()) {
                restKept = false;
                replacedShown = shown;
            } else if (!restKept && made->text == replacedShown) {
                restKept = true; // the replacement was undone
            }
            shown = made->text;
            untouched = false;
            Modified = true;
        }
        if (made->text == now)
            made.reset();
    });
    return made;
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
