#include "faxsheet/base/html_help.h"

namespace {

using HtmlHelpEntry = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

constexpr WORD kHtmlHelpWOrdinal = 15;
constexpr DWORD kServerPathBytes = 260;

// The help control, loaded at the first help asked for and kept for the life
// of the process: freeing it at the library's unloading would run under the
// loader's lock. Nothing resets it; a new load of the library starts again.
struct HelpControl {
    HMODULE module;
    HtmlHelpEntry entry;  // HtmlHelpW, by its ordinal
    bool unavailable;     // neither the registered nor the system control loads, or has no entry
};

HelpControl g_helpControl = {};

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
    if (g_helpControl.unavailable)
        return nullptr;
    if (g_helpControl.module == nullptr)
        g_helpControl.module = LoadRegisteredHelpControl();
    // By its name from the system folder only, never from the current folder.
    if (g_helpControl.module == nullptr)
        g_helpControl.module = LoadLibraryExW(L"hhctrl.ocx", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (g_helpControl.module == nullptr) {
        g_helpControl.unavailable = true;
        return nullptr;
    }
    if (g_helpControl.entry == nullptr) {
        g_helpControl.entry = reinterpret_cast<HtmlHelpEntry>(
            reinterpret_cast<void*>(GetProcAddress(g_helpControl.module, MAKEINTRESOURCEA(kHtmlHelpWOrdinal))));
        if (g_helpControl.entry == nullptr) {
            g_helpControl.unavailable = true;
            return nullptr;
        }
    }
    return g_helpControl.entry(window, file, command, data);
}
