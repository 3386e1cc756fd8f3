#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "WindowsText.h"

#include <EventDelivery.h>

#include <ClientLogin.h>

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

TForm1 *Form1 = nullptr;

namespace {

using enum ControlKind;

constexpr FontDesign LabelFont { 13 };

constexpr ControlDesign Controls[] = {
    // name, kind, parent, left, top, width, height, text, tab order, font, max length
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
    { "QuickIP", Edit, "GroupBox2", 72, 16, 73, 21, "127.0.0.1", 1, {}, 100 },
    { "QuickPORT", Edit, "GroupBox2", 180, 16, 33, 21, "2593", 2, {}, 10 },
};

constexpr FormDesign Design { "Form1", "Tarvelin", FrameKind::Single, 181, 140, 322, 169,
    Controls };

// A button shows what fits on it; a name of megabytes would only cost time to lay out. The entry
// itself keeps the whole name and writes it.
QString Caption(const std::string &name)
{
    constexpr std::size_t Shown = 256;
    return TextOf(std::string_view(name).substr(0, Shown));
}

} // namespace

TForm1::TForm1(QWidget *owner)
    : TForm(Design, owner)
    , ServerButtons { Control<QPushButton>("Button2"), Control<QPushButton>("Button3"),
        Control<QPushButton>("Button4"), Control<QPushButton>("Button5"),
        Control<QPushButton>("Button6"), Control<QPushButton>("Button7") }
    , Button13(Control<QPushButton>("Button13"))
    , QuickIP(Control<QLineEdit>("QuickIP"))
    , QuickPORT(Control<QLineEdit>("QuickPORT"))
{
    auto menuItem = [this](const char *name, const QString &caption) {
        QAction *item = MainMenu()->addAction(caption);
        item->setObjectName(QLatin1String(name));
        return item;
    };
    Konec1 = menuItem("Konec1", QStringLiteral("&Konec"));
    Nastaven1 = menuItem("Nastaven1", QStringLiteral("&Nastavení"));
    Npovda1 = menuItem("Npovda1", QStringLiteral("O &programu"));

    OnActivate = [this] { FormActivate(this); };
    OnEvent(ServerButtons[0], &QPushButton::clicked, this, &TForm1::Button2Click);
    OnEvent(ServerButtons[1], &QPushButton::clicked, this, &TForm1::Button3Click);
    OnEvent(ServerButtons[2], &QPushButton::clicked, this, &TForm1::Button4Click);
    OnEvent(ServerButtons[3], &QPushButton::clicked, this, &TForm1::Button5Click);
    OnEvent(ServerButtons[4], &QPushButton::clicked, this, &TForm1::Button6Click);
    OnEvent(ServerButtons[5], &QPushButton::clicked, this, &TForm1::Button7Click);
    OnEvent(Button13, &QPushButton::clicked, this, &TForm1::Button13Click);
    OnEvent(Konec1, &QAction::triggered, this, &TForm1::Konec1Click);
    OnEvent(Nastaven1, &QAction::triggered, this, &TForm1::Nastaven1Click);
    OnEvent(Npovda1, &QAction::triggered, this, &TForm1::Npovda1Click);
}

void TForm1::FormActivate(QObject *)
{
    LoadServerTable(Table);
    for (int entry = 1; entry <= ServerTable::EntryCount; ++entry)
        ServerButtons[entry - 1]->setText(Caption(Table.Entry(entry).name));
}

void TForm1::WriteEntry(int entry)
{
    WriteClientLogin(Table.Entry(entry));
    Close();
}

void TForm1::Button2Click(QObject *)
{
    WriteEntry(1);
}

void TForm1::Button3Click(QObject *)
{
    WriteEntry(2);
}

void TForm1::Button4Click(QObject *)
{
    WriteEntry(3);
}

void TForm1::Button5Click(QObject *)
{
    WriteEntry(4);
}

void TForm1::Button6Click(QObject *)
{
    WriteEntry(5);
}

void TForm1::Button7Click(QObject *)
{
    WriteEntry(6);
}

void TForm1::Button13Click(QObject *)
{
    const std::string address = BytesOf(QuickIP->text());
    const std::string port = BytesOf(QuickPORT->text());
    WriteClientLogin(address, port);
    Close();
}

void TForm1::Konec1Click(QObject *)
{
    Close();
}

void TForm1::Nastaven1Click(QObject *)
{
    Form3->ShowModeless();
}

void TForm1::Npovda1Click(QObject *)
{
    Form2->ShowModeless();
}
