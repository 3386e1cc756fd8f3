/*
 * Plays a window system in memory, so that the program's windows run in a test without a screen. A
 * test acts through the controls and the window system; these check whether the window can take
 * the action, change their own state and then report it through the event interfaces, whose
 * handlers may call straight back in. The window system holds what the windows share: the single
 * active window, the queue of quit requests and plain pointers to the windows, which each window
 * removes in its destructor, so it must outlive them. Actions of the user call UserActs first,
 * even when the window then refuses them.
 */
#include "TestWindowSystem.h"

#include <Cp1250.h>
#include <FailureTexts.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The designs' texts are UTF-8 of characters of the Basic Multilingual Plane: no sequence is
// longer than three bytes.
std::string Cp1250OfUtf8(std::string_view utf8)
{
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        // The first byte gives the length and the top bits, and each following byte adds six. C3
        // AD has length 2: C3 leaves 3, and 3 shifted by six with 2D added is ED, the character í.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        auto c = char16_t(length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F);
        for (std::size_t k = 1; k < length; ++k)
            c = char16_t(c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F));
        text.push_back(c);
        i += length;
    }
    return EncodeCp1250(text);
}

TestControl::Kind KindOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton:
        return TestControl::Kind::Button;
    case ControlKind::Edit:
        return TestControl::Kind::Edit;
    case ControlKind::GroupBox:
    case ControlKind::Label:
        break;
    }
    return TestControl::Kind::Static;
}

} // namespace

// The message loop of the tests: there is no user to wait for, so it only takes what the queue
// holds.
class TestApplicationPeer : public ApplicationPeer
{
public:
    explicit TestApplicationPeer(TestWindowSystem &system)
        : system(system)
    { }
    // The window system may live longer than the application object; with the pointer cleared,
    // UserActs reports to nobody.
    ~TestApplicationPeer() override { system.application = nullptr; }

    void RunLoop() override
    {
        // Cleared at the start, so an ExitLoop from before this run does not end it.
        system.loopEnded = false;
        while (!system.loopEnded) {
            // Each pass takes one request, whose handler may call ExitLoop. An empty queue with
            // the loop still running would hang a real program, so the test fails with an
            // exception instead.
            if (!system.QuitRequested())
                throw std::logic_error("the message loop would wait for the user for ever");
            system.TakeQuitRequest();
        }
    }
    void ExitLoop() override { system.loopEnded = true; }
    void PostQuitRequest() override { ++system.queuedQuitRequests; }

private:
    TestWindowSystem &system;
};

// The text is kept as UTF-16, so positions and the limit count characters and not bytes. The limit
// is not applied to the initial text.
TestControl::TestControl(ControlEvents &events, TestForm &form, std::string name, Kind kind,
    std::string text, std::size_t maxLength)
    : Name(std::move(name))
    , events(events)
    , form(form)
    , kind(kind)
    , maxLength(maxLength)
    , text(DecodeCp1250(text))
{ }

std::string TestControl::Text() const
{
    return EncodeCp1250(text);
}

// Reports no change to the program, unlike SetFromOutside.
void TestControl::SetText(std::string shown)
{
    // As in a native edit: the caret at the start, nothing selected, nothing to undo.
    text = DecodeCp1250(shown);
    anchor = caret = 0;
    undoText.reset();
}

void TestControl::SetFocus()
{
    // Moves the focus within the window only; which window is active does not change.
    form.focused = this;
    if (kind == Kind::Edit)
        SelectAll();
}

bool TestControl::CanFocus() const
{
    return (kind == Kind::Button || kind == Kind::Edit) && form.visible;
}

bool TestControl::HasFocus() const
{
    return form.focused == this;
}

std::string TestControl::SelectedText() const
{
    return EncodeCp1250(std::u16string_view(text).substr(
        std::min(anchor, caret), std::max(anchor, caret) - std::min(anchor, caret)));
}

void TestControl::Click()
{
    form.system.UserActs();
    if (!form.visible || !form.enabled)
        return;
    // The window becomes active before the click is reported, so the click's handler already finds
    // it active.
    form.system.MakeActive(form);
    if (kind == Kind::Button)
        form.focused = this;
    events.Clicked();
}

void TestControl::ClickAt(std::size_t position)
{
    form.system.UserActs();
    if (!form.visible || !form.enabled)
        return;
    form.system.MakeActive(form);
    form.focused = this;
    // A position past the end is cut to it: 99 in a text of three characters puts the caret at 3.
    anchor = caret = std::min(position, text.size());
}

void TestControl::Type(std::u16string_view typed)
{
    const std::size_t from = std::min(anchor, caret);
    const std::size_t to = std::max(anchor, caret);
    // What remains once the selection is gone decides the room. With a limit of 5, "abcd" and no
    // selection, 4 are kept and "xyz" enters as "x". The inner minimum keeps the subtraction from
    // wrapping when a text set from outside exceeds the limit.
    const std::size_t kept = text.size() - (to - from);
    const std::u16string_view inserted
        = typed.substr(0, std::min(typed.size(), maxLength - std::min(maxLength, kept)));
    // With no room or nothing typed, even the selection stays and nothing is reported.
    if (!inserted.empty())
        Change(from, to, inserted);
}

