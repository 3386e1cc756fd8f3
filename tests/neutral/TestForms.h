#pragma once

// Windows for the tests of the class library, on any window system.

#include <EResNotFound.h>
#include <TForm.h>

// A window that counts its activations.
class TCountingForm : public TForm
{
public:
    explicit TCountingForm(FormHost &host)
        : TForm(design, host)
    {
        OnActivate = [this](TObject *) { ++activations; };
    }
    int activations = 0;

private:
    static inline const FormDesign design { "Counting", "Counting", FrameKind::Dialog, 0, 0, 100,
        50, {} };
};

// A window whose construction fails, as when its design cannot be read.
class TBrokenForm : public TForm
{
public:
    explicit TBrokenForm(FormHost &host)
        : TForm(design, host)
    {
        throw EInOutError("File not found", 2);
    }

private:
    static inline const FormDesign design { "Broken", "Broken", FrameKind::Dialog, 0, 0, 10, 10,
        {} };
};
