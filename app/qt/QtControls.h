#pragma once

#include <WindowSystem.h>

#include <QWidget>

#include <memory>

class QMenuBar;

// A control's peer on Qt Widgets: one widget, owned by its parent widget.
class QtControl : public ControlPeer
{
public:
    explicit QtControl(QWidget *widget)
        : widget(widget)
    { }
    QWidget *Widget() const { return widget; }
    void SetFocus() override { widget->setFocus(Qt::TabFocusReason); }
    bool CanFocus() const override { return widget->isVisible() && widget->isEnabled(); }

protected:
    QWidget *const widget;
};

// The widget of a design row, with its text; the window gives it its place and font.
std::unique_ptr<QtControl> MakeQtControl(
    ControlEvents &events, const ControlDesign &design, QWidget *parent);

// A command of the menu bar.
std::unique_ptr<ControlPeer> MakeQtMenuItem(
    ControlEvents &events, const MenuItemDesign &design, QMenuBar *menuBar);
