#include "DialogKeys.h"

#include <QKeyEvent>
#include <QPushButton>

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *button = static_cast<QPushButton *>(watched);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button->click();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        MoveFocus(button, -1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        MoveFocus(button, +1);
        return true;
    default:
        return false;
    }
}

void ButtonKeys::MoveFocus(QWidget *from, int step)
{
    const QList<QWidget *> &group = groups.value(from->parentWidget());
    const qsizetype count = group.size();
    const qsizetype start = group.indexOf(from);
    if (start < 0)
        return;
    for (qsizetype i = 1; i < count; ++i) {
        QWidget *next = group.at(((start + step * i) % count + count) % count);
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool DefaultButtonKeys::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    button->click();
    return true;
}
