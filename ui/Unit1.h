#pragma once

#include <TForm.h>

#include <ServerTable.h>

#include <array>

class QAction;
class QLineEdit;
class QPushButton;

// The main window: six server buttons captioned from login.ini, the quick-start box and the menu.
// A server button or the quick start writes login.cfg and ends the program.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *owner);

    // Reloads the table from login.ini; the captions change only after a normal return.
    void FormActivate(QObject *Sender);
    // Server buttons 1 to 6: write login.cfg for their entry, then close.
    void Button2Click(QObject *Sender);
    void Button3Click(QObject *Sender);
    void Button4Click(QObject *Sender);
    void Button5Click(QObject *Sender);
    void Button6Click(QObject *Sender);
    void Button7Click(QObject *Sender);
    // Quick start: writes login.cfg for the typed address and port, then closes.
    void Button13Click(QObject *Sender);
    void Konec1Click(QObject *Sender);
    void Nastaven1Click(QObject *Sender);
    void Npovda1Click(QObject *Sender);

private:
    void WriteEntry(int entry);

    ServerTable Table; // as the last activation loaded it
    std::array<QPushButton *, ServerTable::EntryCount> ServerButtons;
    QPushButton *Button13;
    QLineEdit *QuickIP;
    QLineEdit *QuickPORT;
    QAction *Konec1;
    QAction *Nastaven1;
    QAction *Npovda1;
};

extern TForm1 *Form1;
