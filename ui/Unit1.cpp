/*
 * Builds the main window from constant tables and turns its clicks into a written client login or
 * another window. The constructor finds the controls by name and ties them to handlers. Activation
 * loads the server table and captions the six server buttons from it; their handlers all go
 * through WriteEntry, which reads that same table. The quick start bypasses the table and writes
 * the typed texts.
 */
#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"

#include <ClientLogin.h>

TForm1 *Form1 = nullptr;

namespace {

using enum ControlKind;

constexpr FontDesign LabelFont { 13 };

// Positions count from the parent's corner: QuickIP at 72, 16 in GroupBox2 at 4, 114 lies at 76,
// 130 in the window. Tab order starts again at 0 in each group box. The server captions given here
// stay until a load succeeds.
constexpr ControlDesign Controls[] = {
    // name, kind, parent, left, top, width, height, text, tab order, font, max length, spoken name
    { "GroupBox1", GroupBox, nullptr, 4, 0, 313, 113, "Servery:", 0 },
    { "Button2", PushButton, "GroupBox1", 8, 16, 145, 25, "Server 1", 0 },
    { "Button3", PushButton, "GroupBox1", 160, 16, 145, 25, "Server 2", 1 },
    { "Button4", PushButton, "GroupBox1", 8, 48, 145, 25, "Server 3", 2 },
    { "Button5", PushButton, "GroupBox1", 160, 48, 145, 25, "Server 4", 3 },
    { "Button6", PushButton, "GroupBox1", 8, 80, 145, 25, "Server 5", 4 },
    { "Button7", PushButton, "GroupBox1", 160, 80, 145, 25, "Server 6", 5 },
    { "GroupBox2", GroupBox, nullptr, 4, 114, 313, 49, "Rychlý start:", 1 },
    { "Label3", Label, "GroupBox2", 8, 19, 61, 16, "IP adresa:", -1, LabelFont },
    { "Label4", Label, "GroupBox2", 151, 18, 27, 16, "Port:", -1, LabelFont },
    { "Button13", PushButton, "GroupBox2", 224, 14, 81, 25, "OK", 0 },
    { "QuickIP", Edit, "GroupBox2", 72, 16, 73, 21, "127.0.0.1", 1, {}, 100, "IP adresa" },
    { "QuickPORT", Edit, "GroupBox2", 180, 16, 33, 21, "2593", 2, {}, 10, "Port" },
};

// The letter after & is the item's Alt key, so the three must differ: K, N and P.
constexpr MenuItemDesign MainMenu1[] = {
    { "Konec1", "&Konec" },
    { "Nastaven1", "&Nastavení" },
    { "Npovda1", "O &programu" },
};

constexpr FormDesign Design { "Form1", "Tarvelin", FrameKind::Single, 181, 140, 322, 169, Controls,
    nullptr, MainMenu1 };

} // namespace

// TForm is built from Design before the members, so Component can look the controls up here. Names
// are matched at run time: a row renamed without its lookup still compiles.
TForm1::TForm1(FormHost &host)
    : TForm(Design, host)
    , ServerButtons { Component<TButton>("Button2"), Component<TButton>("Button3"),
        Component<TButton>("Button4"), Component<TButton>("Button5"), Component<TButton>("Button6"),
        Component<TButton>("Button7") }
    , Button13(Component<TButton>("Button13"))
    , QuickIP(Component<TEdit>("QuickIP"))
    , QuickPORT(Component<TEdit>("QuickPORT"))
    , Konec1(Component<TMenuItem>("Konec1"))
    , Nastaven1(Component<TMenuItem>("Nastaven1"))
    , Npovda1(Component<TMenuItem>("Npovda1"))
{
    OnActivate = Handler(this, &TForm1::FormActivate);
    ServerButtons[0]->OnClick = Handler(this, &TForm1::Button2Click);
    ServerButtons[1]->OnClick = Handler(this, &TForm1::Button3Click);
    ServerButtons[2]->OnClick = Handler(this, &TForm1::Button4Click);
    ServerButtons[3]->OnClick = Handler(this, &TForm1::Button5Click);
    ServerButtons[4]->OnClick = Handler(this, &TForm1::Button6Click);
    ServerButtons[5]->OnClick = Handler(this, &TForm1::Button7Click);
    Button13->OnClick = Handler(this, &TForm1::Button13Click);
    Konec1->OnClick = Handler(this, &TForm1::Konec1Click);
    Nastaven1->OnClick = Handler(this, &TForm1::Nastaven1Click);
    Npovda1->OnClick = Handler(this, &TForm1::Npovda1Click);
}

// Runs at activation, so servers saved in the settings dialog show up on return. Entries count
// from 1, the array from 0: entry 6 captions ServerButtons[5], which is Button7.
void TForm1::FormActivate(TObject *)
{
    Table.Load();
    // A button shows the start of a long name; the entry keeps the whole name and writes it.
    for (int entry = 1; entry <= ServerTable::EntryCount; ++entry)
        ServerButtons[entry - 1]->SetCaption(Table.Entry(entry).name);
}

// Close comes last, so a failure raised by the lookup or the write leaves the window open.
void TForm1::WriteEntry(int entry)
{
    WriteClientLogin(Table.Entry(entry));
    Close();
}

void TForm1::Button2Click(TObject *)
{
    WriteEntry(1);
}

void TForm1::Button3Click(TObject *)
{
    WriteEntry(2);
}

void TForm1::Button4Click(TObject *)
{
    WriteEntry(3);
}

void TForm1::Button5Click(TObject *)
{
    WriteEntry(4);
}

void TForm1::Button6Click(TObject *)
{
    WriteEntry(5);
}

void TForm1::Button7Click(TObject *)
{
    WriteEntry(6);
}

// Needs no loaded table, so it works even while login.ini cannot be read.
void TForm1::Button13Click(TObject *)
{
    const std::string address = QuickIP->Text();
    const std::string port = QuickPORT->Text();
    WriteClientLogin(address, port);
    Close();
}

void TForm1::Konec1Click(TObject *)
{
    Close();
}

void TForm1::Nastaven1Click(TObject *)
{
    Form3->ShowModeless();
}

void TForm1::Npovda1Click(TObject *)
{
    Form2->ShowModeless();
}
