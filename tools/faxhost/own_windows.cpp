/*
 * Walks the top-level windows and returns the first visible one that belongs to this process and
 * whose class name, and caption when one is given, match exactly.
 */
#include "tools/faxhost/own_windows.h"

#include <cwchar>

namespace {

struct WindowSearch {
    const wchar_t* className;
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    wchar_t text[128] = {};
    GetClassNameW(window, text, 128);
    if (std::wcscmp(text, search->className) != 0)
        return TRUE;
    if (search->caption != nullptr) {
        GetWindowTextW(window, text, 128);
        if (std::wcscmp(text, search->caption) != 0)
            return TRUE;
    }
    // Returning FALSE ends the enumeration, so the first match in EnumWindows order wins;
    // returning TRUE moves on to the next window.
    search->found = window;
    return FALSE;
}

} // namespace

HWND FindOwnWindow(const wchar_t* className, const wchar_t* caption)
{
    WindowSearch search{className, caption, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
