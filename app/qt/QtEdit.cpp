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

QtEdit::QtEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Qt reports an edit before the selection it removed, so `wholeSelected` still tells what the
    // user's change replaced.
    connect(this, &QLineEdit::selectionChanged, this,
        [this] { wholeSelected = hasSelectedText() && selectionLength() == text().size(); });
}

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
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        undoing = true;
        QLineEdit::keyPressEvent(event);
        undoing = false;
        return;
    }
    // A key's text goes in by the rule; one that the rule refuses whole types nothing, like a
    // character the keyboard does not have.
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0) >= u' ' && typed.at(0) != u'\x7f';
    if (printable && SingleLine(typed) != typed) {
        if (!isReadOnly() && !SingleLine(typed).isEmpty())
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
