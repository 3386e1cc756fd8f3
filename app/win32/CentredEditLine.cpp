#include "CentredEditLine.h"

#include "Handles.h"

namespace {

int LineHeight(HWND edit)
{
    const UniqueScreenDC screen(GetDC(nullptr));
    const HGDIOBJ previous
        = SelectObject(screen.get(), reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics {};
    GetTextMetricsW(screen.get(), &metrics);
    SelectObject(screen.get(), previous);
    return metrics.tmHeight;
}

// The field inside its sunken edge, in the coordinates of its window.
RECT Inside(HWND edit)
{
    RECT frame {};
    GetWindowRect(edit, &frame);
    RECT inside { 0, 0, frame.right - frame.left, frame.bottom - frame.top };
    InflateRect(&inside, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    return inside;
}

// The client area in the coordinates of the window.
RECT Client(HWND edit)
{
    RECT frame {};
    GetWindowRect(edit, &frame);
    RECT client {};
    GetClientRect(edit, &client);
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT *>(&client), 2);
    OffsetRect(&client, -frame.left, -frame.top);
    return client;
}

// The device context of a window's whole area, non-client parts included.
struct WindowDC
{
    explicit WindowDC(HWND window)
        : window(window)
        , dc(GetWindowDC(window))
    { }
    WindowDC(const WindowDC &) = delete;
    WindowDC &operator=(const WindowDC &) = delete;
    ~WindowDC() { ReleaseDC(window, dc); }
    HDC get() const { return dc; }

    const HWND window;
    const HDC dc;
};

void PaintStrips(HWND edit)
{
    const WindowDC dc(edit);
    // The brush the edit paints its own background with.
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(edit), WM_CTLCOLOREDIT, WPARAM(dc.get()), LPARAM(edit)));
    const RECT inside = Inside(edit);
    const RECT client = Client(edit);
    const RECT above { inside.left, inside.top, inside.right, client.top };
    const RECT below { inside.left, client.bottom, inside.right, inside.bottom };
    for (const RECT &strip : { above, below }) {
        if (strip.bottom > strip.top)
            FillRect(dc.get(), &strip, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    }
}

} // namespace

bool CentredEditLineMessage(
    HWND edit, WNDPROC editClassProc, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        result = CallWindowProcW(editClassProc, edit, message, wParam, lParam);
        // The edit keeps a pixel above its line and one below where it has them.
        RECT &client = *reinterpret_cast<RECT *>(lParam);
        const int room = (client.bottom - client.top) - (LineHeight(edit) + 2);
        if (room > 0) {
            client.top += room / 2;
            client.bottom -= room - room / 2;
        }
        return true;
    }
    case WM_NCPAINT:
        result = CallWindowProcW(editClassProc, edit, message, wParam, lParam);
        PaintStrips(edit);
        return true;
    case WM_NCHITTEST: {
        result = CallWindowProcW(editClassProc, edit, message, wParam, lParam);
        RECT frame {};
        GetWindowRect(edit, &frame);
        const RECT inside = Inside(edit);
        const POINT at { short(LOWORD(lParam)) - frame.left, short(HIWORD(lParam)) - frame.top };
        if (PtInRect(&inside, at))
            result = HTCLIENT;
        return true;
    }
    }
    return false;
}
