#include "Win32Fonts.h"

#include "SystemFailures.h"

#include <iterator>

namespace {

// MS Sans Serif is a bitmap font whose text height at each resolution sets the scale. An outline
// face standing in for it scales by the screen's resolution instead, as the bitmaps' sizes do, so
// that its own height does not move the controls.
int TextHeightOf(HDC dc, HFONT font, int dpi)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    const bool bitmap = !(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE));
    return bitmap ? metrics.tmHeight : StandInTextHeight(dpi);
}

} // namespace

Win32Fonts::Win32Fonts()
    : measuring(Checked(CreateCompatibleDC(nullptr)))
    , dpi(GetDeviceCaps(measuring.get(), LOGPIXELSY))
{
    textHeight = TextHeightOf(measuring.get(), Font({}), dpi);
}

SIZE Win32Fonts::TextSize(HFONT font, const std::wstring &text) const
{
    const HGDIOBJ previous = SelectObject(measuring.get(), font);
    RECT bounds {};
    DrawTextW(
        measuring.get(), text.c_str(), int(text.size()), &bounds, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(measuring.get(), previous);
    return { bounds.right, bounds.bottom };
}

HFONT Win32Fonts::Font(FontDesign design)
{
    const std::pair key { design.height ? design.height : WindowFontHeight, design.bold };
    if (const auto found = fonts.find(key); found != fonts.end())
        return found->second.get();
    // A negative height asks for the character height, which keeps the point size: the design's
    // pixels are those at 96 dpi.
    static const std::wstring face(std::begin(DesignFace), std::end(DesignFace) - 1);
    UniqueFont font(Checked(CreateFontW(-MulDiv(key.first, dpi, DesignDpi), 0, 0, 0,
        key.second ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str())));
    return fonts.emplace(key, std::move(font)).first->second.get();
}
