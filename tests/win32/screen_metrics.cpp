// Prints what the system reports for this screen: its resolution in dpi, the text height of the
// window font (MS Sans Serif at 8 point) in pixels, 1 if that font is an outline face standing in
// for the bitmap one (0 if not), and the height of a one-line menu bar in pixels.
#include <windows.h>

#include <cstdio>

int main()
{
    // Aware of the resolution, as Tarvelin.exe is: Wine 10 tells a program that is not a
    // resolution of 96 dpi whatever the screen's.
    SetProcessDPIAware();
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    const HFONT font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics {};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    const bool outline = metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE);
    std::printf("%d %ld %d %d\n", dpi, long(metrics.tmHeight), outline ? 1 : 0,
        GetSystemMetrics(SM_CYMENU));
}
