/*
 * Forwards help requests to the HTML Help control. The module handle, its entry point and a
 * failure flag are shared globals: the first call fills them, later calls go straight through or
 * give up at once, and ReleaseHtmlHelp resets all three.
 */
#include "faxsheet/base/html_help.h"

namespace {

using HtmlHelpEntry = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

constexpr WORD kHtmlHelpWOrdinal = 15;
constexpr DWORD kServerPathBytes = 260;

HMODULE g_helpModule = nullptr;
HtmlHelpEntry g_htmlHelp = nullptr;
bool g_helpUnavailable = false;

HMODULE LoadRegisteredHelpControl()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    char path[kServerPathBytes + 1] = {};
    DWORD type = REG_NONE;
    DWORD size = kServerPathBytes;
    const LONG read = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return nullptr;
    // Registry strings may be stored without a terminator, so one is written at the returned size;
    // the buffer's extra byte leaves room for it even after 260 bytes.
    path[size < kServerPathBytes ? size : kServerPathBytes] = '\0';
    if (type == REG_EXPAND_SZ) {
        char expanded[kServerPathBytes + 1] = {};
        const DWORD length = ExpandEnvironmentStringsA(path, expanded, kServerPathBytes);
        // The expansion returns the length it needs, so a larger value than the buffer means that
        // the path did not fit.
        if (length == 0 || length > kServerPathBytes)
            return nullptr;
        return LoadLibraryA(expanded);
    }
    return LoadLibraryA(path);
}

} // namespace

HWND CallHtmlHelp(HWND window, const wchar_t* file, UINT command, DWORD_PTR data)
{
    if (g_helpUnavailable)
        return nullptr;
    if (g_helpModule == nullptr)
        g_helpModule = LoadRegisteredHelpControl();
    // By its name from the system folder only, never from the current folder.
    if (g_helpModule == nullptr)
        g_helpModule = LoadLibraryExW(L"hhctrl.ocx", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (g_helpModule == nullptr) {
        g_helpUnavailable = true;
        return nullptr;
    }
    if (g_htmlHelp == nullptr) {
        g_htmlHelp = reinterpret_cast<HtmlHelpEntry>(
            reinterpret_cast<void*>(GetProcAddress(g_helpModule, MAKEINTRESOURCEA(kHtmlHelpWOrdinal))));
        // The module stays loaded in this case, and ReleaseHtmlHelp still frees it.
        if (g_htmlHelp == nullptr) {
            g_helpUnavailable = true;
            return nullptr;
        }
    }
    return g_htmlHelp(window, file, command, data);
}

void ReleaseHtmlHelp()
{
    if (g_helpModule != nullptr)
        FreeLibrary(g_helpModule);
    // The entry point lies inside the module, so both are forgotten together; a kept pointer would
    // call into unloaded code.
    g_helpModule = nullptr;
    g_htmlHelp = nullptr;
    g_helpUnavailable = false;
}
