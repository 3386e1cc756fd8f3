#pragma once

#include <Design.h>

#include <windows.h>

#include <map>
#include <string>
#include <utility>

// The windows' fonts: MS Sans Serif at the character heights of the designs (11 pixels, 8 point,
// for the window font), keeping their point sizes on every screen. Positions and sizes of a
// design are scaled by the window font's text height over 13, its height at 96 dpi.
class Win32Fonts
{
public:
    Win32Fonts();
    ~Win32Fonts();
    Win32Fonts(const Win32Fonts &) = delete;
    Win32Fonts &operator=(const Win32Fonts &) = delete;

    // The font of a design row; the window font when the row names none.
    HFONT Font(FontDesign design);
    // A length of a design, in pixels at 96 dpi, on this screen.
    int Scale(int pixels) const { return MulDiv(pixels, textHeight, 13); }
    // The size of a line of text in a font, as drawn on the screen.
    SIZE TextSize(HFONT font, const std::wstring &text) const;

private:
    std::map<std::pair<int, bool>, HFONT> fonts;
    // Measures without a window: a window's own device context costs a round to the display.
    HDC measuring;
    int dpi;
    int textHeight;
};

// The one set of fonts, made when first asked for.
Win32Fonts &Fonts();
