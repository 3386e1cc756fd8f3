#include "QtEdit.h"

#include <SingleLineInput.h>

#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace {

QString SingleLine(const QString &typed)
{
    return QString::fromStdU16String(SingleLineInput(typed.toStdU16String()));
}

} // namespace

void QtEdit::Paste(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString text = SingleLine(QGuiApplication::clipboard()->text(mode));
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

void QtEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where the system keeps one, as Qt's own edits do.
        const bool selection = event->key() == Qt::Key_Insert
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && QGuiApplication::clipboard()->supportsSelection();
        Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
        return;
    }
    // A key that types more than one character (a composed or synthetic one) goes in by the rule.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && SingleLine(typed) != typed) {
        if (!isReadOnly())
            insert(SingleLine(typed));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QtEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = SingleLine(event->commitString());
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent single(event->preeditString(), event->attributes());
    single.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&single);
    event->setAccepted(single.isAccepted());
}

void QtEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *dropped = event->mimeData();
    if (!dropped->hasText() || SingleLine(dropped->text()) == dropped->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData single;
    single.setText(SingleLine(dropped->text()));
    QDropEvent copy(event->position(), event->possibleActions(), &single, event->buttons(),
        event->modifiers(), event->type());
    copy.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void QtEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        Paste(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void QtEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The menu's Paste is the action that would call QLineEdit::paste. Qt connects it by name in
    // some versions and by member function in others, so it is taken off both ways.
    for (QAction *action : menu->actions()) {
        const bool paste = disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))
            || disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (paste)
            connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
