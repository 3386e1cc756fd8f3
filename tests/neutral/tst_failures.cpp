// Failures in the three windows, for both programs: the error box with its title and text, the
// windows disabled while it is open and the activation given back after it, and what each window
// keeps when a load, a save or a write of login.cfg fails. Last, the fatal report of a failed
// start-up.

#include "NeutralProgram.h"
#include "TestForms.h"

#include <HostErrors.h>

#include <EventDelivery.h>
#include <FailureTexts.h>
#include <Failures.h>
#include <FaultInjection.h>
#include <Program.h>
#include <Unit1.h>
#include <Unit3.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

using FaultInjection::Step;

namespace {

// Takes the write bits off owner, group and others and leaves the read bits, so a load still
// succeeds while a write is refused. The file must exist already, because this overload of
// permissions throws when it does not.
void MakeReadOnly(const char *name)
{
    using std::filesystem::perms;
    std::filesystem::permissions(name,
        perms::owner_write | perms::group_write | perms::others_write,
        std::filesystem::perm_options::remove);
}

// Gives back the owner's write bit only, which is enough for the process that created the file.
// The bits of group and others stay off.
void MakeWritable(const char *name)
{
    std::filesystem::permissions(
        name, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// Disarms the fault injection however the test ends.
struct Faults
{
    // A fault that was armed but never reached would otherwise fire in a later test. The tests
    // declare Faults before Program, so the program is destroyed first and the disarming comes
    // last.
    ~Faults() { FaultInjection::Disarm(); }
};

} // namespace

// Each case throws from inside a delivered event. The expected text is the exception's message
// with a full stop added, so "I/O error 32" becomes "I/O error 32."; a thrown int has no message
// and gets a fixed text.
TEST_CASE("a failure that leaves a handler is shown in the error box and goes no further")
{
    const struct
    {
        const char *name;
        // Lambdas without captures convert to this plain function pointer, so the table can hold
        // one throw per row.
        void (*raise)();
        std::string text;
    } cases[] = {
        { "I/O failure", [] { throw EInOutError("I/O error 32", 32); }, "I/O error 32." },
        { "failure with a Windows-1250 message", [] { throw Exception("Chyba v souboru \xe8. 1"); },
            "Chyba v souboru \xe8. 1." },
        { "out of memory", [] { throw std::bad_alloc(); }, "Out of memory." },
        { "not an exception class", [] { throw 42; }, "Unknown failure." },
    };
    for (const auto &c : cases) {
        // doctest runs the test case again for each subcase and tells those on one line apart by
        // name, so the names in a table must differ.
        SUBCASE(c.name)
        {
            // This test never calls Start, and the title expected below follows the program's
            // path: SWITCHER.EXE gives "Switcher", without folder and extension and with only the
            // first letter large.
            Program program("/games/SWITCHER.EXE");
            bool after = false;
            Deliver([&] {
                c.raise();
                after = true;
            });
            // The flag stays false only if the exception left the handler at the throw; the box
            // alone would not prove that.
            CHECK(!after);
            CHECK(program.BoxTexts() == Names { c.text });
            CHECK(program.system.ErrorBoxes.at(0).title == "Switcher");
        }
    }
}

TEST_CASE("the first start without login.ini reports it once over the main window")
{
    Program program;
    program.Start();
    REQUIRE(program.BoxTexts() == Names { "File not found." });
    const TestWindowSystem::ErrorBox &box = program.system.ErrorBoxes.at(0);
    CHECK(box.title == "Tarvelin");
    CHECK(box.over == "Form1");
    CHECK(box.active == "Form1");
    CHECK(box.disabled == Names { "Form1" });
    for (int entry = 1; entry <= 6; ++entry)
        CHECK(program.Caption(entry) == "Server " + std::to_string(entry));
    CHECK(program.Window("Form1").Enabled());
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.FocusedName() == "Button2");
}

// The buttons still show their design captions, and the table holds no server: writing its empty
// texts would replace the game's working setting with nothing.
TEST_CASE("while no load has succeeded, a server button writes nothing and reports the failure")
{
    const struct
    {
        const char *name;
        void (*press)(Program &);
    } ways[] = {
        { "click", [](Program &program) { program.Control("Form1", "Button5").Click(); } },
        { "Enter", [](Program &program) { program.system.PressKey(DialogKey::Enter); } },
    };
    for (const auto &way : ways) {
        SUBCASE(way.name)
        {
            Program program;
            const std::string clientLogin = "LoginServer=login.example.net,2593\r\n";
            WriteBytes("login.cfg", clientLogin);
            const Names entries = program.folder.entries();
            program.Start();
            program.system.ErrorBoxes.clear();

            for (int attempt = 1; attempt <= 2; ++attempt) {
                CAPTURE(attempt);
                way.press(program);
                CHECK(program.BoxTexts() == Names(attempt, "File not found."));
                CHECK(ReadBytes("login.cfg") == clientLogin);
                CHECK(program.folder.entries() == entries);
                CHECK(!program.system.QuitRequested());
                CHECK(program.ActiveName() == "Form1");
                CHECK(program.Window("Form1").Enabled());
            }

            // The failure raised is the last load's: a refused read is reported as such.
            {
                Faults faults;
                WriteBytes("login.ini", SampleServerList());
                FaultInjection::Arm(Step::Open, HostError::AccessDenied);
                program.Control("Form1", "Npovda1").Click();
                program.system.Close(program.Window("Form2"));
            }
            program.system.ErrorBoxes.clear();
            way.press(program);
            CHECK(program.BoxTexts() == Names { "File access denied." });
            CHECK(ReadBytes("login.cfg") == clientLogin);

            // The quick start writes what the player typed, loaded or not.
            program.Control("Form1", "Button13").Click();
            CHECK(ReadBytes("login.cfg") == QuickStart("127.0.0.1", "2593"));
            CHECK(program.system.QuitRequested());
        }
    }
}

TEST_CASE("once a load has succeeded, a server button writes its entry, empty texts included")
{
    Program program;
    program.Start();
    WriteBytes("login.ini", ServerList({ "Alpha" }));
    program.Control("Form1", "Npovda1").Click();
    program.system.Close(program.Window("Form2"));
    CHECK(program.Caption(1) == "Alpha");

    // A failed load after it keeps what the successful one loaded.
    std::filesystem::remove("login.ini");
    program.Control("Form1", "Npovda1").Click();
    program.system.Close(program.Window("Form2"));
    CHECK(program.BoxTexts() == Names { "File not found.", "File not found." });
    program.Control("Form1", "Button3").Click();
    CHECK(ReadBytes("login.cfg") == ClientLogin("", "", ""));
    CHECK(program.system.QuitRequested());
    CHECK(program.system.ErrorBoxes.size() == 2);
}

// A missing login.ini may be created from the design texts, since there is nothing to lose. A file
// that exists but could not be read is treated differently, as a later test shows.
TEST_CASE("the first opening of the settings without login.ini, and the save that creates it")
{
    Program program;
    program.Start();
    program.system.ErrorBoxes.clear(); // the main window's own load

    program.OpenSettings();
    REQUIRE(program.BoxTexts() == Names { "File not found." });
    const TestWindowSystem::ErrorBox &box = program.system.ErrorBoxes.at(0);
    CHECK(box.title == "Tarvelin");
    CHECK(box.over == "Form3");
    CHECK(box.disabled == Names { "Form1", "Form3" }); // shown over the open dialog
    CHECK(program.ActiveName() == "Form3");
    CHECK(program.FocusedName() == "Edit1");
    // The main window is enabled again although the settings dialog is still open over it, so the
    // disabling lasts only as long as the box.
    CHECK(program.Window("Form1").Enabled());
    CHECK(program.Window("Form3").Enabled());
    CHECK(program.FieldTexts() == InitialFieldTexts());

    // "Uložit" creates login.ini with the initial texts; the main window then loads them.
    program.system.PressKey(DialogKey::Enter);
    std::vector<std::string> lines;
    for (const char *column : { "Server ", "IP ", "Port " }) {
        for (int entry = 1; entry <= 6; ++entry)
            lines.push_back(column + std::to_string(entry));
    }
    CHECK(ReadBytes("login.ini") == ServerList(lines));
    CHECK(!program.Window("Form3").Visible());
    CHECK(program.ActiveName() == "Form1");
    program.Control("Form1", "Button4").Click();
    CHECK(ReadBytes("login.cfg") == ClientLogin("Server 3", "IP 3", "Port 3"));
    // The list was cleared after the start, so the one box is the dialog's failed load; the save
    // and the main window's reload added none.
    CHECK(program.system.ErrorBoxes.size() == 1);
}

// Two windows are visible when the write of login.cfg fails, and the focus has been moved off its
// starting place, so a wrong restore of either would show.
TEST_CASE("while the error box is open every visible window is disabled; after it the active one "
          "is active again, with its focus")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    WriteBytes("login.cfg", "");
    MakeReadOnly("login.cfg");
    program.Start();
    program.Control("Form1", "Npovda1").Click();
    // This activation loads login.ini itself. The file is therefore changed only afterwards, so
    // that a further load would turn caption 1 from "Alpha" into "Changed".
    program.system.Activate(program.Window("Form1"));
    WriteBytes("login.ini", ServerList({ "Changed" }));
    // The focus starts on Button2, as the first-start test shows, and three steps lead to Button5.
    // Enter then presses the focused button.
    for (int i = 0; i < 3; ++i)
        program.system.PressKey(DialogKey::Tab);
    CHECK(program.FocusedName() == "Button5");

