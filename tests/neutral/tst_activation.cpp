// The activation rule and the choice of the active window, for both programs: which window's
// OnActivate runs when the focus comes to it, what the main window and the settings dialog reload
// then, and which window becomes active when one goes.

#include "NeutralProgram.h"
#include "TestForms.h"

#include <Unit1.h>
#include <Unit2.h>

#include <Failures.h>

#include <filesystem>

namespace {

// An application object with three counting windows, shown in this order: the user activated
// the about dialog, then the main window, then the settings dialog.
struct CountingWindows
{
    CountingWindows()
    {
        application.CreateForm(main);
        application.CreateForm(about);
        application.CreateForm(settings);
        for (TCountingForm *form : { about, main, settings })
            form->ShowModeless();
    }

    TestWindowSystem system;
    TApplication application { system, "/opt/game/Tarvelin" };
    TCountingForm *main = nullptr;
    TCountingForm *about = nullptr;
    TCountingForm *settings = nullptr;
};

} // namespace

TEST_CASE("OnActivate runs once each time the focus enters a window from another one")
{
    CountingWindows windows;
    TApplication &application = windows.application;
    TestWindowSystem &system = windows.system;
    CHECK(application.FocusedWindow == windows.settings);
    CHECK(windows.main->activations == 1);

    system.Activate(WindowOf(windows.main));
    system.Activate(WindowOf(windows.main));
    CHECK(application.FocusedWindow == windows.main);
    CHECK(windows.main->activations == 2);

    SUBCASE("another program's window in between is no other window of the program")
    {
        system.SwitchToOtherProgram();
        CHECK(!WindowOf(windows.main).Active());
        system.Activate(WindowOf(windows.main));
    }
    SUBCASE("nor is an error box")
    {
        application.ReportFailure(std::make_exception_ptr(EInOutError("File not found", 2)));
        CHECK(system.ErrorBoxes.size() == 1);
    }
    SUBCASE("nor the taskbar")
    {
        system.SwitchToOtherProgram();
        system.ComeBackFromTaskbar();
    }
    CHECK(WindowOf(windows.main).Active());
    CHECK(application.FocusedWindow == windows.main);
    CHECK(windows.main->activations == 2);
    CHECK(windows.settings->activations == 1);
}

// The window that becomes active when the program comes back, or when an error box closes, is the
// one the user activated last, not the one a window manager hands the activation to meanwhile or
// afterwards by an order of its own. Once the user acts, or once the window manager has activated
// the chosen window itself (it knows the program's choice then), the window manager may, and the
// user's own activation of another window is never refused.
TEST_CASE("the front window is chosen by the user's order of activation")
{
    struct Step
    {
        const char *name;
        void (*run)(CountingWindows &);
    };
    const Step choices[] = {
        { "the program minimises and comes back",
            [](CountingWindows &windows) {
                // As its windows leave, and again once they have left, the window manager would
                // hand the activation to the about dialog.
                TestWindowSystem &system = windows.system;
                windows.application.Minimising(
                    [&] { CHECK(!system.ActivateOnItsOwn(WindowOf(windows.about))); });
                CHECK(!system.ActivateOnItsOwn(WindowOf(windows.about)));
                CHECK(windows.application.FocusedWindow == windows.settings);
                system.ComeBackFromTaskbar();
            } },
        { "an error box closes",
            [](CountingWindows &windows) {
                windows.application.ReportFailure(
                    std::make_exception_ptr(EInOutError("File not found", 2)));
            } },
    };
    const Step ends[] = {
        { "the user acts",
            [](CountingWindows &windows) {
                windows.application.UserActed();
                CHECK(windows.system.ActivateOnItsOwn(WindowOf(windows.about)));
            } },
        { "the window manager activates the chosen window",
            [](CountingWindows &windows) {
                CHECK(windows.system.ActivateOnItsOwn(WindowOf(windows.settings)));
                CHECK(windows.system.ActivateOnItsOwn(WindowOf(windows.about)));
            } },
        { "the user activates the dialog",
            [](CountingWindows &windows) { windows.system.Activate(WindowOf(windows.about)); } },
    };
    for (const auto &choice : choices) {
        for (const auto &end : ends) {
            CAPTURE(choice.name);
            CAPTURE(end.name);
            CountingWindows windows;
            choice.run(windows);
            // The settings dialog is in front again, with no new activation, and keeps the
            // activation that the window manager would hand to the about dialog.
            CHECK(WindowOf(windows.settings).Active());
            CHECK(!windows.system.ActivateOnItsOwn(WindowOf(windows.about)));
            CHECK(WindowOf(windows.settings).Active());
            CHECK(windows.settings->activations == 1);
            CHECK(windows.about->activations == 1);

            end.run(windows);
            CHECK(WindowOf(windows.about).Active());
            CHECK(windows.about->activations == 2);
        }
    }
}

