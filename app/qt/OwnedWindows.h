#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

// The dialogs as the main window's peers, the way Windows has a program's windows owned by its
// hidden application window rather than by the main window. A dialog transient for the main
// window is kept above it by the window manager; a dialog made without a parent is transient for
// the program's hidden client leader, whose group Qt puts every window of the program in, and
// the window the user activates comes to the front. What the ownership gives besides is done
// here: no taskbar entry of their own, and leaving the screen with the main window.
class OwnedWindows
{
public:
    void Add(QWidget *window) { windows.emplace_back(window); }

    // The main window was minimised: the owned windows on the screen leave it too.
    void OwnerMinimised();
    // The main window `owner` came back: so do the windows that left with it, behind it and
    // without taking the activation from it.
    void OwnerRestored(QWidget *owner);

    // Whether the window manager has minimised the main window `owner` though Qt has not told
    // the program yet. kwin 6 hands the focus on to a dialog of the program as it minimises the
    // main window, and Qt reports that activation first.
    static bool OwnerMinimising(QWidget *owner);

    // Called before an owned window shows: gives it no taskbar entry of its own. A window
    // manager takes the window's states from it at each showing, and forgets them at each hiding.
    static void Showing(QWidget *window);

private:
    std::vector<QPointer<QWidget>> windows;
    std::vector<QPointer<QWidget>> left; // hidden with the main window
};