    program.system.PressKey(DialogKey::Enter);
    REQUIRE(program.BoxTexts() == Names { "File access denied." });
    const TestWindowSystem::ErrorBox &box = program.system.ErrorBoxes.at(0);
    CHECK(box.active == "Form1");
    // Form3 exists but has not been opened, so it is not among the windows that the box disables.
    CHECK(box.disabled == Names { "Form1", "Form2" });
    for (const char *window : { "Form1", "Form2", "Form3" })
        CHECK(program.Window(window).Enabled());
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.FocusedName() == "Button5");
    // Coming back from the box is no activation: nothing was loaded again.
    CHECK(program.Caption(1) == "Alpha");
    CHECK(ReadBytes("login.cfg") == "");
    CHECK(!program.system.QuitRequested());
}

namespace {

// Opens the settings dialog with no login.ini: its first load fails, and the error box opens over
// it, with the main window behind it; `meanwhile` runs while the box is open.
void FailInSettings(Program &program, std::function<void()> meanwhile)
{
    program.Start();
    program.system.ErrorBoxes.clear(); // the main window's own load
    program.system.WhileErrorBoxOpen = std::move(meanwhile);
    program.Control("Form1", "Nastaven1").Click();
    REQUIRE(program.BoxTexts() == Names { "File not found." });
}

} // namespace

