#pragma once

#include <Controls.h>
#include <TForm.h>

#include <LoadedServerTable.h>
#include <ServerTable.h>

#include <array>

// The main window: six server buttons captioned from login.ini, the quick-start box and the menu.
// A server button or the quick start writes login.cfg and ends the program.
class TForm1 : public TForm
{
public:
    explicit TForm1(FormHost &host);

    // Reloads the table from login.ini; the captions change only after a normal return.
    void FormActivate(TObject *Sender);
    // Server buttons 1 to 6: write login.cfg for their entry, then close. While no load has
    // succeeded they write nothing and raise the last load's failure again.
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void Button4Click(TObject *Sender);
    void Button5Click(TObject *Sender);
    void Button6Click(TObject *Sender);
    void Button7Click(TObject *Sender);
    // Quick start: writes login.cfg for the typed address and port, then closes.
    void Button13Click(TObject *Sender);
    void Konec1Click(TObject *Sender);
    void Nastaven1Click(TObject *Sender);
    void Npovda1Click(TObject *Sender);

private:
    void WriteEntry(int entry);

    LoadedServerTable Table; // as the last successful activation loaded it
    std::array<TButton *, ServerTable::EntryCount> ServerButtons;
    TButton *Button13;
    TEdit *QuickIP;
    TEdit *QuickPORT;
    TMenuItem *Konec1;
    TMenuItem *Nastaven1;
    TMenuItem *Npovda1;
};

extern TForm1 *Form1;
