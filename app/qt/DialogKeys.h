#pragma once

#include <QHash>
#include <QObject>

class TControl;
class TForm;

// The dialog keys pressed in a window's controls, taken by an event filter before the controls
// see them and handed to the window's rules (TForm::DialogKeyPressed).
class DialogKeys : public QObject
{
public:
    DialogKeys(TForm &form, QObject *parent)
        : QObject(parent)
        , form(form)
    { }
    // Watches the widget of `control`.
    void Watch(QObject *widget, TControl *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm &form;
    QHash<QObject *, TControl *> controls;
};
