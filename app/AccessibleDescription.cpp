#include "AccessibleDescription.h"

#include <algorithm>
#include <string_view>

std::string AccessibleDescription(const FormDesign &design)
{
    const auto focusable = [](const ControlDesign &control) {
        return control.tabOrder >= 0 && control.kind != ControlKind::GroupBox;
    };
    if (std::ranges::any_of(design.controls, focusable))
        return {};
    std::string description;
    for (const ControlDesign &control : design.controls) {
        if (control.kind != ControlKind::Label && control.kind != ControlKind::GroupBox)
            continue;
        std::string_view text = control.text;
        // Trailing blanks only space a label from what follows it on the window.
        text = text.substr(0, text.find_last_not_of(' ') + 1);
        if (text.empty())
            continue;
        if (!description.empty())
            description += ' ';
        description += text;
    }
    return description;
}
