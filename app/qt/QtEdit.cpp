#include "QtEdit.h"

#include <QKeyEvent>

QtEdit::QtEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Qt reports a change of the text before the selection it removed, so `wholeSelected` still
    // tells what the change replaced.
    connect(this, &QLineEdit::selectionChanged, this,
        [this] { wholeSelected = hasSelectedText() && selectionLength() == text().size(); });
}

TextChange QtEdit::Change() const
{
    if (undoing)
        return TextChange::Undo;
    return wholeSelected ? TextChange::EditOfWhole : TextChange::Edit;
}

void QtEdit::SetProgramText(const QString &text, qsizetype caret)
{
    settingText = true;
    setText(text);
    setCursorPosition(int(caret));
    settingText = false;
}

void QtEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        undoing = true;
        QLineEdit::keyPressEvent(event);
        undoing = false;
        return;
    }
    QLineEdit::keyPressEvent(event);
}
