#pragma once

// A window system of the tests' own, which draws nothing: WindowSystem.h implemented on the
// standard library alone, so that the three windows of ui/ run unchanged in a test on Linux and
// on Windows alike. It keeps what a window system would show (which windows are visible, enabled
// and active, which control has the focus, each control's text and selection) and lets a test act
// as the user or as the window manager.
//
// Where the program's rules depend on what real window systems do, it does the same:
// - Show makes a window visible and active and every other window inactive, a disabled window
//   too, as SetActiveWindow and a window manager's activation request do. A window hears of its
//   activation only when it was not active before.
// - A window shown for the first time has the focus on the first control of its tab chain, or
//   on itself when the chain is empty.
// - Hiding the active window leaves no window active, unless the test names a window that the
//   window manager activates on its own then (ActivatedOnHide); the program chooses the next one.
// - A disabled window takes no key and no click, and neither the user nor the window manager
//   activates it.
// - SetFocus on an edit selects its whole text, as Tab does; a click into an edit places the
//   caret. What the user enters stops at the field's limit and replaces the selection, whatever
//   it holds; a text set from outside (another program, an assistive tool) replaces the whole
//   text with no limit and leaves the caret at its end. The edit reports each change as Edited,
//   as one of the whole text when all of it was selected, and an undo as an undo; it then shows
//   what the program made of the change, with nothing to undo.
// - The error box notes what it showed and takes the activation from the program's windows. While
//   it is open, what the test set as WhileErrorBoxOpen runs (the user or the system acting during
//   the box's own message loop); then the box returns as if OK had been pressed, and the
//   activation stays with no window until the program gives it back.

#include <WindowSystem.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TestForm;
class TestWindowSystem;

// A control or a menu command. Texts are Windows-1250 bytes.
class TestControl : public ControlPeer
{
public:
    // What the control is, as far as the user's actions go: labels and group boxes are static.
    enum class Kind { Button, Edit, Static, MenuCommand };

    // `maxLength` std::string::npos is no limit.
    TestControl(ControlEvents &events, TestForm &form, std::string name, Kind kind,
        std::string text, std::size_t maxLength);

    const std::string Name;

    std::string Text() const override;
    void SetText(std::string text) override;
    void SetFocus() override;
    bool CanFocus() const override;

    // Whether the control has the focus within its window, active or not.
    bool HasFocus() const;
    // The part of an edit's text that is selected.
    std::string SelectedText() const;
    // What the edit shows, characters that Windows-1250 lacks included.
    const std::u16string &Shown() const { return text; }

    // The user clicks the button or menu command: its window becomes active, a button takes the
    // focus, and the click is reported.
    void Click();
    // The user clicks into the edit: its window becomes active and the caret stands before the
    // character at `position`, with nothing selected.
    void ClickAt(std::size_t position);
    // Another program or an assistive tool sets the edit's text, with WM_SETTEXT or
    // EditableText.setTextContents.
    void SetFromOutside(std::u16string_view shown);

private:
    friend class TestForm;
    friend class TestWindowSystem;

    // The keyboard's work in an edit.
    void Type(std::u16string_view typed);
    void Delete();
    void SelectAll();
    void Undo();
    // Replaces the characters from `from` to `to` with `inserted` as the user's change.
    void Change(std::size_t from, std::size_t to, std::u16string_view inserted);
    // Reports the change that made the text, shows what the program made of it.
    void Report(TextChange how);

    ControlEvents &events;
    TestForm &form;
    const Kind kind;
    const std::size_t maxLength;
    std::u16string text;
    std::size_t anchor = 0, caret = 0; // the selection runs between them
    std::optional<std::u16string> undoText; // what the edit's undo brings back
};

// A window.
class TestForm : public FormPeer
{
public:
    TestForm(TestWindowSystem &system, FormEvents &events, const FormDesign &design);
    ~TestForm() override;

    const std::string Name;

    // A control or menu command of the window by its designer name; raises std::out_of_range
    // when there is none, as for a dialog whose controls are not made yet.
    TestControl &Control(std::string_view name) const;
    // The control with the focus within the window; nullptr when the window itself has it.
    TestControl *Focused() const { return focused; }
    TestControl *DefaultButton() const { return defaultButton; }