// The box's message loop still delivers what the system sends, but none of it may take the
// activation from the box: a disabled window, given the activation, would come in front of it.
TEST_CASE("while the error box is open no window of the program takes the activation or input")
{
    const struct
    {
        const char *name;
        void (*act)(Program &program);
    } cases[] = {
        { "a click into the main window",
            [](Program &program) { program.system.Activate(program.Window("Form1")); } },
        { "a click on a server button",
            [](Program &program) { program.Control("Form1", "Button2").Click(); } },
        { "Enter", [](Program &program) { CHECK(!program.system.PressKey(DialogKey::Enter)); } },
        { "the settings dialog's close box",
            [](Program &program) { program.system.Close(program.Window("Form3")); } },
        { "the window manager activating the main window",
            [](Program &program) {
                CHECK(!program.system.ActivateOnItsOwn(program.Window("Form1")));
            } },
        { "the program coming back from the taskbar",
            [](Program &program) { program.system.ComeBackFromTaskbar(); } },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            FailInSettings(program, [&] {
                c.act(program);
                CHECK(program.Active() == nullptr);
                CHECK(program.application.FocusedWindow == Form3);
                CHECK(!program.Window("Form1").Enabled());
                CHECK(!program.Window("Form3").Enabled());
                CHECK(program.Window("Form3").Visible());
            });
            CHECK(program.ActiveName() == "Form3");
            CHECK(program.FocusedName() == "Edit1");
            CHECK(program.Window("Form1").Enabled());
            CHECK(program.Window("Form3").Enabled());
            CHECK(program.FieldTexts() == InitialFieldTexts());
            CHECK(program.system.ErrorBoxes.size() == 1);
            CHECK(!program.system.QuitRequested());
            CHECK(ReadBytes("login.cfg") == "<missing>");
        }
    }
}

