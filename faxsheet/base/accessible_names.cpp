/*
 * Gives controls a name and a description for screen readers by standing in front of the system's
 * accessible object. NameControl keeps a control's texts in a heap block, reachable through a
 * window property, and subclasses the control. When a client sends WM_GETOBJECT, the subclass
 * procedure hands out a NamedAccessible that answers for the name and description and passes other
 * requests on. UpdateAccessibleDescription tells clients when the described text has changed. The
 * block lives until WM_NCDESTROY, where the subclass procedure frees it.
 */
#include "faxsheet/base/accessible_names.h"

#include <commctrl.h>
#include <oleacc.h>

#include <cwchar>
#include <new>

#include "faxsheet/base/heap_block.h"

namespace {

constexpr UINT_PTR kNamingSubclass = 0x6e616d65;  // "name"
// The window property that holds a named control's texts, for the calls
// after NameControl (the import library has no GetWindowSubclass).
constexpr wchar_t kTextsProperty[] = L"FaxsheetAccessibleTexts";
// Size of each text buffer in wchar_t units, closing zero included, so a text has at most 255
// units.
constexpr int kTextUnits = 256;

// IID_IAccessible. The import library's copy is data of oleacc.dll, which
// statically linked code cannot take the address of, so it is spelled out.
constexpr IID kAccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// What a named control keeps, from NameControl until WM_NCDESTROY.
struct ControlTexts {
    // Empty when no name was given or loaded; the system's own name is then used.
    wchar_t name[kTextUnits];
    // Null when the control has no description of its own.
    AccessibleTextMaker describe;
    // The text clients were last told of, kept only to see whether a new one differs.
    wchar_t lastDescription[kTextUnits];
    bool startedCom;  // this control started COM on its thread and ends it
};

// True for the control itself. Its parts, such as the rows of a list, have other child ids, and
// questions about them go to the system's object.
bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's accessible object for a control with the name and description
// given here. The object holds copies of what it says, so it can outlive the
// control (a screen reader may hold it longer); a description is asked of the
// maker only while the control is there.
class NamedAccessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to standard without adding one. The new object starts with
    // one reference, which belongs to its creator.
    NamedAccessible(HWND control, IAccessible* standard, const ControlTexts& texts)
        : references_(1), control_(control), standard_(standard), describe_(texts.describe)
    {
        lstrcpynW(name_, texts.name, kTextUnits);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // Both bases derive from IUnknown, so a plain cast to it would be ambiguous. COM also
        // requires the same pointer for each request of IUnknown, and the IAccessible base is the
        // one used for it.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, kAccessibleInterface))
            *object = static_cast<IAccessible*>(this);
        else if (IsEqualIID(id, IID_IOleWindow))
            *object = static_cast<IOleWindow*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    // The object was built with placement new in a process heap block, so the destructor is called
    // by hand and the block goes back with HeapFree; delete would not match. The count is returned
    // from the local, as the members are gone by then.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            this->~NamedAccessible();
            HeapFree(GetProcessHeap(), 0, this);
        }
        return static_cast<ULONG>(left);
    }

    // IOleWindow: the control, as WindowFromAccessibleObject asks.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (window == nullptr)
            return E_POINTER;
        *window = control_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* dispatchIds) override
    {
        return standard_->GetIDsOfNames(id, names, count, locale, dispatchIds);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
    }

    // IAccessible: the name and description of the control itself are ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // Without a name of our own the system's answer stands, which also covers the child ids.
        if (!IsSelf(child) || name_[0] == 0)
            return standard_->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name = SysAllocString(name_);
        // The string belongs to the caller, who frees it with SysFreeString.
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!IsSelf(child) || describe_ == nullptr)
            return standard_->get_accDescription(child, description);
        if (description == nullptr)
            return E_POINTER;
        *description = nullptr;
        wchar_t text[kTextUnits] = {};
        // The window test comes first, so that the maker is not called for a control that has been
        // destroyed. A missing or empty text is reported as S_FALSE with a null string, meaning
        // there is no description.
        if (!IsWindow(control_) || !describe_(control_, text, kTextUnits) || text[0] == 0)
            return S_FALSE;
        // Closes the text even if the maker filled the buffer to its last unit.
        text[kTextUnits - 1] = 0;
        *description = SysAllocString(text);
        return *description != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // Everything else is the system object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override
    {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard_->accDoDefaultAction(child);
    }
    // Passed on like the rest; name_ does not change, so get_accName keeps its answer for a named
    // control.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object can neither be deleted nor placed on the stack; Release is the
    // one way to end it.
    ~NamedAccessible() = default;

    LONG references_;
    // Not owned. The window may be destroyed before this object, hence the IsWindow test before
    // describing.
    HWND control_;
    IAccessible* standard_;  // one reference, released with the last of ours
    AccessibleTextMaker describe_;
    // A copy made at construction: a later NameControl call does not change objects already handed
    // out.
    wchar_t name_[kTextUnits];
};

