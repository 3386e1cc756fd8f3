#include "TForm.h"

#include "TApplication.h"

#include <algorithm>
#include <cstring>

TForm::TForm(const FormDesign &design, TForm *owner)
    : Name(design.name)
    , design(design)
    , peer(MakeFormPeer(*this, design, owner))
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

void TForm::BuildControlsOnce()
{
    if (built)
        return;
    built = true;
    for (const ControlDesign &row : design.controls) {
        std::unique_ptr<TControl> control = MakeControl(row);
        ControlPeer *parent = row.parent ? &Find(row.parent)->Peer() : nullptr;
        control->Attach(peer->MakeControl(*control, row, parent));
        components.push_back(std::move(control));
    }
    peer->ControlsMade(
        TabChain(), design.defaultButton ? Component<TButton>(design.defaultButton) : nullptr);
    ControlsBuilt();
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
            if (child && row.tabOrder >= 0)
                children.push_back(&row);
        }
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

void TForm::ShowModeless()
{
    BuildControlsOnce();
    peer->Show();
}

void TForm::Close()
{
    // No window refuses to close. The main window stays on the screen until the exit sequence.
    if (Application && Application->MainForm == this) {
        Application->RequestQuit();
        return;
    }
    const bool wasActive = peer->Active();
    if (!Application) {
        peer->Hide();
        return;
    }
    Application->Rearrange([this] { peer->Hide(); });
    if (wasActive)
        Application->ActivateFrontWindow();
}