void TestControl::Delete()
{
    const std::size_t from = std::min(anchor, caret);
    const std::size_t to = std::max(anchor, caret);
    if (from != to)
        Change(from, to, {});
    else if (from < text.size())
        Change(from, from + 1, {});
}

void TestControl::SetFromOutside(std::u16string_view shown)
{
    // Judged before the text is replaced, since it concerns the old text and selection. A field
    // that was empty counts as an ordinary edit.
    const bool whole
        = std::min(anchor, caret) == 0 && std::max(anchor, caret) == text.size() && !text.empty();
    text = shown;
    anchor = caret = text.size();
    undoText.reset();
    Report(whole ? TextChange::EditOfWhole : TextChange::Edit);
}

void TestControl::Change(std::size_t from, std::size_t to, std::u16string_view inserted)
{
    const bool whole = from == 0 && to == text.size() && !text.empty();
    // Saved before the replacement, for Undo. Replacing 1 to 3 of "abcd" with "X" gives "aXd" with
    // the caret at 2.
    undoText = text;
    text.replace(from, to - from, inserted);
    anchor = caret = from + inserted.size();
    Report(whole ? TextChange::EditOfWhole : TextChange::Edit);
}

void TestControl::Report(TextChange how)
{
    // The program may answer with a text of its own, which is shown without being reported again,
    // so a correction cannot loop. With no answer the change stands and can be undone.
    if (const std::optional<FieldText> made = events.Edited(text, caret, how)) {
        text = made->text;
        anchor = caret = made->caret;
        undoText.reset();
    }
}

void TestControl::SelectAll()
{
    anchor = 0;
    caret = text.size();
}

void TestControl::Undo()
{
    // One step, as a native edit has it: undoing again redoes. An undo replaces nothing, even
    // with the whole text selected.
    if (!undoText)
        return;
    // The swap keeps the undone text, which is what a second undo brings back, unless the
    // program's answer in Report clears it.
    std::swap(text, *undoText);
    anchor = caret = text.size();
    Report(TextChange::Undo);
}

TestForm::TestForm(TestWindowSystem &system, FormEvents &events, const FormDesign &design)
    : Name(design.name)
    , system(system)
    , events(events)
{ }

TestForm::~TestForm()
{
    // Drops each pointer that the window system holds to this window, so that no later lookup or
    // activation reaches a destroyed one.
    std::erase(system.forms, this);
    if (system.active == this)
        system.active = nullptr;
    if (system.ActivatedOnHide == this)
        system.ActivatedOnHide = nullptr;
}

TestControl &TestForm::Control(std::string_view name) const
{
    const auto found = std::ranges::find_if(
        controls, [name](const TestControl *control) { return control->Name == name; });
    if (found == controls.end())
        throw std::out_of_range(Name + " has no control " + std::string(name));
    return **found;
}

std::unique_ptr<ControlPeer> TestForm::MakeControl(
    ControlEvents &events, const ControlDesign &design, ControlPeer *)
{
    // A design limit of zero or less means no limit.
    auto peer = std::make_unique<TestControl>(events, *this, design.name, KindOf(design.kind),
        Cp1250OfUtf8(design.text),
        design.maxLength > 0 ? std::size_t(design.maxLength) : std::string::npos);
    // The caller owns the peer; the list only serves lookups by name.
    controls.push_back(peer.get());
    return peer;
}

std::unique_ptr<ControlPeer> TestForm::MakeMenuItem(
    ControlEvents &events, const MenuItemDesign &design)
{
    auto peer = std::make_unique<TestControl>(events, *this, design.name,
        TestControl::Kind::MenuCommand, Cp1250OfUtf8(design.caption), std::string::npos);
    // Menu commands share the list with the controls, so Control finds both by name.
    controls.push_back(peer.get());
    return peer;
}

void TestForm::ControlsMade(const std::vector<ControlPeer *> &chain, ControlPeer *button)
{
    focused = chain.empty() ? nullptr : static_cast<TestControl *>(chain.front());
    defaultButton = static_cast<TestControl *>(button);
}

void TestForm::Show()
{
    if (!visible) {
        // The handler runs while the window still counts as hidden, and only when it goes from
        // hidden to shown. Showing a visible window merely activates it.
        events.Showing();
        visible = true;
    }
    BringToFront();
}

void TestForm::BringToFront()
{
    system.MakeActive(*this);
}

void TestForm::Hide()
{
    // Cleared first, so the window cannot be activated again below, even if it is the one named in
    // ActivatedOnHide.
    visible = false;
    if (system.active != this)
        return;
    system.active = nullptr;
    // The program may refuse this activation; then no window is active.
    if (system.ActivatedOnHide)
        system.ActivateOnItsOwn(*system.ActivatedOnHide);
}

bool TestForm::Active() const
{
    return system.active == this;
}

