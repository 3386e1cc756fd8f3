// The bytes that the windows read and write, for both programs: the fields of the settings dialog
// against the lines of login.ini, names of a megabyte shown cut but saved whole, fields left alone
// saved byte for byte, typed texts saved as typed, texts set from outside saved by the fields'
// rules, and what each button writes into login.cfg. Checked by the files on disk.

#include "NeutralProgram.h"

#include <SingleLineInput.h>
#include <Unit1.h>

#include <optional>

namespace {

// Larger than TEdit::ShownLength, so a field shows just the front part of such a name and has to
// keep the rest somewhere else. The tests on long names check that exact size.
constexpr std::size_t NameSize = 1024 * 1024;

// A name of printable ASCII and Czech letters that repeats only every 191 bytes, so that a cut,
// lost or doubled piece shows.
std::string LongName(char first)
{
    std::string name(NameSize, ' ');
    for (std::size_t i = 0; i < NameSize; ++i) {
        // 191 is the 95 printable ASCII characters from 0x20 to 0x7E plus three runs of the 32
        // bytes from 0xE0 to 0xFF. Step 94 gives 0x7E, step 95 gives 0xE0, and step 127 gives 0xE0
        // again.
        const int step = int(i % 191);
        name[i] = char(step < 95 ? 0x20 + step : 0xE0 + (step - 95) % 32);
    }
    // Replaces the blank that step 0 puts there. Without it the six names of LongLines would be
    // equal, and entries swapped on loading or saving would go unnoticed.
    name[0] = first;
    return name;
}

// The same with a NUL, an LF and the bytes undefined in Windows-1250 on both sides of where the
// shown part ends.
std::string OddLongName()
{
    std::string name = LongName('A');
    // The pieces at cut - 6, cut - 1, cut and cut + 1 overlap, and each later one overwrites the
    // end of the one before. Together they leave a NUL at cut - 1, at cut and at cut + 1, with the
    // start of a piece before them and a whole piece from cut + 1 on. The first piece starts at 3,
    // so the name still begins with its letter. The length 7 is given because the literal starts
    // with NUL and would otherwise make an empty string; seven bytes replace seven, so the size
    // stays NameSize.
    const std::size_t cut = TEdit::ShownLength;
    for (std::size_t at : { std::size_t(3), cut - 6, cut - 1, cut, cut + 1, std::size_t(4000) })
        name.replace(at, 7, std::string("\0\n\x81\x83\x88\x90\x98", 7));
    return name;
}

// Six long names, then the numbers 7 to 18.
std::vector<std::string> LongLines()
{
    std::vector<std::string> lines;
    for (char first = 'A'; first < 'A' + 6; ++first)
        lines.push_back(LongName(first));
    // Entry n takes its name from line n, its address from line n + 6 and its port from line n +
    // 12. Entry 2 thus gets the second long name, "8" and "14".
    for (int line = 7; line <= 18; ++line)
        lines.push_back(std::to_string(line));
    return lines;
}

// The sample login.ini with one line changed.
std::string SampleWith(int line, const std::string &text)
{
    std::vector<std::string> lines = SampleLines();
    // Lines are counted from 1 as in the file, so line must lie between 1 and the number of sample
    // lines; 0 would write before the vector.
    lines[line - 1] = text;
    return ServerList(lines);
}

} // namespace

