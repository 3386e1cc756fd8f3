// The dialog keys in the three windows, for both programs: Tab and Shift+Tab through each tab
// chain, the arrows among the buttons of a group, Enter on the focused button or, from a field,
// the default button, and Esc, which does nothing.

#include "NeutralProgram.h"

#include <Unit2.h>
#include <Unit3.h>

namespace {

// The program started with the sample login.ini; the settings dialog opened when `window` is it.
void StartIn(Program &program, const std::string &window)
{
    // The file has to exist before Start, because the main window captions its server buttons from
    // login.ini at its first activation.
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    // Another name leaves the main window in front; the test of the about dialog passes "Form1"
    // and then opens that dialog through its menu command.
    if (window == "Form3")
        program.OpenSettings();
}

// Gives 20 names: the fields at indexes 0 to 17, then Button1 at 18 and Button2 at 19. Index 0 has
// to be the control focused when the dialog opens, since the test below counts its steps from
// there.
Names SettingsTabChain()
{
    Names chain;
    for (int number = 1; number <= 18; ++number)
        chain.push_back("Edit" + std::to_string(number));
    chain.push_back("Button1");
    chain.push_back("Button2");
    return chain;
}

} // namespace

TEST_CASE("Tab and Shift+Tab go round the tab chain")
{
    const struct
    {
        const char *window;
        Names chain; // from the control first focused
    } cases[] = {
        // OK comes before the fields of the quick start.
        { "Form1",
            { "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button13",
                "QuickIP", "QuickPORT" } },
        // The fields row by row, then the buttons.
        { "Form3", SettingsTabChain() },
    };
    for (const auto &c : cases) {
        // doctest runs the test body again for each subcase and tells subcases on the same source
        // line apart by name, so the names within one table must differ.
        SUBCASE(c.window)
        {
            Program program;
            StartIn(program, c.window);
            const std::size_t count = c.chain.size();
            // With the main window's 9 controls, step 1 expects index 1 (Button3) and step 9
            // expects 9 % 9 = 0, which is Button2 again. Ending on index 0 also gives the backward
            // loop its starting point.
            for (std::size_t step = 1; step <= count; ++step) {
                CHECK(program.system.PressKey(DialogKey::Tab));
                CHECK(program.FocusedName() == c.chain[step % count]);
            }
            // With 9 controls, step 1 expects index 8 (QuickPORT) and step 9 expects index 0. The
            // subtraction is unsigned and cannot wrap, because step stops at count.
            for (std::size_t step = 1; step <= count; ++step) {
                CHECK(program.system.PressKey(DialogKey::ShiftTab));
                CHECK(program.FocusedName() == c.chain[(count - step) % count]);
            }
            // The settings chain passes over both of that dialog's buttons, and pressing either
            // would close it; still being active shows that receiving the focus is not a press.
            CHECK(program.ActiveName() == c.window);
            CHECK(ReadBytes("login.ini") == SampleServerList());
        }
    }
}

TEST_CASE("Tab selects a field's whole text, which typing then replaces")
{
    Program program;
    StartIn(program, "Form3");
    // The dialog opens with the focus on Edit1, so one Tab reaches Edit2, the first server's
    // address.
    program.system.PressKey(DialogKey::Tab);
    CHECK(program.Field(2).SelectedText() == "10.0.0.1");
    program.system.Type(u"9.9.9.9");
    CHECK(program.Field(2).Text() == "9.9.9.9");
    program.system.PressKey(DialogKey::ShiftTab);
    CHECK(program.Field(1).SelectedText() == "Alpha");

    // A click places the caret and selects nothing: typing inserts.
    program.Field(4).ClickAt(4);
    // Position 4 is the end of "Beta", so the hyphen typed next gives "Beta-" and not a field
    // holding the hyphen alone.
    CHECK(program.Field(4).SelectedText() == "");
    program.system.Type(u"-");
    // Enter in a field presses the default button, Button1, which saves the fields to login.ini.
    program.system.PressKey(DialogKey::Enter);
    std::vector<std::string> lines = SampleLines();
    // The dialog runs across a server's row, while the file lists the six names first and the
    // addresses after them. Field 2, the first address, is therefore index 6, and field 4, the
    // second name, is index 1.
    lines[6] = "9.9.9.9";
    lines[1] = "Beta-";
    CHECK(ReadBytes("login.ini") == ServerList(lines));
}