// Once a dialog has closed and the program has made its front window active, what a window manager
// activates is the user's doing (a pager, a task list, Alt+Tab): a window manager that passes the
// focus on as a window leaves passes it to the window activated last, which is the program's
// choice too.
TEST_CASE("after a dialog closes, what the window manager activates is obeyed")
{
    CountingWindows windows;
    TApplication &application = windows.application;
    TestWindowSystem &system = windows.system;
    windows.settings->Close();
    CHECK(!WindowOf(windows.settings).Visible());
    CHECK(WindowOf(windows.main).Active());
    CHECK(windows.main->activations == 2);
    CHECK(system.ActivateOnItsOwn(WindowOf(windows.about)));
    CHECK(WindowOf(windows.about).Active());
    CHECK(application.FocusedWindow == windows.about);
    CHECK(windows.about->activations == 2);
}

// As the active window hides, a window manager activates a window of its own choosing, which the
// program hears of while it rearranges: the user's front window still becomes active, and hears of
// it once, also when it is the very window that the window manager activated.
TEST_CASE("a window that closes hands the activation to the user's front window, whatever the "
          "window manager activates meanwhile")
{
    const struct
    {
        const char *name;
        TCountingForm *CountingWindows::*activatedOnHide; // nullptr: the window manager leaves it
    } cases[] = {
        { "no window", nullptr },
        { "the front window itself", &CountingWindows::main },
        { "a window further back", &CountingWindows::about },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            CountingWindows windows;
            TestWindowSystem &system = windows.system;
            if (c.activatedOnHide)
                system.ActivatedOnHide = &WindowOf(windows.*c.activatedOnHide);

            system.Close(WindowOf(windows.settings));
            CHECK(!WindowOf(windows.settings).Visible());
            CHECK(WindowOf(windows.main).Active());
            CHECK(windows.application.FocusedWindow == windows.main);
            CHECK(windows.main->activations == 2);
            CHECK(windows.about->activations == 1);
        }
    }
}

TEST_CASE("the main window's first activation captions the buttons from login.ini")
{
    Program program;
    // Line 3 empty; Czech names in Windows-1250; leading and trailing blanks kept.
    WriteBytes("login.ini",
        ServerList({ "Jedna", "Dva", "", " Plze\xf2 ", "P\xe1t",
            "\x8a"
            "est" }));
    program.Start();
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.application.FocusedWindow == Form1);
    CHECK(program.FocusedName() == "Button2");
    const Names expected { "Jedna", "Dva", "", " Plze\xf2 ", "P\xe1t",
        "\x8a"
        "est" };
    for (int entry = 1; entry <= 6; ++entry)
        CHECK(program.Caption(entry) == expected[entry - 1]);
    CHECK(program.system.ErrorBoxes.empty());
}