TEST_CASE("the settings dialog fills its fields from login.ini and saves them back unchanged")
{
    // One login.ini, what the 18 fields must then hold, and the bytes that saving without an edit
    // must write.
    struct Case
    {
        const char *name;
        std::string file;
        std::vector<std::pair<int, std::string>> fields; // field number and text; the others empty
        std::string saved;
    };
    std::vector<Case> cases;

    std::vector<std::pair<int, std::string>> sample;
    const char *names[] = { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta" };
    for (int entry = 1; entry <= 6; ++entry) {
        const std::string n = std::to_string(entry);
        sample.push_back({ 3 * entry - 2, names[entry - 1] });
        sample.push_back({ 3 * entry - 1, "10.0.0." + n });
        sample.push_back({ 3 * entry, "259" + n });
    }
    cases.push_back(
        { "18 lines, column by column", SampleServerList(), sample, SampleServerList() });
    // Six lines reach just the first column, so the texts land in every third field and the
    // addresses and ports stay empty.
    cases.push_back({ "6 lines fill the names only", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n",
        { { 1, "A" }, { 4, "B" }, { 7, "C" }, { 10, "D" }, { 13, "E" }, { 16, "F" } },
        ServerList({ "A", "B", "C", "D", "E", "F" }) });
    cases.push_back({ "an empty file empties every field", "", {}, ServerList({}) });

    std::vector<std::string> czech(18);
    czech[0] = " Plze\xf2 ";
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written in one piece, the "e" would become part of the escape.
    czech[6] = "\x9a"
               "est";
    czech[17] = "\x9elu\x9d";
    cases.push_back({ "Windows-1250 texts with blanks", ServerList(czech),
        { { 1, czech[0] }, { 2, czech[6] }, { 18, czech[17] } }, ServerList(czech) });

    std::vector<std::string> longLines(18);
    longLines[5] = std::string(100000, 'N');
    longLines[11] = std::string(40000, '1');
    cases.push_back({ "texts longer than 32767 characters", ServerList(longLines),
        { { 16, longLines[5] }, { 17, longLines[11] } }, ServerList(longLines) });

    std::vector<std::string> nul(18);
    // The lengths are passed so that the NUL bytes count as text. Built from the bare literal, the
    // first string would be empty and the second would lose its last byte.
    nul[0] = std::string("\0Praha\0", 7);
    nul[6] = std::string("10.0.0.1\0", 9);
    nul[12] = std::string(1, '\0');
    nul[17] = std::string("\0\0", 2);
    cases.push_back({ "NUL bytes", ServerList(nul),
        { { 1, nul[0] }, { 2, nul[6] }, { 3, nul[12] }, { 18, nul[17] } }, ServerList(nul) });

    // Undefined in Windows-1250, yet bytes like any other: they must not turn into "?".
    std::vector<std::string> undefined(18);
    undefined[0] = "\x81\x83\x88\x90\x98";
    undefined[6] = "a\x81z";
    cases.push_back({ "the five undefined Windows-1250 bytes", ServerList(undefined),
        { { 1, undefined[0] }, { 2, undefined[6] } }, ServerList(undefined) });

    // Window captions commonly take an ampersand as the mark of an access key. Here it has to stay
    // plain text in the fields, in the caption checked below and in both files.
    std::vector<std::string> ampersands(18);
    ampersands[0] = "&Praha";
    ampersands[1] = "Tom & Jerry";
    ampersands[6] = "&&";
    cases.push_back({ "ampersands", ServerList(ampersands),
        { { 1, ampersands[0] }, { 2, ampersands[6] }, { 4, ampersands[1] } },
        ServerList(ampersands) });

    for (const Case &c : cases) {
        // doctest runs the whole test case again for each subcase, so the tables above are rebuilt
        // and every case gets a Program of its own.
        SUBCASE(c.name)
        {
            Program program;
            // The file must be on disk before Start, since the main window loads its entries when
            // it becomes active.
            WriteBytes("login.ini", c.file);
            program.Start();
            program.OpenSettings();
            // Starts with 18 empty texts, so a field that the case does not list is checked to be
            // empty as well.
            Names expected(18);
            for (const auto &[field, text] : c.fields)
                expected[field - 1] = text;
            // The second pair of parentheses hands CHECK a plain bool, so a failure does not print
            // the compared values, which can be very long or hold NUL bytes. The other doubled
            // parentheses in these tests work the same way.
            CHECK((program.FieldTexts() == expected));
            CHECK(program.system.ErrorBoxes.empty());

            program.Control("Form3", "Button1").Click();
            CHECK((ReadBytes("login.ini") == c.saved));
            CHECK(!program.Window("Form3").Visible());

            // The main window, active again, captions and writes the first entry as loaded.
            CHECK(program.ActiveName() == "Form1");
            // A caption carries at most the first 256 bytes of a name; substr leaves a shorter
            // name as it is.
            CHECK(program.Caption(1) == expected[0].substr(0, 256));
            program.Control("Form1", "Button2").Click();
            CHECK((ReadBytes("login.cfg") == ClientLogin(expected[0], expected[1], expected[2])));
        }
    }
}

TEST_CASE("a typed field is saved into its own line of login.ini")
{
    // Field f belongs to line (f - 1) % 3 * 6 + (f - 1) / 3 + 1. For Edit10 that is 0 * 6 + 3 + 1
    // = 4, for Edit17 it is 1 * 6 + 5 + 1 = 12.
    const struct
    {
        const char *name;
        int field;
        std::u16string typed;
        int line;
        std::string bytes;
    } cases[] = {
        { "Edit1 is line 1", 1, u"Nový", 1, "Nov\xfd" },
        { "Edit2 is line 7", 2, u" 1.2.3.4 ", 7, " 1.2.3.4 " },
        { "Edit3 is line 13", 3, u"", 13, "" },
        { "Edit10 is line 4", 10, u"Čtyři", 4, "\xc8ty\xf8i" },
        { "Edit12 is line 16", 12, u"port", 16, "port" },
        { "Edit16 is line 6", 16, u"Šest", 6,
            "\x8a"
            "est" },
        { "Edit17 is line 12", 17, u"", 12, "" },
        { "Edit18 is line 18", 18, u"65535 ", 18, "65535 " },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            program.Start();
            program.OpenSettings();
            program.TypeInto(program.Field(c.field), c.typed);
            program.Control("Form3", "Button1").Click();
            // The whole file is compared, so this also shows that the 17 fields not typed into
            // keep their lines and that blanks typed around a text are not trimmed.
            CHECK(ReadBytes("login.ini") == SampleWith(c.line, c.bytes));
            CHECK(!program.Window("Form3").Visible());
        }
    }
}