TEST_CASE("the session that ends while the error box is open ends the program")
{
    const struct
    {
        const char *name;
        void (TestWindowSystem::*end)();
        bool windowsAfterBox; // false: destroyed from within the notice, as on Windows
    } cases[] = {
        { "once the loop ends, as on Linux", &TestWindowSystem::SessionEnding, true },
        { "at once, as on Windows", &TestWindowSystem::SessionEnded, false },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            FailInSettings(program, [&] { (program.system.*c.end)(); });
            CHECK(program.application.Terminated);
            CHECK(program.system.SessionExitCode
                == (c.windowsAfterBox ? std::nullopt : std::optional(0)));
            CHECK(program.application.Forms().size() == (c.windowsAfterBox ? 3u : 0u));
            if (c.windowsAfterBox) {
                CHECK(program.ActiveName() == "Form3");
                CHECK(program.Window("Form1").Enabled());
                CHECK(program.Window("Form3").Enabled());
            } else {
                CHECK(program.Active() == nullptr);
                CHECK(program.application.MainForm == nullptr);
                CHECK_THROWS_AS(program.Window("Form1"), std::out_of_range);
            }
            CHECK(program.system.ErrorBoxes.size() == 1);
        }
    }
}

TEST_CASE("a refused write of login.cfg keeps the main window open and the file as it was")
{
    Program program;
    const std::string clientLogin = "LoginServer=old,1\r\nOtherSetting=1\r\n";
    WriteBytes("login.ini", SampleServerList());
    WriteBytes("login.cfg", clientLogin);
    MakeReadOnly("login.ini");
    MakeReadOnly("login.cfg");
    // Taken once both files exist, so that a file left behind by a refused write would show as an
    // extra entry.
    const Names entries = program.folder.entries();
    program.Start();
    CHECK(program.system.ErrorBoxes.empty()); // reading is allowed
    program.TypeInto(program.Control("Form1", "QuickIP"), u"1.2.3.4");

    // Button5 writes entry 4 and Button13 the quick start; both must fail in the same way. The
    // boxes are cleared in each pass so that exactly one is expected.
    for (const char *button : { "Button5", "Button13" }) {
        CAPTURE(button);
        program.system.ErrorBoxes.clear();
        program.Control("Form1", button).Click();
        CHECK(program.BoxTexts() == Names { "File access denied." });
        CHECK(!program.system.QuitRequested());
        CHECK(program.Window("Form1").Visible());
        CHECK(program.Window("Form1").Enabled());
        CHECK(program.ActiveName() == "Form1");
        CHECK(ReadBytes("login.cfg") == clientLogin);
        CHECK(program.folder.entries() == entries);
    }
    CHECK(program.Caption(4) == "Delta");
    CHECK(program.Control("Form1", "QuickIP").Text() == "1.2.3.4");

    // The cause removed, the next click writes.
    MakeWritable("login.cfg");
    // The same window and the same loaded table serve this attempt; no restart or reload is needed
    // after the refusal.
    program.Control("Form1", "Button5").Click();
    CHECK(ReadBytes("login.cfg") == ClientLogin("Delta", "10.0.0.4", "2594"));
    CHECK(program.system.QuitRequested());
}