TEST_CASE("the menu commands")
{
    const struct
    {
        const char *name;
        const char *command;
        const char *shown; // the dialog shown active, nullptr for none
        const char *focused; // its control with the focus, "" for the window itself
        const char *defaultButton;
    } cases[] = {
        { "Nastavení opens the settings", "Nastaven1", "Form3", "Edit1", "Button1" },
        { "O programu opens the about dialog", "Npovda1", "Form2", "", nullptr },
        { "Konec ends the program", "Konec1", nullptr, nullptr, nullptr },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            program.Start();
            program.Control("Form1", c.command).Click();
            CHECK(program.system.QuitRequested() == !c.shown);
            CHECK(!program.application.Terminated); // the quit request waits in the queue
            if (c.shown) {
                CHECK(program.ActiveName() == c.shown);
                CHECK(program.application.FocusedWindow->Name == c.shown);
                CHECK(program.FocusedName() == c.focused);
                TestControl *defaultButton = program.Window(c.shown).DefaultButton();
                CHECK((defaultButton ? defaultButton->Name : "")
                    == (c.defaultButton ? c.defaultButton : ""));
            } else {
                program.system.TakeQuitRequest();
                CHECK(program.application.Terminated);
                CHECK(program.Window("Form1").Visible()); // on the screen until the exit sequence
            }
            CHECK(ReadBytes("login.cfg") == "<missing>");
        }
    }
}

TEST_CASE("closing the main window writes nothing and ends the program")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.system.Close(program.Window("Form1"));
    CHECK(!program.application.Terminated);
    CHECK(program.system.QuitRequested());
    program.system.TakeQuitRequest();
    CHECK(program.application.Terminated);
    CHECK(ReadBytes("login.cfg") == "<missing>");
}

TEST_CASE("coming back to the main window from a dialog reloads the six names")
{
    const struct
    {
        const char *name;
        const char *command;
        const char *dialog;
        bool closeIt; // false: the user clicks back into the main window
    } cases[] = {
        { "settings dialog closed", "Nastaven1", "Form3", true },
        { "about dialog closed", "Npovda1", "Form2", true },
        { "click back while the settings stay open", "Nastaven1", "Form3", false },
        { "click back while the about dialog stays open", "Npovda1", "Form2", false },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            program.Start();
            WriteBytes("login.ini", ServerList({ "New 1", "New 2" }));
            program.Control("Form1", c.command).Click();
            TestForm &dialog = program.Window(c.dialog);
            CHECK(dialog.Active());
            CHECK(program.Caption(1) == "Alpha");

            if (c.closeIt)
                program.system.Close(dialog);
            else
                program.system.Activate(program.Window("Form1"));
            CHECK(dialog.Visible() == !c.closeIt);
            CHECK(program.ActiveName() == "Form1");
            CHECK(program.Caption(1) == "New 1");
            CHECK(program.Caption(3) == "");

            // The entry written is the one just reloaded.
            program.Control("Form1", "Button3").Click();
            CHECK(ReadBytes("login.cfg") == ClientLogin("New 2", "", ""));
        }
    }
}

TEST_CASE("the main window reloads nothing for another program's window or its own focus")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    WriteBytes("login.ini", ServerList({ "Changed" }));
    program.system.SwitchToOtherProgram();
    program.system.Activate(program.Window("Form1"));
    for (int i = 0; i < 9; ++i)
        program.system.PressKey(DialogKey::Tab);
    program.Control("Form1", "QuickIP").ClickAt(0);
    CHECK(program.application.FocusedWindow == Form1);
    CHECK(program.Caption(1) == "Alpha");
    program.Control("Form1", "Button2").Click();
    CHECK(ReadBytes("login.cfg") == ClientLogin("Alpha", "10.0.0.1", "2591"));
}

TEST_CASE("coming back to the settings dialog from another window reloads its fields")
{
    const char *ways[] = { "click into the main window and back", "about dialog and back",
        "Nastavení chosen while open", "Zrušit, then opened again" };
    for (int way = 0; way < 4; ++way) {
        SUBCASE(ways[way])
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            program.Start();
            program.OpenSettings();
            program.TypeInto(program.Field(1), u"Typed");
            WriteBytes("login.ini", ServerList({ "From file" }));

            if (way == 0) {
                program.system.Activate(program.Window("Form1"));
                program.system.Activate(program.Window("Form3"));
            } else if (way == 1) {
                program.Control("Form1", "Npovda1").Click();
                CHECK(program.ActiveName() == "Form2");
                program.system.Activate(program.Window("Form3"));
            } else if (way == 2) {
                program.system.Activate(program.Window("Form1"));
                program.OpenSettings();
            } else {
                program.Control("Form3", "Button2").Click();
                CHECK(!program.Window("Form3").Visible());
                CHECK(program.Field(1).Text() == "Typed"); // hidden, not reloaded
                CHECK(program.ActiveName() == "Form1");
                program.OpenSettings();
            }
            CHECK(program.application.FocusedWindow == Form3);
            CHECK(program.Field(1).Text() == "From file");
            CHECK(program.Field(4).Text() == "");
            CHECK(program.Field(18).Text() == "");
            CHECK(program.system.ErrorBoxes.empty());
        }
    }
}