// What the user enters is one line of Windows-1250 text without the end-of-file mark: what
// login.ini can hold, and only what the field showed.
TEST_CASE("an entered text is one line of Windows-1250")
{
    // The cut at the first line break and the dropping of single characters differ: nothing after
    // a CR or LF goes in, while text after 0x1A or a character without a Windows-1250 byte still
    // does. A dropped character leaves no "?" behind, and U+2400, the picture of a NUL, is not
    // turned into a NUL.
    const struct
    {
        const char *name;
        std::u16string entered;
        std::string line1; // what the field then holds, and what "Uložit" writes for it
    } cases[] = {
        { "CR ends the text", u"A\rB", "A" },
        { "LF ends the text", u"A\nB", "A" },
        { "CR LF ends the text", u"Brno\r\nPraha\r\n", "Brno" },
        { "a leading line break leaves nothing", u"\r\nX", "" },
        { "0x1A left out",
            u"C\x1a"
            u"D\x1a",
            "CD" },
        { "Czech letters kept", u"Plzeň\r", "Plze\xf2" },
        { "the euro sign and Czech quotes kept", u"ň€„“", "\xf2\x80\x84\x93" },
        { "characters outside Windows-1250 left out", u"Ω Plzeň \U0001F600€日\u2400",
            " Plze\xf2 \x80" },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            program.Start();
            program.OpenSettings();
            // TypeInto replaces what the field held: for the text that starts with a line break
            // the field ends up empty, not with the loaded "Alpha".
            program.TypeInto(program.Field(1), c.entered);
            CHECK(program.Field(1).Text() == c.line1);

            // Saved, the file keeps its 18 lines in place and is read back whole.
            program.system.PressKey(DialogKey::Enter);
            // Enter in the dialog has to do what a click on Button1 does: save and return to the
            // main window.
            CHECK(ReadBytes("login.ini") == SampleWith(1, c.line1));
            CHECK(program.ActiveName() == "Form1");
            program.OpenSettings();
            CHECK(program.Field(1).Text() == c.line1);
            CHECK(program.Field(18).Text() == "2596");
            CHECK(program.system.ErrorBoxes.empty());
        }
    }
}