TEST_CASE("a refused save keeps the settings dialog with the typed texts and login.ini as it was")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    MakeReadOnly("login.ini");
    const Names entries = program.folder.entries();
    program.Start();
    program.OpenSettings();
    program.TypeInto(program.Field(7), u"Nový název");
    program.TypeInto(program.Field(9), u"");

    program.Control("Form3", "Button1").Click();
    CHECK(program.BoxTexts() == Names { "File access denied." });
    CHECK(ReadBytes("login.ini") == SampleServerList());
    CHECK(program.folder.entries() == entries);
    CHECK(program.ActiveName() == "Form3");
    CHECK(program.Window("Form3").Enabled());
    // Coming back from the box is no activation: the typed texts are still there.
    CHECK(program.Field(7).Text() == "Nov\xfd n\xe1zev");
    CHECK(program.Field(9).Text() == "");
    CHECK(program.Field(8).Text() == "10.0.0.3");

    // Each subcase runs the test again from its first line, so both ways on start from a fresh
    // refused save.
    SUBCASE("cancelled, the main window reloads the file it still has")
    {
        program.Control("Form3", "Button2").Click();
        CHECK(program.ActiveName() == "Form1");
        CHECK(program.Caption(3) == "Gamma");
    }
    SUBCASE("the cause removed, the next press saves and closes")
    {
        MakeWritable("login.ini");
        program.Control("Form3", "Button1").Click();
        std::vector<std::string> lines = SampleLines();
        lines[2] = "Nov\xfd n\xe1zev";
        lines[14] = "";
        CHECK(ReadBytes("login.ini") == ServerList(lines));
        CHECK(!program.Window("Form3").Visible());
        CHECK(program.Caption(3) == "Nov\xfd n\xe1zev");
    }
    // Reached by both ways on: the refused save gave the only box, and neither the cancel nor the
    // second save added one.
    CHECK(program.system.ErrorBoxes.size() == 1);
}

// Closing the about window activates the main window again, which makes it reload. With the file
// gone that load fails, and what was loaded at the start must stay in use.
TEST_CASE("a failed reload of the main window keeps its captions and entries")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    std::filesystem::remove("login.ini");
    program.Control("Form1", "Npovda1").Click();
    program.system.Close(program.Window("Form2"));
    CHECK(program.BoxTexts() == Names { "File not found." }); // no second load after the box
    CHECK(program.system.ErrorBoxes.at(0).over == "Form1");
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.Caption(6) == "Zeta");
    // The caption alone would not show that the table survived, so the button also writes the
    // entry's name, address and port.
    program.Control("Form1", "Button7").Click();
    CHECK(ReadBytes("login.cfg") == ClientLogin("Zeta", "10.0.0.6", "2596"));
}

// The dialog keeps its fields after a cancel, and it is the next opening's load that normally
// replaces them. When that load fails, both the typed text and the text loaded earlier remain.
TEST_CASE("a failed reload of the settings dialog keeps the typed texts")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.OpenSettings();
    program.TypeInto(program.Field(2), u"typed");
    program.Control("Form3", "Button2").Click();
    // Removed only after the cancel, because the cancel activates the main window, whose reload
    // would otherwise fail first and add its own box.
    std::filesystem::remove("login.ini");

    program.OpenSettings();
    CHECK(program.BoxTexts() == Names { "File not found." });
    CHECK(program.ActiveName() == "Form3");
    CHECK(program.Field(2).Text() == "typed");
    CHECK(program.Field(1).Text() == "Alpha");
}

