#pragma once

#include "Handles.h"
#include "Win32Fonts.h"

#include <Design.h>
#include <WindowSystem.h>

#include <windows.h>

// A control on the screen: a child window of its form's window. The controls of a group box are
// the box's siblings, placed by the box's position, so that their notifications (WM_COMMAND)
// reach the form, as in a dialog.
class NativeControl : public ControlPeer
{
public:
    // Makes the control of a design row in `fonts`; `parent` is its group box, if any.
    NativeControl(ControlEvents &events, const ControlDesign &design, const NativeControl *parent,
        HWND form, int id, Win32Fonts &fonts);
    ~NativeControl() override;
    NativeControl(const NativeControl &) = delete;
    NativeControl &operator=(const NativeControl &) = delete;

    std::string Text() const override;
    void SetText(std::string text) override;
    void SetFocus() override;
    bool CanFocus() const override;
    // An edit's text changed (EN_CHANGE): a change that the program did not make is reported, and
    // the edit shows what the fields' rule made of it.
    void TextChanged();

    ControlEvents &Events;
    const ControlKind Kind;
    const NativeControl *const Parent;
    const POINT Origin; // the top-left corner on the form, in screen pixels
    // Destroyed by the control, while its form's window stands: a TForm destroys its components
    // before its peer.
    const UniqueWindow Window;

private:
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT EditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FitToText();

    Win32Fonts &fonts;
    const char *const accessibleName; // the design's, UTF-8; nullptr for the system's
    WNDPROC editClassProc = nullptr; // an edit's own procedure, which EditProc passes on to
    TextChange changing = TextChange::Edit; // how the change being handled comes about
    bool settingText = false;
};

// A command of a form's menu bar.
class NativeMenuItem : public ControlPeer
{
public:
    NativeMenuItem(ControlEvents &events, HMENU menu, int id, std::string caption);

    std::string Text() const override { return caption; }
    void SetText(std::string text) override;
    void SetFocus() override { }
    bool CanFocus() const override { return false; }

    ControlEvents &Events;
    const int Id;

private:
    HMENU menu;
    std::string caption;
};