std::unique_ptr<ApplicationPeer> TestWindowSystem::MakeApplicationPeer(
    ApplicationEvents &events, const std::string &)
{
    application = &events;
    return std::make_unique<TestApplicationPeer>(*this);
}

std::unique_ptr<FormPeer> TestWindowSystem::MakeFormPeer(
    FormEvents &form, const FormDesign &design, FormPeer *)
{
    auto peer = std::make_unique<TestForm>(*this, form, design);
    // Windows are listed in the order of their creation, and the list does not own them.
    forms.push_back(peer.get());
    return peer;
}

std::string TestWindowSystem::LowerCase(std::string_view text) const
{
    // ASCII letters only: the tests' program files have no others.
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

void TestWindowSystem::ShowErrorBox(
    const std::u16string &text, const std::string &title, FormPeer *over)
{
    // Notes the active window before the box takes the activation away below.
    ErrorBox box { title, text, over ? static_cast<TestForm *>(over)->Name : std::string(),
        active ? active->Name : std::string(), {} };
    for (const TestForm *form : forms) {
        if (form->visible && !form->enabled)
            box.disabled.push_back(form->Name);
    }
    active = nullptr;
    // Stored before the callback runs, so the callback can already read this box, and a box opened
    // from within it is listed after it.
    ErrorBoxes.push_back(std::move(box));
    // The callback is emptied before it is called, so an error box that it opens does not run it
    // again.
    if (const std::function<void()> meanwhile = std::exchange(WhileErrorBoxOpen, {}))
        meanwhile();
}

void TestWindowSystem::ShowFatalReport(std::exception_ptr failure)
{
    FatalReports.push_back(FailureMessage(failure));
}

TestForm &TestWindowSystem::Window(std::string_view name) const
{
    const auto found
        = std::ranges::find_if(forms, [name](const TestForm *form) { return form->Name == name; });
    if (found == forms.end())
        throw std::out_of_range("no window " + std::string(name));
    return **found;
}

void TestWindowSystem::Activate(TestForm &form)
{
    UserActs();
    if (form.visible && form.enabled)
        MakeActive(form);
}

void TestWindowSystem::SwitchToOtherProgram()
{
    // The program hears nothing of this. With no window active, coming back to the same window
    // reports its activation anew.
    active = nullptr;
}

void TestWindowSystem::ComeBackFromTaskbar()
{
    // Like the session calls below, this needs a living application peer.
    application->CameBack();
}

void TestWindowSystem::SessionEnding()
{
    application->SessionEnding();
}

void TestWindowSystem::SessionEnded()
{
    SessionExitCode = application->SessionEnded();
}

void TestWindowSystem::Close(TestForm &form)
{
    UserActs();
    // Only passes the request on; whether the window hides is up to the program's handler.
    if (form.visible && form.enabled)
        form.events.CloseRequested();
}

bool TestWindowSystem::PressKey(DialogKey key)
{
    UserActs();
    if (!active || !active->enabled)
        return false;
    // The focused control may be null, when the window itself has the focus.
    return active->events.DialogKeyPressed(key, active->focused);
}

void TestWindowSystem::Type(std::u16string_view typed)
{
    UserActs();
    // Without an edit in focus the text goes nowhere, as do the other editing keys below.
    if (TestControl *edit = KeyboardFocus())
        edit->Type(typed);
}

void TestWindowSystem::Delete()
{
    UserActs();
    if (TestControl *edit = KeyboardFocus())
        edit->Delete();
}

void TestWindowSystem::SelectAll()
{
    UserActs();
    if (TestControl *edit = KeyboardFocus())
        edit->SelectAll();
}

void TestWindowSystem::Undo()
{
    UserActs();
    if (TestControl *edit = KeyboardFocus())
        edit->Undo();
}

bool TestWindowSystem::ActivateOnItsOwn(TestForm &form)
{
    // The program is asked only about a window that could be activated at all. UserActs is not
    // called, because this is not the user's doing.
    if (!form.visible || !form.enabled || !form.events.AcceptsSystemActivation())
        return false;
    MakeActive(form);
    return true;
}

void TestWindowSystem::TakeQuitRequest()
{
    if (queuedQuitRequests == 0)
        return;
    // Taken off the queue before the handler runs, so a request posted by the handler counts as a
    // new one.
    --queuedQuitRequests;
    application->QuitRequestTaken();
}

void TestWindowSystem::UserActs()
{
    // Windows can be used in a test without an application object.
    if (application)
        application->UserActed();
}

void TestWindowSystem::MakeActive(TestForm &form)
{
    // A window that is active already is not told again. Whether the form is visible or enabled is
    // left to the callers.
    if (active == &form)
        return;
    // Set before the event, so the handler sees the new active window and may itself activate
    // another.
    active = &form;
    form.events.Activated();
}

TestControl *TestWindowSystem::KeyboardFocus() const
{
    if (!active || !active->enabled || !active->focused)
        return nullptr;
    return active->focused->kind == TestControl::Kind::Edit ? active->focused : nullptr;
}
