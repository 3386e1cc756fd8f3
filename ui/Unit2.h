#pragma once

#include <TForm.h>

// The about dialog: the program's name and version. Modeless; closing it hides it.
class TForm2 : public TForm
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *owner);
};

extern TForm2 *Form2;
