/*
 * Reads the names and descriptions of windows through oleacc and reports where the names differ
 * from a table. WrongNames calls Read for each row that has a name and turns each difference into
 * a line, with Describe making the texts printable; Lines joins the result for a test message. A
 * ComThread should live on the calling thread around the reads.
 */
#include "tests/windows/accessible_reading.h"

#include <oleacc.h>

namespace accessible {

namespace {

// IID_IAccessible: the import library's copy is data of oleacc.dll, which a
// statically linked program cannot take the address of.
constexpr IID kAccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Takes over `text` and frees it whatever the result. S_FALSE, a success code that stands for no
// text, gives no value, as a failure does.
std::optional<std::wstring> Taken(HRESULT result, BSTR text)
{
    std::optional<std::wstring> taken;
    if (result == S_OK && text != nullptr)
        taken = std::wstring(text, SysStringLen(text));
    SysFreeString(text);
    return taken;
}

}  // namespace

// S_FALSE, for a thread that already has COM, counts as started and needs its own CoUninitialize.
// A failed start must not be undone.
ComThread::ComThread() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComThread::~ComThread()
{
    if (started_)
        CoUninitialize();
}

Reading Read(HWND window)
{
    Reading reading;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kAccessibleInterface,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return reading;
    reading.found = true;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    HRESULT result = object->get_accName(self, &text);
    reading.name = Taken(result, text);
    // Taken has freed the first string, so the pointer must not reach the second call.
    text = nullptr;
    result = object->get_accDescription(self, &text);
    reading.description = Taken(result, text);
    object->Release();
    return reading;
}

std::string Describe(const std::optional<std::wstring>& text)
{
    if (!text)
        return "(none)";
    // With length -1 the size includes the terminator: "Zoom" needs 5 bytes, and the resize below
    // leaves 4.
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text->c_str(), -1, nullptr, 0, nullptr,
                                                                  nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, text->c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(utf8.empty() ? 0 : utf8.size() - 1);
    return "\"" + utf8 + "\"";
}

std::vector<std::string> WrongNames(HWND window, const std::string& where, const std::vector<ExpectedName>& expected)
{
    std::vector<std::string> wrong;
    std::vector<int> shown, listed;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        shown.push_back(GetDlgCtrlID(child));
    for (const ExpectedName& row : expected) {
        listed.push_back(row.control);
        if (!row.name)
            continue;
        const Reading reading = Read(GetDlgItem(window, row.control));
        const std::string control = where + ", control " + std::to_string(row.control) + ": ";
        if (!reading.found)
            wrong.push_back(control + "no accessible object");
        else if (reading.name != row.name)
            wrong.push_back(control + Describe(reading.name) + ", expected " + Describe(row.name));
    }
    // Rows without a name are in `listed` too, so an extra, absent or moved control shows up here.
    if (shown != listed)
        wrong.push_back(where + ": the table does not list the window's controls in their order");
    return wrong;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace accessible
