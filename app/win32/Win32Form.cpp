#include "Win32Form.h"

#include "AccessibleObject.h"
#include "ApplicationWindow.h"
#include "DialogKeys.h"
#include "SystemFailures.h"
#include "UnderWine.h"
#include "WideText.h"
#include "Win32Fonts.h"

#include <AccessibleDescription.h>

#include <algorithm>

#include <oleacc.h>

namespace {

constexpr wchar_t FormClass[] = L"TForm";

constexpr DWORD SingleStyle
    = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// Wine tells the window manager that an owned window is a dialog only when it is a popup or has a
// modal frame; any other owned window is a normal window without a taskbar entry, which openbox
// passes over when it hands the focus on as a window leaves: after a dialog closed it would hand
// the focus to the other dialog while the program makes the main window active. A caption brings
// the dialog frame already, so the modal frame changes neither the look nor the sizes. A window
// with a taskbar entry of its own (WS_EX_APPWINDOW) stays a normal window: openbox hands it the
// focus, and mutter minimises no dialog.
DWORD SingleExStyle(DWORD taskbarStyle)
{
    return UnderWine() && !(taskbarStyle & WS_EX_APPWINDOW) ? WS_EX_DLGMODALFRAME : 0;
}

ATOM FormClassAtom(WNDPROC procedure)
{
    static const ATOM atom = [procedure] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = FormClass;
        return Checked(RegisterClassExW(&windowClass));
    }();
    return atom;
}

} // namespace

Win32Form::Win32Form(
    FormEvents &form, const FormDesign &design, ApplicationWindow &application, bool main)
    : form(form)
    , design(design)
    , application(application)
    , main(main)
{
    FormClassAtom(PeerWindowProc<Win32Form>);
    if (!design.menu.empty())
        menu.reset(Checked(CreateMenu()));
}

