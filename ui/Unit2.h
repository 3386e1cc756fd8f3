#pragma once

#include <TForm.h>

// The about dialog: the program's name and version, what it does, and where to reach its makers.
// It has no handlers and no control that takes the focus, so the window itself takes it. Modeless;
// closing it hides it.
class TForm2 : public TForm
{
public:
    explicit TForm2(FormHost &host);
};

extern TForm2 *Form2;