// The rule at a change: of the least change that turns the text before into the text after, the
// part that came in goes in by SingleLineInput and up to the limit, the rest stays as it was, and
// the caret stands after what went in.
TEST_CASE("a change puts in only what the rule lets in, and the text around it stays")
{
    // Stands for a field without a limit.
    const std::size_t none = std::u16string::npos;
    // The caret settles which letters came in when the texts alone leave it open. From "ab" to
    // "ab\rzb" with the caret at 4, the last "b" lies after the caret and stays, so "b\rz" came in
    // after "a"; the CR cuts it to "b", which gives "abb" with the caret at 2. Matching the
    // longest common start instead would take "\rzb" as new and let nothing in.
    const struct
    {
        const char *name;
        std::u16string before, after;
        // The caret is the position in after, counted in UTF-16 units, so the emoji in the tables
        // counts as two. The limit applies to the whole resulting text: of "2600Ω123456789" over
        // "25", the "2" stays and nine more characters fit, which makes "2600123456".
        std::size_t caret, limit;
        std::u16string text;
        std::size_t madeCaret;
    } cases[] = {
        { "a typed letter goes in", u"Alpha", u"Alxpha", 3, none, u"Alxpha", 3 },
        { "a deletion stays", u"Alpha", u"Alha", 2, none, u"Alha", 2 },
        { "a pasted CR ends what came in", u"Alpha", u"AlB\rCpha", 5, none, u"AlBpha", 3 },
        { "a pasted LF ends what came in", u"Alpha", u"Alpha\nx", 7, none, u"Alpha", 5 },
        { "0x1A and characters outside Windows-1250 left out", u"ab", u"aΩ\x1a😀čb", 6, none, u"ačb",
            2 },
        { "nothing that may go in changes nothing", u"Alpha", u"AΩlpha", 2, none, u"Alpha", 1 },
        { "over the selection, nothing that may go in keeps it", u"Alpha", u"Ω", 1, none, u"Alpha",
            0 },
        { "a letter beside the same letter stands at the caret", u"ab", u"ab\rzb", 4, none, u"abb",
            2 },
        { "a change set from outside, the caret at the end", u"Alpha", u"Plzeň\r\nx", 8, none,
            u"Plzeň", 5 },
        { "typed before a line break that the field held, which stays", u"a\nb", u"Xa\nb", 1, none,
            u"Xa\nb", 1 },
        { "set from outside after a line break that the field held, which stays", u"a\nb", u"a\nbc",
            4, none, u"a\nbc", 4 },
        { "a caret that cannot end the change: the least change", u"Alpha", u"AlphaΩx", 0, none,
            u"Alphax", 6 },
        { "the limit cuts what came in", u"25", u"2600Ω123456789", 14, 10, u"2600123456", 10 },
        { "the limit counts what stays", u"12345678", u"123x45678yz", 11, 10, u"123x45678y", 10 },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            // Calls the rule directly, without a window or a file, so a failure here points at
            // UserChange itself and not at the handling of the controls.
            const FieldText made = UserChange(c.before, c.after, c.caret, c.limit);
            CHECK((made.text == c.text));
            CHECK(made.caret == c.madeCaret);
        }
    }
}

// An assistive tool (AT-SPI's EditableText.setTextContents) or another program (WM_SETTEXT) sets
// a field's text: the user's edit, saved by "Uložit" and by the quick start as the rule left it.
TEST_CASE("a text set from outside is saved under the fields' rules")
{
    // A text with nothing that may go in leaves the field as it was, here "Alpha", while typing
    // over a selected text first removes it. Characters left out do not count towards the limit:
    // 60 ones, an omega and 60 twos leave 60 ones and 40 twos, which is 100.
    const struct
    {
        const char *name;
        const char *window, *field;
        std::u16string text;
        std::string saved; // line 1 of login.ini, or the address and port of the quick start
    } cases[] = {
        { "a name is saved", "Form3", "Edit1", u"Nový", "Nov\xfd" },
        { "CR ends it", "Form3", "Edit1", u"Brno\rPraha", "Brno" },
        { "LF ends it", "Form3", "Edit1", u"Brno\nPraha", "Brno" },
        { "0x1A and characters outside Windows-1250 left out", "Form3", "Edit1", u"Ω Plzeň\x1a😀",
            " Plze\xf2" },
        { "a text with nothing that may go in keeps the name", "Form3", "Edit1", u"Ω😀", "Alpha" },
        { "the address keeps 100 characters", "Form1", "QuickIP",
            std::u16string(60, u'1') + u"Ω" + std::u16string(60, u'2'),
            std::string(60, '1') + std::string(40, '2') + ",2593" },
        { "the port keeps 10 characters", "Form1", "QuickPORT", u"2600Ω123456789",
            "127.0.0.1,2600123456" },
        { "a pasted second server line left out", "Form1", "QuickIP",
            u"1.2.3.4\r\nLoginServer=6.6.6.6", "1.2.3.4,2593" },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            program.Start();
            // The settings fields can be reached once the dialog is open, while the quick start
            // fields are on the main window. The string_view makes this compare the characters;
            // two plain char pointers would be compared by address.
            if (std::string_view(c.window) == "Form3")
                program.OpenSettings();
            TestControl &field = program.Control(c.window, c.field);
            field.SetFromOutside(c.text);
            // What the field shows must survive the way to Windows-1250 and back, so that the user
            // sees exactly what will be saved.
            CHECK((field.Shown() == DecodeCp1250(EncodeCp1250(field.Shown()))));
            if (std::string_view(c.window) == "Form3") {
                program.Control("Form3", "Button1").Click();
                CHECK(ReadBytes("login.ini") == SampleWith(1, c.saved));
            } else {
                program.Control("Form1", "Button13").Click();
                // The port follows the last comma, so the split would hold even for an address
                // that contains a comma.
                const std::size_t comma = c.saved.rfind(',');
                CHECK(ReadBytes("login.cfg")
                    == QuickStart(c.saved.substr(0, comma), c.saved.substr(comma + 1)));
            }
            CHECK(program.system.ErrorBoxes.empty());
        }
    }
}