TEST_CASE("the arrows move among the buttons of a group, wrapping round")
{
    // The arrows start from a button but may land on a field of the same group: Button13 shares
    // its group with the quick start fields, and the settings buttons share theirs with the 18
    // fields. Once a field has the focus, the arrows belong to its caret.
    const struct
    {
        const char *name;
        const char *window;
        const char *from;
        DialogKey key;
        const char *to; // nullptr: the key is not used, the focus stays
    } cases[] = {
        { "right moves to the next server button", "Form1", "Button2", DialogKey::Right,
            "Button3" },
        { "down moves to the next server button", "Form1", "Button3", DialogKey::Down, "Button4" },
        { "left moves back", "Form1", "Button5", DialogKey::Left, "Button4" },
        { "up moves back", "Form1", "Button4", DialogKey::Up, "Button3" },
        { "the last server button wraps to the first", "Form1", "Button7", DialogKey::Right,
            "Button2" },
        { "the first server button wraps to the last", "Form1", "Button2", DialogKey::Up,
            "Button7" },
        { "OK moves on to the address", "Form1", "Button13", DialogKey::Down, "QuickIP" },
        { "OK wraps back to the port", "Form1", "Button13", DialogKey::Left, "QuickPORT" },
        { "right on Uložit", "Form3", "Button1", DialogKey::Right, "Button2" },
        { "down on Uložit", "Form3", "Button1", DialogKey::Down, "Button2" },
        { "left on Zrušit", "Form3", "Button2", DialogKey::Left, "Button1" },
        { "right on Zrušit wraps to the first field", "Form3", "Button2", DialogKey::Right,
            "Edit1" },
        { "up on Uložit goes back to the last field", "Form3", "Button1", DialogKey::Up, "Edit18" },
        { "right in a field is the field's own", "Form3", "Edit7", DialogKey::Right, nullptr },
        { "down in a field is the field's own", "Form3", "Edit7", DialogKey::Down, nullptr },
        { "up in a quick start field is the field's own", "Form1", "QuickIP", DialogKey::Up,
            nullptr },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            StartIn(program, c.window);
            // The focus is set directly, so a case does not depend on the tab order.
            program.Control(c.window, c.from).SetFocus();
            CHECK(program.system.PressKey(c.key) == (c.to != nullptr));
            // The fallback to `from` also keeps a null `to` out of the comparison, as a
            // std::string must not be compared with a null pointer.
            CHECK(program.FocusedName() == (c.to ? c.to : c.from));
            CHECK(program.ActiveName() == c.window);
            // A server button or OK that was pressed instead of merely focused would write
            // login.cfg and queue a quit request.
            CHECK(!program.system.QuitRequested());
            CHECK(ReadBytes("login.cfg") == "<missing>");
            CHECK(ReadBytes("login.ini") == SampleServerList());
        }
    }
}

TEST_CASE("Enter and Esc in the main window")
{
    const struct
    {
        const char *name;
        const char *focus;
        DialogKey key;
        std::string written; // login.cfg, or "<missing>"
    } cases[] = {
        // There is no default button: Enter in a field does nothing, and no cancel button either.
        { "Enter in the address does nothing", "QuickIP", DialogKey::Enter, "<missing>" },
        { "Enter in the port does nothing", "QuickPORT", DialogKey::Enter, "<missing>" },
        { "Esc in the address does nothing", "QuickIP", DialogKey::Escape, "<missing>" },
        { "Esc on a server button does nothing", "Button3", DialogKey::Escape, "<missing>" },
        { "Enter on the first server button writes entry 1", "Button2", DialogKey::Enter,
            ClientLogin("Alpha", "10.0.0.1", "2591") },
        { "Enter on OK starts the quick start", "Button13", DialogKey::Enter,
            QuickStart("127.0.0.1", "2593") },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            StartIn(program, "Form1");
            program.Control("Form1", c.focus).SetFocus();
            // Enter and Esc count as used even where they do nothing, unlike an arrow in a field,
            // for which PressKey returns false.
            CHECK(program.system.PressKey(c.key));
            CHECK(ReadBytes("login.cfg") == c.written);
            const bool wrote = c.written != "<missing>";
            // Writing login.cfg and asking to quit go together: a key that does one without the
            // other fails here.
            CHECK(program.system.QuitRequested() == wrote);
            if (!wrote)
                CHECK(program.FocusedName() == c.focus);
        }
    }
}

