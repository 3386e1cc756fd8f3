/*
 * Holds the about dialog as a table of fixed texts, which the constructor hands to TForm.
 */
#include "Unit2.h"

// The main window's menu uses this pointer directly, so the form must be made before that menu can
// be chosen.
TForm2 *Form2 = nullptr;

namespace {

using enum ControlKind;

constexpr FontDesign TitleFont { 16 }; // 12 point
constexpr FontDesign GroupFont { 11, true };
constexpr FontDesign ContactFont { 13, true }; // 10 point
constexpr FontDesign CopyrightFont { 16, true };

// The order of the rows counts: a screen reader gets these texts as one description, joined in
// this order, and tst_accessiblenames.cpp compares it whole.
constexpr ControlDesign Controls[] = {
    // name, kind, parent, left, top, width, height, text, tab order, font
    { "Label1", Label, nullptr, 30, 0, 206, 20, "Tarvelin", -1, TitleFont },
    { "Label5", Label, nullptr, 239, 5, 27, 13, "v. 2.0" },
    { "Label6", Label, nullptr, 8, 28, 194, 13, "Druhé vylepšené vydání Tarvelinu  " },
    { "Label7", Label, nullptr, 8, 42, 153, 13, "s možností nastavování serverů." },
    { "GroupBox1", GroupBox, nullptr, 220, 28, 125, 57, "Tým Tarvelinu", -1, GroupFont },
    { "Label4", Label, "GroupBox1", 8, 16, 110, 16, "tym@example.org", -1, ContactFont },
    { "Label3", Label, "GroupBox1", 8, 32, 106, 16, "Web: example.org", -1, ContactFont },
    { "Label2", Label, nullptr, 14, 60, 190, 20, "© 2026 Tým Tarvelinu", -1, CopyrightFont },
};

constexpr FormDesign Design { "Form2", "O programu Tarvelin", FrameKind::Dialog, 166, 184, 351, 89,
    Controls };

} // namespace

TForm2::TForm2(FormHost &host)
    : TForm(Design, host)
{ }
