#include "Win32Controls.h"

#include "AccessibleObject.h"
#include "CentredEditLine.h"
#include "SystemFailures.h"
#include "WideText.h"
#include "Win32Fonts.h"

#include <EventDelivery.h>

#include <optional>
#include <string>
#include <utility>

namespace {

struct NativeClass
{
    const wchar_t *name;
    DWORD style;
    DWORD exStyle;
};

NativeClass ClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::GroupBox:
        return { L"BUTTON", BS_GROUPBOX, 0 };
    case ControlKind::PushButton:
        return { L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0 };
    case ControlKind::Edit:
        return { L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE };
    case ControlKind::Label:
        return { L"STATIC", SS_LEFT, 0 };
    }
    return {};
}

bool WholeSelected(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return start == 0 && end > 0 && int(end) == GetWindowTextLengthW(edit);
}

// How the message changes an edit's text, if it is one by which the user, or another program,
// changes it. Ctrl+Z (0x1A) undoes.
std::optional<TextChange> ChangeBy(HWND edit, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
        if (wParam == 0x1A)
            return TextChange::Undo;
        break;
    case WM_UNDO:
    case EM_UNDO:
        return TextChange::Undo;
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_SETTEXT:
    case EM_REPLACESEL:
        break;
    default:
        return std::nullopt;
    }
    return WholeSelected(edit) ? TextChange::EditOfWhole : TextChange::Edit;
}

// The fields are designed for MS Sans Serif, a bitmap font, for which an edit keeps no margins: a
// port field holds four digits. An outline face standing in for it (under Wine, or at a resolution
// with no bitmap of it) gets half a character on each side, which leaves room for three. Margins of
// a pixel of the design hold the designed texts whole in either face, so that a Tab, which selects
// a field's text and shows its end, has nothing to scroll. They go after the font, which sets
// margins of its own.
void SetNarrowMargins(HWND edit, const Win32Fonts &fonts)
{
    const int margin = fonts.Scale(1);
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

POINT OriginOf(const ControlDesign &design, const NativeControl *parent, const Win32Fonts &fonts)
{
    const POINT parentOrigin = parent ? parent->Origin : POINT {};
    return { parentOrigin.x + fonts.Scale(design.left), parentOrigin.y + fonts.Scale(design.top) };
}

HWND MakeWindow(
    const ControlDesign &design, POINT origin, HWND form, int id, const Win32Fonts &fonts)
{
    const NativeClass native = ClassOf(design.kind);
    return Checked(CreateWindowExW(native.exStyle, native.name, WideOfUtf8(design.text).c_str(),
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | native.style, origin.x, origin.y,
        fonts.Scale(design.width), fonts.Scale(design.height), form,
        reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr));
}

} // namespace

