#pragma once

// Runs the program's three windows inside a test, over the test window system: a fresh
// application object and its windows in a scratch working folder, which stands for the game
// client's folder.

#include "TestWindowSystem.h"

#include <ScratchFolder.h>

#include <Controls.h>
#include <Cp1250.h>
#include <Forms.h>
#include <TApplication.h>
#include <TForm.h>
#include <Unit3.h>

#include <doctest/doctest.h>

#include <string>
#include <string_view>
#include <vector>

using Names = std::vector<std::string>;

// 18 lines, each ending in CR LF; the lines not given are empty.
inline std::string ServerList(const std::vector<std::string> &lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < 18; ++i)
        bytes += (i < lines.size() ? lines[i] : std::string()) + "\r\n";
    return bytes;
}

inline std::vector<std::string> SampleLines()
{
    return { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "10.0.0.1", "10.0.0.2",
        "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "2591", "2592", "2593", "2594", "2595",
        "2596" };
}

inline std::string SampleServerList()
{
    return ServerList(SampleLines());
}

// The dialog's design texts, field by field: "Server 1", "IP 1", "Port 1", "Server 2", ...
inline Names InitialFieldTexts()
{
    Names texts;
    for (int entry = 1; entry <= 6; ++entry) {
        for (const char *column : { "Server ", "IP ", "Port " })
            texts.push_back(column + std::to_string(entry));
    }
    return texts;
}

// What a server button writes into login.cfg for an entry.
inline std::string ClientLogin(
    const std::string &name, const std::string &address, const std::string &port)
{
    return ";Nastaveni pro server:" + name + "\r\nLoginServer=" + address + "," + port + "\r\n";
}

// What the quick start writes into login.cfg.
inline std::string QuickStart(const std::string &address, const std::string &port)
{
    return ";Zad\xe1no quick startem z Tarvelin\r\nLoginServer=" + address + "," + port + "\r\n";
}

// The test window system's window of one of the program's windows.
inline TestForm &WindowOf(const TForm *form)
{
    return static_cast<TestForm &>(form->Peer());
}

class Program
{
public:
    // Makes the application object and the three windows, hidden.
    explicit Program(const std::string &programFile = "/opt/game/Tarvelin")
        : application(system, programFile)
    {
        CreateForms(application);
    }

    // The first showing of the main window, as the message loop does.
    void Start() { application.ShowMainWindow(); }

    TestForm &Window(std::string_view name) const { return system.Window(name); }
    TestControl &Control(std::string_view window, std::string_view name) const
    {
        return Window(window).Control(name);
    }
    TestForm *Active() const { return system.ActiveWindow(); }
    std::string ActiveName() const { return Active() ? Active()->Name : std::string(); }
    std::string FocusedName() const
    {
        TestControl *focused = Active() ? Active()->Focused() : nullptr;
        return focused ? focused->Name : std::string();
    }

    // The caption of server button 1 to 6 (Button2 to Button7).
    std::string Caption(int entry) const
    {
        return Control("Form1", "Button" + std::to_string(entry + 1)).Text();
    }

    // Opens the settings dialog with "&Nastavení".
    void OpenSettings()
    {
        Control("Form1", "Nastaven1").Click();
        REQUIRE(ActiveName() == "Form3");
    }
    // Field 1 to 18: Edit1 to Edit18 of the settings dialog.
    TestControl &Field(int number) const
    {
        return Control("Form3", "Edit" + std::to_string(number));
    }
    // The whole texts of the 18 fields, the parts that they do not show included.
    Names FieldTexts() const
    {
        Names texts;
        for (int number = 1; number <= 18; ++number)
            texts.push_back(Form3->Component<TEdit>("Edit" + std::to_string(number))->Text());
        return texts;
    }
    // Replaces a field's text as the user would: a click into it, Ctrl+A, Delete, and the text.
    void TypeInto(TestControl &field, std::u16string_view text)
    {
        field.ClickAt(0);
        system.SelectAll();
        system.Delete();
        system.Type(text);
    }

    // The texts of the error boxes shown so far, in Windows-1250.
    Names BoxTexts() const
    {
        Names texts;
        for (const TestWindowSystem::ErrorBox &box : system.ErrorBoxes)
            texts.push_back(EncodeCp1250(box.text));
        return texts;
    }

    // Member order matters: the application object goes first, the working folder last.
    ScratchFolder folder;
    TestWindowSystem system;
    TApplication application;
};
