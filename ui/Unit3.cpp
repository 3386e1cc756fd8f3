#include "Unit3.h"

TForm3 *Form3 = nullptr;

namespace {

constexpr FormDesign Design { "Form3", "Nastavení serverů", FrameKind::Dialog, 190, 136, 298, 193,
    {} };

} // namespace

TForm3::TForm3(QWidget *owner)
    : TForm(Design, owner)
{ }
