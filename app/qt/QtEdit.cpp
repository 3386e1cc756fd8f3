#include "QtEdit.h"

#include "WindowsText.h"

#include <SingleLineInput.h>

#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <string_view>
#include <utility>

namespace {

constexpr std::size_t ShownLength = 1024;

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
    connect(this, &QLineEdit::textEdited, this, &QtEdit::Edited);
    connect(this, &QLineEdit::selectionChanged, this,
        [this] { wholeSelected = hasSelectedText() && selectionLength() == text().size(); });
}

void QtEdit::SetWholeText(std::string text)
{
    // One byte is one character in Windows-1250, so the cut never splits one.
    const std::string_view shown = std::string_view(text).substr(0, ShownLength);
    setText(TextOf(shown));
    // A field with a lower limit than the cut has taken only what its limit allows.
    const bool cutByLimit = std::size_t(this->text().size()) < shown.size();
    // The rest keeps the text's own memory: a fresh copy of megabytes costs a page fault for every
    // few kilobytes.
    rest = cutByLimit ? std::string() : std::move(text.erase(0, shown.size()));
    lastShown = this->text();
    dropped.clear();
    droppedWith.clear();
}

std::string QtEdit::WholeText() const
{
    return BytesOf(text()) + rest;
}

void QtEdit::Edited(const QString &shown)
{
    if (wholeSelected && !rest.empty()) {
        droppedWith = lastShown;
        dropped = std::exchange(rest, std::string());
    } else if (rest.empty() && !dropped.empty() && shown == droppedWith) {
        rest = std::exchange(dropped, std::string()); // the replacement was undone
    }
    lastShown = shown;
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