// A dialog that could not read login.ini shows its design texts: saving them would replace the
// user's file with texts that came neither from it nor from the user.
TEST_CASE("an unread login.ini is never replaced by the design texts")
{
    const struct
    {
        const char *name;
        bool outOfMemory; // false: access refused
        std::string text;
    } cases[] = {
        { "access refused", false, "File access denied." },
        { "out of memory while reading", true, "Out of memory." },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Faults faults;
            // An armed fault serves one failure, so it is armed again before each attempt that has
            // to fail. One case fails at opening the file, the other while reading it.
            auto refuse = [&c] {
                if (c.outOfMemory)
                    FaultInjection::ArmOutOfMemory(Step::Read);
                else
                    FaultInjection::Arm(Step::Open, HostError::AccessDenied);
            };
            Program program;
            WriteBytes("login.ini", SampleServerList());
            // Started before the fault is armed, so that the main window's load succeeds and the
            // fault is left for the dialog.
            program.Start();

            refuse();
            program.OpenSettings();
            CHECK(program.BoxTexts() == Names { c.text });
            CHECK(program.FieldTexts() == InitialFieldTexts());
            program.TypeInto(program.Field(2), u"9.9.9.9");

            // Still unreadable at "Uložit": nothing is written, the dialog keeps the typed text.
            refuse();
            program.Control("Form3", "Button1").Click();
            CHECK(program.BoxTexts() == Names { c.text, c.text });
            CHECK(ReadBytes("login.ini") == SampleServerList());
            CHECK(program.ActiveName() == "Form3");
            CHECK(program.Field(2).Text() == "9.9.9.9");
            // Shown but not saved: "Server 1" is a design text that the user did not touch, so the
            // save below writes the file's "Alpha" in its place.
            CHECK(program.Field(1).Text() == "Server 1");

            // Readable again: the fields the user left take the file's texts.
            program.Control("Form3", "Button1").Click();
            CHECK(!program.Window("Form3").Visible());
            std::vector<std::string> lines = SampleLines();
            lines[6] = "9.9.9.9";
            CHECK(ReadBytes("login.ini") == ServerList(lines));
            CHECK(program.system.ErrorBoxes.size() == 2);
        }
    }
}

// The new file holds two names only. A reload applied half-way would change caption 1 to "New 1"
// or lose "Zeta" in caption 6, so both ends of the table are checked.
TEST_CASE("running out of memory in the main window's reload keeps its captions and table")
{
    Faults faults;
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    WriteBytes("login.ini", ServerList({ "New 1", "New 2" }));
    program.Control("Form1", "Npovda1").Click();

    // Back from the about dialog, the reload runs out of memory half-way.
    FaultInjection::ArmOutOfMemory(Step::Read);
    program.system.Close(program.Window("Form2"));
    CHECK(program.BoxTexts() == Names { "Out of memory." });
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.Window("Form1").Enabled());
    CHECK(program.Caption(1) == "Alpha");
    CHECK(program.Caption(6) == "Zeta");
    program.Control("Form1", "Button7").Click();
    CHECK(ReadBytes("login.cfg") == ClientLogin("Zeta", "10.0.0.6", "2596"));
}

// The fault strikes while the save is writing. The old file must still be whole, and the folder
// listing shows that no partly written file was left beside it.
TEST_CASE("running out of memory in a save keeps the settings dialog and login.ini")
{
    Faults faults;
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.OpenSettings();
    program.TypeInto(program.Field(4), u"Brno");
    const Names entries = program.folder.entries();

    FaultInjection::ArmOutOfMemory(Step::Write);
    program.Control("Form3", "Button1").Click();
    CHECK(program.BoxTexts() == Names { "Out of memory." });
    CHECK(ReadBytes("login.ini") == SampleServerList());
    CHECK(program.folder.entries() == entries);
    CHECK(program.ActiveName() == "Form3");
    CHECK(program.Field(4).Text() == "Brno");

    // Pressed again, "Uložit" saves and closes; the main window shows the new name.
    program.Control("Form3", "Button1").Click();
    std::vector<std::string> lines = SampleLines();
    lines[1] = "Brno";
    CHECK(ReadBytes("login.ini") == ServerList(lines));
    CHECK(program.Caption(2) == "Brno");
    CHECK(program.system.ErrorBoxes.size() == 1);
}