void Win32Form::HandleNeeded()
{
    if (window)
        return;
    const bool single = design.frame == FrameKind::Single;
    const DWORD style = single ? SingleStyle : DialogStyle;
    const std::wstring caption = WideOfUtf8(design.caption);
    const DWORD taskbarStyle = main ? application.MainWindowExStyle(caption) : 0;
    const DWORD exStyle = (single ? SingleExStyle(taskbarStyle) : DialogExStyle) | taskbarStyle;
    const Win32Fonts &fonts = application.Fonts();
    RECT frame { 0, 0, fonts.Scale(design.clientWidth), fonts.Scale(design.clientHeight) };
    AdjustWindowRectEx(&frame, style, menu != nullptr, exStyle);
    Checked(CreateWindowExW(exStyle, FormClass, caption.c_str(), style, design.left, design.top,
        frame.right - frame.left, frame.bottom - frame.top, application.Window(), menu.get(),
        GetModuleHandleW(nullptr), this));
    if (single) {
        SendMessageW(window.get(), WM_SETICON, ICON_BIG, LPARAM(application.Icon(ICON_BIG)));
        SendMessageW(window.get(), WM_SETICON, ICON_SMALL, LPARAM(application.Icon(ICON_SMALL)));
    } else if (const HICON blank = application.BlankIcon()) {
        // A dialog frame shows no icon.
        SendMessageW(window.get(), WM_SETICON, ICON_BIG, LPARAM(blank));
        SendMessageW(window.get(), WM_SETICON, ICON_SMALL, LPARAM(blank));
    }
    // A menu bar that wraps takes client height; the client area keeps its designed size.
    RECT client {};
    GetClientRect(window.get(), &client);
    const int missing = fonts.Scale(design.clientHeight) - client.bottom;
    if (missing > 0) {
        SetWindowPos(window.get(), nullptr, 0, 0, frame.right - frame.left,
            frame.bottom - frame.top + missing, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

std::unique_ptr<ControlPeer> Win32Form::MakeControl(
    ControlEvents &events, const ControlDesign &design, ControlPeer *parent)
{
    HandleNeeded();
    auto made = std::make_unique<NativeControl>(events, design,
        static_cast<NativeControl *>(parent), window.get(), nextId++, application.Fonts());
    controls.push_back(made.get());
    return made;
}

std::unique_ptr<ControlPeer> Win32Form::MakeMenuItem(
    ControlEvents &events, const MenuItemDesign &design)
{
    auto made = std::make_unique<NativeMenuItem>(
        events, menu.get(), nextId++, BytesOf(WideOfUtf8(design.caption)));
    menuItems.push_back(made.get());
    return made;
}

void Win32Form::ControlsMade(const std::vector<ControlPeer *> &chain, ControlPeer *button)
{
    if (button) {
        SendMessageW(static_cast<NativeControl *>(button)->Window.get(), BM_SETSTYLE,
            BS_DEFPUSHBUTTON, TRUE);
    }
    // Group boxes lie below the controls they frame.
    for (NativeControl *control : controls) {
        if (control->Kind == ControlKind::GroupBox)
            SetWindowPos(control->Window.get(), HWND_BOTTOM, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    focus = chain.empty() ? nullptr : static_cast<NativeControl *>(chain.front())->Window.get();
}

void Win32Form::Show()
{
    HandleNeeded();
    // Wine's X11 driver does not pass the activation of a window that is shown already on to the
    // window manager, which keeps the focus and the active title elsewhere while the keys come
    // here; a window manager activates a window that maps. So under Wine a window that is shown
    // but not active is shown anew. ShowWindow puts a hidden window on top of the others: raising
    // it again would only cost a second restacking (a round trip to the X server).
    if (UnderWine() && IsWindowVisible(window.get()) && GetActiveWindow() != window.get())
        ShowWindow(window.get(), SW_HIDE);
    if (IsWindowVisible(window.get()))
        BringToFront();
    else {
        ShowWindow(window.get(), SW_SHOW);
        SetForegroundWindow(window.get());
        SetActiveWindow(window.get());
    }
    if (main)
        application.MainWindowShown(window.get());
}

void Win32Form::BringToFront()
{
    SetWindowPos(window.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window.get());
    SetActiveWindow(window.get());
}

void Win32Form::Hide()
{
    if (window)
        ShowWindow(window.get(), SW_HIDE);
}

void Win32Form::SetEnabled(bool enabled)
{
    if (window)
        EnableWindow(window.get(), enabled);
}

bool Win32Form::Visible() const
{
    return window && IsWindowVisible(window.get());
}

bool Win32Form::Enabled() const
{
    return window && IsWindowEnabled(window.get());
}

bool Win32Form::Active() const
{
    return window && GetActiveWindow() == window.get();
}

Win32Form *Win32Form::FromWindow(HWND window)
{
    if (!window || GetClassLongPtrW(window, GCW_ATOM) != FormClassAtom(PeerWindowProc<Win32Form>))
        return nullptr;
    return reinterpret_cast<Win32Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Win32Form::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remember where the focus was, to give it back when the window is active again.
            if (const HWND focused = GetFocus(); focused && IsChild(window.get(), focused))
                focus = focused;
            keyWentDown = false;
        } else if (!HIWORD(wParam)) {
            // The main window's first activation comes as it shows, and its handlers may show an
            // error box, owned by the hidden window: the box needs its owner on the screen by
            // then, since mutter gives a dialog whose owner it does not manage a taskbar entry.
            if (main)
                application.MainWindowShown(window.get());
            Activated();
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // Under Wine a window manager that activates a window looks like a click on its menu bar
        // with no button down: the user's click on the window or on the frame that the window
        // manager draws, a pager, a task list or Alt+Tab, or the window manager handing the focus
        // on by an order of its own as the program's windows leave the screen or come back. The
        // pointer on the window tells the user's click. A hand-off to another window than the one
        // the program chose, before the window manager has activated the chosen one, is refused,
        // and Wine gives the focus to the chosen window.
        if (LOWORD(lParam) == HTMENU && HIWORD(lParam) == WM_LBUTTONDOWN
            && GetKeyState(VK_LBUTTON) >= 0) {
            if (PointerOnFrame())
                application.Events().UserActed();
            else if (!form.AcceptsSystemActivation())
                return MA_NOACTIVATE;
        }
        break;
    case WM_SETFOCUS:
        // The window itself was given the focus: pass it on to its control.
        if (focus && IsWindow(focus))
            ::SetFocus(focus);
        return 0;
    case WM_COMMAND:
        Command(wParam, lParam);
        return 0;
    case WM_GETOBJECT:
        // The system calls every window of a class of its own a client area; a screen reader
        // reads a dialog's texts when it opens.
        if (design.frame == FrameKind::Dialog && AsksForClient(lParam)) {
            return AnswerClientObject(window.get(), wParam,
                { {}, WideOfUtf8(AccessibleDescription(design)), ROLE_SYSTEM_DIALOG });
        }
        break;
    case WM_CTLCOLORSTATIC:
        return ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CLOSE:
        form.CloseRequested();
        return 0;
    case WM_SYSCOMMAND:
        // Minimising the main window minimises the program, open dialogs included.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && main) {
            application.Minimise();
            return 0;
        }
        // Only a main window that carries the taskbar entry is ever minimised itself.
        if ((wParam & 0xFFF0) == SC_RESTORE && main && IsIconic(window.get())) {
            application.MainWindowRestored();
            return 0;
        }
        // Alt (or F10) pressed and released alone gives the menu bar the keyboard and the mouse.
        // Only a tap made in this window is one: when a window manager takes Alt+F4 to close a
        // dialog, as kwin does, Wine sees Alt go down in the dialog and come up here, and the
        // menu bar would swallow the next click.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && !keyWentDown)
            return 0;
        break;
    case WM_NCDESTROY:
        // The window's last message, also when its making fails or its owner goes first: the
        // system frees the window and its menu bar, and nothing is left to destroy.
        menu.release();
        return DefWindowProcW(window.release(), message, wParam, lParam);
    }
    return DefWindowProcW(window.get(), message, wParam, lParam);
}

// Whether the pointer is on the window or on its title bar, which a window manager may draw
// taller than the system's caption.
bool Win32Form::PointerOnFrame() const
{
    POINT pointer {};
    RECT frame {};
    if (!GetCursorPos(&pointer) || !GetWindowRect(window.get(), &frame))
        return false;
    frame.top -= GetSystemMetrics(SM_CYCAPTION);
    if (!PtInRect(&frame, pointer))
        return false;
    // Where another window of the program lies over it, the pointer is on that window.
    const HWND above = GetAncestor(WindowFromPoint(pointer), GA_ROOT);
    return above == window.get() || !FromWindow(above);
}

void Win32Form::Activated()
{
    ::SetFocus(focus && IsWindow(focus) ? focus : window.get());
    form.Activated();
}

void Win32Form::Command(WPARAM wParam, LPARAM lParam)
{
    if (!lParam) {
        const auto item = std::find_if(menuItems.begin(), menuItems.end(),
            [id = int(LOWORD(wParam))](NativeMenuItem *item) { return item->Id == id; });
        if (HIWORD(wParam) == 0 && item != menuItems.end())
            (*item)->Events.Clicked();
        return;
    }
    NativeControl *control = ControlOf(reinterpret_cast<HWND>(lParam));
    if (!control)
        return;
    if (control->Kind == ControlKind::PushButton && HIWORD(wParam) == BN_CLICKED)
        control->Events.Clicked();
    else if (control->Kind == ControlKind::Edit && HIWORD(wParam) == EN_CHANGE)
        control->TextChanged();
}

// Labels and group boxes in the window font show the window-text colour; those with a font of
// their own are black.
LRESULT Win32Form::ControlColours(HDC dc, HWND child)
{
    const NativeControl *control = ControlOf(child);
    const bool ownFont = control
        && SendMessageW(control->Window.get(), WM_GETFONT, 0, 0)
            != LRESULT(application.Fonts().Font({}));
    SetTextColor(dc, ownFont ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
}

NativeControl *Win32Form::ControlOf(HWND control) const
{
    const auto found = std::find_if(controls.begin(), controls.end(),
        [control](NativeControl *made) { return made->Window.get() == control; });
    return found == controls.end() ? nullptr : *found;
}

bool Win32Form::HandleKey(const MSG &message)
{
    // A key held down repeats its message: it went down before.
    constexpr LPARAM wasDown = 1 << 30;
    if (!(message.lParam & wasDown))
        keyWentDown = true;
    return PressDialogKey(form, message, ControlOf(GetFocus()));
}
