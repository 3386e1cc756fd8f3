#pragma once

#include "Design.h"

#include <QWidget>

#include <functional>

class QMenuBar;

// A window of the program: built from its design, owned by the application object for the whole
// run, and closed or shown the way the program's windows are. Closing the main window ends the
// program; closing any other window hides it.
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
    template <class T> T *Control(const char *name) const
    {
        return findChild<T *>(QLatin1String(name));
    }

    // A length of the design in pixels at 96 dpi, scaled to the screen (see WindowFont).
    int Scale(int pixels) const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls(std::span<const ControlDesign> controls);
    void SetTabOrder(std::span<const ControlDesign> controls);
    void SetDefaultButton(const char *name);
    QWidget *MakeControl(const ControlDesign &design, QWidget *parent);

    QWidget *clientArea;
    QMenuBar *menuBar = nullptr;
    int textHeight;
};
