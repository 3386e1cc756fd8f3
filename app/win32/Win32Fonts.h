#pragma once

#include "Handles.h"

#include <Design.h>

#include <windows.h>

#include <map>
#include <string>
#include <utility>

// The windows' fonts: the designs' face at their character heights, keeping their point sizes on
// every screen, and the scale of the designs' lengths (Design.h).
class Win32Fonts
{
public:
    Win32Fonts();
    Win32Fonts(const Win32Fonts &) = delete;
    Win32Fonts &operator=(const Win32Fonts &) = delete;

    // The font of a design row; the window font when the row names none.
    HFONT Font(FontDesign design);
    // A length of a design, in pixels at 96 dpi, on this screen.
    int Scale(int pixels) const { return ScaledLength(pixels, textHeight); }
    // The size of a line of text in a font, as drawn on the screen.
    SIZE TextSize(HFONT font, const std::wstring &text) const;

private:
    std::map<std::pair<int, bool>, UniqueFont> fonts;
    // Measures without a window: a window's own device context costs a round to the display.
    UniqueMemoryDC measuring;
    int dpi;
    int textHeight;
};
