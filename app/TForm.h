#pragma once

#include "Design.h"

#include <QWidget>

#include <functional>

class QMenuBar;

// A window of the program: built from its design, owned by the application object for the whole
// run, and closed or shown the way the program's windows are. Closing the main window ends the
// program; closing any other window hides it.
//
// The controls are made when the window first shows or a control is first asked for, so that a
// dialog the user never opens costs the start-up nothing.
class TForm : public QWidget
{
    Q_OBJECT

public:
    TForm(const FormDesign &design, QWidget *owner);

    // The window's OnActivate event: runs when the keyboard focus enters this window from another
    // window of the program, or from none (see TApplication::FocusReceived).
    std::function<void()> OnActivate;

    // Closes the window as its close box would.
    void Close();
    // Makes the window visible if it is hidden, brings it to the front and activates it; returns
    // at once.
    void ShowModeless();

    QWidget *ClientArea() const { return clientArea; }
    QMenuBar *MainMenu();

    // A control of the design, by its designer name.
    template <class T> T *Control(const char *name)
    {
        BuildControlsOnce();
        return findChild<T *>(QLatin1String(name));
    }

    void setVisible(bool visible) override;

    // A length of the design in pixels at 96 dpi, scaled to the screen (see WindowFont).
    int Scale(int pixels) const;

protected:
    // Runs once the controls exist: where a window finds the controls its handlers use.
    virtual void ControlsBuilt() { }

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControlsOnce();
    void BuildControls(std::span<const ControlDesign> controls);
    void SetTabOrder(std::span<const ControlDesign> controls);
    void SetDefaultButton(const char *name);
    QWidget *MakeControl(const ControlDesign &design, QWidget *parent);

    const FormDesign &design;
    bool built = false;
    QWidget *clientArea;
    QMenuBar *menuBar = nullptr;
    int textHeight;
};
