#pragma once

#include "OwnedWindows.h"

#include <WindowSystem.h>

#include <QPointer>
#include <QWidget>

class QMenuBar;

// A window's peer on Qt Widgets: a top-level widget whose client area holds the controls, below
// the menu bar when the window has one. Qt's close requests and activations go to the program.
// Every window is top-level without a parent: the main window owns the others as their peer
// (OwnedWindows), not as their parent.
class QtForm : public QWidget, public FormPeer
{
    Q_OBJECT

public:
    // `owner` is the main window for every other window, nullptr for the main window itself.
    QtForm(FormEvents &form, const FormDesign &design, QtForm *owner);

    QWidget *ClientArea() const { return clientArea; }
    QMenuBar *MainMenu();
    FrameKind Frame() const { return frame; }
    // A length of the design in pixels at 96 dpi, scaled to the screen (see TextHeight).
    int Scale(int pixels) const;

    std::unique_ptr<ControlPeer> MakeControl(
        ControlEvents &events, const ControlDesign &design, ControlPeer *parent) override;
    std::unique_ptr<ControlPeer> MakeMenuItem(
        ControlEvents &events, const MenuItemDesign &design) override;
    void ControlsMade(
        const std::vector<ControlPeer *> &tabChain, ControlPeer *defaultButton) override;
    void HandleNeeded() override;
    void Show() override;
    void BringToFront() override;
    void Hide() override;
    void SetEnabled(bool enabled) override;
    bool Visible() const override;
    bool Enabled() const override;
    bool Active() const override;

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    FormEvents &form;
    const FrameKind frame;
    QtForm *const owner; // nullptr for the main window
    OwnedWindows ownedWindows; // the main window's
    QWidget *clientArea;
    QMenuBar *menuBar = nullptr;
    QPointer<QWidget> focusBeforeDisabled;
    int textHeight;
};
