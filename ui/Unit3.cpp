#include "Unit3.h"

#include <algorithm>
#include <string>
#include <utility>

TForm3 *Form3 = nullptr;

namespace {

using enum ControlKind;

constexpr ControlDesign Controls[] = {
    // name, kind, parent, left, top, width, height, text, tab order, font, max length, spoken name
    { "Label1", Label, nullptr, 48, 0, 72, 13, "Název serveru:" },
    { "Label2", Label, nullptr, 156, 0, 86, 13, "IP adresa serveru:" },
    { "Label3", Label, nullptr, 256, 0, 22, 13, "Port:" },
    { "Label4", Label, nullptr, 0, 20, 43, 13, "Server 1:" },
    { "Edit1", Edit, nullptr, 48, 16, 105, 21, "Server 1", 0, {}, 0, "Server 1: Název serveru" },
    { "Edit2", Edit, nullptr, 156, 16, 97, 21, "IP 1", 1, {}, 0, "Server 1: IP adresa serveru" },
    { "Edit3", Edit, nullptr, 256, 16, 37, 21, "Port 1", 2, {}, 0, "Server 1: Port" },
    { "Label5", Label, nullptr, 0, 44, 43, 13, "Server 2:" },
    { "Edit4", Edit, nullptr, 48, 40, 105, 21, "Server 2", 3, {}, 0, "Server 2: Název serveru" },
    { "Edit5", Edit, nullptr, 156, 40, 97, 21, "IP 2", 4, {}, 0, "Server 2: IP adresa serveru" },
    { "Edit6", Edit, nullptr, 256, 40, 37, 21, "Port 2", 5, {}, 0, "Server 2: Port" },
    { "Label6", Label, nullptr, 0, 68, 43, 13, "Server 3:" },
    { "Edit7", Edit, nullptr, 48, 64, 105, 21, "Server 3", 6, {}, 0, "Server 3: Název serveru" },
    { "Edit8", Edit, nullptr, 156, 64, 97, 21, "IP 3", 7, {}, 0, "Server 3: IP adresa serveru" },
    { "Edit9", Edit, nullptr, 256, 64, 37, 21, "Port 3", 8, {}, 0, "Server 3: Port" },
    { "Label7", Label, nullptr, 0, 92, 43, 13, "Server 4:" },
    { "Edit10", Edit, nullptr, 48, 88, 105, 21, "Server 4", 9, {}, 0, "Server 4: Název serveru" },
    { "Edit11", Edit, nullptr, 156, 88, 97, 21, "IP 4", 10, {}, 0, "Server 4: IP adresa serveru" },
    { "Edit12", Edit, nullptr, 256, 88, 37, 21, "Port 4", 11, {}, 0, "Server 4: Port" },
    { "Label8", Label, nullptr, 0, 116, 43, 13, "Server 5:" },
    { "Edit13", Edit, nullptr, 48, 112, 105, 21, "Server 5", 12, {}, 0, "Server 5: Název serveru" },
    { "Edit14", Edit, nullptr, 156, 112, 97, 21, "IP 5", 13, {}, 0, "Server 5: IP adresa serveru" },
    { "Edit15", Edit, nullptr, 256, 112, 37, 21, "Port 5", 14, {}, 0, "Server 5: Port" },
    { "Label9", Label, nullptr, 0, 140, 43, 13, "Server 6:" },
    { "Edit16", Edit, nullptr, 48, 136, 105, 21, "Server 6", 15, {}, 0, "Server 6: Název serveru" },
    { "Edit17", Edit, nullptr, 156, 136, 97, 21, "IP 6", 16, {}, 0, "Server 6: IP adresa serveru" },
    { "Edit18", Edit, nullptr, 256, 136, 37, 21, "Port 6", 17, {}, 0, "Server 6: Port" },
    { "Button1", PushButton, nullptr, 8, 164, 137, 25, "Uložit", 18 },
    { "Button2", PushButton, nullptr, 152, 164, 137, 25, "Zrušit", 19 },
};

constexpr FormDesign Design { "Form3", "Nastavení serverů", FrameKind::Dialog, 190, 136, 298, 193,
    Controls, "Button1" };

// The fields go row by row (name, address, port of each server); login.ini goes column by column
// (six names, six addresses, six ports). Field 1 to 18 (Edit1 to Edit18) shows this line.
constexpr int LineOfField(int field)
{
    const int entry = (field - 1) / 3 + 1;
    const int column = (field - 1) % 3;
    return column * ServerTable::EntryCount + entry;
}
static_assert(LineOfField(1) == 1 && LineOfField(2) == 7 && LineOfField(3) == 13);
static_assert(LineOfField(16) == 6 && LineOfField(17) == 12 && LineOfField(18) == 18);

} // namespace

TForm3::TForm3(FormHost &host)
    : TForm(Design, host)
{
    OnActivate = Handler(this, &TForm3::FormActivate);
}

void TForm3::ControlsMade()
{
    Button1 = Component<TButton>("Button1");
    Button2 = Component<TButton>("Button2");
    for (int i = 0; i < ServerTable::LineCount; ++i)
        Edits[i] = Component<TEdit>("Edit" + std::to_string(i + 1));
    Button1->OnClick = Handler(this, &TForm3::Button1Click);
    Button2->OnClick = Handler(this, &TForm3::Button2Click);
}

void TForm3::FormActivate(TObject *)
{
    LoadServerTable(Table);
    for (int field = 1; field <= ServerTable::LineCount; ++field)
        Edits[field - 1]->SetText(std::move(Table.Line(LineOfField(field))));
    Loaded = true;
}

// A field that no load has filled and the user has not changed still holds its design text
// ("Server 1", "IP 1", ...). Saving it would replace a login.ini the dialog could not read with
// texts that came neither from that file nor from the user. So such fields are read from the file
// first: when it is missing (the first run) they are saved as they are; when it cannot be read the
// failure ends the save and nothing is written; otherwise they take the file's texts.
void TForm3::FillUntouchedFields()
{
    const bool untouched = !Loaded
        && std::any_of(Edits.begin(), Edits.end(), [](TEdit *edit) { return !edit->Modified; });
    if (!untouched || ServerListMissing())
        return;
    LoadServerTable(Table);
    for (int field = 1; field <= ServerTable::LineCount; ++field) {
        if (!Edits[field - 1]->Modified)
            Edits[field - 1]->SetText(std::move(Table.Line(LineOfField(field))));
    }
    Loaded = true;
}

void TForm3::Button1Click(TObject *)
{
    FillUntouchedFields();
    // Every text is taken before the file is touched.
    ServerTable edited;
    for (int field = 1; field <= ServerTable::LineCount; ++field)
        edited.Line(LineOfField(field)) = Edits[field - 1]->Text();
    SaveServerTable(edited);
    Close();
}

void TForm3::Button2Click(TObject *)
{
    Close();
}
