#pragma once

#include <Controls.h>
#include <TForm.h>

#include <ServerTable.h>

#include <array>

// The server settings dialog: the six servers of login.ini in 18 fields, six rows of name,
// address and port. Every activation reloads the fields from login.ini; "Uložit" saves them and
// closes, "Zrušit" closes without writing. Modeless; closing it hides it, and the fields keep
// their texts until the next successful load.
class TForm3 : public TForm
{
public:
    explicit TForm3(FormHost &host);

    // Reloads login.ini; the fields change only after a normal return.
    void FormActivate(TObject *Sender);
    // "Uložit": saves a table built from the fields, then closes. Fields still showing their
    // design texts are first read from login.ini unless it is missing.
    void Button1Click(TObject *Sender);
    // "Zrušit": closes without writing.
    void Button2Click(TObject *Sender);

protected:
    void ControlsMade() override;

private:
    void FillUntouchedFields();

    ServerTable Table; // as the last load read it, until its texts are handed to the fields
    bool Loaded = false; // true once a load has filled the fields
    // Edit1 to Edit18: row by row, name, address and port of entries 1 to 6.
    std::array<TEdit *, ServerTable::LineCount> Edits {};
    TButton *Button1 = nullptr;
    TButton *Button2 = nullptr;
};

extern TForm3 *Form3;
