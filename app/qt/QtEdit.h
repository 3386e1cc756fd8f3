#pragma once

#include <WindowSystem.h>

#include <QLineEdit>

// A single-line edit field as the program's windows have it. Every change of its text that the
// program did not make goes to the fields' rule through textChanged, whatever made it (a key, any
// paste, a drop, an input method, an assistive tool); what the rule made of it is shown as a text
// of the program's own. A chord with Alt or Meta types nothing: it is left to the window, whose
// menu bar may take it.
class QtEdit : public QLineEdit
{
public:
    explicit QtEdit(QWidget *parent);

    // Shows a text of the program's own with the caret at `caret`; the textChanged it makes is
    // not the user's.
    void SetProgramText(const QString &text, qsizetype caret);
    // For a textChanged signal: whether the program made the change.
    bool ProgramChange() const { return settingText; }
    // For a textChanged signal: how the change came about.
    TextChange Change() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool wholeSelected = false;
    bool undoing = false;
    bool settingText = false;
};
