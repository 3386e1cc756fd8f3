#include "Unit2.h"

TForm2 *Form2 = nullptr;

namespace {

constexpr FormDesign Design { "Form2", "O programu Tarvelin", FrameKind::Dialog, 166, 184, 351, 89,
    {} };

} // namespace

TForm2::TForm2(QWidget *owner)
    : TForm(Design, owner)
{ }
