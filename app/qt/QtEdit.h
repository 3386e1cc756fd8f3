#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <string>

// A single-line edit field as the program's windows have it. Whatever the user types, pastes,
// drops or composes goes in by the rule of SingleLineInput, so no CR, LF or 0x1A ever enters a
// field; texts the program sets stay as they are. A chord with Alt or Meta types nothing: it is
// left to the window, whose menu bar may take it.
//
// A field may hold megabytes (a server name in login.ini has no limit), but Qt lays out an edit's
// whole text on every change, paint and caret blink. So the QLineEdit gets no more than the first
// 1024 characters of a text, more than any screen shows in one line, and the rest stays beside it
// as the Windows-1250 bytes it came as. Editing the shown part keeps the rest after it. Replacing
// or deleting the shown text while all of it is selected (as after Tab, which selects it) replaces
// the whole text; undoing that brings the rest back.
class QtEdit : public QLineEdit
{
public:
    explicit QtEdit(QWidget *parent);

    // The whole text, Windows-1250 bytes, byte for byte as set and then edited.
    void SetWholeText(std::string text);
    std::string WholeText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Paste(QClipboard::Mode mode);
    void Edited(const QString &shown);

    std::string rest; // what the QLineEdit does not show of the text
    QString lastShown; // the shown text before the user's latest change
    std::string dropped; // the rest that the latest replacement of the whole text dropped
    QString droppedWith; // the shown text that `dropped` followed
    bool wholeSelected = false;
};