// Set from outside over a long name, the text keeps the rest as typing does: kept after what the
// field shows, dropped when the whole of it was selected.
TEST_CASE("a long name set from outside keeps its rest as typing does")
{
    const std::string name = LongName('A');
    const std::string shown = name.substr(0, TEdit::ShownLength);
    // The same text is set in both runs; the selection alone decides whether the part of the name
    // beyond the shown one survives.
    for (const bool selected : { false, true }) {
        SUBCASE(selected ? "all selected: the rest dropped" : "nothing selected: the rest kept")
        {
            std::vector<std::string> lines = LongLines();
            Program program;
            WriteBytes("login.ini", ServerList(lines));
            program.Start();
            program.OpenSettings();
            TestControl &field = program.Field(1);
            field.ClickAt(0);
            if (selected)
                program.system.SelectAll();
            // The line break cuts the new text to "xy", and the shown text that follows it is
            // dropped with it. Taken as a least change, the same text would be "xy" put in before
            // the old one; the expected line shows that the whole shown part is replaced instead.
            field.SetFromOutside(u"xy\r" + DecodeCp1250(shown));
            program.Control("Form3", "Button1").Click();
            lines[0] = selected ? "xy" : "xy" + name.substr(TEdit::ShownLength);
            CHECK((ReadBytes("login.ini") == ServerList(lines)));
        }
    }
}

TEST_CASE("names of a megabyte are shown cut and written whole")
{
    Program program;
    const std::vector<std::string> lines = LongLines();
    WriteBytes("login.ini", ServerList(lines));
    program.Start();
    for (int entry = 1; entry <= 6; ++entry) {
        CAPTURE(entry);
        CHECK(program.Caption(entry) == lines[entry - 1].substr(0, 256));
    }

    program.OpenSettings();
    // FieldTexts gives the full text behind each field, while Text on the control gives what is
    // shown. The loop below holds the two against each other: the shown part must be the beginning
    // of the whole one.
    const Names whole = program.FieldTexts();
    for (int field : { 1, 4, 7, 10, 13, 16 }) {
        CAPTURE(field);
        const std::string shown = program.Field(field).Text();
        CHECK(shown.size() == TEdit::ShownLength);
        CHECK(whole[field - 1].size() == NameSize);
        CHECK(whole[field - 1].starts_with(shown));
    }
    CHECK(program.Field(2).Text() == "7");

    // Saved untouched, every name comes back byte for byte; a button writes its whole name.
    program.Control("Form3", "Button1").Click();
    CHECK((ReadBytes("login.ini") == ServerList(lines)));
    program.Control("Form1", "Button3").Click();
    CHECK((ReadBytes("login.cfg") == ClientLogin(lines[1], "8", "14")));
}

