#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QPushButton;
class QWidget;

// The dialog keys of the program's windows, as event filters on their controls.

// Keys on a push button: the arrows move the focus through the focusable controls of the
// button's parent in tab order, wrapping; Enter presses the button.
class ButtonKeys : public QObject
{
public:
    using QObject::QObject;
    QHash<QWidget *, QList<QWidget *>> groups; // parent → its focusable controls in tab order

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MoveFocus(QWidget *from, int step);
};

// Enter in an edit presses the window's default button. Esc is left alone: no window of the
// program has a cancel button.
class DefaultButtonKeys : public QObject
{
public:
    DefaultButtonKeys(QPushButton *button, QObject *parent)
        : QObject(parent)
        , button(button)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *button;
};
