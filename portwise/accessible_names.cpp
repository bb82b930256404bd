#include "portwise/accessible_names.h"

#include <commctrl.h>
#include <oleacc.h>

namespace {

constexpr UINT_PTR kNamingSubclass = 0x6e616d65;  // "name"
constexpr int kNameUnits = 256;
// More than the controls of the installer's largest dialog: one dialog is
// open at a time.
constexpr int kSlots = 16;

// IID_IAccessible. The import library's copy is data of oleacc.dll, which
// statically linked code cannot take the address of, so it is spelled out.
constexpr IID kAccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// One named control: the system's accessible object for it, made at the
// first request and released with the last reference, with our name. The
// installer works in fixed storage, so the objects live in a table; a slot
// is free again once its control is gone and nobody holds its object.
class NamedControlSlot final : public IAccessible, public IOleWindow {
public:
    bool IsFree() const { return control_ == nullptr && references_ == 0; }

    void Take(HWND control, HINSTANCE module, int textId)
    {
        control_ = control;
        startedCom_ = false;
        name_[0] = 0;
        LoadStringW(module, static_cast<UINT>(textId), name_, kNameUnits);
    }

    // The control has gone: its object may live on for a screen reader.
    void Leave()
    {
        if (startedCom_)
            CoUninitialize();
        startedCom_ = false;
        control_ = nullptr;
    }

    // A reference to our object for a client's WM_GETOBJECT, or 0.
    LRESULT Answer(WPARAM flags)
    {
        if (standard_ == nullptr &&
            (FAILED(CreateStdAccessibleObject(control_, OBJID_CLIENT, kAccessibleInterface,
                                              reinterpret_cast<void**>(&standard_))) ||
             standard_ == nullptr)) {
            standard_ = nullptr;
            return 0;
        }
        AddRef();
        LRESULT answer = LresultFromObject(kAccessibleInterface, flags, static_cast<IAccessible*>(this));
        // A thread without COM cannot hand an object out: the control starts
        // COM once and ends it when it goes.
        if (answer == static_cast<LRESULT>(CO_E_NOTINITIALIZED) && !startedCom_ &&
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
            startedCom_ = true;
            answer = LresultFromObject(kAccessibleInterface, flags, static_cast<IAccessible*>(this));
        }
        Release();
        return answer > 0 ? answer : 0;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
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
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0 && standard_ != nullptr) {
            IAccessible* standard = standard_;
            standard_ = nullptr;
            standard->Release();
        }
        return static_cast<ULONG>(left);
    }

    // IOleWindow: the control, as WindowFromAccessibleObject asks.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (window == nullptr)
            return E_POINTER;
        *window = control_;
        return control_ != nullptr ? S_OK : E_FAIL;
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

    // IAccessible: the name of the control itself is ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!IsSelf(child) || name_[0] == 0)
            return standard_->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name = SysAllocString(name_);
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // Everything else is the system object's.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return standard_->get_accDescription(child, description);
    }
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
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    volatile LONG references_ = 0;
    HWND control_ = nullptr;
    IAccessible* standard_ = nullptr;  // while anybody holds a reference
    bool startedCom_ = false;          // the control started COM on its thread and ends it
    wchar_t name_[kNameUnits] = {};
};

NamedControlSlot g_slots[kSlots];

LRESULT CALLBACK NamedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclass,
                                  DWORD_PTR data)
{
    NamedControlSlot& slot = g_slots[data];
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        const LRESULT answer = slot.Answer(wParam);
        if (answer != 0)
            return answer;
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, NamedControlProc, subclass);
        slot.Leave();
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

bool NameControl(HWND dialog, int controlId, HINSTANCE module, int textId)
{
    HWND control = GetDlgItem(dialog, controlId);
    if (control == nullptr)
        return false;
    for (DWORD_PTR i = 0; i < kSlots; ++i) {
        if (!g_slots[i].IsFree())
            continue;
        g_slots[i].Take(control, module, textId);
        if (SetWindowSubclass(control, NamedControlProc, kNamingSubclass, i))
            return true;
        g_slots[i].Leave();
        return false;
    }
    return false;
}