    std::unique_ptr<ControlPeer> MakeControl(
        ControlEvents &events, const ControlDesign &design, ControlPeer *parent) override;
    std::unique_ptr<ControlPeer> MakeMenuItem(
        ControlEvents &events, const MenuItemDesign &design) override;
    void ControlsMade(
        const std::vector<ControlPeer *> &tabChain, ControlPeer *defaultButton) override;
    void HandleNeeded() override { }
    void Show() override;
    void BringToFront() override;
    void Hide() override;
    void SetEnabled(bool enabled) override { this->enabled = enabled; }
    bool Visible() const override { return visible; }
    bool Enabled() const override { return enabled; }
    bool Active() const override;

private:
    friend class TestControl;
    friend class TestWindowSystem;

    TestWindowSystem &system;
    FormEvents &events;
    std::vector<TestControl *> controls; // owned by the window's components
    TestControl *focused = nullptr;
    TestControl *defaultButton = nullptr;
    bool visible = false;
    bool enabled = true;
};

class TestWindowSystem : public WindowSystem
{
public:
    // An error box as it was shown. Windows are named by their designer names.
    struct ErrorBox
    {
        std::string title;
        std::u16string text;
        std::string over; // the window it was shown over; empty for none
        std::string active; // the program's window that was active as it opened; empty for none
        std::vector<std::string> disabled; // the visible windows that were disabled meanwhile
    };
    std::vector<ErrorBox> ErrorBoxes;
    // The message of each failure that the fatal report showed.
    std::vector<std::u16string> FatalReports;

    // Runs while the next error box is open, once: what happens during the box's message loop.
    std::function<void()> WhileErrorBoxOpen;
    // The window that the window manager activates on its own (as ActivateOnItsOwn) when the
    // active window hides; none when nullptr.
    TestForm *ActivatedOnHide = nullptr;

    TestWindowSystem() = default;
    TestWindowSystem(const TestWindowSystem &) = delete;
    TestWindowSystem &operator=(const TestWindowSystem &) = delete;

    std::unique_ptr<ApplicationPeer> MakeApplicationPeer(
        ApplicationEvents &application, const std::string &title) override;
    std::unique_ptr<FormPeer> MakeFormPeer(
        FormEvents &form, const FormDesign &design, FormPeer *owner) override;
    std::string ProgramFile() const override { return "C:\\Games\\TARVELIN.EXE"; }
    std::string LowerCase(std::string_view text) const override;
    void ShowErrorBox(
        const std::u16string &text, const std::string &title, FormPeer *over) override;
    void ShowFatalReport(std::exception_ptr failure) override;

    // A window of the program by its designer name; raises std::out_of_range when there is none.
    TestForm &Window(std::string_view name) const;
    // The active window; nullptr when none of the program's windows is active.
    TestForm *ActiveWindow() const { return active; }

    // The user clicks into the window: it becomes active if it is visible and enabled.
    void Activate(TestForm &form);
    // The user activates another program's window.
    void SwitchToOtherProgram();
    // The user brings the program back from the taskbar.
    void ComeBackFromTaskbar();
    // The system logs off or shuts down as on Linux: the message loop ends once the running
    // handler returns.
    void SessionEnding();
    // The system logs off or shuts down as on Windows, where the process ends once the notice
    // returns: the exit sequence runs at once, from within the notice. A test's process goes on,
    // with the exit code that the process would have ended with in SessionExitCode.
    void SessionEnded();
    std::optional<int> SessionExitCode;
    // The user asks the window to close (its close box).
    void Close(TestForm &form);
    // The user presses a dialog key in the active window: true when the window used it.
    bool PressKey(DialogKey key);
    // The user enters a text at once (typed, pasted or dropped) into the focused edit of the
    // active window. A text that the rule leaves empty changes nothing, as a key that types
    // nothing.
    void Type(std::u16string_view typed);
    // Delete, Ctrl+A and Ctrl+Z in the focused edit of the active window: Delete removes the
    // selection, or the character after the caret when nothing is selected.
    void Delete();
    void SelectAll();
    void Undo();

    // The window manager activates the window on its own: false when the program refuses it.
    bool ActivateOnItsOwn(TestForm &form);

    // Whether a quit request waits in the queue.
    bool QuitRequested() const { return queuedQuitRequests > 0; }
    // Takes the queued quit request, as the message loop would.
    void TakeQuitRequest();

private:
    friend class TestForm;
    friend class TestControl;
    friend class TestApplicationPeer;

    void UserActs();
    void MakeActive(TestForm &form);
    TestControl *KeyboardFocus() const;

    ApplicationEvents *application = nullptr;
    std::vector<TestForm *> forms;
    TestForm *active = nullptr;
    int queuedQuitRequests = 0;
    bool loopEnded = false;
};
