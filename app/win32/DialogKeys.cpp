#include "DialogKeys.h"

namespace {

bool KeyDown(int key)
{
    // The high bit marks a held key, which makes the signed result negative; the low toggle bit
    // does not matter.
    return GetKeyState(key) < 0;
}

} // namespace

bool PressDialogKey(FormEvents &form, const MSG &message, ControlPeer *focused)
{
    if (message.message != WM_KEYDOWN || KeyDown(VK_CONTROL) || KeyDown(VK_MENU))
        return false;
    const bool shift = KeyDown(VK_SHIFT);
    switch (message.wParam) {
    case VK_TAB:
        return form.DialogKeyPressed(shift ? DialogKey::ShiftTab : DialogKey::Tab, focused);
    case VK_RETURN:
        // Shift+Enter presses nothing, and types nothing either.
        return shift || form.DialogKeyPressed(DialogKey::Enter, focused);
    case VK_ESCAPE:
        return form.DialogKeyPressed(DialogKey::Escape, focused);
    case VK_LEFT:
        return !shift && form.DialogKeyPressed(DialogKey::Left, focused);
    case VK_UP:
        return !shift && form.DialogKeyPressed(DialogKey::Up, focused);
    case VK_RIGHT:
        return !shift && form.DialogKeyPressed(DialogKey::Right, focused);
    case VK_DOWN:
        return !shift && form.DialogKeyPressed(DialogKey::Down, focused);
    }
    return false;
}