// A reference to a new named object for a client's WM_GETOBJECT, or 0 when
// there is none to give (the system's answer is given then).
LRESULT AnswerGetObject(HWND control, WPARAM flags, ControlTexts& texts)
{
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, kAccessibleInterface,
                                         reinterpret_cast<void**>(&standard))) ||
        standard == nullptr)
        return 0;
    // Allocated from the process heap to match the HeapFree in Release.
    void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(NamedAccessible));
    if (memory == nullptr) {
        // No NamedAccessible exists yet to own this reference, so it has to be released here.
        standard->Release();
        return 0;
    }
    auto* named = new (memory) NamedAccessible(control, standard, texts);
    LRESULT answer = LresultFromObject(kAccessibleInterface, flags, static_cast<IAccessible*>(named));
    // A thread without COM cannot hand an object out: the control starts COM
    // once and ends it when it goes.
    if (answer == static_cast<LRESULT>(CO_E_NOTINITIALIZED) && !texts.startedCom &&
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        texts.startedCom = true;
        answer = LresultFromObject(kAccessibleInterface, flags, static_cast<IAccessible*>(named));
    }
    // Gives up the creator's reference. After success the answer keeps the object alive; after
    // failure this is the last reference and frees the object along with the system's.
    named->Release();
    // Failures come back as negative codes. They become 0, so the caller goes on to the default
    // handling.
    return answer > 0 ? answer : 0;
}

LRESULT CALLBACK NamedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclass,
                                  DWORD_PTR data)
{
    auto* texts = reinterpret_cast<ControlTexts*>(data);
    // Only the low 32 bits are compared: OBJID_CLIENT is 0xFFFFFFFC, and in a 64-bit process
    // lParam may hold it with or without the sign extended.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        const LRESULT answer = AnswerGetObject(control, wParam, *texts);
        if (answer != 0)
            return answer;
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so nothing can need the block
        // afterwards. The hook and the property go before the block they point to is freed. COM is
        // ended here because this runs on the control's own thread, the one that started it. The
        // message itself still goes down the chain below, without touching texts.
        RemoveWindowSubclass(control, NamedControlProc, subclass);
        RemovePropW(control, kTextsProperty);
        if (texts->startedCom)
            CoUninitialize();
        FreeBlock(texts);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

// A null result means that the control was not named yet; NameControl also relies on it to tell
// whether the subclass is in place.
ControlTexts* TextsOf(HWND control)
{
    return control != nullptr ? static_cast<ControlTexts*>(GetPropW(control, kTextsProperty)) : nullptr;
}

// The text without a closing colon and the spaces before it ("X :" is "X").
void DropClosingColon(wchar_t* text)
{
    // "Name:" becomes "Name" and " :" becomes empty. Only one colon is dropped, so "A::" leaves
    // "A:", and a text with a space after its colon stays as it is.
    std::size_t length = wcslen(text);
    if (length == 0 || text[length - 1] != L':')
        return;
    --length;
    while (length > 0 && text[length - 1] == L' ')
        --length;
    text[length] = 0;
}

} // namespace

// May be called again for the same control: the texts are then replaced in the existing block and
// no second subclass is added. A nameId of 0 leaves the name to the system. False means that there
// was no control or that the naming could not be set up.
bool NameControl(HWND control, HINSTANCE instance, int nameId, AccessibleTextMaker describe)
{
    if (control == nullptr)
        return false;
    ControlTexts* texts = TextsOf(control);
    const bool fresh = texts == nullptr;
    if (fresh)
        texts = static_cast<ControlTexts*>(AllocateZeroed(sizeof(ControlTexts)));
    if (texts == nullptr)
        return false;
    // Cleared first, so that the old name does not survive a second call with nameId 0 or a string
    // that does not load.
    texts->name[0] = 0;
    if (nameId != 0)
        LoadStringW(instance, static_cast<UINT>(nameId), texts->name, kTextUnits);
    DropClosingColon(texts->name);
    texts->describe = describe;
    texts->lastDescription[0] = 0;
    // The maker is asked at once to have a starting text. Otherwise the first
    // UpdateAccessibleDescription would announce a change even where nothing had changed.
    if (describe != nullptr)
        describe(control, texts->lastDescription, kTextUnits);
    texts->lastDescription[kTextUnits - 1] = 0;
    if (!fresh)
        return true;
    // Nothing refers to the block until this succeeds, so on failure it is freed here. If the
    // subclass fails next, the property is removed before the block is freed. Once both are in
    // place, WM_NCDESTROY takes care of the block.
    if (!SetPropW(control, kTextsProperty, texts)) {
        FreeBlock(texts);
        return false;
    }
    if (!SetWindowSubclass(control, NamedControlProc, kNamingSubclass, reinterpret_cast<DWORD_PTR>(texts))) {
        RemovePropW(control, kTextsProperty);
        FreeBlock(texts);
        return false;
    }
    return true;
}

// Results are not looked at: an id without a control in the dialog is skipped, and the others
// still get their names.
void NameControls(HWND dialog, HINSTANCE instance, const ControlName* names, int count)
{
    for (int i = 0; i < count; ++i)
        NameControl(GetDlgItem(dialog, names[i].controlId), instance, names[i].nameId);
}

// To be called after a change in what the control's maker describes. It does nothing for a control
// that was not named or has no maker.
void UpdateAccessibleDescription(HWND control)
{
    ControlTexts* texts = TextsOf(control);
    if (texts == nullptr || texts->describe == nullptr)
        return;
    wchar_t now[kTextUnits] = {};
    texts->describe(control, now, kTextUnits);
    now[kTextUnits - 1] = 0;
    // An unchanged text raises no event, so a caller may call this freely without making a screen
    // reader repeat itself.
    if (wcscmp(now, texts->lastDescription) == 0)
        return;
    lstrcpynW(texts->lastDescription, now, kTextUnits);
    // The event carries no text. A client that wants it asks get_accDescription, which calls the
    // maker afresh instead of reading lastDescription.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}
