/*
 * Builds a window in two stages and answers its peer's events. The constructor makes the peer and
 * the menu commands; MakeControls later adds the controls from the same design, once, and records
 * the tab chain and default button that the dialog keys work on. A dialog key arrives with a peer,
 * which is mapped back to a control of the chain before the key is acted on. Closing and
 * activation go through the host.
 */
#include "TForm.h"

#include <algorithm>
#include <cstring>
#include <iterator>

TForm::TForm(const FormDesign &design, FormHost &host)
    : Name(design.name)
    , host(host)
    , design(design)
    , peer(host.MakeFormPeer(*this, design))
{
    for (const MenuItemDesign &row : design.menu) {
        auto item = std::make_unique<TMenuItem>(row.name);
        item->Attach(peer->MakeMenuItem(*item, row));
        components.push_back(std::move(item));
    }
}

TForm::~TForm() = default;

std::unique_ptr<TControl> TForm::MakeControl(const ControlDesign &row)
{
    switch (row.kind) {
    case ControlKind::GroupBox:
        return std::make_unique<TGroupBox>(row.name);
    case ControlKind::PushButton:
        return std::make_unique<TButton>(row.name);
    case ControlKind::Edit:
        return std::make_unique<TEdit>(row.name, row.maxLength);
    case ControlKind::Label:
        return std::make_unique<TLabel>(row.name);
    }
    return nullptr;
}

void TForm::MakeControls()
{
    if (built)
        return;
    // Set before the loop, because Component, called below and possibly from a ControlsMade
    // override, calls MakeControls again; that nested call must return at once.
    built = true;
    for (const ControlDesign &row : design.controls) {
        std::unique_ptr<TControl> control = MakeControl(row);
        // Find sees the components made so far, so a group box's row must come before the rows of
        // its children; otherwise Parent stays null and the control goes into the client area.
        control->Parent = row.parent ? static_cast<TControl *>(Find(row.parent)) : nullptr;
        control->Attach(
            peer->MakeControl(*control, row, control->Parent ? &control->Parent->Peer() : nullptr));
        components.push_back(std::move(control));
    }
    tabChain = TabChain();
    defaultButton = design.defaultButton ? Component<TButton>(design.defaultButton) : nullptr;
    std::vector<ControlPeer *> chainPeers;
    for (TControl *control : tabChain)
        chainPeers.push_back(&control->Peer());
    peer->ControlsMade(chainPeers, defaultButton ? &defaultButton->Peer() : nullptr);
    ControlsMade();
}

TComponent *TForm::Find(std::string_view name) const
{
    const auto found = std::find_if(components.begin(), components.end(),
        [name](const std::unique_ptr<TComponent> &component) { return component->Name == name; });
    return found == components.end() ? nullptr : found->get();
}

std::vector<TControl *> TForm::TabChain() const
{
    // Each parent's controls by their tab order, entering group boxes where they stand.
    std::vector<TControl *> chain;
    auto visit = [&](auto &&self, const char *parentName) -> void {
        std::vector<const ControlDesign *> children;
        for (const ControlDesign &row : design.controls) {
            const bool child = parentName ? row.parent && std::strcmp(row.parent, parentName) == 0
                                          : row.parent == nullptr;
            // A negative tab order keeps a control out of the chain; on a group box it keeps out
            // everything inside as well.
            if (child && row.tabOrder >= 0)
                children.push_back(&row);
        }
        // Equal tab orders keep their design order. With an edit A at 1 and a group box at 0 that
        // holds buttons B at 1 and C at 0, the chain is C, B, A.
        std::stable_sort(children.begin(), children.end(),
            [](auto *a, auto *b) { return a->tabOrder < b->tabOrder; });
        for (const ControlDesign *row : children) {
            if (row->kind == ControlKind::GroupBox)
                self(self, row->name);
            else
                chain.push_back(static_cast<TControl *>(Find(row->name)));
        }
    };
    visit(visit, nullptr);
    return chain;
}

TControl *TForm::ChainControlOf(const ControlPeer *peer) const
{
    // A null peer matches nothing, so focus on the window itself gives nullptr.
    const auto found = std::ranges::find_if(
        tabChain, [peer](const TControl *control) { return &control->Peer() == peer; });
    return found == tabChain.end() ? nullptr : *found;
}

bool TForm::DialogKeyPressed(DialogKey key, ControlPeer *focusedPeer)
{
    TControl *focused = ChainControlOf(focusedPeer);
    auto *button = dynamic_cast<TButton *>(focused);
    switch (key) {
    case DialogKey::Tab:
    case DialogKey::ShiftTab:
        MoveFocus(focused, key == DialogKey::Tab ? +1 : -1, false);
        return true;
    case DialogKey::Enter:
        if (button)
            button->Click();
        else if (dynamic_cast<TEdit *>(focused) && defaultButton)
            defaultButton->Click();
        return true;
    case DialogKey::Escape:
        return true;
    case DialogKey::Left:
    case DialogKey::Up:
    case DialogKey::Right:
    case DialogKey::Down:
        // Off a button the arrow is not used, so an edit can still move its caret with it.
        if (!button)
            return false;
        MoveFocus(button, key == DialogKey::Left || key == DialogKey::Up ? -1 : +1, true);
        return true;
    }
    return false;
}

// Moves the focus to the next control of the tab chain in the direction of `step` that can take
// it, wrapping; with `withinGroup`, among the controls of `from`'s group box only.
void TForm::MoveFocus(TControl *from, int step, bool withinGroup)
{
    std::vector<TControl *> ring;
    std::copy_if(
        tabChain.begin(), tabChain.end(), std::back_inserter(ring), [&](TControl *control) {
            // The starting control stays in even if it cannot take the focus now, as its place is
            // where the step begins. With withinGroup set, from must not be null.
            return control == from
                || ((!withinGroup || control->Parent == from->Parent)
                    && control->Peer().CanFocus());
        });
    if (ring.empty())
        return;
    const auto at = std::find(ring.begin(), ring.end(), from);
    const std::ptrdiff_t count = std::ssize(ring);
    // Without from in the ring, going forward starts at -1 and reaches the first control, going
    // back starts at 0 and reaches the last. As % keeps the sign, count is added: with 3 controls,
    // 0 - 1 gives -1, then 2.
    const std::ptrdiff_t start = at == ring.end() ? (step > 0 ? -1 : 0) : at - ring.begin();
    TControl *next = ring[((start + step) % count + count) % count];
    if (next != from)
        next->SetFocus();
}

void TForm::ShowModeless()
{
    MakeControls();
    peer->Show();
}

void TForm::Activated()
{
    host.FocusReceived(this);
}

bool TForm::AcceptsSystemActivation()
{
    return host.AcceptsSystemActivation(this);
}

void TForm::Close()
{
    // No window refuses to close. The main window stays on the screen until the exit sequence.
    if (host.IsMainForm(this)) {
        host.RequestQuit();
        return;
    }
    // Read before hiding, which takes the activation away. The front window is activated after
    // Rearrange, because activations during it are ignored.
    const bool wasActive = peer->Active();
    host.Rearrange([this] { peer->Hide(); });
    if (wasActive)
        host.ActivateFrontWindow();
}
