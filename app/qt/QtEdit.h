#pragma once

#include <QClipboard>
#include <QLineEdit>

// A single-line edit field as the program's windows have it. Whatever the user types, pastes,
// drops or composes goes in by the rule of SingleLineInput, so no line break, 0x1A or character
// outside Windows-1250 ever enters a field; texts the program sets stay as they are. A chord with
// Alt or Meta types nothing: it is left to the window, whose menu bar may take it.
class QtEdit : public QLineEdit
{
public:
    explicit QtEdit(QWidget *parent);

    // For a textEdited signal: whether the user's change replaced or deleted the whole text. An
    // undo or redo that finds all of it selected replaces nothing.
    bool ReplacesWhole() const { return wholeSelected && !undoing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Paste(QClipboard::Mode mode);

    bool wholeSelected = false;
    bool undoing = false;
};
