#pragma once

#include "WindowSystem.h"

#include <functional>
#include <memory>

class TForm;

// What a window asks of the application object that holds it, handed to the window when it is
// made (TApplication::CreateForm): its peer on the screen, the activation rule, the choice of the
// window in front when it goes, and the end of the program when the main window closes.
class FormHost
{
public:
    // Makes the peer of a window: the first window made is the main window, and the main window
    // owns every other window's peer.
    virtual std::unique_ptr<FormPeer> MakeFormPeer(FormEvents &form, const FormDesign &design) = 0;
    virtual bool IsMainForm(const TForm *form) const = 0;
    // The window became the active window.
    virtual void FocusReceived(TForm *form) = 0;
    // Whether the window system may activate the window on its own now; an activation of the
    // window the program chose ends that choice.
    virtual bool AcceptsSystemActivation(const TForm *form) = 0;
    // Runs `change` (a window hiding) as a move of the program's own.
    virtual void Rearrange(const std::function<void()> &change) = 0;
    // Activates the program's frontmost visible and enabled window.
    virtual void ActivateFrontWindow() = 0;
    // Queues the quit request and returns at once.
    virtual void RequestQuit() = 0;

protected:
    ~FormHost() = default;
};
