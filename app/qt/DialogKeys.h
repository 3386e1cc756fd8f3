#pragma once

#include <WindowSystem.h>

#include <QHash>
#include <QObject>

// The dialog keys pressed in a window's controls, taken by an event filter before the controls
// see them and handed to the window's rules (FormEvents::DialogKeyPressed).
class DialogKeys : public QObject
{
public:
    DialogKeys(FormEvents &form, QObject *parent)
        : QObject(parent)
        , form(form)
    { }
    // Watches `widget`, the widget of `control`.
    void Watch(QObject *widget, ControlPeer *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormEvents &form;
    QHash<QObject *, ControlPeer *> controls;
};