TEST_CASE("Enter and Esc in the settings dialog")
{
    // Saving and closing are separate columns because Enter on Button2 closes without saving: a
    // focused button takes Enter ahead of the default button.
    const struct
    {
        const char *name;
        const char *focus;
        DialogKey key;
        bool saves, closes;
    } cases[] = {
        { "Enter in the first field saves", "Edit1", DialogKey::Enter, true, true },
        { "Enter in the last field saves", "Edit18", DialogKey::Enter, true, true },
        { "Enter on Uložit saves", "Button1", DialogKey::Enter, true, true },
        { "Enter on Zrušit only closes", "Button2", DialogKey::Enter, false, true },
        { "Esc in a field does nothing", "Edit5", DialogKey::Escape, false, false },
        { "Esc on Zrušit does nothing", "Button2", DialogKey::Escape, false, false },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            StartIn(program, "Form3");
            // The edit makes a save visible in the file. It comes before SetFocus because typing
            // needs the focus in field 4, which would undo the case's own starting point.
            program.TypeInto(program.Field(4), u"Typed");
            program.Control("Form3", c.focus).SetFocus();
            CHECK(program.system.PressKey(c.key));

            std::vector<std::string> lines = SampleLines();
            lines[1] = "Typed";
            CHECK(ReadBytes("login.ini") == (c.saves ? ServerList(lines) : SampleServerList()));
            CHECK(program.Window("Form3").Visible() == !c.closes);
            CHECK(program.ActiveName() == (c.closes ? "Form1" : "Form3"));
            if (!c.closes)
                CHECK(program.FocusedName() == c.focus);
            CHECK(program.system.ErrorBoxes.empty());
            CHECK(!program.system.QuitRequested());
        }
    }
}

// The about dialog has no control that takes the focus: the window itself has it.
TEST_CASE("keys in the about dialog do nothing")
{
    // Tab counts as used although the dialog's tab chain is empty, whereas an arrow is left
    // unused.
    const struct
    {
        const char *name;
        DialogKey key;
        bool used;
    } cases[] = {
        { "Enter", DialogKey::Enter, true },
        { "Esc", DialogKey::Escape, true },
        { "Tab", DialogKey::Tab, true },
        { "Shift+Tab", DialogKey::ShiftTab, true },
        { "an arrow", DialogKey::Down, false },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            StartIn(program, "Form1");
            program.Control("Form1", "Npovda1").Click();
            CHECK(program.system.PressKey(c.key) == c.used);
            TestForm &about = program.Window("Form2");
            CHECK(about.Visible());
            CHECK(about.Active());
            CHECK(about.Focused() == nullptr);
            CHECK(program.application.FocusedWindow == Form2);
            CHECK(!program.system.QuitRequested());
            CHECK(ReadBytes("login.cfg") == "<missing>");
        }
    }
}

TEST_CASE("the quick start fields stop at their limits")
{
    Program program;
    StartIn(program, "Form1");
    // Both pairs deduce to const char * and int, which the braced list needs, since its elements
    // must share one type.
    for (auto [name, limit] : { std::pair("QuickIP", 100), std::pair("QuickPORT", 10) }) {
        // Five characters too many are entered at once, 105 and 15. The field keeps what fits, 100
        // and 10, instead of refusing the whole text, and the earlier content is gone.
        program.TypeInto(program.Control("Form1", name), std::u16string(limit + 5, u'7'));
        CHECK(program.Control("Form1", name).Text() == std::string(limit, '7'));
    }
    program.Control("Form1", "Button13").Click();
    // The shortened texts are also what the quick start writes, so the limits hold for the file as
    // well as for the screen.
    CHECK(ReadBytes("login.cfg") == QuickStart(std::string(100, '7'), std::string(10, '7')));
}