TEST_CASE("an edited long name is saved byte for byte as the user left it")
{
    // The ways to touch a long name. They differ in whether the part beyond the shown one has to
    // stay, go, or come back with an undo.
    enum class Edit {
        None,
        TypeAtStart,
        PasteLinesAtStart,
        TypeAtShownEnd,
        UndoWithAllSelected,
        ReplaceAfterBacktab,
        ReplaceThenUndo,
        DeleteAfterBacktab,
    };
    const std::string name = LongName('A');
    const std::string odd = OddLongName();
    const std::size_t shownEnd = TEdit::ShownLength;
    const struct
    {
        // This member hides the outer name just inside the struct; in the rows below, name is the
        // long string again.
        const char *name;
        const std::string &loaded;
        Edit edit;
        // The expected first line in full. Typing where the shown part ends puts "xy" between the
        // shown part and the rest, not after the last byte, so the line grows from 1048576 to
        // 1048578 bytes.
        std::string saved;
    } cases[] = {
        { "unchanged", name, Edit::None, name },
        { "typed at the start", name, Edit::TypeAtStart, "xy" + name },
        { "two lines pasted at the start: the first goes in", name, Edit::PasteLinesAtStart,
            "xy" + name },
        { "typed where the shown part ends", name, Edit::TypeAtShownEnd,
            std::string(name).insert(shownEnd, "xy") },
        { "an undo with the whole name selected replaces nothing", name, Edit::UndoWithAllSelected,
            name },
        { "Shift+Tab selects the whole name, typing replaces it", name, Edit::ReplaceAfterBacktab,
            "xy" },
        { "the replacement undone", name, Edit::ReplaceThenUndo, name },
        { "Shift+Tab selects the whole name, Delete empties it", name, Edit::DeleteAfterBacktab,
            "" },
        { "odd bytes, unchanged", odd, Edit::None, odd },
        { "odd bytes, typed at the start", odd, Edit::TypeAtStart, "xy" + odd },
        { "odd bytes, typed where the shown part ends", odd, Edit::TypeAtShownEnd,
            std::string(odd).insert(shownEnd, "xy") },
        { "odd bytes, the replacement undone", odd, Edit::ReplaceThenUndo, odd },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            std::vector<std::string> lines = LongLines();
            lines[0] = c.loaded;
            Program program;
            WriteBytes("login.ini", ServerList(lines));
            program.Start();
            program.OpenSettings();
            TestControl &field = program.Field(1);
            TestWindowSystem &system = program.system;
            switch (c.edit) {
            case Edit::None:
                break;
            case Edit::TypeAtStart:
                field.ClickAt(0);
                system.Type(u"xy");
                break;
            case Edit::PasteLinesAtStart:
                field.ClickAt(0);
                system.Type(u"xy\r\nzz");
                break;
            case Edit::TypeAtShownEnd:
            case Edit::UndoWithAllSelected:
                field.ClickAt(shownEnd);
                system.Type(u"xy");
                if (c.edit == Edit::UndoWithAllSelected) {
                    // The undo takes back the typed "xy" while everything is selected. That
                    // selection must not be mistaken for a replacement of the whole name, which
                    // would drop the part that is not shown.
                    system.SelectAll();
                    system.Undo();
                }
                break;
            case Edit::ReplaceAfterBacktab:
            case Edit::ReplaceThenUndo:
            case Edit::DeleteAfterBacktab:
                // Going back from the second field gives the first one the focus by keyboard,
                // which selects its whole text, the part not shown included. A click would just
                // place the caret.
                program.Field(2).ClickAt(0);
                system.PressKey(DialogKey::ShiftTab);
                // Stops the case at once if the focus went elsewhere, since the keys below would
                // then change another field and the failure would mislead.
                REQUIRE(field.HasFocus());
                if (c.edit == Edit::DeleteAfterBacktab) {
                    system.Delete();
                    break;
                }
                system.Type(u"xy");
                // One undo has to bring back the entire name, including the bytes that the field
                // never showed.
                if (c.edit == Edit::ReplaceThenUndo)
                    system.Undo();
                break;
            }
            program.Control("Form3", "Button1").Click();
            CHECK(program.system.ErrorBoxes.empty());
            lines[0] = c.saved;
            const std::string file = ReadBytes("login.ini");
            CHECK_MESSAGE(file == ServerList(lines),
                "login.ini of " << file.size() << " bytes, its first line of " << file.find("\r\n")
                                << "; expected " << c.saved.size());
        }
    }
}

