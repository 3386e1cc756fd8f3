#include "TitledMessageBox.h"

#include "Handles.h"

#include <utility>

namespace {

// The width of a title in the title bar's font; 0 when the system does not say which that is.
int TitleWidth(const std::wstring &title)
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    const UniqueFont font(CreateFontIndirectW(&metrics.lfCaptionFont));
    const UniqueScreenDC screen(GetDC(nullptr));
    const HGDIOBJ previous = SelectObject(screen.get(), font.get());
    SIZE size {};
    GetTextExtentPoint32W(screen.get(), title.c_str(), int(title.size()), &size);
    SelectObject(screen.get(), previous);
    return size.cx;
}

// The room a title bar takes beside its title: the frame, an icon and three buttons (a window
// manager may draw minimise and maximise beside the close box all the same). A title bar that
// centres its title keeps that room on both sides of it.
int TitleBarAllowance()
{
    const int side = GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXSMICON)
        + 3 * GetSystemMetrics(SM_CXSIZE);
    return 2 * side;
}

// The width that the box being opened on this thread needs, and its window's icon.
thread_local int neededWidth = 0;
thread_local HICON boxIcon = nullptr;

// Widens the box about its centre. Its button stays where the system put it: in the middle (under
// Wine), or at the right edge (Windows since Vista), where it stands much nearer the right edge.
void Widen(HWND box, int width)
{
    RECT frame {};
    GetWindowRect(box, &frame);
    const int extra = width - (frame.right - frame.left);
    if (extra <= 0)
        return;
    RECT client {};
    GetClientRect(box, &client);
    SetWindowPos(box, nullptr, frame.left - extra / 2, frame.top, width, frame.bottom - frame.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND button = GetDlgItem(box, IDOK);
    if (!button)
        return;
    RECT place {};
    GetWindowRect(button, &place);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT *>(&place), 2);
    const bool atRight = client.right - place.right < place.left / 2;
    SetWindowPos(button, nullptr, place.left + (atRight ? extra : extra / 2), place.top, 0, 0,
        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The system calls this as each message sent to a window of the thread has been handled, while a
// box is open. The box has been laid out once its WM_INITDIALOG is handled, before it shows. Only
// system calls: nothing in it raises, and nothing may leave it.
LRESULT CALLBACK WidenWhenLaidOut(int code, WPARAM wParam, LPARAM lParam)
{
    const auto *sent = reinterpret_cast<const CWPRETSTRUCT *>(lParam);
    if (code == HC_ACTION && sent->message == WM_INITDIALOG) {
        Widen(sent->hwnd, neededWidth);
        if (boxIcon) {
            SendMessageW(sent->hwnd, WM_SETICON, ICON_BIG, LPARAM(boxIcon));
            SendMessageW(sent->hwnd, WM_SETICON, ICON_SMALL, LPARAM(boxIcon));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int TitledMessageBox(
    HWND owner, const std::wstring &text, const std::wstring &title, UINT type, HICON icon)
{
    // A box opened while another is open (a failure reported from its message loop) sets its own
    // width and icon; the first one's come back with it.
    const int outer = std::exchange(neededWidth, TitleWidth(title) + TitleBarAllowance());
    const HICON outerIcon = std::exchange(boxIcon, icon);
    const UniqueHook hook(
        SetWindowsHookExW(WH_CALLWNDPROCRET, WidenWhenLaidOut, nullptr, GetCurrentThreadId()));
    const int pressed = MessageBoxW(owner, text.c_str(), title.c_str(), type);
    neededWidth = outer;
    boxIcon = outerIcon;
    return pressed;
}
