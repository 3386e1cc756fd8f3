/*
 * Turns key presses in the watched widgets into dialog keys and offers them to the window before
 * the widget sees them. A key that the window uses stops here; every other event goes on to the
 * widget.
 */
#include "DialogKeys.h"

#include <QKeyEvent>

#include <optional>

namespace {

std::optional<DialogKey> DialogKeyOf(const QKeyEvent &key)
{
    // The keypad flag is dropped so that Enter on the keypad counts as plain Enter.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Backtab && modifiers == Qt::ShiftModifier)
        return DialogKey::ShiftTab;
    if (modifiers == Qt::ShiftModifier
        && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter))
        return std::nullopt;
    // Combinations such as Ctrl+Tab are no dialog keys and stay with the widget.
    if (modifiers)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Tab:
        return DialogKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return DialogKey::Enter;
    case Qt::Key_Escape:
        return DialogKey::Escape;
    case Qt::Key_Left:
        return DialogKey::Left;
    case Qt::Key_Up:
        return DialogKey::Up;
    case Qt::Key_Right:
        return DialogKey::Right;
    case Qt::Key_Down:
        return DialogKey::Down;
    }
    return std::nullopt;
}

} // namespace

void DialogKeys::Watch(QObject *widget, ControlPeer *control)
{
    controls.insert(widget, control);
    widget->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const std::optional<DialogKey> key = DialogKeyOf(*static_cast<QKeyEvent *>(event));
    // A widget without an entry yields a null peer, which stands for focus on the window itself.
    return key && form.DialogKeyPressed(*key, controls.value(watched));
}