NativeControl::NativeControl(ControlEvents &events, const ControlDesign &design,
    const NativeControl *parent, HWND form, int id, Win32Fonts &fonts)
    : Events(events)
    , Kind(design.kind)
    , Parent(parent)
    , Origin(OriginOf(design, parent, fonts))
    , Window(MakeWindow(design, Origin, form, id, fonts))
    , fonts(fonts)
    , accessibleName(design.accessibleName)
{
    SendMessageW(Window.get(), WM_SETFONT, WPARAM(fonts.Font(design.font)), FALSE);
    if (Kind == ControlKind::Edit) {
        SetNarrowMargins(Window.get(), fonts);
        // No limit of its own means as long as the system allows.
        SendMessageW(Window.get(), EM_LIMITTEXT, design.maxLength, 0);
        // Plain subclassing: nothing else of the common controls library is called, so the
        // program does not import it.
        SetWindowLongPtrW(Window.get(), GWLP_USERDATA, LONG_PTR(this));
        editClassProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(Window.get(), GWLP_WNDPROC, LONG_PTR(EditProc)));
        // The band of its line follows the font just set.
        SetWindowPos(Window.get(), nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (Kind == ControlKind::Label)
        FitToText();
}

NativeControl::~NativeControl()
{
    if (Kind == ControlKind::Edit)
        SetWindowLongPtrW(Window.get(), GWLP_WNDPROC, LONG_PTR(editClassProc));
}

std::string NativeControl::Text() const
{
    std::wstring text(GetWindowTextLengthW(Window.get()) + 1, L'\0');
    text.resize(GetWindowTextW(Window.get(), text.data(), int(text.size())));
    return Kind == ControlKind::Edit ? BytesOfFieldText(text) : BytesOf(text);
}

void NativeControl::SetText(std::string text)
{
    // A control on the screen repaints itself at once when its text changes, and a form's first
    // activation recaptions many before the form has ever been painted. Held back, the new texts
    // show in the form's next paint, together.
    const bool shown = IsWindowVisible(Window.get());
    if (shown)
        SendMessageW(Window.get(), WM_SETREDRAW, FALSE, 0);
    settingText = true;
    SetWindowTextW(
        Window.get(), (Kind == ControlKind::Edit ? FieldTextOf(text) : WideOf(text)).c_str());
    settingText = false;
    if (shown) {
        SendMessageW(Window.get(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Window.get(), nullptr, TRUE);
    }
    if (Kind == ControlKind::Label)
        FitToText();
}

void NativeControl::SetFocus()
{
    ::SetFocus(Window.get());
    if (Kind == ControlKind::Edit)
        SendMessageW(Window.get(), EM_SETSEL, 0, -1);
}

bool NativeControl::CanFocus() const
{
    return IsWindowVisible(Window.get()) && IsWindowEnabled(Window.get());
}

void NativeControl::TextChanged()
{
    // An edit reports the program's own SetWindowText too.
    if (settingText)
        return;
    std::wstring text(GetWindowTextLengthW(Window.get()) + 1, L'\0');
    text.resize(GetWindowTextW(Window.get(), text.data(), int(text.size())));
    DWORD caret = 0;
    SendMessageW(Window.get(), EM_GETSEL, 0, LPARAM(&caret));
    const std::optional<FieldText> made
        = Events.Edited(CharactersOfFieldText(text), caret, changing);
    if (!made)
        return;
    settingText = true;
    SetWindowTextW(Window.get(), FieldTextOf(EncodeCp1250(made->text)).c_str());
    settingText = false;
    SendMessageW(Window.get(), EM_SETSEL, made->caret, made->caret);
    SendMessageW(Window.get(), EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK NativeControl::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *control = reinterpret_cast<NativeControl *>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    LRESULT result = 0;
    Deliver([&] { result = control->EditMessage(message, wParam, lParam); });
    return result;
}

// The edit's own procedure, with a note of how the change that the message makes comes about,
// for TextChanged. A paste by Ctrl+V comes as a WM_CHAR that sends WM_PASTE, an undo by Ctrl+Z as
// one that sends WM_UNDO: the inner message's note holds while it runs.
LRESULT NativeControl::EditMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system would name the edit after the label just before it, if any: in the settings
    // dialog's grid that tells neither the row nor the column.
    if (message == WM_GETOBJECT && accessibleName && AsksForClient(lParam))
        return AnswerClientObject(Window.get(), wParam, { WideOfUtf8(accessibleName) });
    LRESULT result = 0;
    if (CentredEditLineMessage(Window.get(), editClassProc, message, wParam, lParam, result))
        return result;
    const TextChange outer = changing;
    if (const std::optional<TextChange> change = ChangeBy(Window.get(), message, wParam))
        changing = *change;
    result = CallWindowProcW(editClassProc, Window.get(), message, wParam, lParam);
    changing = outer;
    return result;
}

// Labels size themselves to their texts in their fonts.
void NativeControl::FitToText()
{
    std::wstring text(GetWindowTextLengthW(Window.get()) + 1, L'\0');
    text.resize(GetWindowTextW(Window.get(), text.data(), int(text.size())));
    const SIZE size = fonts.TextSize(
        reinterpret_cast<HFONT>(SendMessageW(Window.get(), WM_GETFONT, 0, 0)), text);
    SetWindowPos(
        Window.get(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

NativeMenuItem::NativeMenuItem(ControlEvents &events, HMENU menu, int id, std::string caption)
    : Events(events)
    , Id(id)
    , menu(menu)
    , caption(std::move(caption))
{
    Checked(AppendMenuW(menu, MF_STRING, UINT_PTR(id), WideOf(this->caption).c_str()));
}

void NativeMenuItem::SetText(std::string text)
{
    caption = std::move(text);
    ModifyMenuW(menu, UINT(Id), MF_BYCOMMAND | MF_STRING, UINT_PTR(Id), WideOf(caption).c_str());
}