// QuickIP takes at most 100 characters: a longer text set by the program is cut there as a whole,
// with nothing of its end kept after the cut.
TEST_CASE("a field with a limit keeps only its limit of a longer text")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    // Form1 is the running main window, so Start must come first. The component is used directly
    // because this is a text set by the program, not by the user.
    TEdit *quickIp = Form1->Component<TEdit>("QuickIP");
    const std::string text = LongName('A').substr(0, 3000);
    quickIp->SetText(text);
    CHECK(quickIp->Text() == text.substr(0, 100));
    // A text set by the program does not count as an edit, even when the limit cut it.
    CHECK(!quickIp->Modified);
}

TEST_CASE("a server button writes the entry that the last activation loaded")
{
    const char *names[] = { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta" };
    for (int entry = 1; entry <= 6; ++entry) {
        // The buttons are numbered one higher than the entries: Button2 writes entry 1 and Button7
        // writes entry 6.
        const std::string button = "Button" + std::to_string(entry + 1);
        SUBCASE(button.c_str())
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            // The expected file is built from name, address and port alone, so none of these
            // earlier lines may be left in it.
            WriteBytes("login.cfg", "LoginServer=old,1\r\nOtherSetting=1\r\nMore=2\r\n");
            program.Start();
            // Changes the file behind the running program. The main window is not activated again,
            // so the click has to write the entry loaded at the start, not "Changed".
            WriteBytes("login.ini", ServerList({ "Changed" }));
            program.Control("Form1", button).Click();
            const std::string n = std::to_string(entry);
            CHECK(
                ReadBytes("login.cfg") == ClientLogin(names[entry - 1], "10.0.0." + n, "259" + n));
            CHECK(program.system.QuitRequested());
            CHECK(program.system.ErrorBoxes.empty());
        }
    }
}

TEST_CASE("the quick start writes the address and the port as typed")
{
    const struct
    {
        const char *name;
        std::optional<std::u16string> address, port; // none: left as it is
        std::string line2;
    } cases[] = {
        { "initial texts", {}, {}, "127.0.0.1,2593" },
        { "both emptied", u"", u"", "," },
        { "blanks and letters unchanged", u" host á ", u"x y", " host \xe1 ,x y" },
        { "a pasted second line left out", u"1.2.3.4,1\r\nLoginServer=6.6.6.6", {},
            "1.2.3.4,1,2593" },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            Program program;
            WriteBytes("login.ini", SampleServerList());
            program.Start();
            if (c.address)
                program.TypeInto(program.Control("Form1", "QuickIP"), *c.address);
            if (c.port)
                program.TypeInto(program.Control("Form1", "QuickPORT"), *c.port);
            program.Control("Form1", "Button13").Click();
            // The bytes are spelled out here rather than built by QuickStart, so this also pins
            // the comment line and both line ends.
            CHECK(ReadBytes("login.cfg")
                == ";Zad\xe1no quick startem z Tarvelin\r\nLoginServer=" + c.line2 + "\r\n");
            CHECK(program.system.QuitRequested());
        }
    }
}

TEST_CASE("saved names appear on the main window; cancelled ones do not")
{
    Program program;
    WriteBytes("login.ini", SampleServerList());
    program.Start();
    program.OpenSettings();
    // Field 4 is the name of entry 2 and field 16 that of entry 6, so their texts must appear in
    // captions 2 and 6.
    program.TypeInto(program.Field(4), u"Brno");
    program.TypeInto(program.Field(16), u"Liberec");
    program.Control("Form3", "Button1").Click();
    CHECK(!program.Window("Form3").Visible());
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.Caption(2) == "Brno");
    CHECK(program.Caption(6) == "Liberec");
    CHECK(program.Caption(1) == "Alpha");

    program.OpenSettings();
    program.TypeInto(program.Field(1), u"Unsaved");
    // Button2 of the dialog closes it without saving, so entry 1 must still be captioned "Alpha".
    program.Control("Form3", "Button2").Click();
    CHECK(program.ActiveName() == "Form1");
    CHECK(program.Caption(1) == "Alpha");
    program.Control("Form1", "Button3").Click();
    // After the cancelled edit the entry saved earlier is still the one in use: the new name
    // "Brno" with the address and port that were never touched.
    CHECK(ReadBytes("login.cfg") == ClientLogin("Brno", "10.0.0.2", "2592"));
}
