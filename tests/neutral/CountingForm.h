#pragma once

#include <TForm.h>

// A window that counts its activations, for the tests of the activation rule on any window system.
class TCountingForm : public TForm
{
public:
    explicit TCountingForm(TForm *owner)
        : TForm(design, owner)
    {
        OnActivate = [this](TObject *) { ++activations; };
    }
    int activations = 0;

private:
    static inline const FormDesign design { "Counting", "Counting", FrameKind::Dialog, 0, 0, 100,
        50, {} };
};
