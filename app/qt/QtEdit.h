#pragma once

#include <QClipboard>
#include <QLineEdit>

// A single-line edit field as the program's windows have it. Whatever the user types, pastes,
// drops or composes goes in by the rule of SingleLineInput, so no CR, LF or 0x1A ever enters a
// field; texts the program sets stay as they are. A chord with Alt or Meta types nothing: it is
// left to the window, whose menu bar may take it.
class QtEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Paste(QClipboard::Mode mode);
};
