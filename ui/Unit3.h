#pragma once

#include <TForm.h>

// The server settings dialog: edits the six servers of login.ini. Modeless; closing it hides it.
class TForm3 : public TForm
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *owner);
};

extern TForm3 *Form3;