// Both kinds of write are stopped while writing, after which login.cfg must still hold its old two
// lines and not a shortened or empty text.
TEST_CASE("running out of memory in a write of login.cfg keeps the main window open")
{
    const struct
    {
        const char *name;
        const char *button;
        std::string written;
    } cases[] = {
        { "server button", "Button5", ClientLogin("Delta", "10.0.0.4", "2594") },
        { "quick start", "Button13", QuickStart("127.0.0.1", "2593") },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Faults faults;
            Program program;
            const std::string clientLogin = "LoginServer=old,1\r\nOtherSetting=1\r\n";
            WriteBytes("login.ini", SampleServerList());
            WriteBytes("login.cfg", clientLogin);
            program.Start();
            const Names entries = program.folder.entries();

            FaultInjection::ArmOutOfMemory(Step::Write);
            program.Control("Form1", c.button).Click();
            CHECK(program.BoxTexts() == Names { "Out of memory." });
            CHECK(ReadBytes("login.cfg") == clientLogin);
            CHECK(program.folder.entries() == entries);
            CHECK(!program.system.QuitRequested());
            CHECK(program.ActiveName() == "Form1");

            // Every click is a fresh attempt.
            program.Control("Form1", c.button).Click();
            // A successful write replaces the whole file, so the old OtherSetting line is gone as
            // well.
            CHECK(ReadBytes("login.cfg") == c.written);
            CHECK(program.system.QuitRequested());
        }
    }
}

TEST_CASE("the fatal report names the program file without its folder")
{
    const struct
    {
        const char *name;
        std::u16string programFile;
        std::u16string text;
    } cases[] = {
        { "Linux path", u"/opt/game/Tarvelin", u"Tarvelin" },
        { "Windows path", u"C:\\Hry\\TARVELIN.EXE", u"TARVELIN.EXE" },
        { "both separators", u"\\\\?\\C:\\Hry/bin\\switcher.v2.exe", u"switcher.v2.exe" },
        { "no folder", u"Tarvelin.exe", u"Tarvelin.exe" },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            const auto failure = std::make_exception_ptr(EInOutError("File not found", 2));
            CHECK(FatalReportText(failure, c.programFile, 0x1a2b0)
                == u"Exception EInOutError in module " + c.text
                    + u" at 0001A2B0.\nFile not found.");
        }
    }
}

// The first form is created, the second fails. The failure goes to the fatal report and not to an
// error box, and its text there has no added full stop.
TEST_CASE("a failed start-up gives the fatal report and exit code 1")
{
    ScratchFolder folder;
    TestWindowSystem system;
    // Any value but null will do, since it is never dereferenced: it lets the check below tell a
    // reference that was emptied from one that was never touched.
    TBrokenForm *broken = reinterpret_cast<TBrokenForm *>(1);
    const int exitCode = RunProgram(system, [&](TApplication &application) {
        application.CreateForm(Form1);
        application.CreateForm(broken);
    });
    CHECK(exitCode == 1);
    CHECK(broken == nullptr); // the reference is empty again
    CHECK(system.FatalReports == std::vector<std::u16string> { u"File not found" });
    CHECK(system.ErrorBoxes.empty());
    CHECK(!Application);
}

// The quit is requested while the forms are being set up, before the run waits for events, and
// must still end it normally.
TEST_CASE("a run ends with exit code 0 once the quit request is taken")
{
    ScratchFolder folder;
    WriteBytes("login.ini", SampleServerList());
    TestWindowSystem system;
    std::string title;
    const int exitCode = RunProgram(system, [&](TApplication &application) {
        CreateForms(application);
        // Copied out here because the application no longer exists once RunProgram has returned,
        // as the last check shows.
        title = application.Title;
        Form1->Konec1Click(Form1);
    });
    CHECK(exitCode == 0);
    CHECK(title == "Tarvelin");
    CHECK(system.FatalReports.empty());
    CHECK(system.ErrorBoxes.empty());
    CHECK(!Application);
}