TEST_CASE("the settings dialog reloads nothing for another program's window or its own focus")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.OpenSettings();
    program.TypeInto(program.Field(1), u"Typed");
    WriteBytes("login.ini", ServerList({ "From file" }));
    program.system.SwitchToOtherProgram();
    program.system.Activate(program.Window("Form3"));
    program.system.PressKey(DialogKey::Tab);
    program.Field(1).ClickAt(0);
    CHECK(program.Field(1).Text() == "Typed");
    CHECK(program.Field(2).Text() == "10.0.0.1");
}

TEST_CASE("a dialog opens again where the user left its focus")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.OpenSettings();
    program.Field(8).ClickAt(0);
    program.system.Close(program.Window("Form3"));
    CHECK(program.ActiveName() == "Form1");
    program.OpenSettings();
    CHECK(program.FocusedName() == "Edit8");

    // Zrušit keeps the focus it was given by its click.
    program.Control("Form3", "Button2").Click();
    CHECK(program.ActiveName() == "Form1");
    program.OpenSettings();
    CHECK(program.FocusedName() == "Button2");

    // Chosen again while open behind the main window: the same dialog, active again.
    program.system.Activate(program.Window("Form1"));
    program.OpenSettings();
    CHECK(program.FocusedName() == "Button2");
    CHECK(program.system.ErrorBoxes.empty());
}

TEST_CASE("a dialog that closes hands the activation to the window the user had in front")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.OpenSettings();
    program.Control("Form1", "Npovda1").Click();
    CHECK(program.ActiveName() == "Form2");
    program.system.Activate(program.Window("Form3"));

    // Both dialogs open at once; the about dialog lies above the main window.
    program.TypeInto(program.Field(1), u"Saved");
    program.Control("Form3", "Button1").Click();
    CHECK(!program.Window("Form3").Visible());
    CHECK(program.ActiveName() == "Form2");
    CHECK(program.application.FocusedWindow == Form2);
    CHECK(program.Caption(1) == "Alpha");

    // The main window follows at its next activation.
    program.system.Close(program.Window("Form2"));
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.Caption(1) == "Saved");
    CHECK(program.system.ErrorBoxes.empty());
}

TEST_CASE("with both dialogs open the main window is still usable")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.Control("Form1", "Npovda1").Click();
    program.Control("Form1", "Nastaven1").Click();
    CHECK(program.ActiveName() == "Form3");
    CHECK(program.Window("Form2").Visible());

    program.system.Activate(program.Window("Form1"));
    program.Control("Form1", "Button6").Click();
    CHECK(ReadBytes("login.cfg") == ClientLogin("Epsilon", "10.0.0.5", "2595"));
    program.system.TakeQuitRequest();
    CHECK(program.application.Terminated);
    CHECK(program.system.ErrorBoxes.empty());
}

// The exit sequence hides the windows one by one, the main window first, and a window manager
// activates another as the active one goes: the windows are on their way out, and the settings
// dialog behind does not reload for it.
TEST_CASE("the exit sequence runs no window's activation")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.OpenSettings();
    program.system.Activate(program.Window("Form1"));
    program.system.ActivatedOnHide = &program.Window("Form3");
    std::filesystem::remove("login.ini"); // a reload would show the error box

    CHECK(program.application.RunExitSequence() == 0);
    CHECK(program.system.ErrorBoxes.empty());
    CHECK(program.application.Forms().empty());
    CHECK(program.Active() == nullptr);
}
