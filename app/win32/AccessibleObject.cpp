#include "AccessibleObject.h"

#include "Handles.h"

#include <oleacc.h>

#include <utility>

namespace {

// What the answers use of the system's accessibility, COM and text DLLs. Linked, the DLLs and COM's
// with them would load at every start, which under Wine takes a tenth of it, while only a screen
// reader or a tool like it ever asks. So they are loaded at the first question, from the system's
// folder only (the program runs in the game's folder), and stay until the process ends.
struct SystemFunctions
{
    decltype(&CreateStdAccessibleObject) createStandardObject = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&CoInitializeEx) enterApartment = nullptr;
    decltype(&CoUninitialize) leaveApartment = nullptr;
    decltype(&SysAllocStringLen) allocateText = nullptr;

    bool Loaded() const
    {
        return createStandardObject && resultFromObject && enterApartment && leaveApartment
            && allocateText;
    }
};

template <class Function> void Find(Function &function, const wchar_t *dll, const char *name)
{
    const HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module) {
        // Through void (*)(), which any function pointer may be cast to and from.
        function = reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }
}

const SystemFunctions &Functions()
{
    static const SystemFunctions functions = [] {
        SystemFunctions found;
        Find(found.createStandardObject, L"oleacc.dll", "CreateStdAccessibleObject");
        Find(found.resultFromObject, L"oleacc.dll", "LresultFromObject");
        Find(found.enterApartment, L"ole32.dll", "CoInitializeEx");
        Find(found.leaveApartment, L"ole32.dll", "CoUninitialize");
        Find(found.allocateText, L"oleaut32.dll", "SysAllocStringLen");
        return found;
    }();
    return functions;
}

void ReleaseInterface(IUnknown *object)
{
    object->Release();
}
using StandardObject = Owned<IAccessible *, ReleaseInterface>;

bool IsSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT CopyText(const std::wstring &text, BSTR *copy)
{
    if (!copy)
        return E_POINTER;
    *copy = Functions().allocateText(text.data(), UINT(text.size()));
    return *copy ? S_OK : E_OUTOFMEMORY;
}

// The system's standard object of a window with the name, description and role of the program's
// for the window itself. Everything else, its children included, is the standard object's: the
// interfaces that it answers besides IAccessible (IOleWindow, IEnumVARIANT, IServiceProvider) are
// its own, which speak of the same window.
class NamedAccessible final : public IAccessible
{
public:
    NamedAccessible(StandardObject standard, const AccessibleTexts &texts)
        : standard(std::move(standard))
        , texts(texts)
    { }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch)
            || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        return standard->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        return standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(
        REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) override
    {
        return standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
        DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception, UINT *wrong) override
    {
        return standard->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        if (IsSelf(child) && !texts.name.empty())
            return CopyText(texts.name, name);
        return standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        if (IsSelf(child) && !texts.description.empty())
            return CopyText(texts.description, description);
        return standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (!IsSelf(child) || !texts.role)
            return standard->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = texts.role;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        return standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **found) override
    {
        return standard->get_accChild(child, found);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        return standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focused) override
    {
        return standard->get_accFocus(focused);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selected) override
    {
        return standard->get_accSelection(selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override
    {
        return standard->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(
        LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child) override
    {
        return standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT *child) override
    {
        return standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard->put_accValue(child, value);
    }

private:
    ~NamedAccessible() = default;

    const StandardObject standard;
    const AccessibleTexts texts;
    LONG references = 1;
};

// The answer reaches the program that asks through COM, which needs the thread in an apartment, as
// a program that answers screen readers is. The program enters one at the first question and
// leaves it at its exit.
class Apartment
{
public:
    Apartment()
        : entered(SUCCEEDED(Functions().enterApartment(nullptr, COINIT_APARTMENTTHREADED)))
    { }
    ~Apartment()
    {
        if (entered)
            Functions().leaveApartment();
    }
    Apartment(const Apartment &) = delete;
    Apartment &operator=(const Apartment &) = delete;

private:
    const bool entered;
};

} // namespace

bool AsksForClient(LPARAM objectId)
{
    return DWORD(objectId) == DWORD(OBJID_CLIENT);
}

LRESULT AnswerClientObject(HWND window, WPARAM flags, const AccessibleTexts &texts)
{
    if (!Functions().Loaded())
        return 0;
    static const Apartment apartment;
    IAccessible *made = nullptr;
    if (const HRESULT result = Functions().createStandardObject(
            window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&made));
        FAILED(result))
        return result;
    StandardObject standard(made);
    auto *named = new NamedAccessible(std::move(standard), texts);
    // The answer holds a reference of its own; a new object is made for each question.
    const LRESULT answer = Functions().resultFromObject(__uuidof(IAccessible), flags, named);
    named->Release();
    return answer;
}
